#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/real_time_clock.h"
#include "platform/device/portrait_frame.h"
#include "platform/device/safe_insets.h"
#include "platform/graphics/draw_list.h"
#include "platform/graphics/frame_pacer.h"
#include "platform/graphics/redraw_gate.h"
#include "platform/scene/frame_backend.h"
#include "platform/sdl/raster_disk_cache.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_window_lifecycle.h"

class Device;
class InputState;
class SdlPainter;
class SdlAudio;
class SdlOverlay;

// The desktop backend: a resizable, high-DPI window drawn with SDL_Renderer (accelerated where the
// machine has it, software otherwise), the mouse as the primary pointer, touches counted, Escape and the
// back key as the back key (Escape first leaves full screen, which F11 switches), focus and the
// background (a minimised or hidden window) reported, sound through our mixer on the audio device SDL
// opens. Frames are capped at 60 per second and sleep in between; a frame that would look like the last
// one is not presented.
class SdlBackend final : public FrameBackend {
 public:
  struct Options {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    std::string title = "Shiftstack";
    std::filesystem::path artFolder;
    std::filesystem::path fontFile;
    // Where rasterised pictures are kept between starts; empty: nowhere.
    std::filesystem::path rasterCache = RasterDiskCache::DefaultFolder();
    // The sound recipes; empty: no sound.
    std::filesystem::path soundRecipes;
    // Set: every frame is 1/60 s of real time on this clock, whatever the wall clock did (scripts).
    // Unset: frames take the time the steady clock says they took.
    ManualRealTimeClock* fixedClock = nullptr;
    const RealTimeClock* clock = nullptr;
    // Where the system's own things reach into the window (the page's safe-area insets), in window
    // points; asked whenever the screen is applied. Unset: none.
    std::function<SafeInsets()> safeInsets;
  };

  static constexpr double kFrameSeconds = FramePacer::kFrameSeconds;

  // Whether a window can be opened here at all (a display to talk to).
  static bool DisplayAvailable(std::string& why);
  // Opens the window; none, with the reason in `error`, when SDL cannot.
  static std::unique_ptr<SdlBackend> Open(const Options& options, std::string& error);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // The game's frame in the window (its portrait part, see PortraitFrame) as the device's screen and safe
  // area (also done on every resize).
  void ApplyScreen(Device& device);

  void PollEvents(Engine& engine) override;
  double NextFrameSeconds() override;
  void Draw(Engine& engine) override;
  void EndFrame(Engine& engine) override;
  bool QuitRequested(const Engine& engine) const override;

  void RequestQuit() { quit_ = true; }
  // The touches that end before the next frame were taken back by the system (the page's touchcancel),
  // not lifted: the pointer they drive is cancelled, not released.
  void CancelTouches() { touchesCancelled_ = true; }
  // All sound held where it is (a hidden page), or going on; kept for sound that starts later.
  void SetAudioPaused(bool paused);
  // The desktop's screen saver held off (true) or allowed again (false).
  static void KeepScreenAwake(bool awake);
  // Drawn over the scene, and asked first about every press, release and back key; none to remove it.
  void SetOverlay(SdlOverlay* overlay) { overlay_ = overlay; }
  // Writes a screenshot at the end of the first frame after that many seconds of frames (1/60 s each).
  void ScheduleScreenshot(std::filesystem::path file, double afterSeconds);
  // Writes what the window shows now as a PNG; false (logged) when it cannot.
  bool SaveScreenshot(const std::filesystem::path& file);
  bool fullscreen() const;
  std::int64_t presentedFrames() const { return presented_; }
  const std::string& rendererName() const { return rendererName_; }
  // Screen pixels (origin bottom left of the game's frame) of a point in window coordinates.
  Vec2 WindowToScreen(int x, int y) const;
  // The game's frame in the window's drawable pixels.
  const PixelFrame& frame() const { return frame_; }

 private:
  explicit SdlBackend(const Options& options);
  void Resized(Engine& engine);
  void KeyPressed(SDL_Keycode key, InputState& input);
  void SetFullscreen(bool on);
  void Pace();
  void StartAudio();
  SafeInsets SafeInsetsInPixels(int windowPixelsWide, int windowPixelsHigh) const;

  Options options_;
  SdlWindowHandle window_;
  SdlRendererHandle renderer_;
  std::unique_ptr<SdlPainter> painter_;
  std::unique_ptr<SdlAudio> audio_;
  SdlOverlay* overlay_ = nullptr;
  SdlWindowLifecycle lifecycle_;
  std::string rendererName_;
  // Whether what was drawn stays on the target after a present, so a frame paints only what changed.
  bool keepsPixels_ = false;
  std::vector<DrawItem> shown_;
  std::vector<DrawItem> shownOverlay_;
  RedrawGate gate_;
  std::vector<SDL_FingerID> fingers_;
  PixelFrame frame_;
  bool redraw_ = true;
  bool drawnThisFrame_ = false;
  bool quit_ = false;
  bool resized_ = false;
  bool touchesCancelled_ = false;
  bool audioPaused_ = false;
  bool polled_ = false;
  // The window's size out of full screen.
  int windowedWidth_;
  int windowedHeight_;
  double lastNow_ = 0;
  Uint64 frameStart_ = 0;
  std::int64_t presented_ = 0;
  std::int64_t frames_ = 0;
  FramePacer pacer_;
  std::filesystem::path screenshotFile_;
  std::int64_t screenshotFrame_ = -1;
};

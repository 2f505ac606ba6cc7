#include "platform/sdl/sdl_backend.h"

#include "platform/sdl/sdl_image_library.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/portrait_frame.h"
#include "platform/input/input_state.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_overlay.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/sdl/window_keys.h"

bool SdlBackend::DisplayAvailable([[maybe_unused]] std::string& why) {
#ifdef __EMSCRIPTEN__
  // The page's canvas is the display.
  return true;
#else
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if ((x11 && *x11) || (wayland && *wayland) || (driver && *driver)) return true;
  why = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
  return false;
#endif
}

namespace {

void ApplyLifecycle(Engine& engine, const std::vector<SdlWindowLifecycle::Call>& calls) {
  for (const SdlWindowLifecycle::Call call : calls) {
    switch (call) {
      case SdlWindowLifecycle::Call::FocusLost: engine.SetApplicationFocus(false); break;
      case SdlWindowLifecycle::Call::FocusGained: engine.SetApplicationFocus(true); break;
      case SdlWindowLifecycle::Call::Paused: engine.SetApplicationPause(true); break;
      case SdlWindowLifecycle::Call::Resumed: engine.SetApplicationPause(false); break;
    }
  }
}

// The game reads no typed text, so its input method needs no compose sequences: an empty table spares
// every start parsing the locale's (thousands of lines: about 10 ms and half a megabyte). A table the
// user chose is kept.
void LeaveComposeTableEmpty() {
#ifndef __EMSCRIPTEN__
  setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
}

#ifdef __EMSCRIPTEN__
constexpr bool kHiddenIsBackground = false;
#else
constexpr bool kHiddenIsBackground = true;
#endif

}  // namespace

SdlBackend::SdlBackend(const Options& options)
    : options_(options),
      lifecycle_(kHiddenIsBackground),
      windowedWidth_(options.width),
      windowedHeight_(options.height) {}

std::unique_ptr<SdlBackend> SdlBackend::Open(const Options& options, std::string& error) {
  if (!DisplayAvailable(error)) return nullptr;
  LeaveComposeTableEmpty();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  if (TTF_Init() != 0) {
    error = std::string("the font library did not start: ") + TTF_GetError();
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<SdlBackend> backend(new SdlBackend(options));
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  backend->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags));
  if (!backend->window_) {
    error = std::string("the window could not open: ") + SDL_GetError();
    return nullptr;
  }
  backend->renderer_.reset(SDL_CreateRenderer(backend->window_.get(), -1, SDL_RENDERER_ACCELERATED));
  if (!backend->renderer_)
    backend->renderer_.reset(SDL_CreateRenderer(backend->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!backend->renderer_) {
    error = std::string("no renderer: ") + SDL_GetError();
    return nullptr;
  }
  // SDL holds the screen saver off for as long as a window is open; the game holds it off only in play.
  SDL_EnableScreenSaver();
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(backend->renderer_.get(), &info) == 0) backend->rendererName_ = info.name;
  // SDL's software renderer draws into the window's own pixels, which stay from frame to frame; a
  // hardware renderer's back buffer after a present holds anything.
  backend->keepsPixels_ = backend->rendererName_ == "software";
  backend->painter_ =
      std::make_unique<SdlPainter>(backend->renderer_.get(), options.artFolder, options.fontFile, options.rasterCache);
  backend->frameStart_ = SDL_GetPerformanceCounter();
  if (options.clock) backend->lastNow_ = options.clock->Now();
  return backend;
}

// Everything drawn with the renderer goes before it, the window after it, SDL itself last.
SdlBackend::~SdlBackend() {
  Log::Info("frames run: " + std::to_string(frames_) + ", presented: " + std::to_string(presented_));
  audio_.reset();
  painter_.reset();
  renderer_.reset();
  window_.reset();
  TTF_Quit();
  SDL_Quit();
}

SafeInsets SdlBackend::SafeInsetsInPixels(int windowPixelsWide, int windowPixelsHigh) const {
  if (!options_.safeInsets) return {};
  const SafeInsets points = options_.safeInsets();
  int windowWidth = 1;
  int windowHeight = 1;
  SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
  const float scaleX = static_cast<float>(windowPixelsWide) / static_cast<float>(std::max(1, windowWidth));
  const float scaleY = static_cast<float>(windowPixelsHigh) / static_cast<float>(std::max(1, windowHeight));
  return {points.top * scaleY, points.right * scaleX, points.bottom * scaleY, points.left * scaleX};
}

// The game's screen is its portrait frame in the window; the bars beside it are not part of it.
void SdlBackend::ApplyScreen(Device& device) {
  int windowPixelsWide = 0;
  int windowPixelsHigh = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &windowPixelsWide, &windowPixelsHigh);
  frame_ = PortraitFrame(windowPixelsWide, windowPixelsHigh);
  const int width = frame_.width;
  const int height = frame_.height;
  device.screenWidth = width;
  device.screenHeight = height;
  device.safeArea = SafeAreaInFrame(frame_, SafeInsetsInPixels(windowPixelsWide, windowPixelsHigh), windowPixelsWide,
                                    windowPixelsHigh);
  device.cutouts.clear();
  device.orientation = width > height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
  float dpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_.get()), &dpi, nullptr, nullptr) == 0 && dpi > 0) {
    int windowWidth = 0;
    SDL_GetWindowSize(window_.get(), &windowWidth, nullptr);
    device.dpi = windowWidth > 0 ? dpi * static_cast<float>(windowPixelsWide) / static_cast<float>(windowWidth) : dpi;
  }
}

Vec2 SdlBackend::WindowToScreen(int x, int y) const {
  int windowWidth = 1;
  int windowHeight = 1;
  SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  // Window points to drawable pixels (more of them on a high-DPI screen), then into the game's frame with
  // y up from its bottom.
  const float scaleX = static_cast<float>(width) / static_cast<float>(std::max(1, windowWidth));
  const float scaleY = static_cast<float>(height) / static_cast<float>(std::max(1, windowHeight));
  const float pixelX = (static_cast<float>(x) + 0.5f) * scaleX - static_cast<float>(frame_.x);
  const float pixelY = (static_cast<float>(y) + 0.5f) * scaleY - static_cast<float>(frame_.y);
  return {pixelX, static_cast<float>(frame_.height) - pixelY};
}

void SdlBackend::Resized(Engine& engine) {
  ApplyScreen(engine.device());
  painter_->ScreenResized();
  redraw_ = true;
}

void SdlBackend::PollEvents(Engine& engine) {
  if (!resized_) {
    resized_ = true;
    Resized(engine);
  }
  InputState& input = engine.input();
  // As on a phone, a finger lifted during the frame still counts in it: a release made while a second
  // finger touched the screen comes with two touches, which the guards against a second finger refuse.
  int liftedThisFrame = 0;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: Resized(engine); break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESTORED: redraw_ = true; break;
          default: break;
        }
        // The window's own making (its renderer may re-create it, hidden and shown again) is no part of
        // the app's life: what came before the first frame is left out.
        if (polled_) ApplyLifecycle(engine, lifecycle_.OnWindowEvent(event.window.event));
        break;
      case SDL_MOUSEBUTTONDOWN: {
        if (event.button.button != SDL_BUTTON_LEFT) break;
        const Vec2 point = WindowToScreen(event.button.x, event.button.y);
        if (!(overlay_ && overlay_->TakePress(point))) input.FeedPointerDown(point);
        break;
      }
      case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT) break;
        const Vec2 point = WindowToScreen(event.button.x, event.button.y);
        // SDL lifts a cancelled touch as it lifts any other; the page said which one it was.
        if (touchesCancelled_ && event.button.which == SDL_TOUCH_MOUSEID) {
          input.FeedPointerCancel();
        } else if (!(overlay_ && overlay_->TakeRelease(point))) {
          input.FeedPointerUp(point);
        }
        break;
      }
      case SDL_MOUSEMOTION: input.FeedPointerMove(WindowToScreen(event.motion.x, event.motion.y)); break;
      // Touches also arrive as mouse events (SDL's default), which move the primary pointer; here they are
      // only counted, for the guards against a second finger.
      case SDL_FINGERDOWN:
        if (std::find(fingers_.begin(), fingers_.end(), event.tfinger.fingerId) == fingers_.end()) {
          fingers_.push_back(event.tfinger.fingerId);
        }
        break;
      case SDL_FINGERUP: {
        const auto lifted = std::find(fingers_.begin(), fingers_.end(), event.tfinger.fingerId);
        if (lifted != fingers_.end()) {
          fingers_.erase(lifted);
          ++liftedThisFrame;
        }
        break;
      }
      case SDL_KEYDOWN:
        if (!event.key.repeat) KeyPressed(event.key.keysym.sym, input);
        break;
      default: break;
    }
  }
  input.FeedTouchCount(static_cast<int>(fingers_.size()) + liftedThisFrame);
  touchesCancelled_ = false;
  polled_ = true;
}

bool SdlBackend::fullscreen() const { return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlBackend::KeyPressed(SDL_Keycode key, InputState& input) {
#ifdef __EMSCRIPTEN__
  // The browser keeps F11 for its own full screen, and Escape leaves that before the page hears it.
  if (key == SDLK_F11) return;
#endif
  switch (ActionOfKey(key, fullscreen())) {
    case WindowKeyAction::ToggleFullscreen: SetFullscreen(!fullscreen()); break;
    case WindowKeyAction::LeaveFullscreen: SetFullscreen(false); break;
    // An ad page over the game takes the back key first: it never reaches the game the page covers.
    case WindowKeyAction::BackKey:
      if (!(overlay_ && overlay_->TakeBack())) input.FeedBackKey();
      break;
    case WindowKeyAction::None: break;
  }
}

// The window's own size comes back when it leaves full screen, also where no window manager restores it;
// the resize that follows refits the game.
void SdlBackend::SetFullscreen(bool on) {
  if (on) SDL_GetWindowSize(window_.get(), &windowedWidth_, &windowedHeight_);
  if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("full screen could not be switched: ") + SDL_GetError());
    return;
  }
  if (!on) SDL_SetWindowSize(window_.get(), windowedWidth_, windowedHeight_);
  redraw_ = true;
}

double SdlBackend::NextFrameSeconds() {
  if (options_.fixedClock) {
    options_.fixedClock->Advance(kFrameSeconds);
    return kFrameSeconds;
  }
  if (!options_.clock) return kFrameSeconds;
  const double now = options_.clock->Now();
  const double elapsed = now - lastNow_;
  lastNow_ = now;
  return elapsed;
}

// The scene's list is built only when the scene may show something new; the overlay's few items are
// asked for every frame, since an ad page's countdown moves on without the scene.
void SdlBackend::Draw(Engine& engine) {
  std::vector<DrawItem> overlay;
  if (overlay_) overlay_->AddItems(overlay, engine.device());
  if (!redraw_ && overlay == shownOverlay_ && !gate_.MayHaveChanged(engine.scene(), engine.device())) return;
  std::vector<DrawItem> items = BuildDrawList(engine.scene(), engine.device());
  gate_.Drawn(engine.scene(), engine.device());
  items.insert(items.end(), overlay.begin(), overlay.end());
  shownOverlay_ = std::move(overlay);
  if (!redraw_ && items == shown_) return;
  if (redraw_ || !keepsPixels_) {
    painter_->Paint(items, frame_);
  } else if (!painter_->PaintChanges(items, frame_)) {
    // The list changed, its pixels did not (a change hidden under an opaque picture).
    shown_ = std::move(items);
    return;
  }
  shown_ = std::move(items);
  redraw_ = false;
  drawnThisFrame_ = true;
}

void SdlBackend::ScheduleScreenshot(std::filesystem::path file, double afterSeconds) {
  screenshotFile_ = std::move(file);
  // A delay of decades is as good as never; held to that, the frame count fits its integer.
  constexpr double kLatestSeconds = 1e9;
  const double seconds = std::isnan(afterSeconds) ? 0 : std::clamp(afterSeconds, 0.0, kLatestSeconds);
  screenshotFrame_ = frames_ + static_cast<std::int64_t>(std::ceil(seconds / kFrameSeconds));
}

void SdlBackend::EndFrame(Engine& engine) {
  if (frames_++ == screenshotFrame_ && SaveScreenshot(screenshotFile_)) {
    Log::Info("screenshot written to " + screenshotFile_.string());
  }
  if (drawnThisFrame_) {
    SDL_RenderPresent(renderer_.get());
    if (presented_++ == 0) Log::Info("first frame presented");
  }
  pacer_.Frame(drawnThisFrame_);
  drawnThisFrame_ = false;
  if (painter_->AfterFrame()) redraw_ = true;
  if (!audio_ && presented_ > 0) StartAudio();
  if (audio_) audio_->Update(engine.scene());
  Pace();
}

// Once the first frame is on screen: synthesizing the sounds must not hold up the window.
void SdlBackend::StartAudio() {
  std::string recipes;
  if (!options_.soundRecipes.empty()) {
    std::ifstream file(options_.soundRecipes, std::ios::binary);
    if (file) {
      std::ostringstream text;
      text << file.rdbuf();
      recipes = text.str();
    } else {
      Log::Warning("no sound: the recipes " + options_.soundRecipes.string() + " cannot be read");
    }
  }
  audio_ = std::make_unique<SdlAudio>(recipes.empty() ? std::string("{}") : recipes);
  if (audioPaused_) audio_->SetPaused(true);
}

void SdlBackend::KeepScreenAwake(bool awake) {
  if (awake) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void SdlBackend::SetAudioPaused(bool paused) {
  audioPaused_ = paused;
  if (audio_) audio_->SetPaused(paused);
}

// Sleeps out the rest of the frame (FramePacer), so a window at rest costs next to nothing; a resting
// wait ends at the first input. In the browser the page's animation frames pace the loop, and a frame must
// never block it.
void SdlBackend::Pace() {
#ifndef __EMSCRIPTEN__
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / frequency;
  const bool restAllowed = options_.clock && !options_.fixedClock && frames_ > screenshotFrame_;
  const double rest = pacer_.FrameSeconds(restAllowed) - spent;
  if (rest > 0 && pacer_.Resting(restAllowed)) {
    SDL_WaitEventTimeout(nullptr, static_cast<int>(rest * 1000));
  } else if (rest > 0) {
    SDL_Delay(static_cast<Uint32>(rest * 1000));
  }
  frameStart_ = SDL_GetPerformanceCounter();
#endif
}

bool SdlBackend::QuitRequested(const Engine& engine) const { return quit_ || engine.device().quitRequested; }

bool SdlBackend::SaveScreenshot(const std::filesystem::path& file) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  // The back buffer is undefined after a present: paint the last frame again before reading it.
  painter_->Paint(shown_, frame_);
  // Read the whole window, the bars beside the frame included.
  SDL_RenderSetViewport(renderer_.get(), nullptr);
  SdlSurface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface ||
      SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0 ||
      SdlImageLibrary::SavePng(surface.get(), file.c_str()) != 0) {
    Log::Error("the screenshot " + file.string() + " could not be written: " + SDL_GetError());
    return false;
  }
  return true;
}

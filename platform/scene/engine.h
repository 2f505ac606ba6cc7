#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/main_thread_queue.h"
#include "platform/core/real_time_clock.h"

class Scene;
class RoutineScheduler;
class TweenSystem;
class InputState;
class EventSystem;
class Physics2D;
class PrefsStore;
class AssetStore;
class RealTimers;
class Device;
class WebRequests;
class JavaBridge;
struct EngineServices;

// The engine: owns the scene and every engine service, and runs one frame at a time in a fixed order
// (its numbered steps are in README.md, "How it fits together"). One engine is current at a time; game
// code reaches it through the static accessors of its services (Time, Input, ...). The program supplies the services
// that differ between builds (platform/scene/engine_services.h); the clock is its backend's.
class Engine {
 public:
  Engine(std::unique_ptr<RealTimeClock> clock, EngineServices services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current() {
    assert(current_ && "no engine is running");
    return *current_;
  }
  static bool HasCurrent() { return current_ != nullptr; }
  // Posts work to the current engine's main thread; safe from any thread. Dropped when no engine runs.
  static void PostToMainThread(std::function<void()> work);
  static bool IsMainThread();

  // Code that runs when the app loads, before the first scene is built (the toolkit's host starts here).
  void AddLoadHook(std::function<void()> hook);
  void RunLoadHooks();
  // Static holders register a reset here so that every engine starts from a clean slate (tests run many).
  static void RegisterStaticReset(std::function<void()> reset);

  // Runs one frame; `unscaledDelta` is the real frame time (capped at maximumDeltaTime).
  void RunFrame(double unscaledDelta);
  // The same frame in two parts, for a backend whose clock moves at the time step (the headless one):
  // step 1 (input sampled, controls pressed), then steps 2 to 11.
  void SampleInput();
  void AdvanceFrame(double unscaledDelta);
  // Step 10: the desktop backend draws here; headless leaves it empty.
  void SetDrawHook(std::function<void()> draw);

  void SetApplicationFocus(bool hasFocus);
  void SetApplicationPause(bool paused);
  // Between the app's pause (sent to the background) and its resume.
  bool applicationPaused() const { return applicationPaused_; }

  Scene& scene() { return *scene_; }
  RoutineScheduler& routines() { return *routines_; }
  TweenSystem& tweens() { return *tweens_; }
  InputState& input() { return *input_; }
  EventSystem& events() { return *events_; }
  Physics2D& physics() { return *physics_; }
  RealTimers& realTimers() { return *realTimers_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  const RealTimeClock& clock() const { return *clock_; }

  PrefsStore& prefs() { return *prefs_; }
  AssetStore& assets() { return *assets_; }
  Device& device() { return *device_; }
  const Device& device() const { return *device_; }
  WebRequests& webRequests() { return *webRequests_; }
  JavaBridge& javaBridge() { return *javaBridge_; }

  // Time, as the Time facade reports it.
  double time = 0;
  double deltaTime = 0;
  double unscaledTime = 0;
  double unscaledDeltaTime = 0;
  double fixedTime = 0;
  double timeScale = 1;
  std::uint64_t frameCount = 0;
  int targetFrameRate = -1;
  static constexpr double fixedDeltaTime = 0.02;
  static constexpr double maximumDeltaTime = 1.0 / 3.0;

 private:
  void RunFixedSteps();

  // Read on every handle use, so kept inline; written under the posting lock.
  static inline Engine* current_ = nullptr;

  std::unique_ptr<RealTimeClock> clock_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenSystem> tweens_;
  std::unique_ptr<InputState> input_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<Physics2D> physics_;
  std::unique_ptr<RealTimers> realTimers_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<AssetStore> assets_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<WebRequests> webRequests_;
  std::unique_ptr<JavaBridge> javaBridge_;
  MainThreadQueue mainThread_;
  std::vector<std::function<void()>> loadHooks_;
  bool loadHooksRan_ = false;
  bool applicationPaused_ = false;
  std::function<void()> draw_;
  std::thread::id mainThreadId_;
};

// Game time and the clocks, read from the current engine.
class Time {
 public:
  static float time() { return static_cast<float>(Engine::Current().time); }
  static float deltaTime() { return static_cast<float>(Engine::Current().deltaTime); }
  static float unscaledTime() { return static_cast<float>(Engine::Current().unscaledTime); }
  static float unscaledDeltaTime() { return static_cast<float>(Engine::Current().unscaledDeltaTime); }
  static float fixedTime() { return static_cast<float>(Engine::Current().fixedTime); }
  static float fixedDeltaTime() { return static_cast<float>(Engine::fixedDeltaTime); }
  static float timeScale() { return static_cast<float>(Engine::Current().timeScale); }
  static void SetTimeScale(float scale) { Engine::Current().timeScale = scale < 0 ? 0 : scale; }
  static double realtimeSinceStartup() { return Engine::Current().clock().Now(); }
  static std::uint64_t frameCount() { return Engine::Current().frameCount; }
};

class Application {
 public:
  // The engine's own version text, as the engine reports it to SDKs and logs.
  static const char* engineVersion() { return "Shiftstack Engine 1.0"; }
  static void SetTargetFrameRate(int fps) { Engine::Current().targetFrameRate = fps; }
  static int targetFrameRate() { return Engine::Current().targetFrameRate; }
  // The app is in the background now: the player cannot see or answer it.
  static bool isPaused() { return Engine::Current().applicationPaused(); }
};

/*
 * Builds the engine's services, tears them down in a set order and advances them one frame at a
 * time. After input is sampled, a frame moves the clocks, catches up on fixed steps, runs the
 * start and update passes, drains work posted by other threads, resumes routines, fires real-time
 * timers, advances tweens, processes destroyed objects and draws; routines waiting for the end of
 * the frame come last. Posting threads share the current-engine pointer with construction and
 * destruction, so those three take one mutex.
 */
#include "platform/scene/engine.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/animation/tween_system.h"
#include "platform/core/log.h"
#include "platform/core/real_timers.h"
#include "platform/core/task.h"
#include "platform/device/asset_store.h"
#include "platform/device/device.h"
#include "platform/device/web_requests.h"
#include "platform/gui/event_system.h"
#include "platform/input/input_state.h"
#include "platform/physics/physics_2d.h"
#include "platform/scene/engine_services.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs_store.h"

namespace {

std::mutex postMutex;

// A function-local static is built on first use, so static initialisers in other source files can
// register resets whatever order they run in.
std::vector<std::function<void()>>& StaticResets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

// A program that leaves out a service is a programmer's mistake that no build may run past: a missing
// service would otherwise surface far away, as a crash in whichever component reaches it first.
void Require(bool given, const char* problem) {
  if (given) return;
  std::fprintf(stderr, "Engine: %s\n", problem);
  std::abort();
}

}  // namespace

Engine::Engine(std::unique_ptr<RealTimeClock> clock, EngineServices services)
    : clock_(std::move(clock)),
      scene_(std::make_unique<Scene>()),
      routines_(std::make_unique<RoutineScheduler>()),
      tweens_(std::make_unique<TweenSystem>()),
      input_(std::make_unique<InputState>()),
      events_(std::make_unique<EventSystem>()),
      physics_(std::make_unique<Physics2D>()),
      realTimers_(std::make_unique<RealTimers>()),
      prefs_(std::move(services.prefs)),
      assets_(std::move(services.assets)),
      device_(std::move(services.device)),
      webRequests_(std::move(services.webRequests)),
      javaBridge_(std::move(services.javaBridge)),
      mainThreadId_(std::this_thread::get_id()) {
  Require(clock_ != nullptr, "the backend gave no real-time clock");
  Require(prefs_ != nullptr, "the program gave no preferences store (EngineServices::prefs)");
  Require(assets_ != nullptr, "the program gave no asset store (EngineServices::assets)");
  Require(!assets_->Root().empty(), "the program's asset store has no folder (EngineServices::assets)");
  Require(device_ != nullptr, "the program gave no device (EngineServices::device)");
  Require(webRequests_ != nullptr, "the program gave no web requests (EngineServices::webRequests)");
  Require(javaBridge_ != nullptr, "the program gave no Java bridge (EngineServices::javaBridge)");
  // The engine becomes current only after its services exist and the checks have passed, so
  // nothing built above can reach it through Current().
  std::lock_guard lock(postMutex);
  assert(!current_ && "only one engine runs at a time");
  current_ = this;
}

Engine::~Engine() {
  {
    std::lock_guard lock(postMutex);
    mainThread_.Clear();
  }
  // Hooks that run while objects go may still use every service, the scene included.
  scene_->DestroyAll();
  scene_.reset();
  routines_.reset();
  task_detail::DestroyAllSuspended();
  realTimers_.reset();
  tweens_.reset();
  // The resets run while this engine is still current, but its scene, routines, timers and tweens
  // are already gone, so a reset must not use those.
  for (auto& reset : StaticResets()) reset();
  {
    std::lock_guard lock(postMutex);
    current_ = nullptr;
  }
  // Drops work posted during the teardown. With the pointer cleared, PostToMainThread discards
  // anything later, so the queue cannot fill again.
  mainThread_.Clear();
}

void Engine::PostToMainThread(std::function<void()> work) {
  std::lock_guard lock(postMutex);
  // The test and the post share one lock, so the destructor cannot retire the engine between them.
  if (current_) current_->mainThread_.Post(std::move(work));
}

bool Engine::IsMainThread() { return current_ && std::this_thread::get_id() == current_->mainThreadId_; }

void Engine::AddLoadHook(std::function<void()> hook) { loadHooks_.push_back(std::move(hook)); }

void Engine::RunLoadHooks() {
  if (loadHooksRan_) return;
  // Set before the hooks run, so a hook that calls RunLoadHooks returns at once. A hook added
  // after this pass is not run.
  loadHooksRan_ = true;
  for (auto& hook : loadHooks_) hook();
}

void Engine::RegisterStaticReset(std::function<void()> reset) { StaticResets().push_back(std::move(reset)); }

void Engine::SetDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }

void Engine::RunFrame(double unscaledDelta) {
  SampleInput();
  AdvanceFrame(unscaledDelta);
}

void Engine::SampleInput() {
  input_->BeginFrame();
  // Controls take their presses and clicks before time moves.
  events_->Process(*scene_, *input_, *device_);
}

void Engine::AdvanceFrame(double unscaledDelta) {
  // A negative delta counts as 0 and a long one is cut: 0.5 s becomes 1/3 s, and at a time scale
  // of 0.5 game time then moves by 1/6 s.
  unscaledDeltaTime = unscaledDelta < 0 ? 0 : (unscaledDelta > maximumDeltaTime ? maximumDeltaTime : unscaledDelta);
  deltaTime = unscaledDeltaTime * timeScale;
  time += deltaTime;
  unscaledTime += unscaledDeltaTime;
  ++frameCount;

  RunFixedSteps();
  scene_->RunStart();
  scene_->RunUpdate();
  const bool posted = mainThread_.Drain();
  // Routines get the frame's game time but a fresh reading of the real clock, since game time
  // stands still within a frame.
  routines_->ResumeDue(frameCount, time, clock_->Now());
  const bool timed = realTimers_->Fire(clock_->Now());
  // Work from other threads and timers' continuations may change anything; a running tween moves
  // what it drives.
  if (posted || timed || tweens_->ActiveCount() > 0) scene_->NoteVisualChange();
  tweens_->Advance(deltaTime);
  scene_->ProcessDestroyed();
  if (draw_) draw_();
  routines_->ResumeEndOfFrame();
}

void Engine::RunFixedSteps() {
  // A small tolerance keeps 0.02 s steps from slipping a frame through rounding.
  constexpr double tolerance = 1e-9;
  // Time left over carries to later frames: with time at 0.05 and fixedTime at 0, two steps run
  // and 0.01 s remains. A frame may therefore run no step or several.
  while (time - fixedTime >= fixedDeltaTime - tolerance) {
    // Moved first, so fixed updates read the time of the step they belong to.
    fixedTime += fixedDeltaTime;
    scene_->RunFixedUpdate();
    physics_->Step(fixedDeltaTime);
  }
}

void Engine::SetApplicationFocus(bool hasFocus) {
  scene_->NoteVisualChange();
  scene_->RunFocus(hasFocus);
}
void Engine::SetApplicationPause(bool paused) {
  applicationPaused_ = paused;
  scene_->NoteVisualChange();
  scene_->RunPause(paused);
}

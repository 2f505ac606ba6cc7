/*
 * Turns event reports into property maps and passes them to Firebase Analytics, holding them in a
 * locked queue until that back-end is initialised. The four reporting calls end in LogEvent, which
 * shows the event to the observer, then reads the settings and drops, queues or sends it. On the
 * module side, ProcessWorking starts FirebaseProgress, which checks Firebase, starts the back-end,
 * flushes the queue and settles a shared readiness signal. HasFirebaseReady waits on that signal,
 * so each way through the check has to settle it or its waiters run into the time limit.
 */
#include "analytics/game_analytics.h"

#include <chrono>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "analytics/apps_flyer_analytics.h"
#include "analytics/firebase_analytics.h"
#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "platform/sdk/firebase/app_sdk.h"
#include "platform/sdk/sdk.h"
#include "toolkit/app_manager.h"
#include "toolkit/app_utils.h"
#include "toolkit/tasks_extensions.h"
#include "toolkit/utils.h"

namespace Velmora {

Ref<GameAnalytics> GameAnalytics::Instance;

namespace {

constexpr std::chrono::seconds kFirebaseReadyLimit{30};

// The Firebase readiness signal: pending until the check settles, cancelled when analytics is switched off.
// One per engine, so every test starts with a fresh one.
std::optional<TaskCompletionSource<bool>>& ReadinessSignal() {
  static std::optional<TaskCompletionSource<bool>> signal;
  // The static initialiser runs once, so the reset is registered a single time however often the
  // signal is asked for.
  static const bool resetRegistered = [] {
    Engine::RegisterStaticReset([] { signal.reset(); });
    return true;
  }();
  (void)resetRegistered;
  // After a reset the next call builds a new pending signal. A reference obtained before the reset
  // must not be kept across it.
  if (!signal) signal.emplace();
  return signal;
}

// Pairs whose key is not a text are left out, so one bad key does not cost the event.
PropertyMap PropertiesOf(const GameAnalytics::Args& args) {
  PropertyMap properties;
  if (args.empty()) return properties;
  GameAnalytics::Args textKeyed;
  // Walks whole pairs. With {"level", 3, 7, "x", "coins"} the pair at 0 is kept, the pair at 2 is
  // skipped because its key is a number, and the loop stops before the lone "coins".
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    if (!std::holds_alternative<std::string>(args[i])) continue;
    textKeyed.push_back(args[i]);
    textKeyed.push_back(args[i + 1]);
  }
  // A last element without a partner is passed on, so HashArgs sees the odd count instead of
  // having it hidden here.
  if (args.size() % 2 != 0) textKeyed.push_back(args.back());
  try {
    // When HashArgs returns nothing or throws, the map stays empty and the event is still
    // reported, just without its arguments.
    if (auto table = Utils::HashArgs(textKeyed)) properties = std::move(*table);
  } catch (const std::exception& error) {
    Log::Error(std::string("GameAnalytics: ") + error.what());
  }
  return properties;
}

}  // namespace

void GameAnalytics::OnEvent(const std::string& name, const Args& args) {
  PropertyMap properties = PropertiesOf(args);
  // Set after the arguments are converted, so it replaces an "_internal" the caller passed and is
  // present even when the conversion failed.
  properties["_internal"] = true;
  LogEvent(name, properties);
}

void GameAnalytics::OnCustomEvent(const std::string& name, const Args& args) { LogEvent(name, PropertiesOf(args)); }

void GameAnalytics::OnEventEx(const std::string& name, PropertyMap& properties) {
  properties["_internal"] = true;
  LogEvent(name, properties);
}

void GameAnalytics::OnCustomEventEx(const std::string& name, const PropertyMap& properties) {
  LogEvent(name, properties);
}

namespace {

GameAnalytics::ReportObserver& Observer() {
  static GameAnalytics::ReportObserver observer;
  return observer;
}

// Events reported before the Firebase back-end has started (the launch and retention reports come in the
// first second, the back-end a little later), kept in order until it starts. Reports may come from the ad
// network's threads, hence the lock.
struct PendingEvents {
  std::mutex mutex;
  std::deque<std::pair<std::string, PropertyMap>> events;
  // Limits the overflow warning to one per filling of the queue; whatever empties the queue clears
  // it too.
  bool overflowReported = false;
};

PendingEvents& Pending() {
  static PendingEvents pending;
  static const bool resetRegistered = [] {
    Engine::RegisterStaticReset([] {
      // The reset takes the lock as well, because another thread may be adding an event at that
      // moment.
      std::lock_guard lock(pending.mutex);
      pending.events.clear();
      pending.overflowReported = false;
    });
    return true;
  }();
  (void)resetRegistered;
  return pending;
}

void Enqueue(const std::string& name, const PropertyMap& properties) {
  PendingEvents& pending = Pending();
  std::lock_guard lock(pending.mutex);
  // With a limit of 200, events 1 to 200 are stored, the 201st logs the warning and is dropped,
  // and the 202nd is dropped silently.
  if (pending.events.size() < GameAnalytics::kPendingEventLimit) {
    pending.events.emplace_back(name, properties);
    return;
  }
  // The earliest events are the ones worth keeping (launch, retention); later ones go.
  if (!pending.overflowReported) {
    Log::Warning("[GameAnalytics] " + std::to_string(GameAnalytics::kPendingEventLimit) +
                 " events wait for Firebase Analytics to start; later ones are dropped");
    pending.overflowReported = true;
  }
}

void DropPending() {
  PendingEvents& pending = Pending();
  std::lock_guard lock(pending.mutex);
  pending.events.clear();
  pending.overflowReported = false;
}

void SendPending() {
  std::deque<std::pair<std::string, PropertyMap>> events;
  {
    PendingEvents& pending = Pending();
    std::lock_guard lock(pending.mutex);
    // Swapping empties the queue in one step, so two threads sending at once cannot both send the
    // same event. The sending happens after the lock is released, so other threads can go on
    // queueing and no call into Firebase runs under the mutex.
    events.swap(pending.events);
    pending.overflowReported = false;
  }
  for (const auto& [name, properties] : events) FirebaseAnalytics::LogEvent(name, properties);
}

}  // namespace

// An empty function turns watching off, since LogEvent tests the observer before calling it.
void GameAnalytics::SetReportObserver(ReportObserver observer) { Observer() = std::move(observer); }

void GameAnalytics::LogEvent(const std::string& name, const PropertyMap& properties) {
  // Reporting never fails its caller, and a watcher that fails does not cost the event.
  try {
    // Has its own try block, apart from the one around the sending, so an exception here is logged
    // and the event carries on.
    if (Observer()) Observer()(name, properties);
  } catch (...) {
    Log::Error("[GameAnalytics] The report observer failed on the event " + name);
  }
  try {
    // Read anew for each event, so a changed analytics switch takes effect with the next report.
    std::shared_ptr<AppSettings> settings = AppUtils::AppSettingsInstance();
    if (!settings) {
      Log::Error("[GameAnalytics] AppSettings not found: the event " + name + " is dropped");
      return;
    }
    if (!settings->enableFirebaseAnalytics) {
      DropPending();
      return;
    }
    if (!FirebaseAnalytics::IsInitialized()) {
      Enqueue(name, properties);
      return;
    }
    // Waiting events are older than this one and must go first to keep the order. This also picks
    // up an event that another thread queued just as the back-end was starting and the first flush
    // had already run.
    SendPending();
    FirebaseAnalytics::LogEvent(name, properties);
  } catch (const std::exception& error) {
    Log::Error(std::string("[GameAnalytics] The event could not be reported: ") + error.what());
  } catch (...) {
    Log::Error("[GameAnalytics] The event could not be reported");
  }
}

void GameAnalytics::SendPendingEvents() {
  // Without this test the queue would be emptied into a back-end that is not running. If it is not
  // up yet, the events stay queued and the next LogEvent that finds it initialised sends them.
  if (FirebaseAnalytics::IsInitialized()) SendPending();
}

Task<bool> GameAnalytics::HasFirebaseReady() {
  Task<bool> signal = ReadinessSignal()->task();
  // A signal already cancelled when the call is made means analytics is off, so the answer is
  // given without starting the wait.
  if (signal.IsCanceled()) co_return false;
  co_return co_await TasksExtensions::WaitTimeout(signal, kFirebaseReadyLimit);
}

bool GameAnalytics::Initialize() {
  // ProcessWorking sets the flag at its end, so a start after a completed one is refused.
  if (_initialized) return false;
  Log::Info(TAGName() + " Initialize...");
  return true;
}

FrameRoutine GameAnalytics::ProcessWorking() {
  std::shared_ptr<AppSettings> settings = AppUtils::AppSettingsInstance();
  if (!settings) {
    Log::Error(TAGName() + " AppSettings not found");
    // Leaves the module uninitialised and the signal pending.
    co_return;
  }
  if (settings->enableAppsFlyerAnalytics) AppManager::InitializeModule<AppsFlyerAnalytics>(false);
  TaskCompletionSource<bool>& signal = *ReadinessSignal();
  if (settings->enableFirebaseAnalytics) {
    // Runs as a separate routine, so this module counts as initialised without waiting for the
    // dependency check. Code that needs Firebase itself must wait on HasFirebaseReady, not on this
    // flag.
    StartRoutine(FirebaseProgress());
  } else {
    // Settles the signal, so remote configuration gets its answer at once rather than after the
    // full 30 seconds.
    signal.TrySetCanceled();
    DropPending();
  }
  _initialized = true;
}

FrameRoutine GameAnalytics::FirebaseProgress() {
  Task<firebase::DependencyStatus> check = Sdk::FirebaseApp().CheckAndFixDependenciesAsync();
  co_await check;
  const firebase::DependencyStatus status = check.Result();
  if (status != firebase::DependencyStatus::Available) {
    Log::Error(std::string("Could not resolve all Firebase dependencies: ") + firebase::DependencyStatusName(status));
    // Waiters receive false straight away. The analytics back-end is not started on this path.
    ReadinessSignal()->TrySetResult(false);
    co_return;
  }
  // The settings are fetched again because the check may have taken many frames and the switch may
  // have changed meanwhile.
  std::shared_ptr<AppSettings> settings = AppUtils::AppSettingsInstance();
  if (settings && settings->enableFirebaseAnalytics) {
    AppManager::InitializeModule<FirebaseAnalytics>(false);
    SendPendingEvents();
  }
  // Settled last, so a waiter that resumes finds the analytics start already requested and the
  // queue flush attempted. It is true even if analytics was switched off during the check, because
  // it tells that Firebase is usable, not that events are sent.
  ReadinessSignal()->TrySetResult(true);
}

}  // namespace Velmora

#include "platform/scene/routine_scheduler.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"

namespace routine_detail {

namespace {

RoutineScheduler& Scheduler() { return Engine::Current().routines(); }

}  // namespace

void SuspendOn(RoutineRecord* record, coro::coroutine_handle<> handle, const SecondsWait& wait) {
  Scheduler().Suspend(record, handle, WaitKind::GameTime, Engine::Current().time + wait.seconds, {});
}

void SuspendOn(RoutineRecord* record, coro::coroutine_handle<> handle, const RealSecondsWait& wait) {
  Scheduler().Suspend(record, handle, WaitKind::RealTime, Engine::Current().clock().Now() + wait.seconds, {});
}

void SuspendOn(RoutineRecord* record, coro::coroutine_handle<> handle, const WaitForEndOfFrame&) {
  Scheduler().Suspend(record, handle, WaitKind::EndOfFrame, 0, {});
}

void SuspendOn(RoutineRecord* record, coro::coroutine_handle<> handle, const WaitForNextFrame&) {
  Scheduler().Suspend(record, handle, WaitKind::NextFrame, 0, {});
}

void SuspendOn(RoutineRecord* record, coro::coroutine_handle<> handle, WaitUntil wait) {
  Scheduler().Suspend(record, handle, WaitKind::Condition, 0, std::move(wait.condition));
}

void MarkFinished(RoutineRecord* record) { record->finished = true; }

}  // namespace routine_detail

using routine_detail::WaitKind;

namespace {
// Frame times add up with rounding error (60 steps of 1/60 s fall just short of 1 s); a wait must not
// slip a whole frame because of it.
constexpr double kClockTolerance = 1e-7;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  // Frames are destroyed only when not running; at shutdown nothing runs.
  for (auto& [serial, record] : records_) {
    if (record->root) record->root.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(SlotId owner, FrameRoutine routine) {
  FrameRoutine::Handle root = routine.Release();
  if (!root) return {};
  auto record = std::make_unique<Record>();
  record->serial = NextSceneSerial();
  record->owner = owner;
  record->root = root;
  record->current = root;
  root.promise().record = record.get();
  RoutineHandle handle{record->serial};
  byOwner_[owner.serial].push_back(record->serial);
  Record& ref = *record;
  records_.emplace(record->serial, std::move(record));
  Resume(ref);
  return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  auto found = records_.find(handle.serial);
  if (found == records_.end()) return;
  Record& record = *found->second;
  if (record.running) {
    record.stopRequested = true;
    return;
  }
  Finish(record);
}

void RoutineScheduler::StopOwnedBy(SlotId owner) {
  auto found = byOwner_.find(owner.serial);
  if (found == byOwner_.end()) return;
  std::vector<std::uint64_t> serials = found->second;
  for (std::uint64_t serial : serials) Stop(RoutineHandle{serial});
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  auto found = records_.find(handle.serial);
  return found != records_.end() && !found->second->stopRequested && !found->second->finished;
}

void RoutineScheduler::Suspend(Record* record, coro::coroutine_handle<> handle, WaitKind kind, double wakeAt,
                               std::function<bool()> condition) {
  record->current = handle;
  record->wait = kind;
  record->wakeAt = wakeAt;
  record->waitFrame = Engine::Current().frameCount;
  record->waitSequence = nextWaitSequence_++;
  record->condition = std::move(condition);
}

bool RoutineScheduler::OwnerCanRun(const Record& record) const {
  SceneComponent* owner = Engine::Current().scene().LookupComponent(record.owner);
  if (!owner) return false;
  SceneObject object = owner->gameObject();
  return object && object.activeInHierarchy() && !object.isDestroying();
}

void RoutineScheduler::Resume(Record& record) {
  record.wait = WaitKind::None;
  record.condition = nullptr;
  record.running = true;
  record.current.resume();
  record.running = false;
  if (record.finished || record.stopRequested) Finish(record);
}

void RoutineScheduler::Finish(Record& record) {
  FrameRoutine::Handle root = record.root;
  std::exception_ptr error = record.finished ? root.promise().error : nullptr;
  auto owned = std::move(records_.at(record.serial));
  records_.erase(record.serial);
  auto owners = byOwner_.find(owned->owner.serial);
  if (owners != byOwner_.end()) {
    auto& serials = owners->second;
    serials.erase(std::remove(serials.begin(), serials.end(), owned->serial), serials.end());
    if (serials.empty()) byOwner_.erase(owners);
  }
  root.destroy();
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Error(std::string("Unhandled error in a routine: ") + e.what());
    } catch (...) {
      Log::Error("Unhandled error in a routine");
    }
  }
}

void RoutineScheduler::ResumeDue(std::uint64_t frame, double gameTime, double realTime) {
  struct Due {
    std::uint64_t sequence;
    std::uint64_t serial;
    bool nextFrame;
  };
  std::vector<Due> due;
  for (auto& [serial, record] : records_) {
    if (record->running || record->waitFrame >= frame) continue;
    bool ready = false;
    switch (record->wait) {
      case WaitKind::NextFrame:
        ready = true;
        break;
      case WaitKind::GameTime:
        ready = gameTime >= record->wakeAt - kClockTolerance;
        break;
      case WaitKind::RealTime:
        ready = realTime >= record->wakeAt - kClockTolerance;
        break;
      case WaitKind::Condition:
        ready = record->condition && record->condition();
        break;
      default:
        break;
    }
    if (ready) due.push_back({record->waitSequence, serial, record->wait == WaitKind::NextFrame});
  }
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    if (a.nextFrame != b.nextFrame) return a.nextFrame;
    return a.sequence < b.sequence;
  });
  for (const Due& entry : due) {
    auto found = records_.find(entry.serial);
    if (found == records_.end()) continue;
    Record& record = *found->second;
    if (record.waitSequence != entry.sequence || record.running) continue;
    if (!OwnerCanRun(record)) {
      Finish(record);
      continue;
    }
    Resume(record);
  }
}

void RoutineScheduler::ResumeEndOfFrame() {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> waiting;
  for (auto& [serial, record] : records_) {
    if (record->wait == WaitKind::EndOfFrame && !record->running) waiting.emplace_back(record->waitSequence, serial);
  }
  std::sort(waiting.begin(), waiting.end());
  for (auto& [sequence, serial] : waiting) {
    auto found = records_.find(serial);
    if (found == records_.end()) continue;
    Record& record = *found->second;
    if (record.waitSequence != sequence) continue;
    if (!OwnerCanRun(record)) {
      Finish(record);
      continue;
    }
    Resume(record);
  }
}

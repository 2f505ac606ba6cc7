/*
 * Steps coroutines through their waits. Start runs a routine at once up to its first wait; the
 * awaiters report each wait through SuspendOn to Suspend, which files it by kind, and the engine's
 * frame calls ResumeDue and later ResumeEndOfFrame to continue the routines whose waits are over.
 * A map owns the records, while the waiting lists hold only a serial and a wait sequence, so
 * Current can recognise an entry whose routine has ended or moved on. Nothing here takes a lock,
 * so all calls belong on the main thread.
 */
#include "platform/scene/routine_scheduler.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace routine_detail {

namespace {

RoutineScheduler& Scheduler() { return Engine::Current().routines(); }

}  // namespace

void SuspendOn(RoutineRecord* record, coro::coroutine_handle<> handle, const SecondsWait& wait) {
  // The wake time is absolute: a wait of 0.5 s begun at game time 2 ends at 2.5. At a time scale
  // of 0 the clock never gets there.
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

// Only marks the record, because the coroutine is still inside resume() here; Resume destroys it
// once that call returns.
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
  // Must precede the first resume: the promise copies this pointer into every awaiter it makes,
  // and a nested routine gets it from its parent.
  root.promise().record = record.get();
  RoutineHandle handle{record->serial};
  byOwner_[owner.serial].push_back(record->serial);
  Record& ref = *record;
  records_.emplace(record->serial, std::move(record));
  // A routine that ends without waiting is finished and its record freed inside this call, so the
  // handle is made beforehand and the record must not be touched afterwards.
  Resume(ref);
  return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  auto found = records_.find(handle.serial);
  if (found == records_.end()) return;
  Record& record = *found->second;
  if (record.running) {
    // A coroutine cannot be destroyed while it executes, for instance when it stops itself. Resume
    // sees the flag and finishes it when it next suspends.
    record.stopRequested = true;
    return;
  }
  Finish(record);
}

void RoutineScheduler::StopOwnedBy(SlotId owner) {
  auto found = byOwner_.find(owner.serial);
  if (found == byOwner_.end()) return;
  // Copied because Stop may reach Finish, which erases serials from this very list and removes the
  // list once it is empty.
  std::vector<std::uint64_t> serials = found->second;
  for (std::uint64_t serial : serials) Stop(RoutineHandle{serial});
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  auto found = records_.find(handle.serial);
  return found != records_.end() && !found->second->stopRequested && !found->second->finished;
}

// Heap order for timed waits: the earliest wake time on top, ties in the order the waits began.
bool RoutineScheduler::EarlierLast(const Timed& a, const Timed& b) {
  // The standard heap functions keep the greatest element in front, so the comparison is reversed:
  // of wake times 3, 1 and 2, the 1 comes to the front.
  if (a.wakeAt != b.wakeAt) return a.wakeAt > b.wakeAt;
  return a.sequence > b.sequence;
}

void RoutineScheduler::Suspend(Record* record, coro::coroutine_handle<> handle, WaitKind kind, double wakeAt,
                               std::function<bool()> condition) {
  // This may be the frame of a nested routine: resuming goes straight to the innermost one, while
  // root stays the frame to destroy.
  record->current = handle;
  record->wait = kind;
  record->wakeAt = wakeAt;
  record->waitFrame = Engine::Current().frameCount;
  // A new number for each wait tells this wait's entry from those left by earlier waits of the
  // same routine, and gives the order in which waits began.
  record->waitSequence = nextWaitSequence_++;
  record->condition = std::move(condition);
  const Waiting waiting{record->waitSequence, record->serial};
  switch (kind) {
    case WaitKind::NextFrame: nextFrame_.push_back(waiting); break;
    case WaitKind::EndOfFrame: endOfFrame_.push_back(waiting); break;
    case WaitKind::Condition: conditions_.push_back(waiting); break;
    case WaitKind::GameTime:
    case WaitKind::RealTime: {
      std::vector<Timed>& heap = kind == WaitKind::GameTime ? gameTime_ : realTime_;
      heap.push_back({wakeAt, waiting.sequence, waiting.serial});
      std::push_heap(heap.begin(), heap.end(), EarlierLast);
      DropStaleTimed(heap, kind);
      break;
    }
    case WaitKind::None: break;
  }
}

RoutineScheduler::Record* RoutineScheduler::Current(std::uint64_t serial, std::uint64_t sequence, WaitKind kind) const {
  auto found = records_.find(serial);
  if (found == records_.end()) return nullptr;
  Record* record = found->second.get();
  return record->waitSequence == sequence && record->wait == kind && !record->running ? record : nullptr;
}

// Routines stopped while they wait leave their entries behind; a heap mostly of those is rebuilt.
void RoutineScheduler::DropStaleTimed(std::vector<Timed>& heap, WaitKind kind) {
  if (heap.size() < 64 || heap.size() < 2 * records_.size()) return;
  heap.erase(std::remove_if(heap.begin(), heap.end(),
                            [&](const Timed& t) { return Current(t.serial, t.sequence, kind) == nullptr; }),
             heap.end());
  std::make_heap(heap.begin(), heap.end(), EarlierLast);
}

bool RoutineScheduler::OwnerCanRun(const Record& record) const {
  SceneComponent* owner = Engine::Current().scene().LookupComponent(record.owner);
  // A destroyed owner looks up as null; its routine may not run again.
  if (!owner) return false;
  SceneObject object = owner->gameObject();
  return object && object.activeInHierarchy() && !object.isDestroying();
}

void RoutineScheduler::Resume(Record& record) {
  // Cleared before resuming, because the coroutine may begin its next wait inside resume() and
  // Suspend then fills these fields anew.
  record.wait = WaitKind::None;
  record.condition = nullptr;
  record.running = true;
  record.current.resume();
  record.running = false;
  if (record.finished || record.stopRequested) Finish(record);
}

void RoutineScheduler::Finish(Record& record) {
  FrameRoutine::Handle root = record.root;
  // The error lives in the coroutine's promise, so it is taken before the frame is destroyed. A
  // routine stopped before its end has none to report.
  std::exception_ptr error = record.finished ? root.promise().error : nullptr;
  // The record leaves the maps before the frame is destroyed, so destructors of the routine's
  // locals that call Stop or IsRunning with its handle find it already gone.
  auto owned = std::move(records_.at(record.serial));
  records_.erase(record.serial);
  auto owners = byOwner_.find(owned->owner.serial);
  if (owners != byOwner_.end()) {
    auto& serials = owners->second;
    serials.erase(std::remove(serials.begin(), serials.end(), owned->serial), serials.end());
    if (serials.empty()) byOwner_.erase(owners);
  }
  // Destroying the root also frees nested routines, since each parent's frame holds the awaiter
  // that owns its child.
  root.destroy();
  if (error) {
    // Rethrown only to read its message: the error is logged here and does not reach the engine's
    // frame loop.
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Error(std::string("Unhandled error in a routine: ") + e.what());
    } catch (...) {
      Log::Error("Unhandled error in a routine");
    }
  }
}

void RoutineScheduler::TakeDueTimed(std::vector<Timed>& heap, WaitKind kind, std::uint64_t frame, double now) {
  held_.clear();
  // The tolerance lets a wait due at 1.0 end when the clock reads 0.99999995.
  while (!heap.empty() && now >= heap.front().wakeAt - kClockTolerance) {
    std::pop_heap(heap.begin(), heap.end(), EarlierLast);
    const Timed entry = heap.back();
    heap.pop_back();
    Record* record = Current(entry.serial, entry.sequence, kind);
    if (!record) continue;
    // A wait begun in this frame ends at the earliest in the next one.
    if (record->waitFrame >= frame) {
      // Set aside until the loop is over: pushed straight back, it would still be due, and the
      // loop would never end. A wait of 0 s begun in frame 7 thus ends in frame 8.
      held_.push_back(entry);
    } else {
      due_.push_back({entry.sequence, entry.serial, false});
    }
  }
  for (const Timed& entry : held_) {
    heap.push_back(entry);
    std::push_heap(heap.begin(), heap.end(), EarlierLast);
  }
}

void RoutineScheduler::ResumeDue(std::uint64_t frame, double gameTime, double realTime) {
  due_.clear();
  kept_.clear();
  for (const Waiting& entry : nextFrame_) {
    Record* record = Current(entry.serial, entry.sequence, WaitKind::NextFrame);
    if (!record) continue;
    if (record->waitFrame >= frame) {
      kept_.push_back(entry);
    } else {
      due_.push_back({entry.sequence, entry.serial, true});
    }
  }
  nextFrame_.swap(kept_);
  TakeDueTimed(gameTime_, WaitKind::GameTime, frame, gameTime);
  TakeDueTimed(realTime_, WaitKind::RealTime, frame, realTime);
  kept_.clear();
  // Conditions are tested before any routine of this batch resumes, so a change one of those
  // routines makes is noticed in a later frame at the earliest.
  for (const Waiting& entry : conditions_) {
    Record* record = Current(entry.serial, entry.sequence, WaitKind::Condition);
    if (!record) continue;
    // The frame is compared first, so a condition is not called in the frame its wait began.
    if (record->waitFrame < frame && record->condition && record->condition()) {
      due_.push_back({entry.sequence, entry.serial, false});
    } else {
      kept_.push_back(entry);
    }
  }
  conditions_.swap(kept_);
  if (due_.empty()) return;
  std::sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
    // Next-frame waits go first, then the rest by age: a timed wait 5, a condition 7 and a
    // next-frame wait 9 resume as 9, 5, 7.
    if (a.nextFrame != b.nextFrame) return a.nextFrame;
    return a.sequence < b.sequence;
  });
  // Resumed routines may begin waits of their own; those land in the lists, not in this batch.
  for (const Due& entry : due_) {
    // Looked up again, because a routine resumed earlier in this batch may have stopped this one
    // and freed its record.
    auto found = records_.find(entry.serial);
    if (found == records_.end()) continue;
    Record& record = *found->second;
    if (record.waitSequence != entry.sequence || record.running) continue;
    if (!OwnerCanRun(record)) {
      // A routine whose owner is gone or inactive when its wait ends is ended, not postponed;
      // activating the object again does not bring it back.
      Finish(record);
      continue;
    }
    Resume(record);
  }
  due_.clear();
}

void RoutineScheduler::ResumeEndOfFrame() {
  if (endOfFrame_.empty()) return;
  // Waits for the end of the frame begun while these resume are for the next frame's end.
  resuming_.clear();
  resuming_.swap(endOfFrame_);
  // No frame number is compared here, so a wait begun earlier in this frame ends in the same
  // frame, after drawing.
  for (const Waiting& entry : resuming_) {
    Record* record = Current(entry.serial, entry.sequence, WaitKind::EndOfFrame);
    if (!record) continue;
    if (!OwnerCanRun(*record)) {
      Finish(*record);
      continue;
    }
    Resume(*record);
  }
  resuming_.clear();
}

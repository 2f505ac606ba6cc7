#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/scene/frame_routine.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_ids.h"

namespace routine_detail {

enum class WaitKind { None, NextFrame, GameTime, RealTime, EndOfFrame, Condition };

struct RoutineRecord {
  std::uint64_t serial = 0;
  SlotId owner;
  FrameRoutine::Handle root;
  coro::coroutine_handle<> current;
  WaitKind wait = WaitKind::None;
  double wakeAt = 0;
  std::uint64_t waitFrame = 0;
  std::uint64_t waitSequence = 0;
  std::function<bool()> condition;
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
};

}  // namespace routine_detail

// Owns every running FrameRoutine and resumes them at the routine and end-of-frame steps.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle Start(SlotId owner, FrameRoutine routine);
  void Stop(RoutineHandle handle);
  void StopOwnedBy(SlotId owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t Count() const { return records_.size(); }

  // Step 7: next-frame waiters, then waits whose time has run out or whose condition holds.
  void ResumeDue(std::uint64_t frame, double gameTime, double realTime);
  // Step 11: routines waiting for the end of the frame (those that began waiting before this step).
  void ResumeEndOfFrame();

  // Used by the awaiters.
  void Suspend(routine_detail::RoutineRecord* record, coro::coroutine_handle<> handle, routine_detail::WaitKind kind,
               double wakeAt, std::function<bool()> condition);

 private:
  using Record = routine_detail::RoutineRecord;
  using WaitKind = routine_detail::WaitKind;
  // A wait as it was begun; it is stale once its routine ended or began another wait.
  struct Waiting {
    std::uint64_t sequence;
    std::uint64_t serial;
  };
  struct Timed {
    double wakeAt;
    std::uint64_t sequence;
    std::uint64_t serial;
  };
  struct Due {
    std::uint64_t sequence;
    std::uint64_t serial;
    bool nextFrame;
  };

  static bool EarlierLast(const Timed& a, const Timed& b);
  void Resume(Record& record);
  void Finish(Record& record);
  bool OwnerCanRun(const Record& record) const;
  Record* Current(std::uint64_t serial, std::uint64_t sequence, WaitKind kind) const;
  void TakeDueTimed(std::vector<Timed>& heap, WaitKind kind, std::uint64_t frame, double now);
  void DropStaleTimed(std::vector<Timed>& heap, WaitKind kind);

  std::unordered_map<std::uint64_t, std::unique_ptr<Record>> records_;
  // Routine serials by the serial of their owning component: objects that go stop their routines often.
  std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> byOwner_;
  std::uint64_t nextWaitSequence_ = 1;
  // Waits by kind: next-frame, end-of-frame and condition waits in the order they began, timed waits in
  // heaps by wake time, so that a frame looks only at what is due.
  std::vector<Waiting> nextFrame_;
  std::vector<Waiting> endOfFrame_;
  std::vector<Waiting> conditions_;
  std::vector<Timed> gameTime_;
  std::vector<Timed> realTime_;
  // Reused from frame to frame.
  std::vector<Due> due_;
  std::vector<Waiting> kept_;
  std::vector<Waiting> resuming_;
  std::vector<Timed> held_;
};

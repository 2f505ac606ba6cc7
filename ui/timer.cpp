/*
 * Runs a callback after a delay as a routine of a given component, and offers an accumulator that
 * callers poll with elapsed time.
 */
#include "ui/timer.h"

#include <utility>

#include "platform/scene/frame_routine.h"
#include "platform/scene/scene_component.h"

namespace {

FrameRoutine RunAfter(float delay, Timer::Task task) {
  co_await SecondsWait{delay};
  if (task) task();
}

}  // namespace

void Timer::Schedule(SceneComponent& component, float delay, Task task) {
  if (!component.gameObject().activeInHierarchy()) return;
  component.StartRoutine(RunAfter(delay, std::move(task)));
}

void Timer::StopSchedule(SceneComponent& component) {
  if (!component.gameObject().activeInHierarchy()) return;
  component.StopAllRoutines();
}

bool Timer::Tick(float time) {
  currentTime += time;
  if (currentTime > alarmTime) {
    // The surplus is dropped: with an alarm of 1 and a count of 1.2, the next round starts at 0,
    // not 0.2.
    currentTime = 0;
    return true;
  }
  return false;
}

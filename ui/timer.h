#pragma once

#include <functional>

class SceneComponent;

// Delayed tasks run as routines of a component the caller names, so they end with that component's
// object; plus a small polling alarm.
class Timer {
 public:
  using Task = std::function<void()>;

  // Runs `task` once, `delay` seconds of game time later. On an inactive object the task is dropped.
  static void Schedule(SceneComponent& component, float delay, Task task);
  // Stops every routine of the component (not only scheduled tasks); nothing on an inactive object.
  static void StopSchedule(SceneComponent& component);

  Timer() = default;
  explicit Timer(float time) : alarmTime(time) {}

  // True (and the count starts over) once the accumulated time is strictly above the alarm.
  bool Tick(float time);
  void Clear() { currentTime = 0; }

  float alarmTime = 0;
  float currentTime = 0;
};

/*
 * Turns engine waits into tasks. Each awaiter makes a completion source, hands a copy to a routine
 * started on the shared runtime component and returns the source's task without waiting; the
 * routine sets the result when its wait is over.
 */
#include "toolkit/tasks_extensions.h"

#include "toolkit/runtime_instance.h"
#include "toolkit/tasks.h"

namespace Velmora {

Task<SecondsWait> TasksExtensions::GetAwaiter(SecondsWait self) {
  TaskCompletionSource<SecondsWait> source;
  RuntimeInstance::ProcessAsync(ProcessAwaiter(source, self));
  return source.task();
}

Task<std::optional<std::string>> TasksExtensions::GetAwaiter(AssetLoadRequest instruction) {
  TaskCompletionSource<std::optional<std::string>> source;
  RuntimeInstance::ProcessAsync(ProcessAwaiter(source, instruction));
  return source.task();
}

Task<std::int64_t> TasksExtensions::GetAwaiter(WebRequestOperation instruction) {
  TaskCompletionSource<std::int64_t> source;
  RuntimeInstance::ProcessAsync(ProcessAwaiter(source, instruction));
  return source.task();
}

// The parameters are taken by value so that the coroutine owns them: the awaiter that started it
// has returned before the wait ends.
FrameRoutine TasksExtensions::ProcessAwaiter(TaskCompletionSource<SecondsWait> source, SecondsWait instruction) {
  co_await instruction;
  source.TrySetResult(instruction);
}

FrameRoutine TasksExtensions::ProcessAwaiter(TaskCompletionSource<std::optional<std::string>> source,
                                             AssetLoadRequest instruction) {
  co_await instruction;
  source.TrySetResult(instruction.asset());
}

FrameRoutine TasksExtensions::ProcessAwaiter(TaskCompletionSource<std::int64_t> source,
                                             WebRequestOperation instruction) {
  // Polled every 1/60 s of game time rather than every frame.
  while (!instruction.IsDone() || instruction.webRequest().result == WebRequestResult::InProgress) {
    // The condition is tested before the first wait, so a finished request completes without a
    // delay.
    co_await Tasks::WaitForOneFrame();
  }
  const WebRequest& request = instruction.webRequest();
  // Every result other than Success becomes -1, so callers cannot tell the failures apart.
  source.TrySetResult(request.result == WebRequestResult::Success ? request.responseCode : -1);
}

// Naming the template argument selects the template; without it, overload resolution would prefer
// this function and it would call itself forever.
Task<void> TasksExtensions::WaitTimeout(Task<void> task, Duration timeout) {
  return WaitTimeout<void>(std::move(task), timeout);
}

}  // namespace Velmora

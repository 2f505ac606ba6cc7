/*
 * Source and tokens share one State. Cancel empties its callbacks under the mutex but runs them
 * after releasing it, so a callback may use the token itself.
 */
#include "platform/core/cancellation.h"

#include <vector>

bool CancellationToken::IsCancellationRequested() const {
  if (!state_) return false;
  std::lock_guard lock(state_->mutex);
  return state_->canceled;
}

int CancellationToken::Register(std::function<void()> callback) const {
  // Ids start at 1, so 0 means nothing stayed registered.
  if (!state_) return 0;
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->canceled) {
      int id = state_->nextId++;
      state_->callbacks.emplace(id, std::move(callback));
      return id;
    }
  }
  callback();
  return 0;
}

// Does not wait: a callback Cancel has already taken may still run afterwards.
void CancellationToken::Unregister(int id) const {
  if (!state_) return;
  std::lock_guard lock(state_->mutex);
  state_->callbacks.erase(id);
}

void CancellationSource::Cancel() {
  std::vector<std::function<void()>> run;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->canceled) return;
    state_->canceled = true;
    for (auto& [id, callback] : state_->callbacks) run.push_back(std::move(callback));
    state_->callbacks.clear();
  }
  for (auto& callback : run) callback();
}

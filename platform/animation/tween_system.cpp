#include "platform/animation/tween_system.h"

#include <algorithm>
#include <optional>

#include "platform/core/log.h"
#include "platform/scene/scene_ids.h"

namespace {

// Summed frame times fall just short of round durations (18 frames of 1/60 s against 0.3 s); a tween
// must not run a frame longer because of it. The same tolerance as the routine waits.
constexpr double kClockTolerance = 1e-7;

}  // namespace

struct TweenSystem::Record {
  std::uint64_t serial = 0;
  TweenDriver driver;
  double duration = 0;
  double delay = 0;
  double waited = 0;
  double elapsed = 0;
  Ease ease = Ease::Default;
  std::optional<EasingCurve> curve;
  std::function<void()> onComplete;
  std::function<void(float)> apply;
  bool started = false;
  bool finished = false;

  float Eased(double progress) const {
    float t = static_cast<float>(progress);
    return curve ? curve->Evaluate(t) : EaseValue(ease, t);
  }
  bool TargetAlive() const { return !driver.targetAlive || driver.targetAlive(); }
};

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

std::uint64_t TweenSystem::Start(TweenDriver driver, float duration) {
  auto record = std::make_unique<Record>();
  record->serial = NextSceneSerial();
  record->driver = std::move(driver);
  record->duration = duration < 0 ? 0 : duration;
  std::uint64_t serial = record->serial;
  records_.push_back(std::move(record));
  return serial;
}

TweenSystem::Record* TweenSystem::Find(std::uint64_t serial) const {
  for (const auto& record : records_) {
    if (record->serial == serial && !record->finished) return record.get();
  }
  return nullptr;
}

void TweenSystem::SetEase(std::uint64_t serial, Ease ease) {
  if (Record* record = Find(serial)) {
    record->ease = ease;
    record->curve.reset();
  }
}

void TweenSystem::SetEase(std::uint64_t serial, EasingCurve curve) {
  Record* record = Find(serial);
  if (!record) return;
  if (curve.empty()) {
    // An authored curve without keys would hold the value at its start for good.
    Log::Warning("Tween easing curve has no keys; using linear easing");
    record->ease = Ease::Linear;
    record->curve.reset();
    return;
  }
  record->curve = std::move(curve);
}

void TweenSystem::SetDelay(std::uint64_t serial, float delay) {
  Record* record = Find(serial);
  if (record && !record->started) record->delay = delay < 0 ? 0 : delay;
}

void TweenSystem::SetOnComplete(std::uint64_t serial, std::function<void()> onComplete) {
  if (Record* record = Find(serial)) record->onComplete = std::move(onComplete);
}

void TweenSystem::Kill(std::uint64_t serial, bool complete) {
  if (Record* record = Find(serial)) Finish(*record, complete);
  RemoveFinished();
}

int TweenSystem::KillTarget(SceneObject target, bool complete) {
  if (!target) return 0;
  // Game code kills the tweens of every block it moves, most of which have one or none: the serials are
  // gathered only past the first.
  Record* first = nullptr;
  std::vector<std::uint64_t> more;
  for (const auto& record : records_) {
    if (record->finished || record->driver.target.id() != target.id()) continue;
    if (!first) {
      first = record.get();
    } else {
      more.push_back(record->serial);
    }
  }
  if (!first) return 0;
  Finish(*first, complete);
  // The rest are looked up again: an on-complete callback may have killed or removed them.
  for (std::uint64_t serial : more) {
    if (Record* record = Find(serial)) Finish(*record, complete);
  }
  RemoveFinished();
  return 1 + static_cast<int>(more.size());
}

bool TweenSystem::IsActive(std::uint64_t serial) const { return Find(serial) != nullptr; }

std::size_t TweenSystem::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(records_.begin(), records_.end(), [](const auto& record) { return !record->finished; }));
}

void TweenSystem::Advance(double scaledDelta) {
  if (scaledDelta > 0) {
    advancing_ = true;
    // Callbacks may start tweens (appended past `count`) or kill any tween (marked finished).
    std::size_t count = records_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Record* record = records_[i].get();
      if (!record->finished) Step(*record, scaledDelta);
    }
    advancing_ = false;
  }
  RemoveFinished();
}

void TweenSystem::Step(Record& record, double delta) {
  if (!record.TargetAlive()) {
    record.finished = true;
    return;
  }
  if (!record.started) {
    record.waited += delta;
    if (record.waited < record.delay - kClockTolerance) return;
    delta = std::max(0.0, record.waited - record.delay);
    record.started = true;
    record.apply = record.driver.begin();
  }
  record.elapsed += delta;
  if (record.elapsed >= record.duration - kClockTolerance) {
    Finish(record, true);
    return;
  }
  record.apply(record.Eased(record.elapsed / record.duration));
}

void TweenSystem::Finish(Record& record, bool complete) {
  record.finished = true;
  if (!complete || !record.TargetAlive()) return;
  if (!record.started) {
    record.started = true;
    record.apply = record.driver.begin();
  }
  record.apply(record.Eased(1));
  if (record.onComplete) {
    // The record may go away while the callback runs (it can kill or start tweens).
    auto onComplete = std::move(record.onComplete);
    onComplete();
  }
}

void TweenSystem::RemoveFinished() {
  if (advancing_) return;
  records_.erase(std::remove_if(records_.begin(), records_.end(), [](const auto& record) { return record->finished; }),
                 records_.end());
}

/*
 * Keeps local time as a wall-clock reading taken once at construction plus the engine clock, and
 * passes links to the backend's opener.
 */
#include "platform/device/device.h"

#include <ctime>

#include "platform/core/log.h"
#include "platform/scene/engine.h"

namespace {

std::int64_t HostLocalSeconds() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The offset is in seconds east of UTC, so UTC+2 adds 7200.
  return static_cast<std::int64_t>(now) + local.tm_gmtoff;
}

}  // namespace

Device::Device() : localStartSeconds(HostLocalSeconds()) {}

double Device::LocalNowSeconds() const {
  double elapsed = Engine::HasCurrent() ? Engine::Current().clock().Now() : 0.0;
  return static_cast<double>(localStartSeconds) + elapsed;
}

void Device::OpenURL(const std::string& url) const {
  if (urlOpener) {
    urlOpener(url);
  } else {
    Log::Warning("No way to open links on this platform");
  }
}

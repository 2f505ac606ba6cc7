#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/task.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/frame_routine.h"
#include "toolkit/manager_module_t.h"
#include "toolkit/property_map.h"

namespace Velmora {

// The one funnel for analytics: every part of the app reports its events here, and the hub hands them to
// Firebase Analytics while that is switched on. As a module it starts the attribution back-end and checks
// that Firebase is usable, and offers that readiness to remote configuration.
class GameAnalytics : public ManagerModuleT<GameAnalytics> {
 public:
  static constexpr std::string_view ModuleName = "GameAnalytics";
  static Ref<GameAnalytics> Instance;

  // Alternating keys and values: element 0 is the first key, element 1 its value, and so on.
  using Args = std::vector<PropertyValue>;

  // Internal events of the toolkit's vocabulary: the properties get "_internal" = true.
  static void OnEvent(const std::string& name, const Args& args);
  static void OnCustomEvent(const std::string& name, const Args& args);
  // Adds "_internal" = true to the caller's own map.
  static void OnEventEx(const std::string& name, PropertyMap& properties);
  static void OnCustomEventEx(const std::string& name, const PropertyMap& properties);
  // Hands the event to Firebase while enableFirebaseAnalytics is on; drops it otherwise (and with it every
  // event still waiting). Until the Firebase back-end has started, events wait, in order, up to
  // kPendingEventLimit of them. Never throws.
  static void LogEvent(const std::string& name, const PropertyMap& properties);
  static constexpr std::size_t kPendingEventLimit = 200;
  // Sends the waiting events, in order, once the Firebase back-end has started.
  static void SendPendingEvents();

  // Sees every event reported to the hub, sent or not (the headless runner prints them). None: nobody.
  using ReportObserver = std::function<void(const std::string& name, const PropertyMap& properties)>;
  static void SetReportObserver(ReportObserver observer);

  // Whether Firebase became usable; false at once when Firebase Analytics is switched off. Fails with
  // TimeoutError when the check has not settled within 30 s.
  static Task<bool> HasFirebaseReady();

  bool Initialize() override;
  FrameRoutine ProcessWorking() override;
  FrameRoutine FirebaseProgress();
};

}  // namespace Velmora

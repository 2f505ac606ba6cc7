/*
 * Installs an analytics observer that captures `this` and appends to events_, so the recorder must
 * stay in place and unhook the observer when it is destroyed.
 */
#include "tests/kit/event_recorder.h"

#include "analytics/game_analytics.h"

EventRecorder::EventRecorder() {
  Velmora::GameAnalytics::SetReportObserver([this](const std::string& name, const Velmora::PropertyMap& params) {
    events_.push_back({name, params});
  });
}

EventRecorder::~EventRecorder() { Velmora::GameAnalytics::SetReportObserver({}); }

std::vector<EventRecorder::Event> EventRecorder::Named(std::string_view name) const {
  std::vector<Event> found;
  for (const Event& event : events_) {
    if (event.name == name) found.push_back(event);
  }
  return found;
}

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/property_map.h"

// Records every event reported to the analytics hub while it lives, sent to a back-end or not.
class EventRecorder {
 public:
  struct Event {
    std::string name;
    Velmora::PropertyMap params;
  };

  EventRecorder();
  ~EventRecorder();
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  // The events of that name, in the order they were reported.
  std::vector<Event> Named(std::string_view name) const;
  void Clear() { events_.clear(); }

 private:
  std::vector<Event> events_;
};

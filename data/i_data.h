#pragma once

// Marker of a record that DataManager can keep and store.
class IData {
 public:
  virtual ~IData() = default;
};

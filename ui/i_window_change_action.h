#pragma once

// A component told by MultipleWindow when the window size changes: once at the change, then every frame
// for a while afterwards (layouts that settle over a few frames).
class IWindowChangeAction {
 public:
  virtual ~IWindowChangeAction() = default;
  virtual void WindowChangeStart() = 0;
  virtual void WindowChangeUpdate() = 0;
};

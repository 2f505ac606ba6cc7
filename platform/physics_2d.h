#pragma once

// 2D physics world, stepped on the fixed clock.
class Physics2D {
 public:
  void Step(double seconds);
};

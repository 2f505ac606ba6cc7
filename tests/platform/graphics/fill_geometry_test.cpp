#include "platform/graphics/fill_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Area of the fan's polygon (the shoelace formula over its points in order).
float FanArea(const std::vector<Vec2>& fan) {
  float twice = 0;
  for (std::size_t i = 0; i < fan.size(); ++i) {
    const Vec2& a = fan[i];
    const Vec2& b = fan[(i + 1) % fan.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2;
}

// The sweep is by angle: at each eighth of a turn the edge meets a corner or an edge's middle, so the
// area shown is exactly the amount there.
TEST(FillGeometryTest, RadialFanCoversTheFilledShareClockwiseFromTheBottom) {
  struct Case {
    float amount;
    float area;
  };
  const Case cases[] = {{0, 0},       {-1, 0},          {0.125f, 0.125f}, {0.25f, 0.25f}, {0.375f, 0.375f},
                        {0.5f, 0.5f}, {0.875f, 0.875f}, {1, 1},           {2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("amount " + std::to_string(c.amount));
    const std::vector<Vec2> fan = fill_geometry::RadialFan(c.amount);
    if (c.area == 0) {
      EXPECT_TRUE(fan.empty());
      continue;
    }
    ASSERT_GE(fan.size(), 3u);
    EXPECT_FLOAT_EQ(fan[0].x, 0.5f);
    EXPECT_FLOAT_EQ(fan[0].y, 0.5f);
    EXPECT_NEAR(FanArea(fan), c.area, 1e-4);
    for (const Vec2& point : fan) {
      EXPECT_GE(point.x, -1e-5f);
      EXPECT_LE(point.x, 1 + 1e-5f);
      EXPECT_GE(point.y, -1e-5f);
      EXPECT_LE(point.y, 1 + 1e-5f);
    }
  }
}

TEST(FillGeometryTest, RadialFanEndsAtTheFilledAngle) {
  for (float amount : {0.05f, 0.3f, 0.6f, 0.9f}) {
    SCOPED_TRACE("amount " + std::to_string(amount));
    const std::vector<Vec2> fan = fill_geometry::RadialFan(amount);
    const Vec2 end = fan.back();
    // Clockwise from straight down, with y up.
    float angle = std::atan2(-(end.x - 0.5f), -(end.y - 0.5f));
    if (angle < 0) angle += 6.2831853f;
    EXPECT_NEAR(angle, amount * 6.2831853f, 1e-4);
  }
}

TEST(FillGeometryTest, HalfARadialFillIsTheLeftHalf) {
  // Clockwise from the bottom on a screen with y up: bottom, then left, then top.
  const std::vector<Vec2> fan = fill_geometry::RadialFan(0.5f);
  for (const Vec2& point : fan) EXPECT_LE(point.x, 0.5f + 1e-5f);
  const std::vector<Vec2> quarter = fill_geometry::RadialFan(0.25f);
  for (const Vec2& point : quarter) {
    EXPECT_LE(point.x, 0.5f + 1e-5f);
    EXPECT_LE(point.y, 0.5f + 1e-5f);
  }
}

TEST(FillGeometryTest, LinearFillsGrowFromTheLeftAndTheBottom) {
  const fill_geometry::Fraction horizontal = fill_geometry::Linear(UIImage::FillMethod::Horizontal, 0.25f);
  EXPECT_FLOAT_EQ(horizontal.width, 0.25f);
  EXPECT_FLOAT_EQ(horizontal.height, 1);
  EXPECT_FLOAT_EQ(horizontal.x, 0);
  const fill_geometry::Fraction vertical = fill_geometry::Linear(UIImage::FillMethod::Vertical, 1.5f);
  EXPECT_FLOAT_EQ(vertical.width, 1);
  EXPECT_FLOAT_EQ(vertical.height, 1);
  EXPECT_FLOAT_EQ(fill_geometry::Linear(UIImage::FillMethod::Vertical, -0.5f).height, 0);
}

}  // namespace

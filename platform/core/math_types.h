/*
 * Plain value types for 2D and 3D vectors and colours; the vector operators work component by
 * component and return new values.
 */
#pragma once

#include <cmath>

struct Vec2 {
  float x = 0;
  float y = 0;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  // Exact comparison: results that differ only by rounding are unequal, and a NaN component makes
  // a value unequal to itself.
  friend bool operator==(Vec2 a, Vec2 b) = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec2 xy() const { return {x, y}; }
  // Distance({1, 2, 3}, {1, 5, 7}) is sqrt(0 + 9 + 16) = 5.
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
};

// RGBA with components in 0..1.
struct Color {
  // Defaults to opaque white, where the vectors default to zero.
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  friend bool operator==(Color a, Color b) = default;
};

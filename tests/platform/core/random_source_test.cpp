/*
 * Pins down the range, spread and repeatability of the seeded random source. Integers exclude hi
 * and floats may reach either end, and both accept their ends in reverse order. A source's place
 * in its sequence is its seed plus the number of generator outputs used, which is what saving and
 * restoring rely on. Fixed seeds make each run draw the same numbers, so the statistical checks
 * cannot fail now and then.
 */
#include "platform/core/random_source.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

namespace {

TEST(RandomSource, IntegersCoverExactlyTheirRange) {
  struct Case {
    int lo, hi;
    int64_t min, max;  // the values that must all appear, and nothing else
  };
  const Case cases[] = {
      {0, 3, 0, 2},
      {5, 5, 5, 5},
      {-2, 2, -2, 1},
      {3, 0, 1, 3},  // mirrored: hi < v <= lo
      {0, 1, 0, 0},
      {INT_MIN, INT_MIN + 2, INT_MIN, INT_MIN + 1},
      {INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1},
      {INT_MAX, INT_MAX - 2, INT_MAX - 1, INT_MAX},
  };
  RandomSource random(7);
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "RandomInt(" << test.lo << ", " << test.hi << ")");
    // With the bounds asserted on each draw, the count of distinct values proves full coverage:
    // (-2, 2) must show -2, -1, 0 and 1, so four entries. No case has more than four values, so
    // 500 draws are ample.
    std::map<int64_t, int> seen;
    for (int i = 0; i < 500; ++i) {
      int value = random.RandomInt(test.lo, test.hi);
      ASSERT_GE(value, test.min);
      ASSERT_LE(value, test.max);
      ++seen[value];
    }
    EXPECT_EQ(static_cast<int64_t>(seen.size()), test.max - test.min + 1);
  }
}

TEST(RandomSource, FullIntegerRangeStaysInBounds) {
  RandomSource random(11);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 1000; ++i) {
    // hi - lo is 2^32 - 1 here, which does not fit in an int, so the span has to be computed in a
    // wider or unsigned type.
    int value = random.RandomInt(INT_MIN, INT_MAX);
    ASSERT_LT(value, INT_MAX);
    negative = negative || value < 0;
    positive = positive || value > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomSource, IntegersAndFloatsAreEvenlySpread) {
  RandomSource random(3);
  std::vector<int> intBuckets(10), floatBuckets(10);
  for (int i = 0; i < 20000; ++i) {
    ++intBuckets[random.RandomInt(0, 10)];
    float value = random.RandomFloat(0, 100);
    // A float draw may equal 100, which would give index 10, past the last bucket; it is counted
    // in bucket 9.
    ++floatBuckets[value == 100 ? 9 : static_cast<int>(value / 10)];
  }
  for (int i = 0; i < 10; ++i) {
    // 20000 draws over 10 buckets give 2000 each with a standard deviation of about 42, so 200
    // allows nearly five deviations.
    EXPECT_NEAR(intBuckets[i], 2000, 200) << "bucket " << i;
    EXPECT_NEAR(floatBuckets[i], 2000, 200) << "bucket " << i;
  }
}

TEST(RandomSource, FloatsStayBetweenTheirEnds) {
  struct Case {
    float lo, hi;
  };
  const Case cases[] = {{0, 1}, {-1, 1}, {5, -5}, {0, 100}, {1e-30f, 1e30f}};
  RandomSource random(5);
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << "RandomFloat(" << test.lo << ", " << test.hi << ")");
    // The ends may come reversed, as in (5, -5), so the bounds are sorted before comparing.
    const float low = std::min(test.lo, test.hi), high = std::max(test.lo, test.hi);
    for (int i = 0; i < 1000; ++i) {
      float value = random.RandomFloat(test.lo, test.hi);
      ASSERT_GE(value, low);
      ASSERT_LE(value, high);
    }
  }
  EXPECT_EQ(random.RandomFloat(2.5f, 2.5f), 2.5f);
}

TEST(RandomSource, SameSeedGivesTheSameSequence) {
  RandomSource first(42), second(42), other(43);
  std::vector<int> a, b, c;
  for (int i = 0; i < 50; ++i) {
    a.push_back(first.RandomInt(0, 1000));
    b.push_back(second.RandomInt(0, 1000));
    c.push_back(other.RandomInt(0, 1000));
  }
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);

  // The source is 50 draws in by now, so seeding must also rewind the sequence.
  first.Seed(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(first.RandomInt(0, 1000), a[i]);
}

TEST(RandomSource, ARestoredStateGoesOnWithTheSameDrawsAsTheSourceItWasReadFrom) {
  RandomSource played(7);
  // Spans near 2^32 reject about half their outputs, so the count must follow outputs, not calls.
  for (int i = 0; i < 40; ++i) {
    // The span is 1073741826 + 1073741831 = 2147483657, just over 2^31, so only one whole span
    // fits into the 2^32 possible outputs.
    played.RandomInt(INT_MIN / 2 - 7, INT_MAX / 2 + 3);
    played.RandomFloat(0, 100);
  }
  const RandomSource::State state = played.GetState();
  EXPECT_EQ(state.seed, 7u);
  // 40 rounds of two calls use at least 80 outputs, and each rejected output adds one more.
  EXPECT_GE(state.draws, 80u);

  RandomSource resumed(1);
  // Moves the source off its start, so Restore has to replace both the seed and the position.
  resumed.RandomInt(0, 10);
  resumed.Restore(state);
  EXPECT_EQ(resumed.GetState(), state);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(resumed.RandomInt(0, 1000), played.RandomInt(0, 1000));
    EXPECT_EQ(resumed.RandomFloat(-1, 1), played.RandomFloat(-1, 1));
  }
  EXPECT_EQ(resumed.GetState(), played.GetState());

  played.Seed(7);
  EXPECT_EQ(played.GetState(), (RandomSource::State{7, 0}));
}

TEST(RandomSource, MapsTheStandardGeneratorOutputWithOwnArithmetic) {
  // std::mt19937 seeded with 5489 first yields 3499211612 on every standard library; 3499211612 % 100 = 12,
  // and the draw is below the rejection limit 4294967200.
  EXPECT_EQ(RandomSource(5489).RandomInt(0, 100), 12);
  // The same output gives remainder 2 for a span of 10, and reversed ends count down from lo: 10 -
  // 2 = 8.
  EXPECT_EQ(RandomSource(5489).RandomInt(10, 0), 10 - 12 % 10);
}

TEST(RandomSource, FreeFunctionsUseTheSeededGlobalSource) {
  // The global source is shared by the whole process, so it is seeded here rather than relying on
  // what earlier tests left.
  RandomSource::SeedGlobal(99);
  RandomSource expected(99);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(RandomInt(0, 50), expected.RandomInt(0, 50));
    EXPECT_EQ(RandomFloat(0, 100), expected.RandomFloat(0, 100));
  }
  RandomSource::SeedGlobal(99);
  EXPECT_EQ(RandomSource::Global().RandomInt(0, 50), RandomSource(99).RandomInt(0, 50));
}

}  // namespace

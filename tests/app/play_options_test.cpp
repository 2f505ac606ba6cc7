/*
 * Feeds argument lists to PlayOptions::Parse and checks its two outcomes. A usable list yields a
 * result whose fields hold the values given or, for options left out, the defaults. An unusable
 * list yields an empty result and leaves an exact sentence in the caller's error string, so a
 * change of wording there has to be made here too.
 */
#include "app/play_options.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayOptionsTest, ReadsEveryOption) {
  std::string error;
  const auto options =
      PlayOptions::Parse({"--board", "large", "--seed", "7", "--prefs", "p.db", "--size", "720x1280", "--fullscreen",
                          "--script", "s.sim", "--screenshot", "shot.png", "--after", "2.5"},
                         error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->board, PlayOptions::Board::Large);
  EXPECT_EQ(options->seed, 7u);
  EXPECT_EQ(options->prefsFile, "p.db");
  EXPECT_EQ(options->width, 720);
  EXPECT_EQ(options->height, 1280);
  EXPECT_TRUE(options->fullscreen);
  EXPECT_EQ(options->scriptFile, "s.sim");
  EXPECT_EQ(options->screenshotFile, "shot.png");
  EXPECT_DOUBLE_EQ(options->screenshotAfter, 2.5);

  const auto defaults = PlayOptions::Parse({}, error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->width, 540);
  EXPECT_EQ(defaults->height, 960);
  EXPECT_FALSE(defaults->board);
  EXPECT_FALSE(defaults->fullscreen);
  // No seed given: the window draws one from the clock.
  EXPECT_FALSE(defaults->seed);
  // Seed 0 is a real choice, distinct from no seed: the field is an optional, so the check above
  // asks whether it is set, while this one compares the number it holds.
  const auto zero = PlayOptions::Parse({"--seed", "0"}, error);
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->seed, 0u);
}

TEST(PlayOptionsTest, RefusesWhatItCannotUse) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // '10x960' fails on its width alone, and '540x960x2' because nothing may follow the height.
  // 'nan' compares false with both limits, so a check only for below 0 or above 86400 would let it
  // in.
  const Case cases[] = {
      {{"--board", "huge"}, "--board needs small or large, not 'huge'"},
      {{"--size", "540"}, "--size needs WIDTHxHEIGHT, each from 64 to 16384, not '540'"},
      {{"--size", "10x960"}, "--size needs WIDTHxHEIGHT, each from 64 to 16384, not '10x960'"},
      {{"--size", "540x960x2"}, "--size needs WIDTHxHEIGHT, each from 64 to 16384, not '540x960x2'"},
      {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, not '-1'"},
      {{"--after", "1"}, "--after goes with --screenshot"},
      {{"--screenshot", "a.png", "--after", "-2"}, "--after needs seconds from 0 to 86400, not '-2'"},
      {{"--screenshot", "a.png", "--after", "nan"}, "--after needs seconds from 0 to 86400, not 'nan'"},
      {{"--screenshot", "a.png", "--after", "2e17"}, "--after needs seconds from 0 to 86400, not '2e17'"},
      {{"--screenshot", "a.png", "--after", "86400.5"}, "--after needs seconds from 0 to 86400, not '86400.5'"},
      {{"--prefs"}, "--prefs needs a value"},
      {{"--prefs", ""}, "--prefs needs a file name"},
      {{"--window"}, "unknown option '--window'"},
      {{"s.sim"}, "unexpected argument 's.sim'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::string error;
    EXPECT_FALSE(PlayOptions::Parse(c.args, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(PlayOptionsTest, TakesTheEdgesOfEachRange) {
  std::string error;
  // The limits themselves are allowed: 4294967295 is the largest 32-bit unsigned value, 16384x64
  // takes the size range from both ends, and 86400 passes where 86400.5 is refused.
  const auto options = PlayOptions::Parse(
      {"--seed", "4294967295", "--size", "16384x64", "--screenshot", "a.png", "--after", "86400"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->seed, 4294967295u);
  EXPECT_EQ(options->width, 16384);
  EXPECT_DOUBLE_EQ(options->screenshotAfter, 86400);
}

}  // namespace

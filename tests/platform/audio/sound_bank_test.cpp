/*
 * Builds banks from JSON recipe text and checks the samples, names, music streams and log messages
 * that result. A clip recipe goes through FromRecipes and is turned into samples by Find, while a
 * recipe with sections is opened with OpenMusic and rendered in blocks. Pitch is judged by
 * counting zero crossings, and length by the sample count. Bad recipes are checked through a
 * CapturedLog that is set up before the bank is built, so that it receives the messages of the
 * parsing.
 */
#include "platform/audio/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace {

constexpr int kRate = SoundBank::kSampleRate;

// A missing clip fails the test but still yields a reference, to an empty static vector, so the
// caller never dereferences null. Otherwise the reference is to the samples Find returned, so it
// should be used while the bank is alive; callers that pass a temporary bank finish with it inside
// the same expression.
const std::vector<std::int16_t>& Samples(const SoundBank& bank, const std::string& clip) {
  const std::vector<std::int16_t>* samples = bank.Find(clip);
  EXPECT_NE(samples, nullptr) << clip;
  static const std::vector<std::int16_t> kNone;
  return samples ? *samples : kNone;
}

// Counts sign changes between neighbours in [from, to), with zero taken as positive: 5, 0, -3 has
// one crossing and 5, 0, 3 has none. A plain periodic wave crosses twice per period, so the count
// over one second is twice the frequency. The range must lie within the samples, as nothing here
// checks it.
int ZeroCrossings(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
  }
  return crossings;
}

TEST(SoundBankTest, AClipLastsAsLongAsItsLongestVoice) {
  struct Case {
    const char* recipe;
    std::size_t samples;
  };
  // Lengths are seconds times the sample rate: 0.1, 0.05 and 0.2 s give 4410 + 2205 + 8820 = 15435
  // samples. The last case takes the one second of its longer voice, not the 1.25 s of both added
  // up.
  const Case cases[] = {
      {R"({"voices":[{"wave":"sine","notes":[{"pitch":440,"seconds":0.5}]}]})", kRate / 2},
      // Notes and rests follow one another.
      {R"({"voices":[{"wave":"square","notes":[{"pitch":"C5","seconds":0.1},{"rest":0.05},{"pitch":"E5","seconds":0.2}]}]})",
       4410 + 2205 + 8820},
      // Voices are laid over one another from the start.
      {R"({"voices":[{"wave":"saw","notes":[{"pitch":220,"seconds":0.25}]},
                     {"wave":"noise","notes":[{"pitch":3000,"seconds":1}]}]})",
       kRate},
  };
  for (const Case& c : cases) {
    const SoundBank bank = SoundBank::FromRecipes(std::string(R"({"clip":)") + c.recipe + "}");
    EXPECT_EQ(Samples(bank, "clip").size(), c.samples) << c.recipe;
  }
}

TEST(SoundBankTest, APitchSweepGoesTheWayItIsWritten) {
  struct Case {
    const char* from;
    const char* to;
    bool rising;
  };
  // The values are pasted into the JSON as they stand, so note names bring their own quotes while
  // numbers have none.
  for (const Case& c : {Case{"200", "1600", true}, Case{"1600", "200", false}, Case{"\"A3\"", "\"A6\"", true}}) {
    const std::string json = std::string(R"({"sweep":{"voices":[{"wave":"triangle","notes":[{"pitch":)") + c.from +
                             R"(,"to":)" + c.to + R"(,"seconds":1}]}]}})";
    const SoundBank bank = SoundBank::FromRecipes(json);
    const std::vector<std::int16_t>& samples = Samples(bank, "sweep");
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(kRate));
    // Each sweep spans a factor of eight. When the frequency changes by a constant ratio per
    // sample, the last quarter differs from the first by 8^0.75, about 4.8 times, so the factor of
    // 3 below leaves a margin while still telling the direction.
    const int early = ZeroCrossings(samples, 0, kRate / 4);
    const int late = ZeroCrossings(samples, kRate * 3 / 4, kRate);
    if (c.rising) {
      EXPECT_GT(late, early * 3) << c.from << " to " << c.to;
    } else {
      EXPECT_GT(early, late * 3) << c.from << " to " << c.to;
    }
  }
}

TEST(SoundBankTest, AFixedPitchIsHeardAtThatPitch) {
  // A4 written as a name and as a number: 440 periods in a second, two zero crossings each.
  for (const char* pitch : {"\"A4\"", "440"}) {
    const std::string json =
        std::string(R"({"a":{"voices":[{"wave":"sine","notes":[{"pitch":)") + pitch + R"(,"seconds":1}]}]}})";
    // The tolerance of 3 leaves room for the ends of the clip, yet a pitch one semitone higher
    // would give about 932 crossings and fail.
    EXPECT_NEAR(ZeroCrossings(Samples(SoundBank::FromRecipes(json), "a"), 0, kRate), 880, 3) << pitch;
  }
}

TEST(SoundBankTest, EveryWaveStartsAndEndsInSilenceAndStaysInRange) {
  for (const char* wave : {"sine", "triangle", "square", "saw", "noise"}) {
    // Gain above 1 drives the mix past full scale: it must be held there, not wrap around.
    const std::string json =
        std::string(R"({"w":{"gain":3,"voices":[{"wave":")") + wave +
        R"(","attack":0.01,"release":0.1,"notes":[{"pitch":330,"seconds":0.3},{"pitch":500,"seconds":0.2}]}]}})";
    const SoundBank bank = SoundBank::FromRecipes(json);
    const std::vector<std::int16_t>& samples = Samples(bank, "w");
    ASSERT_FALSE(samples.empty()) << wave;
    // The envelope starts its attack at zero and its release reaches zero on the last sample, so
    // even a square wave, which has no zero of its own, begins and ends without a click.
    EXPECT_EQ(samples.front(), 0) << wave;
    EXPECT_EQ(samples.back(), 0) << wave;
    // The first note ends in silence too, before the second begins.
    EXPECT_EQ(samples[static_cast<std::size_t>(0.3 * kRate) - 1], 0) << wave;
    int loud = 0;
    for (std::int16_t sample : samples) {
      // The sample is promoted to int before std::abs, so -32768 has a valid absolute value too.
      if (std::abs(sample) > 30000) ++loud;
    }
    EXPECT_GT(loud, 0) << wave << " is not heard at all";
    // Over the last few milliseconds the release has brought it close to nothing.
    for (std::size_t i = samples.size() - 40; i < samples.size(); ++i) EXPECT_LT(std::abs(samples[i]), 3000) << wave;
  }
}

// Noise has to come from a generator that restarts from the same state for each synthesis; two
// separately built banks would otherwise differ.
TEST(SoundBankTest, TheSameRecipesGiveTheSameSamples) {
  const char* json = R"({"hiss":{"voices":[{"wave":"noise","notes":[{"pitch":8000,"to":500,"seconds":0.2}]}]}})";
  EXPECT_EQ(Samples(SoundBank::FromRecipes(json), "hiss"), Samples(SoundBank::FromRecipes(json), "hiss"));
}

TEST(SoundBankTest, AMalformedRecipeIsLoggedAndLeftOutWhileTheOthersStay) {
  struct Case {
    const char* recipe;
    const char* why;
  };
  // The second field is a fragment of the expected message, so each rejection must be for the
  // intended reason. Close cases are told apart: a length of -1 is out of range while 0 must be
  // above 0, and a quoted "440" is read as a note name rather than a number.
  const Case cases[] = {
      {R"("beep")", "not an object"},
      {R"({})", "no voices"},
      {R"({"voices":[]})", "no voices"},
      {R"({"voices":[{"wave":"kazoo","notes":[{"pitch":440,"seconds":1}]}]})", "unknown wave"},
      {R"({"voices":[{"notes":[{"pitch":440,"seconds":1}]}]})", "no wave"},
      {R"({"voices":[{"wave":"sine","notes":[]}]})", "no notes"},
      {R"({"voices":[{"wave":"sine","notes":[{"pitch":440,"seconds":-1}]}]})", "out of range"},
      {R"({"voices":[{"wave":"sine","notes":[{"pitch":440,"seconds":0}]}]})", "must be above 0"},
      {R"({"voices":[{"wave":"sine","notes":[{"pitch":440}]}]})", "needs a pitch and seconds"},
      {R"({"voices":[{"wave":"sine","notes":[{"pitch":"H4","seconds":1}]}]})", "not a note name"},
      {R"({"voices":[{"wave":"sine","notes":[{"pitch":0,"seconds":1}]}]})", "out of range"},
      {R"({"voices":[{"wave":"sine","notes":[{"pitch":"440","seconds":1}]}]})", "not a note name"},
      {R"({"voices":[{"wave":"sine","sustain":2,"notes":[{"pitch":440,"seconds":1}]}]})", "out of range"},
      {R"({"voices":[{"wave":"sine","attack":"slow","notes":[{"pitch":440,"seconds":1}]}]})", "not a number"},
      {R"({"voices":[{"wave":"sine","notes":[{"pitch":440,"seconds":1,"pich":2}]}]})", "unknown key 'pich'"},
      {R"({"voices":[{"wave":"sine","notes":[{"rest":1}]}]})", "silent"},
      // Each note within bounds, the whole far too long to hold in memory.
      {R"({"voices":[{"wave":"sine","notes":[{"pitch":440,"seconds":50},{"pitch":440,"seconds":50}]}]})",
       "longer than"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the line count below from including messages of the case
    // before.
    CapturedLog log;
    const std::string json = std::string(R"({"bad":)") + c.recipe +
                             R"(,"good":{"voices":[{"wave":"sine","notes":[{"pitch":440,"seconds":0.1}]}]}})";
    const SoundBank bank = SoundBank::FromRecipes(json);
    EXPECT_EQ(bank.Find("bad"), nullptr) << c.recipe;
    EXPECT_EQ(bank.Names(), std::vector<std::string>{"good"}) << c.recipe;
    // Exactly one line is allowed, so neither the good recipe nor the lookups above may log
    // anything. This is an ASSERT because the next checks index the first line, which must exist.
    ASSERT_EQ(log.Lines().size(), 1u) << c.recipe;
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("'bad' is left out")) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains(c.why)) << log.Lines()[0].text;
  }
}

TEST(SoundBankTest, TextThatIsNotARecipeObjectGivesAnEmptyBank) {
  // Text that breaks off and valid JSON with an array or a number at the top are treated alike:
  // the same message, and a bank that can still be queried.
  for (const char* text : {"", "{\"a\":", "[1,2]", "42"}) {
    CapturedLog log;
    const SoundBank bank = SoundBank::FromRecipes(text);
    EXPECT_TRUE(bank.Names().empty()) << text;
    EXPECT_EQ(bank.Find("a"), nullptr) << text;
    EXPECT_TRUE(log.Contains("not a JSON object")) << text;
  }
}

// Two sections of music and the order that plays them: the section named twice is synthesized once.
constexpr const char* kMusic = R"({
  "tune": {"sections": ["low", "high", "low"]},
  "low": {"voices": [{"wave": "triangle", "release": 0.05, "notes": [{"pitch": "A3", "seconds": 0.3}]},
                     {"wave": "noise", "notes": [{"rest": 0.1}, {"pitch": 5000, "seconds": 0.1}]}]},
  "high": {"gain": 0.5, "voices": [{"wave": "square", "notes": [{"pitch": "E5", "seconds": 0.2, "to": "A5"}]}]},
  "same_low": {"voices": [{"wave": "triangle", "release": 0.05, "notes": [{"pitch": "A3", "seconds": 0.3}]},
                          {"wave": "noise", "notes": [{"rest": 0.1}, {"pitch": 5000, "seconds": 0.1}]}]},
  "same_high": {"gain": 0.5, "voices": [{"wave": "square", "notes": [{"pitch": "E5", "seconds": 0.2, "to": "A5"}]}]}
})";

// Music is heard as its sections would sound made whole, one after another and round again, whatever the
// size of the blocks it is asked for in; its sections are kept as recipes, not as clips.
TEST(SoundBankTest, MusicStreamsItsSectionsInOrderAndRoundAgain) {
  const SoundBank bank = SoundBank::FromRecipes(kMusic);
  EXPECT_TRUE(bank.HasMusic("tune"));
  EXPECT_EQ(bank.MusicNames(), std::vector<std::string>{"tune"});
  // A name listed as a section is not available as a clip, and neither is the music itself. That
  // is why the recipes repeat both sections as same_low and same_high, which no music lists, so
  // that Find can supply samples to compare with.
  EXPECT_EQ(bank.Find("low"), nullptr);
  EXPECT_EQ(bank.Find("tune"), nullptr);
  std::vector<std::int16_t> expected;
  // One full round is low, high, low; the fourth entry is the start of the second round, which
  // shows that the stream wraps.
  for (const char* section : {"same_low", "same_high", "same_low", "same_low"}) {
    const std::vector<std::int16_t>& samples = Samples(bank, section);
    expected.insert(expected.end(), samples.begin(), samples.end());
  }
  // Blocks of 1 and 333 samples cut sections at arbitrary points, and the last size asks for
  // everything in one call. Each size opens its own stream, so playback starts from the beginning.
  for (const std::size_t block : {std::size_t{1}, std::size_t{333}, std::size_t{4096}, expected.size()}) {
    SCOPED_TRACE(block);
    const std::unique_ptr<MusicStream> stream = bank.OpenMusic("tune");
    ASSERT_TRUE(stream);
    // A round is 13230 + 8820 + 13230 = 35280 samples. The 48510 samples heard therefore run 13230
    // into the next round.
    EXPECT_EQ(stream->RoundLength(), 3 * kRate / 10 + kRate / 5 + 3 * kRate / 10);
    std::vector<std::int16_t> heard(expected.size());
    for (std::size_t at = 0; at < heard.size(); at += block) {
      stream->Render(heard.data() + at, std::min(block, heard.size() - at));
    }
    EXPECT_EQ(heard, expected);
  }
}

TEST(SoundBankTest, MusicWithAMissingOrMalformedSectionIsLeftOut) {
  struct Case {
    const char* music;
    const char* why;
  };
  // The recipe for 'note' is valid in every case, so the music entry alone is at fault. One bad
  // section rejects the whole piece rather than being skipped, and "gain", which a clip recipe
  // accepts, is an unknown key here.
  const Case cases[] = {
      {R"({"sections": ["note", "nothing"]})", "'nothing' has no recipe"},
      {R"({"sections": []})", "no sections"},
      {R"({"sections": ["note", 3]})", "not a recipe's name"},
      {R"({"sections": ["note"], "gain": 2})", "unknown key 'gain'"},
  };
  for (const Case& c : cases) {
    CapturedLog log;
    const SoundBank bank =
        SoundBank::FromRecipes(std::string(R"({"music":)") + c.music +
                               R"(,"note":{"voices":[{"wave":"sine","notes":[{"pitch":440,"seconds":0.1}]}]}})");
    EXPECT_FALSE(bank.HasMusic("music")) << c.music;
    EXPECT_EQ(bank.OpenMusic("music"), nullptr) << c.music;
    EXPECT_TRUE(log.Contains("'music' is left out")) << c.music;
    EXPECT_TRUE(log.Contains(c.why)) << c.music << ": " << ::testing::PrintToString(log.Texts());
  }
}

// The recipes are written with "b" first, so the expected order is by name and not by position in
// the text.
TEST(SoundBankTest, NamesComeInOrder) {
  const char* json = R"({"b":{"voices":[{"wave":"sine","notes":[{"pitch":440,"seconds":0.01}]}]},
                        "a":{"voices":[{"wave":"sine","notes":[{"pitch":440,"seconds":0.01}]}]}})";
  EXPECT_EQ(SoundBank::FromRecipes(json).Names(), (std::vector<std::string>{"a", "b"}));
}

// Starting the sound costs only reading the recipes: a clip is made when it is first asked for, once.
TEST(SoundBankTest, AClipIsSynthesizedWhenFirstAskedForAndKept) {
  const SoundBank bank = SoundBank::FromRecipes(
      R"({"a":{"voices":[{"wave":"sine","notes":[{"pitch":440,"seconds":0.2}]}]},
          "b":{"voices":[{"wave":"saw","notes":[{"pitch":220,"seconds":0.1}]}]}})");
  // Listing the names must not make clips either, as the count is still 1 after the first Find.
  // The bank is const, so Find makes and keeps clips behind a const interface.
  EXPECT_EQ(bank.synthesized(), 0u);
  EXPECT_EQ(bank.Names(), (std::vector<std::string>{"a", "b"}));
  const std::vector<std::int16_t>* a = bank.Find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->size(), static_cast<std::size_t>(kRate / 5));
  EXPECT_EQ(bank.synthesized(), 1u);
  EXPECT_EQ(bank.Find("missing"), nullptr);
  // Making a second clip between the two lookups of "a" would show up storage that moves its clips
  // as it grows. The final count of 2 also proves that neither the missing name nor the repeated
  // lookup made anything.
  ASSERT_NE(bank.Find("b"), nullptr);
  // Asked again, the same samples in the same place: a voice playing them keeps its span.
  EXPECT_EQ(bank.Find("a"), a);
  EXPECT_EQ(bank.synthesized(), 2u);
}

}  // namespace

/*
 * Checks how markup is split into runs, each an image flag with its text. Text on both sides of a
 * dropped tag joins into one run, and a "<" that opens no tag stays text.
 */
#include "platform/graphics/rich_text.h"

#include <gtest/gtest.h>

namespace {

TEST(RichTextTest, SpriteTagsBecomeImageRunsAndOtherTagsAreDropped) {
  struct Case {
    const char* markup;
    std::vector<RichRun> runs;
  };
  const Case cases[] = {
      {"<sprite name=\"5\">", {{true, "5"}}},
      {"<sprite=3>", {{true, "3"}}},
      {"x<sprite name='2'> left", {{false, "x"}, {true, "2"}, {false, " left"}}},
      {"<b>bold</b> text", {{false, "bold text"}}},
      {"a < b", {{false, "a < b"}}},
      {"", {}},
      {"<sprite name=\"1\"><sprite name=\"0\">", {{true, "1"}, {true, "0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    EXPECT_EQ(ParseRichText(c.markup), c.runs);
  }
}

}  // namespace

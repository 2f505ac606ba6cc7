/*
 * Checks the hex text in both letter cases, and the raw bytes, against known digests.
 */
#include "platform/core/md5.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

TEST(Md5, KnownDigests) {
  struct Case {
    std::string text;
    std::string lowerHex;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"Grüße, 世界", "3f09d838cd485bfad6c29ac11286f1ac"},  // UTF-8 bytes, not code points
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    std::string upperHex = test.lowerHex;
    // toupper needs a value in the unsigned char range; the digits 0 to 9 pass through unchanged.
    for (char& digit : upperHex) digit = static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
    EXPECT_EQ(Md5Hex(test.text, false), test.lowerHex);
    EXPECT_EQ(Md5Hex(test.text, true), upperHex);
  }
}

TEST(Md5, DigestBytesMatchTheHexDigits) {
  // Byte 0 holds the first two hex digits and byte 15 the last two, so d4, 1d and 7e pin the byte
  // order.
  auto digest = Md5Digest("");
  EXPECT_EQ(digest[0], 0xd4);
  EXPECT_EQ(digest[1], 0x1d);
  EXPECT_EQ(digest[15], 0x7e);
}

}  // namespace

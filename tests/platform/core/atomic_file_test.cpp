#include "platform/core/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/kit/temp_dir.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Both ways of writing, the one that waits for the disk and the one that does not, replace whole.
TEST(AtomicFileTest, ReplacesTheFileWholeAndLeavesNothingBehindWhenItCannot) {
  using Write = bool (*)(const std::filesystem::path&, std::string_view, std::string&);
  // The second writes the text in two parts, which must land one after the other.
  const Write inParts = [](const std::filesystem::path& path, std::string_view text, std::string& problem) {
    const std::string_view parts[] = {text.substr(0, text.size() / 2), text.substr(text.size() / 2)};
    return ReplaceFileAtomically(path, parts, problem);
  };
  for (const Write write : {Write{&WriteFileAtomically}, inParts}) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / "report.json";
    std::string problem;
    ASSERT_TRUE(write(file, "first", problem)) << problem;
    ASSERT_TRUE(write(file, "second, longer", problem)) << problem;
    EXPECT_EQ(ReadAll(file), "second, longer");

    // The name is a folder: the new text cannot take its place.
    std::filesystem::create_directories(dir.path() / "taken");
    EXPECT_FALSE(write(dir.path() / "taken", "text", problem));
    EXPECT_NE(problem.find("cannot write " + (dir.path() / "taken").string()), std::string::npos) << problem;
    EXPECT_FALSE(write(dir.path() / "missing" / "file", "text", problem));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      (void)entry;
      ++entries;
    }
    EXPECT_EQ(entries, 2) << "only report.json and the folder";
  }
}

}  // namespace

/*
 * Checks which paths ScriptFileProblem accepts, answering nullopt, and the exact sentence it gives
 * for the others.
 */
#include "app/runner/script_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/kit/temp_dir.h"

namespace {

TEST(ScriptFileTest, OnlyARegularFileOrAPipeIsPlayed) {
  TempDir dir;
  const std::string file = (dir.path() / "game.sim").string();
  std::ofstream(file) << "dump\n";
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // The path names the pipe through its read descriptor, so that end must stay open until the
  // check is done.
  const std::string pipePath = "/proc/self/fd/" + std::to_string(ends[0]);
  EXPECT_EQ(ScriptFileProblem(file), std::nullopt);
  EXPECT_EQ(ScriptFileProblem(pipePath), std::nullopt);
  close(ends[0]);
  close(ends[1]);

  struct Case {
    std::string path;
    std::string problem;
  };
  // /dev/zero exists and can be read, so it is refused for its kind, not for a failed open.
  const Case refused[] = {
      {dir.path().string(), "the script '" + dir.path().string() + "' is a folder, not a file"},
      {"/dev/zero", "the script '/dev/zero' is neither a regular file nor a pipe"},
      {file + ".missing", "cannot read the script '" + file + ".missing': No such file or directory"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ScriptFileProblem(c.path), c.problem);
  }
}

}  // namespace

#include <gtest/gtest.h>

#include "tests/kit/power_cuts.h"
#include "tests/kit/temp_dir.h"

namespace {

// kill -9 keeps what reached the page cache; a power cut keeps only what was synced. The bench runs
// thousands of cuts of each kind; a few hundred here keep every run honest.
TEST(PowerLossDurability, NoCutLosesAnAcknowledgedChangeOrDamagesTheFile) {
  struct Mode {
    PowerLossVfs::Mode mode;
    unsigned seed;
    const char* name;
  };
  const Mode modes[] = {
      {PowerLossVfs::Mode::DiscardUnsynced, 41, "unsynced writes lost"},
      {PowerLossVfs::Mode::TearLastSector, 42, "the last write torn"},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    TempDir dir;
    const PowerCutFigures figures = RunPowerCuts(dir.path() / "prefs.db", 150, mode.seed, mode.mode);
    EXPECT_EQ(figures.cuts, 150);
    EXPECT_GT(figures.cutsMidway, 75) << "most cuts come while the store is at work";
    EXPECT_GT(figures.acknowledgedWrites, 500);
    EXPECT_EQ(figures.integrityFailures, 0);
    EXPECT_EQ(figures.refusedFiles, 0);
    EXPECT_EQ(figures.lostWrites, 0);
  }
}

// The same cuts on a disk that loses even synced writes: the checks find the losses, so a store that
// acknowledged a change before it was durable could not pass them.
TEST(PowerLossDurability, TheChecksFindChangesADiskLost) {
  TempDir dir;
  const PowerCutFigures figures =
      RunPowerCuts(dir.path() / "prefs.db", 20, 43, PowerLossVfs::Mode::DiscardUnsynced, false);
  EXPECT_GT(figures.acknowledgedWrites, 0);
  EXPECT_GT(figures.lostWrites + figures.integrityFailures + figures.refusedFiles, 0);
}

}  // namespace

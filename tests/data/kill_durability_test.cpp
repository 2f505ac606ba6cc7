#include <gtest/gtest.h>

#include "tests/kit/kill_cycles.h"
#include "tests/kit/temp_dir.h"

namespace {

// The bench runs 200 cycles; a few here keep every run honest.
TEST(KillDurability, AWriterKilledAtRandomLosesNoAcknowledgedWriteAndLeavesAnIntactFile) {
  TempDir dir;
  const KillCycleFigures figures = RunKillCycles(dir.path() / "prefs.db", 20, 13);
  EXPECT_EQ(figures.cycles, 20);
  EXPECT_GT(figures.acknowledgedWrites, 20);
  EXPECT_EQ(figures.integrityFailures, 0);
  EXPECT_EQ(figures.lostWrites, 0);
}

// A game saved turn after turn and killed at any moment resumes as the last game saved or the one before.
TEST(KillDurability, AGameSaverKilledAtRandomLeavesTheLastSavedGameOrTheOneBefore) {
  TempDir dir;
  const SaveKillFigures figures = RunSaveKillCycles(dir.path() / "prefs.db", 20, 29);
  EXPECT_EQ(figures.cycles, 20);
  EXPECT_GT(figures.acknowledgedSaves, 20);
  EXPECT_EQ(figures.integrityFailures, 0);
  EXPECT_EQ(figures.refusedSaves, 0);
  EXPECT_EQ(figures.wrongSaves, 0);
}

}  // namespace

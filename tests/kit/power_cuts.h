#pragma once

#include <filesystem>

#include "tests/kit/power_loss_vfs.h"

// What a run of power cuts found.
struct PowerCutFigures {
  int cuts = 0;
  // Cuts that came while the store was at work (the others came after its last session).
  int cutsMidway = 0;
  // Changes (sets and deletes) the store acknowledged before a cut.
  int acknowledgedWrites = 0;
  int integrityFailures = 0;
  // The next launch could not use the file as it was: moved aside, or read only into memory.
  int refusedFiles = 0;
  int lostWrites = 0;
};

// Durability under power loss: each cut opens the preferences store through a PowerLossVfs, sets,
// replaces and deletes preferences over a few sessions (each closing the store, which checkpoints the
// write-ahead log) and cuts the power after a random number of file operations, at opening, in the middle
// of a commit or of a checkpoint. The disk is then left as the cut leaves it, and checked as the next
// launch finds it: the file opens as a preferences store, passes SQLite's integrity check, and holds every
// change acknowledged before every cut so far. `syncsHonoured` false models a disk that loses synced data,
// which the checks must catch.
PowerCutFigures RunPowerCuts(const std::filesystem::path& file, int cuts, unsigned seed, PowerLossVfs::Mode mode,
                             bool syncsHonoured = true);

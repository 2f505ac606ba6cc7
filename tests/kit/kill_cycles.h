#pragma once

#include <filesystem>

// What a run of kill cycles found.
struct KillCycleFigures {
  int cycles = 0;
  int acknowledgedWrites = 0;
  int integrityFailures = 0;
  int lostWrites = 0;
};

// Durability under kill -9: each cycle forks a writer that sets preferences and saves the saved record
// in a loop, reporting every write the store acknowledged through a pipe, and kills it with SIGKILL at
// a random moment. The file is then checked as the next launch would find it: its integrity, and every
// acknowledged write of every cycle so far. Call from a process with one thread.
KillCycleFigures RunKillCycles(const std::filesystem::path& file, int cycles, unsigned seed);

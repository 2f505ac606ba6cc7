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

// What a run of kill cycles of the game's save found.
struct SaveKillFigures {
  int cycles = 0;
  int acknowledgedSaves = 0;
  int integrityFailures = 0;
  // The stored game could not be read back, or was neither the last acknowledged save nor the one after it.
  int refusedSaves = 0;
  int wrongSaves = 0;
};

// The same for the saved game: the writer saves one game after another under the game's key, each a turn
// further on, and is killed at a random moment; the next launch must read either the last acknowledged
// game or the one it was writing.
SaveKillFigures RunSaveKillCycles(const std::filesystem::path& file, int cycles, unsigned seed);

/*
 * Checks what storage keeps when a process is killed in the middle of writing. Both runs share one
 * path: fork a child that writes without end, let it report accepted writes through a pipe, kill
 * it, drain the pipe, then compare the file with the reports. RunKillCycles follows many
 * preference keys and the saved record, RunSaveKillCycles a single key that is overwritten each
 * time. The file carries over between cycles, and numbers based on cycle * 1000000 keep later
 * values above earlier ones.
 */
#include "tests/kit/kill_cycles.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/data_manager.h"
#include "data/game_data.h"
#include "game/game_save.h"
#include "game/saved_game.h"
#include "platform/headless/headless_engine.h"
#include "platform/storage/sqlite_prefs_store.h"
#include "tests/kit/test_services.h"

namespace {

// One acknowledged write: a preference "w<cycle>_<n>" = n, or the record saved with Level = level.
struct Ack {
  // Three 32-bit fields make 12 bytes, far below PIPE_BUF, so a report enters the pipe whole and a
  // kill cannot leave half of one.
  std::int32_t cycle;
  std::int32_t n;
  std::int32_t isRecord;
};

// Record levels grow across cycles, so the newest acknowledged one is the least the file may hold.
std::int32_t LevelOf(int cycle, int n) { return cycle * 1000000 + n; }

// Runs in the child and never returns: it ends by the kill or by _exit, which skips the exit
// handlers and buffers copied from the parent. In cycle 2, n = 3 writes key "w2_3" and Level
// 2000003. A write the store refuses is not reported.
[[noreturn]] void Writer(const std::filesystem::path& file, int cycle, int out) {
  EngineServices services = TestServices();
  services.prefs = SqlitePrefsStore::Open(file);
  HeadlessEngine headless{std::move(services)};
  std::shared_ptr<GameData> record = DataManager::Get<GameData>();
  for (std::int32_t n = 0;; ++n) {
    Ack ack{cycle, n, 0};
    if (headless.engine().prefs().SetInt("w" + std::to_string(cycle) + "_" + std::to_string(n), n)) {
      if (write(out, &ack, sizeof ack) != sizeof ack) _exit(1);
    }
    if (record) {
      record->Level = LevelOf(cycle, n);
      ack.isRecord = 1;
      // Save runs first and the report follows only if it succeeded, so a report never runs ahead
      // of the store.
      if (DataManager::Save() && write(out, &ack, sizeof ack) != sizeof ack) _exit(1);
    }
  }
}

struct Db {
  sqlite3* db = nullptr;
  // Runs on every way out of a cycle, `continue` included. SQLite wants the handle closed even
  // after a failed open, and closing null does nothing.
  ~Db() { sqlite3_close(db); }
};

// Gives the first column of the first row. "(failed)" stands for an error as well as for no row,
// while an SQL NULL gives an empty string.
std::string QueryText(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  std::string text = "(failed)";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* value = sqlite3_column_text(statement, 0);
    // Copied before the finalize below, which frees SQLite's own text.
    text = value ? reinterpret_cast<const char*>(value) : "";
  }
  sqlite3_finalize(statement);
  return text;
}

// How many of the preferences "w<cycle>_0" to "w<cycle>_<last>" hold their own number.
int KeptKeys(sqlite3* db, int cycle, int last) {
  const std::string prefix = "w" + std::to_string(cycle) + "_";
  // substr counts from 1, so for the 3-character prefix "w2_" the number starts at position 4.
  const std::string number = "CAST(substr(key, " + std::to_string(prefix.size() + 1) + ") AS INTEGER)";
  // GLOB takes the underscore literally, where LIKE would match any character. The upper limit
  // leaves out a key that was stored but not yet reported at the kill.
  const std::string count = QueryText(db, "SELECT count(*) FROM prefs WHERE key GLOB '" + prefix + "*' AND " + number +
                                              " <= " + std::to_string(last) + " AND value = " + number);
  // A failed query counts as no key kept, so the caller sees all of them as lost.
  return count == "(failed)" ? 0 : std::stoi(count);
}

// Game n of a writer's series: a quiet small board whose score, combo and random draws move on with n.
SavedGame GameAt(std::int32_t n) {
  // Depends on n alone, so the parent can rebuild the expected game without receiving it. For n =
  // 12 the combo is 2 and comboMoves 5; the last block of the middle line starts with 1 for even n
  // and 3 for odd.
  SavedGame game;
  game.lines = {
      {{0, SavedGame::kFirstRow, 3, 1, false, false, 0}},
      {{0, 0, 2, 3, true, false, 1}, {3, 0, 4, 2, false, false, 1}, {1 + n % 2 * 2, 1, 1, 4, false, true, 1}},
      {{2, SavedGame::kPreviewRow, 5, 0, false, false, 2}},
  };
  game.score = n;
  game.best = n;
  game.combo = n % 5;
  game.comboMoves = n % 7;
  game.random = {12, static_cast<std::uint64_t>(n)};
  return game;
}

[[noreturn]] void SaveWriter(const std::filesystem::path& file, std::int32_t first, int out) {
  std::unique_ptr<PrefsStore> prefs = SqlitePrefsStore::Open(file);
  for (std::int32_t n = first;; ++n) {
    if (prefs->SetString(GameSave::kKey, GameAt(n).ToJson()) && write(out, &n, sizeof n) != sizeof n) _exit(1);
  }
}

}  // namespace

// The series start is computed in int, so cycle numbers must stay at or below 2147.
SaveKillFigures RunSaveKillCycles(const std::filesystem::path& file, int cycles, unsigned seed) {
  SaveKillFigures figures;
  std::mt19937 random(seed);
  for (int cycle = 0; cycle < cycles; ++cycle) {
    int pipeEnds[2];
    // Returns what was gathered so far, so figures.cycles can be lower than asked.
    if (pipe(pipeEnds) != 0) return figures;
    // Each cycle's series starts above the last, so an older game read back is caught as one.
    const std::int32_t first = cycle * 1000000;
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      SaveWriter(file, first, pipeEnds[1]);
    }
    // The parent must drop its copy of the write end, or the draining loop would never see the end
    // of the pipe.
    close(pipeEnds[1]);
    std::int32_t n = -1;
    std::int32_t last = -1;
    // Blocks until the first save is reported; if the child ends without one, `last` stays -1 and
    // the file is not checked this cycle.
    if (read(pipeEnds[0], &n, sizeof n) == sizeof n) last = n;
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped, its descriptors and file locks are gone and the file can be
    // opened.
    waitpid(child, &status, 0);
    // Reports sent before the kill are still in the pipe after the writer's death.
    while (read(pipeEnds[0], &n, sizeof n) == sizeof n) {
      last = n;
      ++figures.acknowledgedSaves;
    }
    close(pipeEnds[0]);
    ++figures.cycles;
    if (last < 0) continue;
    // Adds the first report, read before the sleep: of 5 reports, the loop counted 4.
    ++figures.acknowledgedSaves;

    Db check;
    if (sqlite3_open_v2(file.c_str(), &check.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        QueryText(check.db, "PRAGMA integrity_check") != "ok") {
      ++figures.integrityFailures;
      continue;
    }
    std::string problem;
    const std::optional<SavedGame> stored =
        SavedGame::Parse(SqlitePrefsStore::Open(file)->GetString(GameSave::kKey), problem);
    // Two games pass, because the kill can fall between the store's commit and the report. After a
    // last report of 2000007 the file may hold 2000007 or 2000008; 2000006 is wrong.
    if (!stored) {
      ++figures.refusedSaves;
    } else if (*stored != GameAt(last) && *stored != GameAt(last + 1)) {
      ++figures.wrongSaves;
    }
  }
  return figures;
}

KillCycleFigures RunKillCycles(const std::filesystem::path& file, int cycles, unsigned seed) {
  KillCycleFigures figures;
  std::mt19937 random(seed);
  std::vector<int> lastKey;  // per cycle: the highest acknowledged n, or -1
  std::int32_t lastLevel = -1;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return figures;
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      Writer(file, cycle, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    // The first acknowledgement shows the writer is under way; the kill comes up to 30 ms later.
    Ack ack{};
    std::vector<Ack> acks;
    if (read(pipeEnds[0], &ack, sizeof ack) == sizeof ack) acks.push_back(ack);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(pipeEnds[0], &ack, sizeof ack) == sizeof ack) acks.push_back(ack);
    close(pipeEnds[0]);

    // Added before the reports are read, since they index lastKey by cycle. Reports arrive in
    // order, so the last one leaves the highest n.
    lastKey.push_back(-1);
    for (const Ack& a : acks) {
      ++figures.acknowledgedWrites;
      if (a.isRecord) {
        lastLevel = LevelOf(a.cycle, a.n);
      } else {
        lastKey[a.cycle] = a.n;
      }
    }
    ++figures.cycles;

    Db check;
    if (sqlite3_open_v2(file.c_str(), &check.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        QueryText(check.db, "PRAGMA integrity_check") != "ok") {
      ++figures.integrityFailures;
      // Lost writes are not counted in this cycle, but its reports are kept and later cycles check
      // them.
      continue;
    }
    // A lost write stays lost, so the latest check counts every one lost so far.
    int lost = 0;
    for (int c = 0; c <= cycle; ++c) {
      // Keys 0 to last make last + 1: with last = 41 and 40 keys kept, 2 are lost.
      if (lastKey[c] >= 0) lost += lastKey[c] + 1 - KeptKeys(check.db, c, lastKey[c]);
    }
    if (lastLevel >= 0) {
      const std::string stored =
          QueryText(check.db, "SELECT json_extract(value, '$.Level') FROM prefs WHERE key = 'gamedata'");
      // A higher level is fine, as a save may land unreported. The record is one overwritten
      // value, so it adds at most one loss.
      if (stored.empty() || stored == "(failed)" || std::stoll(stored) < lastLevel) ++lost;
    }
    // Takes the maximum, not a sum, because each check counts the earlier cycles again.
    figures.lostWrites = std::max(figures.lostWrites, lost);
  }
  return figures;
}

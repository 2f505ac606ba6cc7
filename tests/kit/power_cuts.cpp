#include "tests/kit/power_cuts.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/sqlite_prefs_store.h"

namespace {

// What the file must hold under a key after the acknowledged changes: a number, a text, nothing at all;
// none when a change to it was not acknowledged, so either its old or its new state may be there.
struct Expected {
  enum class Kind { Number, Text, Absent };
  Kind kind = Kind::Absent;
  int number = 0;
  std::string text;
};
using Expectations = std::map<std::string, std::optional<Expected>>;

// Changes go to a fixed set of keys, so old values could come back and the file stays small.
constexpr int kKeys = 40;
constexpr int kSessions = 3;
constexpr int kChangesPerSession = 6;
// A cycle's sessions take 100 to 250 file operations: cuts fall anywhere in them, some after the last.
constexpr long long kMostOperationsBeforeTheCut = 200;

// A text of its own for every change; now and then longer than a page, so one change spans several
// pages of the log.
std::string TextFor(int change, std::mt19937& random) {
  const bool long_ = std::uniform_int_distribution<int>(0, 9)(random) == 0;
  const std::size_t length = std::uniform_int_distribution<std::size_t>(0, long_ ? 9000 : 600)(random);
  std::string text;
  while (text.size() < length) text += std::to_string(change) + ";";
  text.resize(length);
  return text;
}

// One cycle's changes through the store until the power goes; every acknowledged one is noted.
void Change(const std::filesystem::path& file, int cycle, std::mt19937& random, PowerLossVfs& vfs,
            Expectations& expected, int& acknowledged) {
  for (int session = 0; session < kSessions && vfs.powered(); ++session) {
    std::unique_ptr<PrefsStore> store = SqlitePrefsStore::Open(file);
    for (int i = 0; i < kChangesPerSession && vfs.powered(); ++i) {
      const int change = (cycle * kSessions + session) * kChangesPerSession + i;
      const std::string key = "k" + std::to_string(std::uniform_int_distribution<int>(0, kKeys - 1)(random));
      Expected after;
      bool kept = false;
      switch (std::uniform_int_distribution<int>(0, 4)(random)) {
        case 0: kept = store->DeleteKey(key); break;
        case 1:
        case 2:
          after = Expected{Expected::Kind::Number, change, {}};
          kept = store->SetInt(key, change);
          break;
        default:
          after = Expected{Expected::Kind::Text, 0, TextFor(change, random)};
          kept = store->SetString(key, after.text);
          break;
      }
      if (kept) ++acknowledged;
      expected[key] = kept ? std::optional<Expected>(after) : std::nullopt;
    }
  }
}

std::string QueryText(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  std::string text = "(failed)";
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* value = sqlite3_column_text(statement, 0);
    text = value ? reinterpret_cast<const char*>(value) : "";
  }
  sqlite3_finalize(statement);
  return text;
}

bool IntegrityOk(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  const bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                  QueryText(db, "PRAGMA integrity_check") == "ok";
  sqlite3_close(db);
  return ok;
}

// How many acknowledged changes the store lacks; each one found is counted once.
int Lost(PrefsStore& store, Expectations& expected) {
  int lost = 0;
  for (auto& [key, state] : expected) {
    if (!state) continue;
    bool kept = false;
    switch (state->kind) {
      case Expected::Kind::Number:
        kept = store.HasKey(key) && store.GetInt(key, state->number + 1) == state->number;
        break;
      case Expected::Kind::Text: kept = store.HasKey(key) && store.GetString(key) == state->text; break;
      case Expected::Kind::Absent: kept = !store.HasKey(key); break;
    }
    if (!kept) {
      ++lost;
      state.reset();
    }
  }
  return lost;
}

}  // namespace

PowerCutFigures RunPowerCuts(const std::filesystem::path& file, int cuts, unsigned seed, PowerLossVfs::Mode mode,
                             bool syncsHonoured) {
  PowerCutFigures figures;
  std::mt19937 random(seed);
  Expectations expected;
  // Every cut makes the store log its failures; the figures say what matters.
  Log::SetStderrEnabled(false);
  for (int cut = 0; cut < cuts; ++cut) {
    {
      PowerLossVfs vfs(mode, static_cast<unsigned>(random()));
      if (!syncsHonoured) vfs.IgnoreSyncs();
      vfs.CutAfter(std::uniform_int_distribution<long long>(0, kMostOperationsBeforeTheCut)(random));
      Change(file, cut, random, vfs, expected, figures.acknowledgedWrites);
      if (!vfs.powered()) ++figures.cutsMidway;
      vfs.Cut();
      vfs.Restore();
    }
    ++figures.cuts;
    if (!IntegrityOk(file)) {
      ++figures.integrityFailures;
      continue;
    }
    std::filesystem::path aside = file;
    aside += ".corrupt-1";
    std::unique_ptr<PrefsStore> store = SqlitePrefsStore::Open(file);
    if (!dynamic_cast<SqlitePrefsStore*>(store.get()) || std::filesystem::exists(aside)) {
      ++figures.refusedFiles;
      break;
    }
    figures.lostWrites += Lost(*store, expected);
  }
  Log::SetStderrEnabled(true);
  return figures;
}

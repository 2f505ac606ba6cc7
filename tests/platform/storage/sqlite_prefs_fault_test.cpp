/*
 * Runs a preferences store on a SQLite file while FaultVfs makes one kind of file operation fail,
 * over 3 operations, 4 result codes and 6 starting calls, 72 cases in all. Each case seeds a fresh
 * file, arms the fault, writes through a second store and notes which writes returned true. With
 * the fault cleared, a third store must read those writes back and find the seeded text unchanged.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/core/log.h"
#include "platform/storage/sqlite_prefs_store.h"
#include "tests/kit/temp_dir.h"
#include "tests/platform/storage/fault_vfs.h"

namespace fs = std::filesystem;

namespace {

// Every fault the device can give on every operation, from the first call on and from later ones, so it
// strikes at opening, in the middle of a write and at its commit.
TEST(SqlitePrefsFaults, NoCrashTheFileStaysAndNoAcknowledgedWriteIsLost) {
  const std::pair<FaultVfs::Operation, const char*> operations[] = {
      {FaultVfs::Operation::Open, "open"}, {FaultVfs::Operation::Write, "write"}, {FaultVfs::Operation::Sync, "sync"}};
  const std::pair<int, const char*> codes[] = {
      {SQLITE_FULL, "SQLITE_FULL"},
      {SQLITE_IOERR, "SQLITE_IOERR"},
      {SQLITE_READONLY, "SQLITE_READONLY"},
      {SQLITE_CANTOPEN, "SQLITE_CANTOPEN"},
  };
  for (const auto& [operation, operationName] : operations) {
    for (const auto& [code, codeName] : codes) {
      for (int fromCall = 1; fromCall <= 6; ++fromCall) {
        SCOPED_TRACE(std::string(codeName) + " on " + operationName + " from call " + std::to_string(fromCall));
        TempDir dir;
        const fs::path file = dir.path() / "prefs.db";
        FaultVfs vfs;
        {
          // This scope closes the seeding store before the fault is armed, so both seeded values
          // are stored without it.
          auto seed = SqlitePrefsStore::Open(file);
          ASSERT_TRUE(seed->SetInt("BestScore8x8", 1234));
          ASSERT_TRUE(seed->SetString("gamedata", "{\"Level\":5}"));
        }

        std::map<std::string, int> acknowledged;
        CapturedLog log;
        vfs.Fail(operation, code, fromCall);
        {
          auto store = SqlitePrefsStore::Open(file);
          for (int i = 0; i < 6; ++i) {
            const std::string key = "key" + std::to_string(i);
            if (store->SetInt(key, i)) acknowledged[key] = i;
          }
          if (store->SetInt("BestScore8x8", 99)) acknowledged["BestScore8x8"] = 99;
        }
        // Taken once the store's scope has ended, so the count also covers failures while it
        // closes.
        const int failed = vfs.Failed();
        vfs.Clear();

        // A high fromCall may never be reached, and then no error line is required.
        if (failed > 0) {
          int errors = 0;
          for (const LogLine& line : log.Lines()) {
            if (line.level == LogLevel::Error && line.text.find(file.string()) != std::string::npos) ++errors;
          }
          EXPECT_GE(errors, 1) << "a fault that struck is said";
        }
        EXPECT_FALSE(fs::exists(dir.path() / "prefs.db.corrupt-1")) << "the device's fault is not the file's";
        auto reopened = SqlitePrefsStore::Open(file);
        EXPECT_EQ(reopened->GetString("gamedata"), "{\"Level\":5}");
        // A commit whose sync failed may still have reached the disk: unacknowledged is not undone.
        if (acknowledged.count("BestScore8x8")) {
          EXPECT_EQ(reopened->GetInt("BestScore8x8"), 99);
        } else {
          EXPECT_TRUE(reopened->GetInt("BestScore8x8") == 1234 || reopened->GetInt("BestScore8x8") == 99);
        }
        // The default -1 matches no value written (0 to 5, and 99), so a lost key0 can't pass for
        // its stored 0.
        for (const auto& [key, value] : acknowledged) EXPECT_EQ(reopened->GetInt(key, -1), value) << key;
      }
    }
  }
}

}  // namespace

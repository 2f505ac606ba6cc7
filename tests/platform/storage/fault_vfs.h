#pragma once

#include <sqlite3.h>

#include <array>
#include <cstddef>

// A SQLite file system over the default one that fails chosen calls, for storage fault tests. While an
// instance lives it is the default, so every connection opened meanwhile goes through it. A fault armed
// with Fail() hits the N-th call of its operation from then on and every later one, as a full disk or a
// broken device does, until Clear().
class FaultVfs {
 public:
  // ShmMap is the shared-memory index of the write-ahead log, which a full disk cannot grow either.
  enum class Operation { Open, Write, Sync, ShmMap };
  static constexpr std::size_t kOperations = 4;

  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  void Fail(Operation operation, int code, int fromCall = 1);
  void Clear();
  // How many calls the armed faults have failed since they were armed.
  int Failed() const { return failed_; }
  // How long SQLite has asked to sleep (its waits for a lock) since this file system was made.
  long long sleptMicroseconds() const { return slept_; }
  void AddSleep(int microseconds) { slept_ += microseconds; }

  // Used by the file methods: the code to fail this call of `operation` with, or SQLITE_OK.
  int Check(Operation operation);
  sqlite3_vfs* base() const { return base_; }

 private:
  struct Fault {
    int code = SQLITE_OK;
    int fromCall = 0;
    int calls = 0;
  };

  sqlite3_vfs vfs_{};
  sqlite3_vfs* base_ = nullptr;
  std::array<Fault, kOperations> faults_{};
  int failed_ = 0;
  long long slept_ = 0;
};

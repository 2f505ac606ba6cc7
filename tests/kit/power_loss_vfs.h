#pragma once

#include <sqlite3.h>

#include <map>
#include <random>
#include <string>
#include <vector>

// A SQLite file system over the default one that models what a power cut leaves on the disk. Every write
// reaches the file at once, as the page cache holds it, and is also recorded; a completed sync makes that
// file's recorded writes durable. Once the power is cut, every later read, write, sync and delete fails,
// as nothing answers any more. Restore() then leaves each file as the disk holds it after the cut:
// - DiscardUnsynced: every write not covered by a completed sync is lost;
// - TearLastSector: the unsynced writes reach the disk in order up to a random one, which is torn inside
//   one of its 512-byte sectors (a prefix of the new bytes over the old), and nothing after it arrives.
// The -shm index lives in memory and is lost. A file first made during the run exists once synced.
// While an instance lives it is the default file system, so every connection opened meanwhile uses it.
class PowerLossVfs {
 public:
  enum class Mode { DiscardUnsynced, TearLastSector };

  PowerLossVfs(Mode mode, unsigned seed);
  ~PowerLossVfs();
  PowerLossVfs(const PowerLossVfs&) = delete;
  PowerLossVfs& operator=(const PowerLossVfs&) = delete;

  // The power goes off after that many more writes, truncations and syncs have completed.
  void CutAfter(long long operations) { cutAt_ = operations_ + operations; }
  void Cut() { powered_ = false; }
  bool powered() const { return powered_; }
  // A disk that answers syncs without making anything durable: the checks must then find losses.
  void IgnoreSyncs() { syncsHonoured_ = false; }
  // After every connection is closed: the files as the disk holds them after the cut.
  void Restore();

  // Used by the file methods.
  sqlite3_vfs* base() const { return base_; }
  // Whether a write, truncation or sync may still run; counts it, and cuts the power at the chosen one.
  bool Operate();
  // The path's place in the list of files seen, reading what it holds now as durable the first time.
  int Track(const std::string& path);
  const std::string& path(int index) const { return paths_[static_cast<std::size_t>(index)]; }
  void RecordWrite(const std::string& path, sqlite3_int64 offset, const void* data, int amount);
  void RecordTruncate(const std::string& path, sqlite3_int64 size);
  void RecordSync(const std::string& path);
  void RecordDelete(const std::string& path);

 private:
  struct Pending {
    std::string path;
    bool truncate = false;
    sqlite3_int64 offset = 0;  // the new size, for a truncation
    std::string bytes;
  };
  struct Durable {
    bool exists = false;
    std::string bytes;
  };
  static void Apply(const Pending& pending, std::string& bytes);

  sqlite3_vfs vfs_{};
  sqlite3_vfs* base_ = nullptr;
  Mode mode_;
  std::mt19937 random_;
  bool powered_ = true;
  bool syncsHonoured_ = true;
  long long operations_ = 0;
  long long cutAt_ = -1;
  std::map<std::string, Durable> durable_;
  std::vector<Pending> pending_;  // in the order they were made
  std::vector<std::string> paths_;
};

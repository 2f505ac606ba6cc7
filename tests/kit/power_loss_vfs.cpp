/*
 * Simulates power cuts for SQLite by standing in front of the default file system and keeping a
 * second record of what the disk would hold. SQLite calls the free functions, which find their
 * PowerLossVfs through the PowerFile or through pAppData. Writes, truncations and syncs first ask
 * Operate whether there is still power, then report what succeeded to the Record methods, which
 * maintain the pending_ list and the durable_ contents. Restore rebuilds the real files from those
 * two, so it must run after the connections are closed: it overwrites and removes files underneath
 * them.
 */
#include "tests/kit/power_loss_vfs.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <fstream>

namespace {

// The wrapped file sits right behind ours, in the space SQLite allocates for both.
struct PowerFile {
  // Has to stay the first member: SQLite hands back a sqlite3_file pointer and AsPower casts it to
  // the whole PowerFile, which works only while both start at the same address.
  sqlite3_file base;
  PowerLossVfs* vfs;
  sqlite3_file* real;
  // Of the path in the file system's list; -1 for a temporary file, which no power cut concerns.
  int path;
};

PowerFile* AsPower(sqlite3_file* file) { return reinterpret_cast<PowerFile*>(file); }
sqlite3_file* Real(sqlite3_file* file) { return AsPower(file)->real; }
PowerLossVfs& Vfs(sqlite3_file* file) { return *AsPower(file)->vfs; }
bool Tracked(sqlite3_file* file) { return AsPower(file)->path >= 0; }
// Only for tracked files: a temporary file has path -1, which is no valid index, so callers test
// Tracked first.
const std::string& PathOf(sqlite3_file* file) { return Vfs(file).path(AsPower(file)->path); }

// Does not look at the power, so the real handle is still released when a connection closes after
// the cut.
int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }
int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  if (!Vfs(file).powered()) return SQLITE_IOERR_READ;
  return Real(file)->pMethods->xRead(Real(file), out, amount, offset);
}
int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  // The operation is counted before the real write runs, so a write that the base file system
  // refuses uses up one operation but is never recorded as pending.
  if (!Vfs(file).Operate()) return SQLITE_IOERR_WRITE;
  const int code = Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
  if (code == SQLITE_OK && Tracked(file)) Vfs(file).RecordWrite(PathOf(file), offset, data, amount);
  return code;
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  if (!Vfs(file).Operate()) return SQLITE_IOERR_TRUNCATE;
  const int code = Real(file)->pMethods->xTruncate(Real(file), size);
  if (code == SQLITE_OK && Tracked(file)) Vfs(file).RecordTruncate(PathOf(file), size);
  return code;
}
// The model decides what is durable, so the real sync is left out: hundreds of cuts take seconds.
int Sync(sqlite3_file* file, int) {
  if (!Vfs(file).Operate()) return SQLITE_IOERR_FSYNC;
  // With syncs ignored, RecordSync returns without doing anything while SQLite still gets
  // SQLITE_OK, which is how a lying disk looks from above.
  if (Tracked(file)) Vfs(file).RecordSync(PathOf(file));
  return SQLITE_OK;
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  if (!Vfs(file).powered()) return SQLITE_IOERR_FSTAT;
  return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* out) {
  return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
  return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return Real(file)->pMethods->xDeviceCharacteristics(Real(file)); }
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
  return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) { return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag); }

// Version 2: no memory-mapped reads, so every read of the file goes through Read.
// clang-format off
const sqlite3_io_methods kMethods = {
    2,      Close,      Read,     Write,  Truncate,   Sync,   FileSize, Lock,
    Unlock, CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics,
    ShmMap, ShmLock,    ShmBarrier, ShmUnmap, nullptr, nullptr,
};
// clang-format on

PowerLossVfs* Owner(sqlite3_vfs* vfs) { return static_cast<PowerLossVfs*>(vfs->pAppData); }

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  PowerLossVfs* owner = Owner(vfs);
  PowerFile* power = AsPower(file);
  // SQLite closes a file only if pMethods is set. Clearing it first means that an open refused
  // below never leads to Close on a half-filled PowerFile.
  power->base.pMethods = nullptr;
  if (!owner->powered()) return SQLITE_CANTOPEN;
  power->vfs = owner;
  power->real = reinterpret_cast<sqlite3_file*>(power + 1);
  // Seen before it is opened, so a file that exists already counts as durable as it is.
  power->path = name ? owner->Track(name) : -1;
  const int code = owner->base()->xOpen(owner->base(), name, power->real, flags, outFlags);
  // Follows the base's own pMethods rather than the result code: if the base set its methods even
  // though the open failed, SQLite still calls Close, and that call has to reach the real file.
  if (power->real->pMethods) power->base.pMethods = &kMethods;
  return code;
}

// Needs power but does not go through Operate, so deletes do not count towards the cut. A
// successful one is taken as durable at once, whatever syncDir says.
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  if (!Owner(vfs)->powered()) return SQLITE_IOERR_DELETE;
  const int code = Owner(vfs)->base()->xDelete(Owner(vfs)->base(), name, syncDir);
  if (code == SQLITE_OK) Owner(vfs)->RecordDelete(name);
  return code;
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return Owner(vfs)->base()->xAccess(Owner(vfs)->base(), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return Owner(vfs)->base()->xFullPathname(Owner(vfs)->base(), name, size, out);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
  return Owner(vfs)->base()->xRandomness(Owner(vfs)->base(), size, out);
}
int Sleep(sqlite3_vfs* vfs, int micro) { return Owner(vfs)->base()->xSleep(Owner(vfs)->base(), micro); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return Owner(vfs)->base()->xCurrentTime(Owner(vfs)->base(), out); }
int LastError(sqlite3_vfs* vfs, int size, char* out) {
  return Owner(vfs)->base()->xGetLastError(Owner(vfs)->base(), size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return Owner(vfs)->base()->xCurrentTimeInt64(Owner(vfs)->base(), out);
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // The stream is opened at its end, so tellg gives the size. It gives -1 when the file could not
  // be opened, which max turns into an empty string.
  std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

constexpr sqlite3_int64 kSector = 512;

}  // namespace

PowerLossVfs::PowerLossVfs(Mode mode, unsigned seed) : base_(sqlite3_vfs_find(nullptr)), mode_(mode), random_(seed) {
  assert(base_ && base_->iVersion >= 2);
  vfs_.iVersion = 2;
  // SQLite allocates this many bytes per open file: room for our PowerFile and, right after it,
  // the base's own file object, where Open places `real`.
  vfs_.szOsFile = static_cast<int>(sizeof(PowerFile)) + base_->szOsFile;
  vfs_.mxPathname = base_->mxPathname;
  vfs_.zName = "shiftstack-power-loss";
  vfs_.pAppData = this;
  vfs_.xOpen = Open;
  vfs_.xDelete = Delete;
  vfs_.xAccess = Access;
  vfs_.xFullPathname = FullPathname;
  vfs_.xRandomness = Randomness;
  vfs_.xSleep = Sleep;
  vfs_.xCurrentTime = CurrentTime;
  vfs_.xGetLastError = LastError;
  vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
  // The 1 makes this the default, so connections that name no file system get it. SQLite keeps the
  // pointer to vfs_, so this object must outlive every connection opened through it.
  sqlite3_vfs_register(&vfs_, 1);
}

PowerLossVfs::~PowerLossVfs() {
  sqlite3_vfs_unregister(&vfs_);
  // Registering the base again with 1 makes it the default once more for connections opened later.
  sqlite3_vfs_register(base_, 1);
}

bool PowerLossVfs::Operate() {
  if (!powered_) return false;
  // The operation that finds the count used up is itself refused, and the power stays off from
  // then on. After CutAfter(3) on a fresh instance, three operations run and the fourth fails;
  // after CutAfter(0), the first one fails.
  if (cutAt_ >= 0 && operations_ >= cutAt_) {
    powered_ = false;
    return false;
  }
  ++operations_;
  return true;
}

// A known path keeps its index and its durable state, so reopening a file does not turn its
// unsynced writes into durable ones. Indexes stay valid until Restore clears the list.
int PowerLossVfs::Track(const std::string& path) {
  const auto known = std::find(paths_.begin(), paths_.end(), path);
  if (known != paths_.end()) return static_cast<int>(known - paths_.begin());
  std::error_code error;
  const bool exists = std::filesystem::is_regular_file(path, error);
  durable_[path] = Durable{exists, exists ? ReadWhole(path) : std::string()};
  paths_.push_back(path);
  return static_cast<int>(paths_.size() - 1);
}

void PowerLossVfs::RecordWrite(const std::string& path, sqlite3_int64 offset, const void* data, int amount) {
  pending_.push_back(Pending{path, false, offset, std::string(static_cast<const char*>(data), amount)});
}

void PowerLossVfs::RecordTruncate(const std::string& path, sqlite3_int64 size) {
  pending_.push_back(Pending{path, true, size, {}});
}

// Replays this file's pending changes onto its durable bytes in the order they were made, so a
// later write wins over an earlier one at the same place. Changes to other files stay pending, as
// a sync covers a single file.
void PowerLossVfs::RecordSync(const std::string& path) {
  if (!syncsHonoured_) return;
  Durable& durable = durable_[path];
  durable.exists = true;
  auto mine = [&](const Pending& pending) { return pending.path == path; };
  for (const Pending& pending : pending_) {
    if (mine(pending)) Apply(pending, durable.bytes);
  }
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), mine), pending_.end());
}

// The pending changes go too; otherwise a torn restore could replay them and bring the deleted
// file back. If the path is made again, it counts as absent until its next sync.
void PowerLossVfs::RecordDelete(const std::string& path) {
  durable_[path] = Durable{};
  pending_.erase(
      std::remove_if(pending_.begin(), pending_.end(), [&](const Pending& pending) { return pending.path == path; }),
      pending_.end());
}

void PowerLossVfs::Apply(const Pending& pending, std::string& bytes) {
  const auto offset = static_cast<std::size_t>(pending.offset);
  if (pending.truncate) {
    bytes.resize(offset);
    return;
  }
  // A write past the end grows the contents and fills the gap with zeros: 50 bytes at offset 150
  // of a 100-byte file give 200 bytes, with 100 to 149 zero.
  if (bytes.size() < offset + pending.bytes.size()) bytes.resize(offset + pending.bytes.size());
  std::copy(pending.bytes.begin(), pending.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

void PowerLossVfs::Restore() {
  std::map<std::string, Durable> disk = durable_;
  if (mode_ == Mode::TearLastSector && !pending_.empty()) {
    // Picks the index of the torn change; those before it arrive whole, in the order made across
    // all files. The range stops at size - 1, so there is always a change to tear. If it is a
    // truncation or an empty write, it simply does not arrive.
    const std::size_t arrived = std::uniform_int_distribution<std::size_t>(0, pending_.size() - 1)(random_);
    for (std::size_t i = 0; i < arrived; ++i) {
      disk[pending_[i].path].exists = true;
      Apply(pending_[i], disk[pending_[i].path].bytes);
    }
    Pending torn = pending_[arrived];
    if (!torn.truncate && !torn.bytes.empty()) {
      // The sectors of the write before the torn one arrive whole; of the torn one, a prefix.
      const sqlite3_int64 end = torn.offset + static_cast<sqlite3_int64>(torn.bytes.size());
      std::vector<sqlite3_int64> starts{torn.offset};
      // Boundaries are multiples of 512 in the file, not counted from the start of the write. A
      // 1000-byte write at offset 500 ends at 1500 and gives the starts 500, 512 and 1024.
      for (sqlite3_int64 at = (torn.offset / kSector + 1) * kSector; at < end; at += kSector) starts.push_back(at);
      const std::size_t sector = std::uniform_int_distribution<std::size_t>(0, starts.size() - 1)(random_);
      const sqlite3_int64 sectorEnd = sector + 1 < starts.size() ? starts[sector + 1] : end;
      // At most one byte short of the sector's end, so the torn write is never complete. In the
      // example above, sector 1 with kept = 100 leaves 512 + 100 - 500 = 112 of the 1000 new
      // bytes.
      const sqlite3_int64 kept =
          std::uniform_int_distribution<sqlite3_int64>(0, sectorEnd - starts[sector] - 1)(random_);
      torn.bytes.resize(static_cast<std::size_t>(starts[sector] + kept - torn.offset));
      disk[torn.path].exists = true;
      Apply(torn, disk[torn.path].bytes);
    }
  }
  // Files that were created but never became durable are removed, although SQLite had already
  // written to them. The others are rewritten whole, which drops the bytes that never arrived.
  for (const auto& [path, durable] : disk) {
    std::error_code ignored;
    if (durable.exists) {
      std::ofstream(path, std::ios::binary | std::ios::trunc) << durable.bytes;
    } else {
      std::filesystem::remove(path, ignored);
    }
    std::filesystem::remove(path + "-shm", ignored);
  }
  // Forgets everything, so a file opened again later is tracked afresh, with its restored contents
  // as the durable state.
  durable_.clear();
  pending_.clear();
  paths_.clear();
}

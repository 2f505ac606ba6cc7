/*
 * Puts a thin layer between SQLite and its default file system that can make chosen calls return
 * an error code. SQLite opens a file through Open, which sets up a FaultFile with the real file
 * behind it; from then on the file methods unwrap it and pass the call on. Opens, writes,
 * truncations, syncs and shared-memory mappings ask FaultVfs::Check first and stop there if it
 * returns a code. Reads, locks and the rest pass straight through, so data stays readable while
 * writes fail.
 */
#include "tests/platform/storage/fault_vfs.h"

#include <cassert>

namespace {

// The wrapped file sits right behind ours, in the space SQLite allocates for both.
struct FaultFile {
  // Must stay the first member: SQLite knows the file by this address and AsFault casts it back.
  sqlite3_file base;
  FaultVfs* vfs;
  sqlite3_file* real;
};

FaultFile* AsFault(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file); }
sqlite3_file* Real(sqlite3_file* file) { return AsFault(file)->real; }
int Check(sqlite3_file* file, FaultVfs::Operation operation) { return AsFault(file)->vfs->Check(operation); }

int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }
int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  return Real(file)->pMethods->xRead(Real(file), out, amount, offset);
}
int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  if (int code = Check(file, FaultVfs::Operation::Write)) return code;
  return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
}
// Counted together with writes: with a fault armed from call 2, one write passes and a truncation
// after it fails.
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  if (int code = Check(file, FaultVfs::Operation::Write)) return code;
  return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
  if (int code = Check(file, FaultVfs::Operation::Sync)) return code;
  return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Real(file)->pMethods->xFileSize(Real(file), size); }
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
  if (int code = Check(file, FaultVfs::Operation::ShmMap)) return code;
  return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) { return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag); }
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

// clang-format off
const sqlite3_io_methods kMethods = {
    3,      Close,      Read,     Write,  Truncate,   Sync,   FileSize, Lock,
    Unlock, CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics,
    ShmMap, ShmLock,    ShmBarrier, ShmUnmap, Fetch,  Unfetch,
};
// clang-format on

FaultVfs* Owner(sqlite3_vfs* vfs) { return static_cast<FaultVfs*>(vfs->pAppData); }

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  FaultVfs* owner = Owner(vfs);
  FaultFile* fault = AsFault(file);
  // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until the
  // real file has been opened; otherwise Close would follow an unset pointer.
  fault->base.pMethods = nullptr;
  if (int code = owner->Check(FaultVfs::Operation::Open)) return code;
  fault->vfs = owner;
  // Lies in the extra szOsFile bytes the constructor asked for, so it is never freed on its own.
  fault->real = reinterpret_cast<sqlite3_file*>(fault + 1);
  int code = owner->base()->xOpen(owner->base(), name, fault->real, flags, outFlags);
  // Every call goes on to the real file, so only its version's methods may be offered.
  if (fault->real->pMethods) fault->base.pMethods = &kMethods;
  return code;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  return Owner(vfs)->base()->xDelete(Owner(vfs)->base(), name, syncDir);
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
int Sleep(sqlite3_vfs* vfs, int micro) {
  // Adds the time asked for, not the time slept, so a slow machine does not inflate the sum.
  Owner(vfs)->AddSleep(micro);
  return Owner(vfs)->base()->xSleep(Owner(vfs)->base(), micro);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) { return Owner(vfs)->base()->xCurrentTime(Owner(vfs)->base(), out); }
int LastError(sqlite3_vfs* vfs, int size, char* out) {
  return Owner(vfs)->base()->xGetLastError(Owner(vfs)->base(), size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return Owner(vfs)->base()->xCurrentTimeInt64(Owner(vfs)->base(), out);
}

}  // namespace

// The default is looked up before this one is registered, or the lookup could return this object
// and calls would go round in a circle.
FaultVfs::FaultVfs() : base_(sqlite3_vfs_find(nullptr)) {
  assert(base_ && base_->iVersion >= 2);
  vfs_.iVersion = 2;
  // Room for both files in one allocation: with 24 bytes for FaultFile and 120 for the base,
  // SQLite reserves 144.
  vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + base_->szOsFile;
  vfs_.mxPathname = base_->mxPathname;
  vfs_.zName = "shiftstack-fault";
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
  sqlite3_vfs_register(&vfs_, 1);
}

// Connections opened through this file system hold a pointer to vfs_, so they must be closed
// before it is destroyed.
FaultVfs::~FaultVfs() {
  sqlite3_vfs_unregister(&vfs_);
  sqlite3_vfs_register(base_, 1);
}

// Arming replaces the fault of this operation alone and restarts its call count, but failed_ is
// shared and starts again at 0 for all of them.
void FaultVfs::Fail(Operation operation, int code, int fromCall) {
  faults_[static_cast<std::size_t>(operation)] = Fault{code, fromCall, 0};
  failed_ = 0;
}

void FaultVfs::Clear() { faults_ = {}; }

int FaultVfs::Check(Operation operation) {
  Fault& fault = faults_[static_cast<std::size_t>(operation)];
  if (fault.code == SQLITE_OK) return SQLITE_OK;
  // The count starts at arming, as unarmed operations return above. With fromCall 3 the counts 1
  // and 2 pass, and 3 and later ones fail; with 1 the first call already fails.
  if (++fault.calls < fault.fromCall) return SQLITE_OK;
  ++failed_;
  return fault.code;
}

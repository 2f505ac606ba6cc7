#include "platform/sdl/raster_disk_cache.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/core/atomic_file.h"

namespace fs = std::filesystem;

namespace {

// Bumped whenever the layout or the rasteriser's output changes, so old entries are never read as new.
constexpr std::array<char, 8> kMagic{'S', 'S', 'R', 'A', 'S', 'T', '2', '\n'};
// Magic, width, height, checksum, pixel format, flags.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 8 + 4 + 4;
constexpr std::uint64_t kOpaqueFlag = 1;
constexpr int kLargestSide = 4096;

void PutNumber(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::uint64_t GetNumber(const char* in, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= std::uint64_t{static_cast<unsigned char>(in[i])} << (8 * i);
  return value;
}

// A rasteriser fits the picture inside the size asked for, keeping its shape, and may round up a pixel.
bool FitsRequest(std::uint64_t side, int asked) {
  return side >= 1 && side <= static_cast<std::uint64_t>(kLargestSide) && side <= static_cast<std::uint64_t>(asked) + 1;
}

}  // namespace

fs::path RasterDiskCache::DefaultFolder() {
#ifdef __EMSCRIPTEN__
  // The page's file system lives in memory and goes with the page: entries there would only hold every
  // picture twice.
  return {};
#else
  // Relative values are invalid by the XDG rules and ignored.
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  if (cacheHome && fs::path(cacheHome).is_absolute()) return fs::path(cacheHome) / "shiftstack" / "art";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    if (!user) return {};
    home = user->pw_dir;
  }
  return fs::path(home) / ".cache" / "shiftstack" / "art";
#endif
}

// FNV-1a over the bytes, and their count: art files are a few kilobytes, a hundred or so of them, and an
// entry is checked before use anyway. A cryptographic digest would load the crypto library in the first
// frame for nothing.
std::string RasterDiskCache::Digest(std::string_view artBytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char byte : artBytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3u;
  char text[40];
  std::snprintf(text, sizeof text, "%016llx-%zx", static_cast<unsigned long long>(hash), artBytes.size());
  return text;
}

std::string RasterDiskCache::Key(std::string_view artDigest, int width, int height) {
  return std::string(artDigest) + "_" + std::to_string(width) + "x" + std::to_string(height);
}

RasterDiskCache::RasterDiskCache(fs::path folder) : folder_(std::move(folder)) {}

// Fast enough to check a full-screen picture in well under a millisecond, and any torn or flipped bytes
// change it: 8-byte words in order, then the bytes past the last whole word.
RasterDiskCache::Reader::Checksum::Checksum(std::uint64_t length) : sum_(0x9e3779b97f4a7c15u ^ length) {}

void RasterDiskCache::Reader::Checksum::Add(std::span<const std::uint8_t> bytes) {
  const auto addWord = [this](const std::uint8_t* from) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, 8);
    sum_ = (sum_ ^ word) * 0x100000001b3u;
    sum_ ^= sum_ >> 29;
  };
  while (pendingBytes_ > 0 && pendingBytes_ < 8 && !bytes.empty()) {
    pending_[pendingBytes_++] = bytes.front();
    bytes = bytes.subspan(1);
  }
  if (pendingBytes_ == 8) {
    addWord(pending_.data());
    pendingBytes_ = 0;
  }
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) addWord(bytes.data() + i);
  for (; i < bytes.size(); ++i) pending_[pendingBytes_++] = bytes[i];
}

std::uint64_t RasterDiskCache::Reader::Checksum::Value() const {
  std::uint64_t sum = sum_;
  for (std::size_t i = 0; i < pendingBytes_; ++i) sum = (sum ^ pending_[i]) * 0x100000001b3u;
  return sum;
}

RasterDiskCache::Reader::Reader(std::ifstream file, int width, int height, std::uint32_t format, bool opaque,
                                std::uint64_t expected)
    : file_(std::move(file)),
      width_(width),
      height_(height),
      format_(format),
      opaque_(opaque),
      expected_(expected),
      checksum_(static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4) {}

std::span<const std::uint8_t> RasterDiskCache::Reader::NextRows(int rows) {
  if (rows <= 0 || rows > height_ - rowsRead_) return {};
  band_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(width_) * 4);
  if (!file_.read(reinterpret_cast<char*>(band_.data()), static_cast<std::streamsize>(band_.size()))) return {};
  rowsRead_ += rows;
  checksum_.Add(band_);
  return band_;
}

bool RasterDiskCache::Reader::Sound() const { return rowsRead_ == height_ && checksum_.Value() == expected_; }

std::optional<RasterDiskCache::Reader> RasterDiskCache::Open(const std::string& key, int width, int height) const {
  if (folder_.empty()) return std::nullopt;
  const fs::path path = folder_ / (key + ".rgba");
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || size < kHeaderBytes) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  std::array<char, kHeaderBytes> header{};
  if (!file.read(header.data(), header.size())) return std::nullopt;
  if (std::memcmp(header.data(), kMagic.data(), kMagic.size()) != 0) return std::nullopt;
  const std::uint64_t w = GetNumber(header.data() + 8, 4);
  const std::uint64_t h = GetNumber(header.data() + 12, 4);
  if (!FitsRequest(w, width) || !FitsRequest(h, height) || size != kHeaderBytes + w * h * 4) return std::nullopt;
  return Reader(std::move(file), static_cast<int>(w), static_cast<int>(h),
                static_cast<std::uint32_t>(GetNumber(header.data() + 24, 4)),
                (GetNumber(header.data() + 28, 4) & kOpaqueFlag) != 0, GetNumber(header.data() + 16, 8));
}

bool RasterDiskCache::Write(const std::string& key, const Picture& picture, std::span<const std::uint8_t> pixels,
                            std::string& problem) const {
  if (folder_.empty()) return true;
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error) {
    problem = "cannot make " + folder_.string() + ": " + error.message();
    return false;
  }
  Reader::Checksum checksum(pixels.size());
  checksum.Add(pixels);
  std::string header(kMagic.begin(), kMagic.end());
  PutNumber(header, static_cast<std::uint64_t>(picture.width), 4);
  PutNumber(header, static_cast<std::uint64_t>(picture.height), 4);
  PutNumber(header, checksum.Value(), 8);
  PutNumber(header, picture.format, 4);
  PutNumber(header, picture.opaque ? kOpaqueFlag : 0, 4);
  const std::string_view parts[] = {header, {reinterpret_cast<const char*>(pixels.data()), pixels.size()}};
  // A power cut may leave an entry empty or old, which reads as a miss: not worth waiting for the disk.
  return ReplaceFileAtomically(folder_ / (key + ".rgba"), parts, problem);
}

#include "platform/sdl/raster_disk_cache.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/core/atomic_file.h"

namespace fs = std::filesystem;

namespace {

// Bumped whenever the layout or the rasteriser's output changes, so old entries are never read as new.
constexpr std::array<char, 8> kMagic{'S', 'S', 'R', 'A', 'S', 'T', '1', '\n'};
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 8;
constexpr int kLargestSide = 4096;

// Fast enough to check a full-screen picture in well under a millisecond, and any torn or flipped
// bytes change it.
std::uint64_t Checksum(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t sum = 0x9e3779b97f4a7c15u ^ bytes.size();
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, 8);
    sum = (sum ^ word) * 0x100000001b3u;
    sum ^= sum >> 29;
  }
  for (; i < bytes.size(); ++i) sum = (sum ^ bytes[i]) * 0x100000001b3u;
  return sum;
}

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

std::optional<RasterDiskCache::Pixels> RasterDiskCache::Read(const std::string& key, int width, int height) const {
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
  Pixels pixels{static_cast<int>(w), static_cast<int>(h),
                std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4))};
  if (!file.read(reinterpret_cast<char*>(pixels.rgba.data()), static_cast<std::streamsize>(pixels.rgba.size()))) {
    return std::nullopt;
  }
  if (Checksum(pixels.rgba) != GetNumber(header.data() + 16, 8)) return std::nullopt;
  return pixels;
}

bool RasterDiskCache::Write(const std::string& key, const Pixels& pixels, std::string& problem) const {
  if (folder_.empty()) return true;
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error) {
    problem = "cannot make " + folder_.string() + ": " + error.message();
    return false;
  }
  std::string bytes(kMagic.begin(), kMagic.end());
  bytes.reserve(kHeaderBytes + pixels.rgba.size());
  PutNumber(bytes, static_cast<std::uint64_t>(pixels.width), 4);
  PutNumber(bytes, static_cast<std::uint64_t>(pixels.height), 4);
  PutNumber(bytes, Checksum(pixels.rgba), 8);
  bytes.append(reinterpret_cast<const char*>(pixels.rgba.data()), pixels.rgba.size());
  // A power cut may leave an entry empty or old, which reads as a miss: not worth waiting for the disk.
  return ReplaceFileAtomically(folder_ / (key + ".rgba"), bytes, problem);
}

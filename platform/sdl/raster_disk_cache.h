#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Rasterised pictures kept on disk between starts, so a later start copies pixels instead of
// rasterising its art again. An entry is named by a digest of the art file's bytes and the size asked
// for, so a changed art file or another size never finds a stale entry. Entries are checked before they
// are trusted (header, dimensions, length and a checksum of the pixels): a damaged one reads as a miss,
// and the picture rasterised in its place writes it anew. Writes are atomic.
class RasterDiskCache {
 public:
  struct Pixels {
    int width = 0;
    int height = 0;
    // RGBA, 4 bytes a pixel, rows top down with no padding.
    std::vector<std::uint8_t> rgba;
  };

  // Where the system keeps caches: $XDG_CACHE_HOME/shiftstack/art, else ~/.cache/shiftstack/art; none in
  // the browser.
  static std::filesystem::path DefaultFolder();
  // What names an art file's content in its entries' names.
  static std::string Digest(std::string_view artBytes);
  // The entry's name for art of that digest asked for at that size.
  static std::string Key(std::string_view artDigest, int width, int height);

  // An empty folder keeps nothing: every read misses and writes are dropped.
  explicit RasterDiskCache(std::filesystem::path folder);

  // The entry's pixels; none when it is missing or damaged, or is not of a size that could be asked for
  // at `width` x `height`.
  std::optional<Pixels> Read(const std::string& key, int width, int height) const;
  // False, with `problem` said, when the entry cannot be written (the cache is only lost time).
  bool Write(const std::string& key, const Pixels& pixels, std::string& problem) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

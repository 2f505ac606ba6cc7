#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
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
  // What an entry holds besides its pixels (4 bytes each, rows top down, no padding).
  struct Picture {
    int width = 0;
    int height = 0;
    // The pixels' layout, as the caller names it (an SDL pixel format); kept, never interpreted.
    std::uint32_t format = 0;
    // Whether every pixel is fully opaque.
    bool opaque = false;
  };

  // An entry opened for reading, its rows read in order a band at a time: a picture goes from the disk
  // into its texture without a second copy of it whole.
  class Reader {
   public:
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t format() const { return format_; }
    bool opaque() const { return opaque_; }
    // The next `rows` rows (4 bytes a pixel, top down, no padding); empty when the entry ends early.
    // The view holds until the next call.
    std::span<const std::uint8_t> NextRows(int rows);
    // Whether every row was read and they are the pixels the entry was written with.
    bool Sound() const;

   private:
    friend class RasterDiskCache;
    class Checksum {
     public:
      explicit Checksum(std::uint64_t length);
      void Add(std::span<const std::uint8_t> bytes);
      std::uint64_t Value() const;

     private:
      std::uint64_t sum_;
      std::array<std::uint8_t, 8> pending_{};
      std::size_t pendingBytes_ = 0;
    };
    Reader(std::ifstream file, int width, int height, std::uint32_t format, bool opaque, std::uint64_t expected);

    std::ifstream file_;
    int width_;
    int height_;
    std::uint32_t format_;
    bool opaque_;
    int rowsRead_ = 0;
    std::uint64_t expected_;
    Checksum checksum_;
    std::vector<std::uint8_t> band_;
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

  // The entry, to read; none when it is missing, its header is damaged, or it is not of a size that could
  // be asked for at `width` x `height`. Damaged pixels show once they are read (Reader::Sound).
  std::optional<Reader> Open(const std::string& key, int width, int height) const;
  // Writes the picture's `pixels` (its height in rows of its width, 4 bytes each, no padding) as the entry;
  // false, with `problem` said, when it cannot be written (the cache is only lost time).
  bool Write(const std::string& key, const Picture& picture, std::span<const std::uint8_t> pixels,
             std::string& problem) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

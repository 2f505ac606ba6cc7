#include "platform/device/asset_store.h"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace {

// Asset names come from data, so they must not pick files outside the root.
bool StaysInside(const std::string& relative) {
  fs::path path(relative);
  if (relative.empty() || path.has_root_name() || path.has_root_directory()) return false;
  for (const fs::path& part : path) {
    if (part == "..") return false;
  }
  return true;
}

bool IsFile(const fs::path& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

std::optional<std::string> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.is_open() || in.bad()) {
    Log::Error("Cannot read asset file " + file.string());
    return std::nullopt;
  }
  return text;
}

}  // namespace

AssetStore::AssetStore(fs::path root) : root_(std::move(root)) {}

std::optional<nlohmann::json> AssetStore::LoadSettings(const std::string& name) const {
  if (!StaysInside(name)) {
    Log::Warning("Refused settings asset name \"" + name + "\": it leaves the asset folder");
    return std::nullopt;
  }
  fs::path file = root_ / (name + ".json");
  if (!IsFile(file)) {
    Log::Warning("Settings asset " + name + " not found at " + file.string());
    return std::nullopt;
  }
  std::optional<std::string> text = ReadFile(file);
  if (!text) return std::nullopt;
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& error) {
    // Only the position: the parser's message quotes the text around the fault, which may be a key or token.
    Log::Error("Settings asset " + file.string() + " is not valid JSON (syntax error at byte " +
               std::to_string(error.byte) + ")");
    return std::nullopt;
  } catch (const nlohmann::json::exception&) {
    // A number too large for any type, for one; its message quotes the number's text.
    Log::Error("Settings asset " + file.string() + " is not valid JSON (a value cannot be read)");
    return std::nullopt;
  }
}

std::optional<std::string> AssetStore::LoadText(const std::string& path) const {
  if (!StaysInside(path)) {
    Log::Warning("Refused text asset path \"" + path + "\": it leaves the asset folder");
    return std::nullopt;
  }
  for (const char* extension : {"", ".txt", ".csv"}) {
    fs::path file = root_ / (path + extension);
    if (IsFile(file)) return ReadFile(file);
  }
  return std::nullopt;
}

#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// Authored files under one root folder: settings assets (JSON, by name) and text assets (by relative path).
// Faults of the files are logged and read as absent.
class AssetStore {
 public:
  // The program chooses the root; no folder is assumed here.
  explicit AssetStore(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }

  // "<root>/<name>.json".
  std::optional<nlohmann::json> LoadSettings(const std::string& name) const;
  // The first of "<root>/<path>", "<root>/<path>.txt" and "<root>/<path>.csv" that exists. The path must stay
  // inside the root: absolute paths and ".." components are refused.
  std::optional<std::string> LoadText(const std::string& path) const;

 private:
  std::filesystem::path root_;
};

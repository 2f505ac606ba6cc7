#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/headless/headless_engine.h"

class SimulatedServices;

// The program as it runs headless (the sim runner, autoplay's games, end-to-end tests): a headless engine
// with a seeded random source on the services of no real device (the simulated SDKs and Android phone,
// preferences in memory or in a file, the device's local clock starting at a given date), and the real
// start-up: the module host at load, then the game scene. This is where the headless build chooses its
// services.
class HeadlessApp {
 public:
  struct Options {
    std::uint32_t seed = 1;
    std::optional<std::filesystem::path> prefsFile;
    // Seconds since 1970-01-01 00:00:00 of the device's local clock when the app starts.
    std::int64_t localStartSeconds = 0;
  };

  // `assetRoot`: where the program found its files.
  explicit HeadlessApp(const std::filesystem::path& assetRoot);
  HeadlessApp(const std::filesystem::path& assetRoot, const Options& options);
  ~HeadlessApp();
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  // Loads the app: code that runs at load (the toolkit's host), then the game scene is built.
  void Start();
  bool started() const { return started_; }

  HeadlessEngine& headless() { return *headless_; }
  Engine& engine() { return headless_->engine(); }
  SimulatedServices& services() { return *services_; }

 private:
  std::unique_ptr<SimulatedServices> services_;
  std::unique_ptr<HeadlessEngine> headless_;
  bool started_ = false;
};

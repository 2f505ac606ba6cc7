#pragma once

#include <filesystem>

#include "platform/scene/engine_services.h"
#include "platform/sim/simulated_engine_services.h"

// The checkout's own assets: tests play the real game on the files it ships. Found from this header's
// place in the tree, so every target that includes it has them without a definition of its own (the test
// kit's library, the fuzz targets and the benchmarks included).
inline std::filesystem::path TestAssetRoot() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// A test's engine services: those of the headless programs, on the checkout's assets or on `assetRoot`.
inline EngineServices TestServices(const std::filesystem::path& assetRoot = TestAssetRoot()) {
  return SimulatedEngineServices(assetRoot);
}

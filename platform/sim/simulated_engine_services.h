#pragma once

#include <filesystem>

#include "platform/scene/engine_services.h"

// The services of a program on no real device (the headless runner, autoplay, tests): preferences in
// memory, a plain device, web requests that no server answers, the simulated Android phone behind the
// Java bridge, and the assets under `assetRoot`. The wiring may replace any of them before the engine
// takes them (a preferences file, a phone of other settings).
EngineServices SimulatedEngineServices(const std::filesystem::path& assetRoot);

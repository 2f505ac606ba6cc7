#pragma once

#include <memory>

#include "platform/device/asset_store.h"
#include "platform/device/device.h"
#include "platform/device/java_bridge.h"
#include "platform/device/web_requests.h"
#include "platform/storage/prefs_store.h"

// The services a program hands its engine: each build's wiring in app/ chooses them, so the engine picks
// no backend of its own. Every one must be given; the engine stops at once when one is missing.
struct EngineServices {
  std::unique_ptr<PrefsStore> prefs;
  std::unique_ptr<AssetStore> assets;
  std::unique_ptr<Device> device;
  std::unique_ptr<WebRequests> webRequests;
  // The bridge to Android's Java classes; off Android a simulated phone.
  std::unique_ptr<JavaBridge> javaBridge;
};

#include "platform/device/asset_load_request.h"

#include "platform/device/asset_store.h"
#include "platform/scene/engine.h"

AssetLoadRequest AssetLoadRequest::LoadText(const std::string& path) {
  AssetLoadRequest request;
  // Loaded on the main thread from the frame's posted work, so runs stay deterministic.
  Engine::PostToMainThread([state = request.state_, path] {
    state->asset = Engine::Current().assets().LoadText(path);
    state->done = true;
  });
  return request;
}

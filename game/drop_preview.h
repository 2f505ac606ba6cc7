#pragma once

#include <vector>

#include "platform/core/content_id.h"
#include "platform/core/math_types.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"

class BlockObj;

// What a release of the held block would do, as the rules tell it from the board the player sees: the
// place the block would take, the row it would come to rest in after its fall, and the rows that would
// then be full. A release that would be refused leaves the block where it was picked.
struct DropForecast {
  int x = 0;
  int row = 0;
  int restRow = 0;
  std::vector<int> fullRows;
};
DropForecast ForecastDrop(const Ref<BlockObj>& held, Vec3 place, Vec3 pickedAt);

// While a block is held: a frame over the cells a release would put it in, a faint ghost where it would
// come to rest after falling, a glow over each row it would complete. Pushed past a wall or a block, it
// shakes with the miss sound. It only shows; the board is the rules' alone.
class DropPreview : public Component<DropPreview> {
 public:
  SceneObject target;
  SceneObject ghost;
  std::vector<SceneObject> rowGlows;
  // By the block's width, 1 first.
  std::vector<SpriteId> targetImages;
  std::vector<SpriteId> ghostImages;
  // Cells the finger carries the block past its limit before it shakes.
  float pushToShake = 0.35f;

  void Update() override;
  void RemapReferences(ReferenceRemap& remap) override;

 private:
  void Hide();
  void Show(const BlockObj& held, const DropForecast& forecast);
  void FeelThePush(const BlockObj& held, float pastLimit);

  SceneObject held_;
  bool placeShown_ = false;
  Vec3 shownPlace_;
  bool pushed_ = false;
};

/*
 * Keeps hidden copies of five marker templates, one pool per block width from 1 to 5, and shows
 * them at given positions. Start adds the copies that the show methods draw on. Whether a marker
 * is free is read from its active flag alone: showing one takes it out of the pool, and HideGrid
 * gives it back by deactivating it.
 */
#include "boosters/grid_effect.h"

#include "game/block_obj.h"
#include "platform/animation/legacy_animation.h"
#include "platform/graphics/sprite_renderer.h"

namespace {

// An empty result means that no marker in the pool is free, so callers must test for it.
SceneObject FirstHidden(const std::vector<SceneObject>& pool) {
  for (const SceneObject& marker : pool) {
    if (marker && !marker.activeSelf()) return marker;
  }
  return {};
}

// The marker's first child carries the outline picture and its pulse.
Ref<SpriteRenderer> OutlineOf(const SceneObject& marker) {
  if (marker.childCount() == 0) return {};
  return marker.GetChild(0).GetComponent<SpriteRenderer>();
}

void Pulse(const SceneObject& marker) {
  if (marker.childCount() == 0) return;
  if (Ref<LegacyAnimation> pulse = marker.GetChild(0).GetComponent<LegacyAnimation>()) pulse->Play();
}

}  // namespace

void GridEffect::Start() {
  const SceneObject templates[] = {block_type_1, block_type_2, block_type_3, block_type_4, block_type_5};
  const int sizes[] = {poolType1, poolType2, poolType3, poolType4, poolType5};
  for (int width = 1; width <= 5; ++width) {
    // Width w sits at index w - 1: width 3 copies block_type_3 poolType3 times into
    // blocksGridType3.
    const SceneObject& original = templates[width - 1];
    if (!original) continue;
    std::vector<SceneObject>& pool = *PoolOf(width);
    for (int i = 0; i < sizes[width - 1]; ++i) {
      SceneObject marker = SceneObject::Instantiate(original, original.parent());
      marker.SetLocalPosition(original.localPosition());
      // Copies must start hidden, since FirstHidden hands out only inactive markers.
      marker.SetActive(false);
      pool.push_back(marker);
    }
  }
}

void GridEffect::ShowGrid(const BlockObj& blockObj, const std::vector<Vec3>& positions) {
  std::vector<SceneObject>* pool = PoolOf(blockObj.blockType);
  if (!pool) return;
  for (const Vec3& position : positions) {
    SceneObject marker = FirstHidden(*pool);
    // Once the pool is used up, the remaining positions get no marker.
    if (!marker) continue;
    // Activation must come before the next search, or FirstHidden would return the same marker
    // again.
    marker.SetActive(true);
    marker.SetPosition(position);
    if (Ref<SpriteRenderer> outline = OutlineOf(marker)) {
      if (blockObj.BlockSpecial) {
        outline->sprite = block_outLine_special;
        outline->color = Color{1, 1, 1, 1};
      } else {
        outline->sprite = block_outLine_normal;
        // An index outside colorGrid leaves the outline's colour as it was.
        if (blockObj.colorID >= 0 && blockObj.colorID < static_cast<int>(colorGrid.size())) {
          outline->color = colorGrid[blockObj.colorID];
        }
      }
    }
    Pulse(marker);
  }
}

void GridEffect::HideGrid(const BlockObj& blockObj) {
  std::vector<SceneObject>* pool = PoolOf(blockObj.blockType);
  if (!pool) return;
  // Hides the whole pool of this width, including markers shown for another block of the same
  // width.
  for (SceneObject marker : *pool) {
    if (marker) marker.SetActive(false);
  }
}

void GridEffect::ShowGridTutorial(const BlockObj& blockObj, Vec3 position) {
  std::vector<SceneObject>* pool = PoolOf(blockObj.blockType);
  if (!pool) return;
  SceneObject marker = FirstHidden(*pool);
  if (!marker) return;
  marker.SetActive(true);
  marker.SetPosition(position);
  Ref<SpriteRenderer> outline = OutlineOf(marker);
  if (outline && blockObj.colorID >= 0 && blockObj.colorID < static_cast<int>(colorGrid.size())) {
    outline->color = colorGrid[blockObj.colorID];
  }
  Pulse(marker);
}

std::vector<SceneObject>* GridEffect::PoolOf(int width) {
  switch (width) {
    case 1: return &blocksGridType1;
    case 2: return &blocksGridType2;
    case 3: return &blocksGridType3;
    case 4: return &blocksGridType4;
    case 5: return &blocksGridType5;
    default: return nullptr;
  }
}

/*
 * Shows the outcome of a release while the block is still in the hand. Each frame Update checks
 * what is held, passes the push to FeelThePush, and asks ForecastDrop for a new answer only when
 * the release place has changed; Show then moves the markers. held_, placeShown_ and pushed_ carry
 * what was already shown or felt from frame to frame.
 */
#include "game/drop_preview.h"

#include <cmath>

#include "game/block_obj.h"
#include "game/board_snapshot.h"
#include "game/playing_controller.h"
#include "platform/graphics/sprite_renderer.h"
#include "ui/haptics.h"
#include "ui/shake_effect.h"
#include "ui/sound_controller.h"

namespace {

// Halves go to the even cell in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Cell(float coordinate) { return static_cast<int>(std::nearbyint(coordinate)); }

void SetImage(SceneObject object, const std::vector<SpriteId>& images, int width) {
  // Images are indexed by width - 1; a width without an image leaves the old picture in place.
  if (width < 1 || width > static_cast<int>(images.size())) return;
  if (Ref<SpriteRenderer> renderer = object.GetComponent<SpriteRenderer>()) {
    renderer->sprite = images[width - 1];
    scene_detail::NoteVisualChange();
  }
}

// Pictures of a block stand at the middle of its cells.
Vec3 Middle(int x, int row, int width) {
  // A block 3 wide at x 2 covers cells 2 to 4, so its middle is 3.
  return {static_cast<float>(x) + static_cast<float>(width - 1) * 0.5f, static_cast<float>(row), 0};
}

}  // namespace

// Tries the move on a snapshot of the board and reads back the result. Only the first round of
// falls is followed, so clears that later falls would bring are not forecast.
DropForecast ForecastDrop(const Ref<BlockObj>& held, Vec3 place, Vec3 pickedAt) {
  DropForecast forecast{Cell(place.x), Cell(place.y), Cell(place.y), {}};
  // Put back where it was picked, the block changes nothing.
  if (forecast.x == Cell(pickedAt.x) && forecast.row == Cell(pickedAt.y)) return forecast;
  BoardSnapshot board;
  const int block = board.IndexOf(held);
  BoardRules& rules = board.rules();
  rules.Place(block, forecast.x, forecast.row);
  // A block that does not fall is missing from the plan and keeps restRow equal to row.
  for (const BoardRules::Fall& fall : rules.PlanFall()) {
    if (fall.block == block) forecast.restRow = fall.toRow;
  }
  forecast.fullRows = rules.FullRows().fullRows;
  return forecast;
}

void DropPreview::Update() {
  const PlayingController* game = PlayingController::instance.get();
  const bool holding = game && game->selectedBlock && game->blockDrag;
  if (!holding) {
    if (held_) Hide();
    return;
  }
  const Ref<BlockObj> held = game->selectedBlock.GetComponent<BlockObj>();
  if (!held) return;
  if (game->selectedBlock != held_) {
    held_ = game->selectedBlock;
    placeShown_ = false;
    pushed_ = false;
    SetImage(target, targetImages, held->blockType);
    SetImage(ghost, ghostImages, held->blockType);
  }
  // Runs ahead of the early return below, since the push can grow while the release place stays
  // the same.
  FeelThePush(*held, game->dragPastLimit);
  const Vec3 place = game->ReleasePlace();
  if (placeShown_ && place == shownPlace_) return;
  placeShown_ = true;
  shownPlace_ = place;
  Show(*held, ForecastDrop(held, place, game->originPositionBlock));
}

void DropPreview::Show(const BlockObj& held, const DropForecast& forecast) {
  const int width = held.blockType;
  if (target) {
    target.SetPosition(Middle(forecast.x, forecast.row, width));
    target.SetActive(true);
  }
  if (ghost) {
    ghost.SetPosition(Middle(forecast.x, forecast.restRow, width));
    ghost.SetActive(forecast.restRow != forecast.row);
  }
  const int columns = PlayingController::gridWidth;
  // Glows beyond the number of full rows are switched off, which clears those of the previous
  // place; full rows beyond the number of glows go unmarked.
  for (std::size_t i = 0; i < rowGlows.size(); ++i) {
    SceneObject glow = rowGlows[i];
    if (!glow) continue;
    const bool lit = i < forecast.fullRows.size();
    if (lit) {
      glow.SetPosition(Middle(0, forecast.fullRows[i], columns));
      glow.SetLocalScale({static_cast<float>(columns), 1, 1});
    }
    glow.SetActive(lit);
  }
}

// Fires once per push: with the limit at 0.35, a push of 0.4 shakes, easing to 0.2 changes
// nothing, and only below 0.175 can the next one shake. The sign is dropped, so both directions
// count.
void DropPreview::FeelThePush(const BlockObj& held, float pastLimit) {
  const float push = std::fabs(pastLimit);
  if (push < pushToShake) {
    // Eased off well inside the limit, the next push is felt again.
    if (push < pushToShake / 2) pushed_ = false;
    return;
  }
  if (pushed_) return;
  pushed_ = true;
  if (ShakeEffect::instance) {
    if (held.block) ShakeEffect::instance->Shake(held.block->gameObject());
    if (held.outLine) ShakeEffect::instance->Shake(held.outLine);
  }
  if (SoundController::instance) SoundController::instance->BlockMiss();
  Haptics::RefusedPush();
}

void DropPreview::Hide() {
  // Forgetting the block makes Update treat the next pick as new, even of the same block, and that
  // also resets pushed_.
  held_ = {};
  placeShown_ = false;
  if (target) target.SetActive(false);
  if (ghost) ghost.SetActive(false);
  for (SceneObject glow : rowGlows) {
    if (glow) glow.SetActive(false);
  }
}

void DropPreview::RemapReferences(ReferenceRemap& remap) {
  remap.Remap(target);
  remap.Remap(ghost);
  remap.Remap(rowGlows);
}

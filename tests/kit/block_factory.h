#pragma once

#include <vector>

#include "platform/core/math_types.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_object.h"

class HeadlessEngine;
class BlockController;
class BlockObj;
class BoosterController;
class ComboTextEffect;
class PlayingController;
class SoundController;
class TemplateManager;

// One block of a line: width in cells, leftmost column, and its markers.
struct BlockSpec {
  int width = 1;
  int column = 0;
  bool chained = false;
  bool special = false;
};

// The board side of the game scene on the current engine: the authored block templates and registry data,
// the game controller with the grid of the chosen size, and the managers that board operations call
// (popup, booster, tutorial, sound, combo text). Blocks are put on the board through the game's own
// operations: a copy of the authored template, Initialize, the registry and the line list.
class BlockFactory {
 public:
  struct Options {
    int width = 8;
    int height = 10;
    // The lesson is pending (the stored "Tutorial" flag is 0).
    bool tutorial = false;
  };

  // Builds the scene, runs its first frame and sets the board up as a game start does.
  BlockFactory(HeadlessEngine& headless, Options options);
  explicit BlockFactory(HeadlessEngine& headless) : BlockFactory(headless, Options{}) {}

  // A copy of the template of `width` at `position`, initialised (chain draw off) and registered, with
  // image 0 of its width; the markers are set afterwards, as a generated row has them.
  Ref<BlockObj> MakeBlock(int width, Vec3 position, bool chained = false, bool special = false);
  // Blocks created together at height y: one line-list container, left to right, numbered as a rise does.
  std::vector<Ref<BlockObj>> AddLine(float y, const std::vector<BlockSpec>& blocks);
  // The rebuild that UpdateAllGridInGame schedules, run at once.
  void RebuildGrid();

  PlayingController& controller() const;
  BlockController& registry() const;
  TemplateManager& templates() const;
  SoundController& sound() const;
  BoosterController& booster() const;
  ComboTextEffect& comboText() const;
  // The row booster's sword; the destruction of a row waits for it to come near.
  SceneObject sword() const;

 private:
  void BuildScene();
  SceneObject swordObject_;
};

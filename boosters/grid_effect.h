#pragma once

#include <vector>

#include "platform/core/content_id.h"
#include "platform/core/math_types.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"

class BlockObj;

// Marks the places a block can be dropped on with pulsing outlines of its width and colour, from small
// pools of ready-made markers (one pool per width).
class GridEffect : public Component<GridEffect> {
 public:
  SceneObject block_type_1;
  SceneObject block_type_2;
  SceneObject block_type_3;
  SceneObject block_type_4;
  SceneObject block_type_5;
  int poolType1 = 1;
  int poolType2 = 1;
  int poolType3 = 1;
  int poolType4 = 1;
  int poolType5 = 1;
  SpriteId block_outLine_normal;
  SpriteId block_outLine_special;
  std::vector<Color> colorGrid;
  std::vector<SceneObject> blocksGridType1;
  std::vector<SceneObject> blocksGridType2;
  std::vector<SceneObject> blocksGridType3;
  std::vector<SceneObject> blocksGridType4;
  std::vector<SceneObject> blocksGridType5;

  void Start() override;

  void ShowGrid(const BlockObj& blockObj, const std::vector<Vec3>& positions);
  void HideGrid(const BlockObj& blockObj);
  void ShowGridTutorial(const BlockObj& blockObj, Vec3 position);

 private:
  // None for a width outside 1..5.
  std::vector<SceneObject>* PoolOf(int width);
};

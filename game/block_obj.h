#pragma once

#include <vector>

#include "game/game_enums.h"
#include "platform/core/content_id.h"
#include "platform/core/math_types.h"
#include "platform/graphics/renderer.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/frame_routine.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"

class SpriteRenderer;
class ParticleEffect;

// One block on (or below) the board: a bar one row high, `blockType` cells wide, one box per cell.
// Its position is the centre of its leftmost cell; box i is centred at (x + i, y).
class BlockObj : public Component<BlockObj> {
 public:
  int colorID = 0;
  int blockType = 1;
  Ref<SpriteRenderer> block;
  SceneObject chain;
  SceneObject outLine;
  Ref<ParticleEffect> fx_block_broken;
  Ref<ParticleEffect> fx_broken_chain;
  Ref<ParticleEffect> fx_block_crack;
  Ref<ParticleEffect> fx_block_connect_special;
  std::vector<SceneObject> boxObjs;
  int currentY = 0;
  SceneObject swordTarget;
  std::vector<Ref<Renderer>> mats;
  std::vector<Ref<Renderer>> matCracks;
  int X_InBoard = 0;
  std::vector<SceneObject> blocksSpecial;
  bool hasBlockChain = false;
  bool IsDestroy = false;
  bool canMoveBlock = false;
  bool BlockSpecial = false;
  BoosterType boosterType = BoosterType::NONE;

  // Once, right after the block is created: collects effect materials, registers the block and, when
  // chains are allowed, draws whether it is chained.
  void Initialize(bool blockChain);

  int GetIntPositionX() const;
  int GetIntPositionY() const;
  int GetBlockType() const { return blockType; }
  int GetColorID() const { return colorID; }
  Ref<SpriteRenderer> GetBlockImage() const { return block; }
  void SetColorID(int id) { colorID = id; }
  void SetBlockImage(const SpriteId& image);
  void SetBlockSpecial() { BlockSpecial = true; }
  void BlockCanMove() { canMoveBlock = true; }
  void ActiveOutLineTutorial(bool visible);
  void SetSortingOrder(int sorting);

  // Occupancy grid of the game controller.
  void UpdateBoxGrid();
  void UpdateBoxObjBoard(int startX, int endX, int startY, int endY);
  void UpdateBoxObjBoard(int startX, int startY, int endY) { UpdateBoxObjBoard(startX, startX, startY, endY); }
  void ClearBoxBlock();
  std::vector<SceneObject> GetBlockAround();
  bool CanPlaceBlock(Vec3 position) const;
  int PointCanMoveInLine(bool max) const;

  // Destruction.
  // Its destruction has begun (a clear, a booster or a sweep): the block is on its way out.
  bool IsBeingDestroyed() const { return IsDestroy || destructionBegun_; }
  // Whether the boxes answer the pick.
  void SetBoxesPickable(bool pickable);
  void DestroyBlock();
  FrameRoutine EffectDestroyBlock();
  FrameRoutine AddEffectBroken();
  void UnlockChain();
  void ActiveEffectBlockSpecial();
  float WaitTimeImageFade() const;
  float WaitTimeNextLine() const;

  void RemapReferences(ReferenceRemap& remap) override;

 private:
  Ref<BlockObj> Self() { return Ref<BlockObj>(this); }
  FrameRoutine BreakWhenSwordPasses();

  bool destructionBegun_ = false;
};

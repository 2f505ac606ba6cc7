#pragma once

#include <map>
#include <vector>

#include "platform/core/content_id.h"
#include "platform/core/math_types.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"
#include "ui/i_set_up_when_play.h"

class BlockObj;

// The shard textures of one block colour.
struct BlockBrokenColor {
  std::vector<TextureId> textures;
};

// The block registry and the row generator.
class BlockController : public Component<BlockController>, public ISetUpWhenPlay {
 public:
  // One run of adjacent cells of a new row.
  class BlockSlotDetail {
   public:
    int startIndex = 0;
    int length = 0;
    bool blockTutorial = false;
    Vec3 positionTutorial;

    // Width codes (width - 1), left to right, filling this run on a board `width` cells wide.
    std::vector<int> GetBlocksType(int width) const;
    // Width codes filling `length` cells.
    static std::vector<int> GetBlock(int width, int length);
  };

  static constexpr float startYPlaceBlock = -2.5f;
  static Ref<BlockController> instance;

  std::vector<Ref<BlockObj>> blocksInBoard;
  std::vector<TextureId> crackTextures;
  std::vector<BlockBrokenColor> blockBrokenColors;
  bool tutorial = false;
  bool Tutorial_step_2 = false;
  int gridWidth = 8;
  std::vector<SpriteId> block_1_type;
  std::vector<SpriteId> block_2_type;
  std::vector<SpriteId> block_3_type;
  std::vector<SpriteId> block_4_type;
  std::vector<SpriteId> block_5_type;
  SceneObject blockContainer;
  int countLineTutorial = 0;

  void Awake() override;
  void Start() override;
  void SetUp() override;
  void RemapReferences(ReferenceRemap& remap) override;

  // Registry.
  void AddBlockInBoard(Ref<BlockObj> block);
  void RemoveBlockInBoard(Ref<BlockObj> block);
  void Reset();
  std::vector<Ref<BlockObj>>& GetAllBlocksInBoard() { return blocksInBoard; }
  std::vector<Ref<BlockObj>> GetBlockInBoard() const;
  std::vector<SceneObject> GetListObjPositionY(int y);
  TextureId GetCrackTexture() const;
  const BlockBrokenColor& GetColor(int id) const;

  // Rows.
  std::vector<Ref<BlockObj>> CreateLine(int score);
  std::vector<Ref<BlockObj>> CreateBlockLine(bool createBlockChain);
  std::vector<Ref<BlockObj>> CreateBlockLineTutorial(const std::map<int, BlockSlotDetail>& slots,
                                                     const std::vector<int>& codes);
  // A saved game's block: width and colour as drawn when it was made, its chain and special state kept,
  // standing at (x, y); nothing is drawn at random.
  Ref<BlockObj> RestoreBlock(int width, int colorId, bool chained, bool special, int x, float y);
  // Whether a block `width` wide has a picture and shards of colour `colorId`.
  bool HasColor(int width, int colorId) const;
  // The lesson is over for good: stored, every block movable, locked buttons usable.
  void FinishTutorial();
  // A game begins: a lesson still pending runs its script again from the first row and the first move, since
  // the blocks an earlier, abandoned game demonstrated are gone.
  void RestartTutorial();

 private:
  const std::vector<SpriteId>& ImagesOf(int code) const;
  Ref<BlockObj> MakeBlock(int code, int x, bool blockChain);
  std::vector<Ref<BlockObj>> CreateTutorialRow(int row);
};

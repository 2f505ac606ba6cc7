/*
 * Keeps the list of blocks on the board and generates the rows that join it. CreateLine picks a
 * scripted lesson row or a random one; both build their blocks with MakeBlock and then set
 * picture, colour and height. Block sizes travel as codes, the width minus one, which index the
 * templates and image lists. Awake must run before a block is made, since BlockObj::Initialize
 * reads the instance it sets.
 */
#include "game/block_controller.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "boosters/tutorial_manager.h"
#include "game/block_obj.h"
#include "game/board_snapshot.h"
#include "game/playing_controller.h"
#include "game/template_manager.h"
#include "platform/core/log.h"
#include "platform/core/random_source.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "ui/popup_controller.h"

Ref<BlockController> BlockController::instance;

namespace {

int NearestEven(float value) { return static_cast<int>(std::nearbyint(value)); }

void Append(std::vector<int>& codes, const std::vector<int>& more) {
  codes.insert(codes.end(), more.begin(), more.end());
}

// One scripted block of a lesson row: width and first column.
struct ScriptedBlock {
  int width;
  int column;
};

struct ScriptedRow {
  std::vector<ScriptedBlock> blocks;
  bool extraOnWideBoard;  // one more 2-cell block at column 8 on the 10-wide board
  int tutorialRun;        // run whose block the hand demonstrates, or -1
  Vec3 handTarget;
};

// Each scripted block ends by column 7, so the rows fit the 8-wide board; the extra block fills
// columns 8 and 9 of the 10-wide one.
const ScriptedRow kTutorialRows[] = {
    {{{2, 0}, {3, 3}}, false, 1, {7, 1, 0}}, {{{2, 0}, {3, 2}}, true, -1, {}}, {{{2, 6}}, false, 0, {3, 2, 0}},
    {{{3, 0}, {3, 5}}, true, -1, {}},        {{{2, 2}, {4, 4}}, true, -1, {}},
};
constexpr int kTutorialRowCount = static_cast<int>(std::size(kTutorialRows));

}  // namespace

// Cuts a long run in two before drawing its blocks: on the 8-wide board a run of 7 becomes 3 and 4
// cells. An empty run, left by a gap at the edge or beside another gap, must return early, since
// GetBlock could turn length 0 into code -1.
std::vector<int> BlockController::BlockSlotDetail::GetBlocksType(int width) const {
  if (length == 0) return {};
  const int splitAbove = width == 8 ? 5 : 6;
  if (length > splitAbove) {
    const int first = length / 2;
    std::vector<int> codes = GetBlock(width, first);
    Append(codes, GetBlock(width, length - first));
    return codes;
  }
  return GetBlock(width, length);
}

std::vector<int> BlockController::BlockSlotDetail::GetBlock(int width, int length) {
  const int singleUpTo = width == 8 ? 3 : 4;
  // A short run stays one block in about 70 of 100 draws; otherwise it goes on to be split.
  if (length <= singleUpTo && RandomFloat(0, 100) <= 70) return {length - 1};
  int a = RandomInt(1, length);
  int r = length - a;
  int b = 0;
  if (width == 8 && r >= 5) {
    b = RandomInt(2, r);
    r -= b;
  }
  // About half the time two uneven parts are evened out: 1 and 4 add up to 5 and become 2 and 3.
  if (a + r >= 2 && a + r <= 5 && RandomFloat(0, 100) <= 50) {
    const int total = a + r;
    a = total / 2;
    r = total - a;
  }
  std::vector<int> codes{a - 1};
  if (r >= 1) codes.push_back(r - 1);
  if (b >= 1) codes.push_back(b - 1);
  return codes;
}

void BlockController::Awake() {
  instance = Ref<BlockController>(this);
  // A missing key reads as 0, so the lesson is on until FinishTutorial stores 1.
  tutorial = Engine::Current().prefs().GetInt("Tutorial", 0) == 0;
}

void BlockController::Start() {
  if (PopupController::instance) PopupController::instance->AddSetUpWhenPlay(*this);
  if (TutorialManager::instance) TutorialManager::instance->VisibleButton(!tutorial);
}

// New rows use the width copied here, so this has to run after PlayingController::gridWidth is set
// and before a row is made.
void BlockController::SetUp() { gridWidth = PlayingController::gridWidth; }

void BlockController::RemapReferences(ReferenceRemap& remap) {
  remap.Remap(blocksInBoard);
  remap.Remap(blockContainer);
}

void BlockController::AddBlockInBoard(Ref<BlockObj> block) { blocksInBoard.push_back(block); }

void BlockController::RemoveBlockInBoard(Ref<BlockObj> block) {
  auto found = std::find(blocksInBoard.begin(), blocksInBoard.end(), block);
  if (found != blocksInBoard.end()) blocksInBoard.erase(found);
}

void BlockController::Reset() { blocksInBoard.clear(); }

// Leaves the registry as it is and filters out dead references, blocks marked IsDestroy and blocks
// below row 0. A row just made stands at -2.5, which rounds to -2, so it does not count until it
// has moved up.
std::vector<Ref<BlockObj>> BlockController::GetBlockInBoard() const {
  std::vector<Ref<BlockObj>> live;
  live.reserve(blocksInBoard.size());
  for (const Ref<BlockObj>& block : blocksInBoard) {
    if (!block) continue;
    if (NearestEven(block->gameObject().position().y) < 0) continue;
    if (block->IsDestroy) continue;
    live.push_back(block);
  }
  return live;
}

std::vector<SceneObject> BlockController::GetListObjPositionY(int y) {
  BoardSnapshot board;
  std::vector<int> inRow;
  for (const Ref<BlockObj>& block : GetBlockInBoard()) {
    if (NearestEven(block->gameObject().position().y) == y) inRow.push_back(board.IndexOf(block));
  }
  const BoardRules& rules = board.rules();
  // A special block plays its blast's effect on the blocks it takes.
  for (int index : inRow) {
    if (rules.block(index).special) board.BlockAt(index).blocksSpecial = board.Objects(rules.BlastOf(index));
  }
  return board.Objects(rules.Takings(inRow));
}

TextureId BlockController::GetCrackTexture() const {
  assert(!crackTextures.empty() && "crack textures are editor data");
  return crackTextures[RandomInt(0, static_cast<int>(crackTextures.size()) - 1)];
}

const BlockBrokenColor& BlockController::GetColor(int id) const {
  assert(id >= 0 && id < static_cast<int>(blockBrokenColors.size()) && "a shard set per colour id");
  return blockBrokenColors[id];
}

// During the lesson the counter selects the script row, so five calls are scripted and later ones
// give random rows without chains. Otherwise chains depend on the score: 150 gives none, 151 may.
std::vector<Ref<BlockObj>> BlockController::CreateLine(int score) {
  if (tutorial) {
    const int row = countLineTutorial++;
    if (row < kTutorialRowCount) return CreateTutorialRow(row);
    return CreateBlockLine(false);
  }
  return CreateBlockLine(score > 150);
}

// Walks the cells and closes a run at each gap, with i standing for column i - 1. On 8 cells with
// gaps drawn at i = 3 and i = 6, the runs start at columns 0, 3 and 6 and each is 2 long. The
// map's key order keeps them left to right.
std::vector<Ref<BlockObj>> BlockController::CreateBlockLine(bool createBlockChain) {
  const int width = gridWidth;
  int gaps = width == 8 ? RandomInt(1, 4) : RandomInt(1, 5);
  std::map<int, BlockSlotDetail> runs;
  runs[0] = BlockSlotDetail{};
  int current = 0;
  for (int i = 1; i <= width; ++i) {
    const int draw = RandomInt(0, 2);
    if (gaps > 0 && draw == 1) {
      ++current;
      runs[current].startIndex = i;
      --gaps;
    } else {
      BlockSlotDetail& run = runs[current];
      ++run.length;
      // A run across the whole width loses its last cell, so a new row has at least one empty
      // column.
      if (run.length == width) --run.length;
    }
  }

  bool specialAllowed = true;
  std::vector<Ref<BlockObj>> line;
  for (const auto& [number, run] : runs) {
    int x = run.startIndex;
    for (int code : run.GetBlocksType(width)) {
      Ref<BlockObj> made = MakeBlock(code, x, createBlockChain);
      bool special = specialAllowed && RandomFloat(0, 100) <= 3;
      // The small board has no room for a special 3-cell block; the row keeps its permission.
      if (code == 2 && width == 8) special = false;
      const std::vector<SpriteId>& images = ImagesOf(code);
      const bool specialImage = special && code <= 2;
      // A special block of up to 3 cells shows the last picture of its list. The picture index is
      // also the colour id, which GetColor later uses to find the shards, so both lists need the
      // same order.
      const int image =
          specialImage ? static_cast<int>(images.size()) - 1 : RandomInt(0, static_cast<int>(images.size()) - 1);
      made->SetBlockImage(images[image]);
      made->SetColorID(image);
      if (special) {
        made->SetBlockSpecial();
        specialAllowed = false;
      }
      const Vec3 p = made->gameObject().position();
      made->gameObject().SetPosition({p.x, startYPlaceBlock, p.z});
      line.push_back(made);
      x += code + 1;
    }
  }
  return line;
}

std::vector<Ref<BlockObj>> BlockController::CreateBlockLineTutorial(const std::map<int, BlockSlotDetail>& slots,
                                                                    const std::vector<int>& codes) {
  std::vector<Ref<BlockObj>> line;
  for (const auto& [number, slot] : slots) {
    const int code = codes[number];
    Ref<BlockObj> made = MakeBlock(code, slot.startIndex, false);
    const std::vector<SpriteId>& images = ImagesOf(code);
    const int image = RandomInt(0, static_cast<int>(images.size()) - 1);
    made->SetBlockImage(images[image]);
    made->SetColorID(image);
    const Vec3 p = made->gameObject().position();
    made->gameObject().SetPosition({p.x, startYPlaceBlock, p.z});
    // The demonstrated block is unlocked here because Initialize leaves blocks immovable during
    // the lesson. Its entries in blockObjs and positionTo are added as a pair, to keep the two
    // lists in step.
    if (slot.blockTutorial) {
      if (TutorialManager::instance) {
        TutorialManager::instance->blockObjs.push_back(made);
        TutorialManager::instance->positionTo.push_back(slot.positionTutorial);
      }
      made->canMoveBlock = true;
    }
    line.push_back(made);
  }
  return line;
}

Ref<BlockObj> BlockController::RestoreBlock(int width, int colorId, bool chained, bool special, int x, float y) {
  assert(HasColor(width, colorId) && "a saved colour is checked before its block is made");
  Ref<BlockObj> made = MakeBlock(width - 1, x, false);
  made->SetBlockImage(ImagesOf(width - 1)[static_cast<std::size_t>(colorId)]);
  made->SetColorID(colorId);
  made->hasBlockChain = chained;
  if (made->chain) made->chain.SetActive(chained);
  if (special) made->SetBlockSpecial();
  made->gameObject().SetPosition({static_cast<float>(x), y, 0});
  return made;
}

// The colour must exist in both the width's image list and the shard list. The range test comes
// first because lists[width - 1] needs a width from 1 to 5.
bool BlockController::HasColor(int width, int colorId) const {
  if (width < 1 || width > 5 || colorId < 0) return false;
  const std::vector<SpriteId>* lists[] = {&block_1_type, &block_2_type, &block_3_type, &block_4_type, &block_5_type};
  return colorId < static_cast<int>(lists[width - 1]->size()) && colorId < static_cast<int>(blockBrokenColors.size());
}

void BlockController::FinishTutorial() {
  Engine::Current().prefs().SetInt("Tutorial", 1);
  for (const Ref<BlockObj>& block : blocksInBoard) {
    if (block) block->BlockCanMove();
  }
  if (TutorialManager::instance) TutorialManager::instance->VisibleButton(!tutorial);
}

void BlockController::RestartTutorial() {
  if (!tutorial) return;
  countLineTutorial = 0;
  Tutorial_step_2 = false;
  if (TutorialManager::instance) TutorialManager::instance->StartOver();
}

const std::vector<SpriteId>& BlockController::ImagesOf(int code) const {
  const std::vector<SpriteId>* lists[] = {&block_1_type, &block_2_type, &block_3_type, &block_4_type, &block_5_type};
  assert(code >= 0 && code < 5 && !lists[code]->empty() && "an image list per width");
  return *lists[code];
}

Ref<BlockObj> BlockController::MakeBlock(int code, int x, bool blockChain) {
  assert(TemplateManager::instance && "blocks are copied from the template manager's templates");
  SceneObject copy = SceneObject::Instantiate(TemplateManager::instance->blocks[code]);
  copy.SetPosition({static_cast<float>(x), startYPlaceBlock, 0});
  copy.SetLocalEulerAngles({0, 0, 0});
  // Templates are kept inactive in the scene; a copy on the board is live.
  copy.SetActive(true);
  Ref<BlockObj> made = copy.GetComponent<BlockObj>();
  // Initialize puts the block in blocksInBoard, so every caller gets one already registered.
  made->Initialize(blockChain);
  copy.SetParent(blockContainer, false);
  return made;
}

// Turns a script row into slots and codes; row must be below kTutorialRowCount. Row 1 on the
// 10-wide board gives blocks at columns 0, 2 and 8 with codes 1, 2 and 1. A tutorialRun of -1
// matches no k.
std::vector<Ref<BlockObj>> BlockController::CreateTutorialRow(int row) {
  const ScriptedRow& script = kTutorialRows[row];
  std::vector<ScriptedBlock> blocks = script.blocks;
  if (script.extraOnWideBoard && gridWidth == 10) blocks.push_back({2, 8});
  if (row == 1) Log::Info("Line 2");
  std::map<int, BlockSlotDetail> slots;
  std::vector<int> codes;
  for (int k = 0; k < static_cast<int>(blocks.size()); ++k) {
    BlockSlotDetail slot;
    slot.startIndex = blocks[k].column;
    slot.length = blocks[k].width;
    if (k == script.tutorialRun) {
      slot.blockTutorial = true;
      slot.positionTutorial = script.handTarget;
    }
    slots[k] = slot;
    codes.push_back(blocks[k].width - 1);
  }
  return CreateBlockLineTutorial(slots, codes);
}

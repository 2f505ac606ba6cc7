/*
 * Tests the BlockController registry: which blocks it lists, how it groups them into rows, and how
 * it handles the stored tutorial flag. BlockFactory sets up a board on a headless engine, and the
 * blocks it makes enter the registry by themselves, in the order they are made. The tests then
 * query the registry directly and compare blocks or their scene objects. The tutorial tests build
 * their own engine, because the flag must be in place before the controller is created.
 */
#include "game/block_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "boosters/tutorial_manager.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "platform/gui/button.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/block_factory.h"
#include "tests/kit/test_services.h"

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  // The order of these members matters: the board is built on the engine, and the registry is a
  // reference into the board.
  HeadlessEngine headless{TestServices()};
  BlockFactory board{headless};
  BlockController& registry = board.registry();

  // Turns blocks into their scene objects, the form in which GetListObjPositionY returns a row, so
  // that whole lists can be compared in order.
  std::vector<SceneObject> Objects(const std::vector<Ref<BlockObj>>& blocks) {
    std::vector<SceneObject> objects;
    for (const Ref<BlockObj>& block : blocks) objects.push_back(block->gameObject());
    return objects;
  }
};

TEST_F(RegistryTest, LiveBlocksAreThoseWhoseRowRoundsToZeroOrMore) {
  struct Case {
    float y;
    bool live;
  };
  const Case cases[] = {
      {-2.5f, false}, {-1.5f, false}, {-0.6f, false}, {-0.5f, true}, {0, true}, {-0.4f, true}, {2.5f, true},
  };
  for (const Case& c : cases) {
    Ref<BlockObj> block = board.MakeBlock(1, {0, c.y, 0});
    const std::vector<Ref<BlockObj>> live = registry.GetBlockInBoard();
    const bool found = std::find(live.begin(), live.end(), block) != live.end();
    EXPECT_EQ(found, c.live) << "y = " << c.y;
    EXPECT_EQ(registry.GetAllBlocksInBoard().back(), block);
  }
}

TEST_F(RegistryTest, FilterSkipsDestroyedObjectsAndBlocksOnTheirWayOut) {
  Ref<BlockObj> kept = board.MakeBlock(2, {0, 0, 0});
  Ref<BlockObj> leaving = board.MakeBlock(2, {2, 0, 0});
  Ref<BlockObj> gone = board.MakeBlock(2, {4, 0, 0});
  leaving->IsDestroy = true;
  gone->gameObject().Destroy();
  headless.Step();
  // The full list still holds all three; only GetBlockInBoard leaves out the destroyed block and
  // the one marked IsDestroy.
  EXPECT_EQ(registry.GetAllBlocksInBoard().size(), 3u);
  const std::vector<Ref<BlockObj>> live = registry.GetBlockInBoard();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0], kept);
}

TEST_F(RegistryTest, RemoveTakesTheFirstOccurrenceOnlyAndIgnoresAbsentBlocks) {
  Ref<BlockObj> a = board.MakeBlock(1, {0, 0, 0});
  Ref<BlockObj> b = board.MakeBlock(1, {1, 0, 0});
  // MakeBlock has already registered a, so the list is now a, b, a. The first removal leaves b, a,
  // the second leaves b, and the third finds nothing and changes nothing.
  registry.AddBlockInBoard(a);
  registry.RemoveBlockInBoard(a);
  EXPECT_EQ(Objects(registry.GetAllBlocksInBoard()), Objects({b, a}));
  registry.RemoveBlockInBoard(a);
  registry.RemoveBlockInBoard(a);
  EXPECT_EQ(Objects(registry.GetAllBlocksInBoard()), Objects({b}));
  registry.Reset();
  EXPECT_TRUE(registry.GetAllBlocksInBoard().empty());
}

// 2.5 goes down to row 2 and 3.5 up to row 4, so row 3 stays empty. Within a row the blocks keep
// their order of registration.
TEST_F(RegistryTest, RegistryRowRoundsHalvesToEven) {
  Ref<BlockObj> atTwoAndHalf = board.MakeBlock(1, {0, 2.5f, 0});
  Ref<BlockObj> atThreeAndHalf = board.MakeBlock(1, {1, 3.5f, 0});
  Ref<BlockObj> atTwo = board.MakeBlock(1, {2, 2, 0});
  EXPECT_EQ(registry.GetListObjPositionY(2), Objects({atTwoAndHalf, atTwo}));
  EXPECT_TRUE(registry.GetListObjPositionY(3).empty());
  EXPECT_EQ(registry.GetListObjPositionY(4), Objects({atThreeAndHalf}));
}

TEST_F(RegistryTest, RegistryRowExpandsSpecialBlocksWithoutDuplicateCheck) {
  // Two special blocks side by side resting on the same 2-cell block.
  std::vector<Ref<BlockObj>> below = board.AddLine(0, {{2, 3}});
  std::vector<Ref<BlockObj>> row = board.AddLine(1, {{1, 0}, {1, 3, false, true}, {1, 4, false, true}});
  board.RebuildGrid();
  // Each special block is preceded by the block beneath it. Both rest on the same one, which is
  // therefore listed twice: five entries for four blocks.
  const std::vector<SceneObject> expected = {row[0]->gameObject(), below[0]->gameObject(), row[1]->gameObject(),
                                             below[0]->gameObject(), row[2]->gameObject()};
  EXPECT_EQ(registry.GetListObjPositionY(1), expected);
}

// A list of one still gives its only texture. The test compares the whole set of names seen, so
// 200 draws are there to make missing an allowed texture practically impossible, as with a and b
// out of three.
TEST_F(RegistryTest, CrackTextureNeverTakesTheLastOfTheList) {
  struct Case {
    std::vector<std::string> textures;
    std::vector<std::string> allowed;
  };
  const Case cases[] = {
      {{"only"}, {"only"}},
      {{"first", "second"}, {"first"}},
      {{"a", "b", "c"}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    registry.crackTextures.clear();
    for (const std::string& name : c.textures) registry.crackTextures.emplace_back(name);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(registry.GetCrackTexture().name());
    EXPECT_EQ(seen, std::set<std::string>(c.allowed.begin(), c.allowed.end())) << c.textures.size() << " textures";
  }
}

TEST_F(RegistryTest, ColorIsTheShardSetOfTheColourId) {
  EXPECT_EQ(registry.GetColor(3).textures.front().name(), "shard_3_0");
}

// The width is a static of PlayingController, and the registry holds its own copy, taken in SetUp.
TEST_F(RegistryTest, SetUpCopiesTheBoardWidth) {
  PlayingController::gridWidth = 10;
  registry.SetUp();
  EXPECT_EQ(registry.gridWidth, 10);
}

TEST(RegistryTutorialFlag, ReadFromTheStoredFlagWhenCreated) {
  struct Case {
    int stored;  // -1: no key
    bool tutorial;
  };
  for (const Case& c : {Case{-1, true}, Case{0, true}, Case{1, false}}) {
    HeadlessEngine headless{TestServices()};
    // Has to come before AddComponent, as the flag is read at creation. A missing key counts like
    // 0, tutorial still to be played; a stored 1 turns it off.
    if (c.stored >= 0) Engine::Current().prefs().SetInt("Tutorial", c.stored);
    Ref<BlockController> registry = SceneObject::Create("BlockController").AddComponent<BlockController>();
    EXPECT_EQ(registry->tutorial, c.tutorial) << "stored " << c.stored;
    EXPECT_EQ(BlockController::instance, registry);
  }
}

TEST(RegistryTutorialFlag, LockedButtonsFollowTheFlagAndFinishingUnlocksEverything) {
  HeadlessEngine headless{TestServices()};
  BlockFactory::Options options;
  options.tutorial = true;
  BlockFactory board(headless, options);
  TutorialManager& tutorial = *TutorialManager::instance;
  Ref<Button> button = SceneObject::Create("Booster").AddComponent<Button>();
  // The button must be listed before Start, which locks the listed buttons while the tutorial flag
  // is set.
  tutorial.buttonsDisable.push_back(button);
  board.registry().Start();
  EXPECT_FALSE(button->interactable);

  Ref<BlockObj> block = board.MakeBlock(2, {0, 0, 0});
  EXPECT_FALSE(block->canMoveBlock);
  // The flag is cleared by hand before FinishTutorial, which then frees the block and the button
  // and stores 1, the value that keeps the tutorial off at the next creation.
  board.registry().tutorial = false;
  board.registry().FinishTutorial();
  EXPECT_TRUE(block->canMoveBlock);
  EXPECT_TRUE(button->interactable);
  EXPECT_EQ(Engine::Current().prefs().GetInt("Tutorial", 0), 1);
}

}  // namespace

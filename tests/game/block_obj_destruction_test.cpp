/*
 * Destroys blocks on a headless engine and pins down when effects start, when the block leaves the
 * registry and when its scene object dies. Tests lay out lines with the factory, usually rebuild
 * the grid and call ClearBoxBlock, then DestroyBlock, and RunTo moves the engine to moments just
 * before and after an expected change. The start depends on the removal: at once for an ordinary
 * block, after a fixed wait for the hammer and for special blocks, on the sword's approach for the
 * row booster. The last tests check what Initialize sets up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "boosters/booster_controller.h"
#include "game/block_controller.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "game/template_manager.h"
#include "platform/animation/legacy_animation.h"
#include "platform/audio/audio_log.h"
#include "platform/graphics/particle_effect.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/headless/headless_engine.h"
#include "tests/kit/block_factory.h"
#include "tests/kit/test_services.h"

namespace {

class DestructionTest : public ::testing::Test {
 protected:
  // The board is built from this engine, so the engine has to be declared first: members are
  // constructed in declaration order and destroyed in reverse.
  HeadlessEngine headless{TestServices()};
  BlockFactory board{headless};
  double elapsed = 0;

  // Runs frames until `seconds` have passed since the destruction began.
  void RunTo(double seconds) {
    // Runs just the difference, so the marks within a test must rise: after RunTo(0.26),
    // RunTo(0.34) runs 0.08 seconds.
    headless.RunSeconds(seconds - elapsed);
    elapsed = seconds;
  }
  bool Registered(const Ref<BlockObj>& block) const {
    const auto& all = board.registry().GetAllBlocksInBoard();
    return std::find(all.begin(), all.end(), block) != all.end();
  }
  static bool Played(const Ref<ParticleEffect>& effect) {
    return effect->gameObject().activeSelf() && effect->playCount() > 0;
  }
  int OneShots(const std::string& clip) const {
    const auto& shots = AudioLog::oneShots();
    return static_cast<int>(
        std::count_if(shots.begin(), shots.end(), [&](const AudioLog::OneShot& s) { return s.clip == clip; }));
  }
};

TEST_F(DestructionTest, OrdinaryBlockCracksAtOnceShattersAfterThreeTenthsAndGoesAfterOneAndAHalf) {
  Ref<BlockObj> block = board.AddLine(0, {{3, 0}})[0];
  // This handle turns false once the scene object is destroyed, which is how the end of the
  // sequence is observed.
  SceneObject object = block->gameObject();
  board.RebuildGrid();
  block->outLine.SetActive(true);
  block->ClearBoxBlock();
  block->DestroyBlock();
  EXPECT_EQ(block->block->sortingOrder, 100);
  EXPECT_FALSE(block->outLine.activeSelf());
  EXPECT_TRUE(block->IsDestroy);
  EXPECT_FALSE(Registered(block));
  EXPECT_TRUE(board.controller().BlocksInGame.empty());
  EXPECT_TRUE(Played(block->fx_block_crack));
  EXPECT_FALSE(Played(block->fx_block_broken));
  // The marks sit 0.04 seconds to either side of the expected 0.3, so a frame need not land
  // exactly on it.
  RunTo(0.26);
  EXPECT_FALSE(Played(block->fx_block_broken));
  RunTo(0.34);
  EXPECT_TRUE(Played(block->fx_block_broken));
  RunTo(1.46);
  EXPECT_TRUE(object);
  RunTo(1.54);
  EXPECT_FALSE(object);
}

// The 0.2 second wait shifts the whole sequence: the shards come at 0.2 + 0.3 = 0.5 and the object
// goes at 0.2 + 1.5 = 1.7, and the checks bracket those sums.
TEST_F(DestructionTest, HammeredBlockWaitsTwoTenthsBeforeItBreaksAndLeavesTheRegistry) {
  Ref<BlockObj> block = board.AddLine(0, {{2, 0}})[0];
  SceneObject object = block->gameObject();
  board.RebuildGrid();
  block->boosterType = BoosterType::ONE_BLOCK_DESTROY;
  block->ClearBoxBlock();
  block->DestroyBlock();
  RunTo(0.16);
  EXPECT_TRUE(Registered(block));
  EXPECT_FALSE(Played(block->fx_block_crack));
  EXPECT_EQ(block->boosterType, BoosterType::ONE_BLOCK_DESTROY);
  RunTo(0.24);
  EXPECT_FALSE(Registered(block));
  EXPECT_TRUE(Played(block->fx_block_crack));
  EXPECT_EQ(block->boosterType, BoosterType::NONE);
  RunTo(0.46);
  EXPECT_FALSE(Played(block->fx_block_broken));
  RunTo(0.54);
  EXPECT_TRUE(Played(block->fx_block_broken));
  RunTo(1.66);
  EXPECT_TRUE(object);
  RunTo(1.74);
  EXPECT_FALSE(object);
}

TEST_F(DestructionTest, SpecialBlockGlowsWhatItTakesExplodesAndBreaksAfter23Hundredths) {
  Ref<BlockObj> below = board.AddLine(0, {{2, 1}})[0];
  Ref<BlockObj> special = board.AddLine(1, {{2, 1, false, true}})[0];
  SceneObject object = special->gameObject();
  board.RebuildGrid();
  // Neighbours are collected while the grid still holds the blocks; DestroyBlock later lights up
  // the collected ones, the special block included.
  special->GetBlockAround();
  // The log is shared static state, so it is emptied to count the sounds of this destruction
  // alone.
  AudioLog::Clear();
  special->ClearBoxBlock();
  special->DestroyBlock();
  EXPECT_TRUE(Played(below->fx_block_connect_special));
  EXPECT_TRUE(Played(special->fx_block_connect_special));
  EXPECT_EQ(OneShots("explosion"), 1);
  RunTo(0.2);
  EXPECT_TRUE(Registered(special));
  EXPECT_FALSE(Played(special->fx_block_crack));
  RunTo(0.25);
  EXPECT_FALSE(Registered(special));
  EXPECT_TRUE(Played(special->fx_block_crack));
  RunTo(1.7);
  EXPECT_TRUE(object);
  RunTo(1.77);
  EXPECT_FALSE(object);
}

TEST_F(DestructionTest, SpecialBlockSkipsTakenBlocksDestroyedSince) {
  Ref<BlockObj> below = board.AddLine(0, {{2, 1}})[0];
  Ref<BlockObj> special = board.AddLine(1, {{2, 1, false, true}})[0];
  board.RebuildGrid();
  special->GetBlockAround();
  below->gameObject().Destroy();
  // Destroy takes effect at the frame's destruction step; without this frame the collected entry
  // would still refer to a live block.
  headless.Step();
  special->DestroyBlock();
  EXPECT_TRUE(Played(special->fx_block_connect_special));
}

// The distance to the block in column 3 decides: a sword at 0.99 is 2.01 units away and nothing
// happens, at 1 it is exactly 2 and the block cracks.
TEST_F(DestructionTest, RowBoosterBlockBreaksWhenTheSwordComesWithinTwoUnits) {
  Ref<BlockObj> block = board.AddLine(2, {{1, 3}})[0];
  SceneObject object = block->gameObject();
  board.RebuildGrid();
  SceneObject sword = board.sword();
  sword.SetPosition({-5, 2, 0});
  block->boosterType = BoosterType::ONE_ROW_DESTROY;
  block->ClearBoxBlock();
  block->DestroyBlock();
  EXPECT_FALSE(Registered(block));
  EXPECT_EQ(block->swordTarget, sword);
  // Half a second is longer than the waits of the other removals, so the missing crack shows that
  // the sword is awaited and not the clock.
  RunTo(0.5);
  EXPECT_FALSE(Played(block->fx_block_crack));
  sword.SetPosition({0.99f, 2, 0});
  RunTo(0.52);
  EXPECT_FALSE(Played(block->fx_block_crack));
  sword.SetPosition({1, 2, 0});
  RunTo(0.54);
  EXPECT_TRUE(Played(block->fx_block_crack));
  EXPECT_FALSE(block->swordTarget);
  RunTo(0.9);
  EXPECT_TRUE(Played(block->fx_block_broken));
  // The object still goes 1.5 seconds after DestroyBlock, although the crack came more than half a
  // second into that time.
  RunTo(1.46);
  EXPECT_TRUE(object);
  RunTo(1.54);
  EXPECT_FALSE(object);
}

// A full board costs no more per frame than an empty one while nothing happens to its blocks.
TEST_F(DestructionTest, ABlockHasNoPerFrameHook) {
  Ref<BlockObj> block = board.AddLine(2, {{1, 3}})[0];
  EXPECT_EQ(block->FrameHooks(), 0u);
}

// The second pair of calls comes while the first destruction is still running. It must not take
// the neighbour or the container they shared.
TEST_F(DestructionTest, DestroyingABlockAlreadyOnItsWayOutIsHarmless) {
  std::vector<Ref<BlockObj>> line = board.AddLine(0, {{2, 0}, {2, 3}});
  SceneObject object = line[0]->gameObject();
  board.RebuildGrid();
  line[0]->ClearBoxBlock();
  line[0]->DestroyBlock();
  RunTo(0.1);
  line[0]->ClearBoxBlock();
  line[0]->DestroyBlock();
  EXPECT_EQ(board.registry().GetAllBlocksInBoard().size(), 1u);
  ASSERT_EQ(board.controller().BlocksInGame.size(), 1u);
  EXPECT_EQ(board.controller().BlocksInGame[0].blocks.size(), 1u);
  RunTo(1.7);
  EXPECT_FALSE(object);
  EXPECT_TRUE(line[1]);
}

// A block finds its container through an index it stores, and removing an emptied container moves
// the later ones down. An index that now points past the end must leave the list as it is.
TEST_F(DestructionTest, AStaleLineIndexLeavesTheBlockInItsContainer) {
  Ref<BlockObj> first = board.AddLine(0, {{1, 0}})[0];
  Ref<BlockObj> second = board.AddLine(1, {{1, 0}})[0];
  first->DestroyBlock();
  ASSERT_EQ(board.controller().BlocksInGame.size(), 1u);
  // second still says index 1, but its container is now at 0.
  second->DestroyBlock();
  ASSERT_EQ(board.controller().BlocksInGame.size(), 1u);
  EXPECT_EQ(board.controller().BlocksInGame[0].blocks[0], second);
}

TEST_F(DestructionTest, ChainedBlockOnlyUnlocks) {
  Ref<BlockObj> block = board.AddLine(0, {{3, 0, true}})[0];
  board.RebuildGrid();
  ASSERT_TRUE(block->chain.activeSelf());
  block->UnlockChain();
  EXPECT_FALSE(block->hasBlockChain);
  EXPECT_TRUE(Played(block->fx_broken_chain));
  EXPECT_TRUE(block->chain.GetComponent<LegacyAnimation>()->isPlaying());
  EXPECT_FALSE(block->IsDestroy);
  EXPECT_EQ(board.controller().gridInGame[0].gridList[1].Block(), block);
  EXPECT_TRUE(Registered(block));
}

// Comparing whole sets fails both when the excluded last texture turns up and when one of the two
// allowed ones is not drawn, hence the 40 rounds.
TEST_F(DestructionTest, BreakEffectNeverUsesTheLastCrackOrShardTexture) {
  std::set<std::string> cracks;
  std::set<std::string> shards;
  for (int round = 0; round < 40; ++round) {
    Ref<BlockObj> block = board.MakeBlock(2, {0, 0, 0}, true);
    block->SetColorID(4);
    // The effect routine runs on its own here, without DestroyBlock, so the round has to destroy
    // the object itself.
    block->StartRoutine(block->AddEffectBroken());
    EXPECT_FALSE(block->chain.activeSelf());
    headless.RunSeconds(0.35);
    for (const Ref<Renderer>& renderer : block->matCracks) cracks.insert(renderer->material.mainTexture().name());
    for (const Ref<Renderer>& renderer : block->mats) shards.insert(renderer->material.mainTexture().name());
    block->gameObject().Destroy();
  }
  EXPECT_EQ(cracks, (std::set<std::string>{"crack_0", "crack_1"}));
  EXPECT_EQ(shards, (std::set<std::string>{"shard_4_0", "shard_4_1"}));
}

TEST_F(DestructionTest, WaitsDependOnHowTheBlockIsRemoved) {
  struct Case {
    BoosterType booster;
    bool special;
    float fade;
    float next;
  };
  // The booster outranks the special flag: a special block under the row booster fades after 0.3,
  // not after the 0.1 of a special block alone.
  const Case cases[] = {
      {BoosterType::ONE_BLOCK_DESTROY, false, 0.3f, 0.7f},
      {BoosterType::ONE_ROW_DESTROY, true, 0.3f, 0.7f},
      {BoosterType::NONE, true, 0.1f, 0.7f},
      {BoosterType::NONE, false, 0.1f, 0.2f},
  };
  for (const Case& c : cases) {
    Ref<BlockObj> block = board.MakeBlock(1, {0, 0, 0}, false, c.special);
    block->boosterType = c.booster;
    EXPECT_EQ(block->WaitTimeImageFade(), c.fade);
    EXPECT_EQ(block->WaitTimeNextLine(), c.next);
  }
}

class InitializeTest : public DestructionTest {};

TEST_F(InitializeTest, CollectsEffectMaterialsAndRegistersTheBlock) {
  Ref<BlockObj> block = board.MakeBlock(3, {0, -2.5f, 0});
  EXPECT_EQ(block->mats.size(), 3u);       // the shard effect and its two emitters
  EXPECT_EQ(block->matCracks.size(), 2u);  // the crack effect and its emitter
  EXPECT_TRUE(block->canMoveBlock);
  EXPECT_FALSE(block->IsDestroy);
  EXPECT_TRUE(Registered(block));
  EXPECT_EQ(block->mats[0]->gameObject().parent(), block->gameObject());
}

TEST_F(InitializeTest, ChainDrawHitsAboutOneBlockInFiveAndShowsItsMarker) {
  int chained = 0;
  constexpr int kBlocks = 2000;
  for (int i = 0; i < kBlocks; ++i) {
    // The template is copied directly so that Initialize(true) makes the chain draw; MakeBlock
    // takes the chain as an argument.
    SceneObject copy = SceneObject::Instantiate(board.templates().blocks[0]);
    copy.SetActive(true);
    Ref<BlockObj> block = copy.GetComponent<BlockObj>();
    block->Initialize(true);
    EXPECT_EQ(block->chain.activeSelf(), block->hasBlockChain);
    chained += block->hasBlockChain ? 1 : 0;
    block->gameObject().Destroy();
  }
  // Multiplying first gives bounds of 320 and 480 around the expected 400; 16 / 100 on its own
  // would be 0 in integers.
  EXPECT_GT(chained, kBlocks * 16 / 100);
  EXPECT_LT(chained, kBlocks * 24 / 100);
}

}  // namespace

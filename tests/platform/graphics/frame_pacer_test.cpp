/*
 * Checks when the pacer lengthens its frames to rest: after a full run of frames reported as
 * quiet, and only if the caller allows it at that moment. Permission is passed with each question,
 * so refusing it does not lose the quiet run.
 */
#include "platform/graphics/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePacerTest, RestsOnlyAfterASecondOfQuietFramesAndOnlyWhenAllowed) {
  FramePacer pacer;
  // Starting at 1 gives one frame fewer than the limit, so the single call after the checks is the
  // one that tips it.
  for (int frame = 1; frame < FramePacer::kQuietFramesBeforeRest; ++frame) pacer.Frame(false);
  EXPECT_FALSE(pacer.Resting(true)) << "a frame short of a quiet second";
  EXPECT_EQ(pacer.FrameSeconds(true), FramePacer::kFrameSeconds);
  pacer.Frame(false);
  EXPECT_TRUE(pacer.Resting(true));
  EXPECT_EQ(pacer.FrameSeconds(true), FramePacer::kRestingFrameSeconds);
  EXPECT_FALSE(pacer.Resting(false)) << "a fixed clock or a screenshot due keeps the full rate";
  EXPECT_EQ(pacer.FrameSeconds(false), FramePacer::kFrameSeconds);

  // One frame that shows something brings the full rate back, and the quiet second starts over.
  pacer.Frame(true);
  EXPECT_FALSE(pacer.Resting(true));
  for (int frame = 1; frame < FramePacer::kQuietFramesBeforeRest; ++frame) pacer.Frame(false);
  EXPECT_FALSE(pacer.Resting(true));
  pacer.Frame(false);
  EXPECT_TRUE(pacer.Resting(true));
}

}  // namespace

/*
 * Drives the toast panel inside a headless engine, advancing game time by hand and checking
 * whether the panel is active and where its label stands. The fixture wires a canvas, panel and
 * label into the manager while a scene load is open, then takes one step. The toast tests run the
 * clock to either side of a deadline, so their run times add up across a test.
 */
#include "ui/ui_manager.h"

#include <gtest/gtest.h>

#include "platform/gui/text_label.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/scene.h"
#include "tests/kit/test_services.h"
#include "ui/ui_message.h"

namespace {

class UIManagerTest : public ::testing::Test {
 protected:
  UIManagerTest() {
    Scene& scene = headless.engine().scene();
    scene.BeginLoad();
    SceneObject canvas = SceneObject::Create("Canvas");
    manager = canvas.AddComponent<UIManager>();
    panel = SceneObject::Create("PanelMessage", canvas);
    manager->panelMessage = panel.AddComponent<UIMessage>();
    label = SceneObject::Create("Label", panel);
    // The non-zero y lets the fading test show that the slide leaves y alone.
    label.SetLocalPosition({0, 40, 0});
    manager->panelMessage->_label = label.AddComponent<TextLabel>();
    scene.EndLoad();
    headless.Step();
  }

  float LabelX() const { return label.localPosition().x; }

  // Declared first, so the engine is built before the handles below and destroyed after them.
  HeadlessEngine headless{TestServices()};
  Ref<UIManager> manager;
  SceneObject panel;
  SceneObject label;
};

TEST_F(UIManagerTest, PanelStartsHiddenAndTheManagerIsFoundWhenNotCached) {
  EXPECT_FALSE(panel.activeSelf());
  // Emptying the cache makes Instance() look the manager up again and store it.
  UIManager::_instance = nullptr;
  EXPECT_EQ(UIManager::Instance(), manager);
  EXPECT_EQ(UIManager::_instance, manager);
}

TEST_F(UIManagerTest, PlainToastShowsAtOnceAndClosesAfterItsDelay) {
  UIManager::Instance()->ShowMessage("Please wait for the advertisement to load...", false, 1);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(LabelX(), 0);
  EXPECT_EQ(manager->panelMessage->_label->text(), "Please wait for the advertisement to load...");
  headless.RunSeconds(0.95);
  EXPECT_TRUE(panel.activeSelf());
  // The total is now 1.05 s, just past the one-second delay.
  headless.RunSeconds(0.1);
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(UIManagerTest, PlainToastWithoutDelayClosesInsideTheCall) {
  manager->ShowMessage("gone", false, 0);
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(UIManagerTest, FadingToastSlidesInAndOutThenResetsHidden) {
  manager->ShowMessage("hello", true, 1);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(LabelX(), 1000);
  EXPECT_EQ(label.localPosition().y, 40);
  headless.RunSeconds(0.15);
  EXPECT_GT(LabelX(), 0);
  EXPECT_LT(LabelX(), 1000);
  headless.RunSeconds(0.2);
  EXPECT_EQ(LabelX(), 0);
  headless.RunSeconds(0.75);  // 1.1 s: the slide out has begun
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_LT(LabelX(), 0);
  EXPECT_GT(LabelX(), -1000);
  headless.RunSeconds(0.5);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(LabelX(), 0);
  EXPECT_EQ(label.localPosition().y, 40);
}

TEST_F(UIManagerTest, AnOlderToastMayCloseANewerOneEarly) {
  manager->ShowMessage("first", false, 0.5f);
  headless.RunSeconds(0.3);
  manager->ShowMessage("second", false, 2);
  EXPECT_EQ(manager->panelMessage->_label->text(), "second");
  // At 0.6 s the first toast's close, due at 0.5 s, has hidden the panel, although the second was
  // due at 2.3 s.
  headless.RunSeconds(0.3);
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace

/*
 * Launches the headless program several times on one preferences file and checks that the menu
 * opens on the board chosen before and shows that board's best score. The earlier launches live in
 * scopes of their own, so each app is destroyed before the next one reads the file. The static
 * helpers look at the scene and at PopupController::instance rather than at a Launch, so they must
 * be called while a launch is alive.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/headless_app.h"
#include "app/runner/screen_controls.h"
#include "platform/core/log.h"
#include "platform/gui/rich_text_label.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"
#include "ui/popup_controller.h"

namespace {

// The program launched on preferences kept in a file, as the desktop keeps them between runs.
class Launch {
 public:
  explicit Launch(const std::filesystem::path& prefs)
      : app_(TestAssetRoot(), HeadlessApp::Options{.prefsFile = prefs}) {
    app_.Start();
    app_.headless().Step(2);
  }
  HeadlessApp& app() { return app_; }
  void Click(const char* name) {
    // A failed assertion returns from Click alone, before the step, and the calling test goes on.
    ASSERT_EQ(screen_controls::Press(app_.headless(), *screen_controls::Find(name)), screen_controls::Reach::Pressable)
        << name;
    app_.headless().Step();
  }
  static std::string MenuBest() { return SceneObject::FindByName("MenuBest").GetComponent<RichTextLabel>()->text(); }
  // Index 0 is the small board and index 1 the large one.
  static bool Chosen(int board) { return PopupController::instance->boardsSelected.at(board).activeSelf(); }

 private:
  HeadlessApp app_;
};

TEST(MenuContentTest, TheMenuOpensOnTheBoardChosenLastTime) {
  Log::SetStderrEnabled(false);
  TempDir folder;
  const std::filesystem::path prefs = folder.path() / "prefs.db";
  {
    Launch first(prefs);
    EXPECT_TRUE(Launch::Chosen(0)) << "the small board until a choice is made";
    first.Click("board_large");
    EXPECT_TRUE(Launch::Chosen(1));
  }
  {
    Launch second(prefs);
    EXPECT_TRUE(Launch::Chosen(1));
    EXPECT_FALSE(Launch::Chosen(0));
    EXPECT_FALSE(PopupController::isBoard8x8) << "a game started now is on the large board";
    second.Click("board_small");
  }
  Launch third(prefs);
  EXPECT_TRUE(Launch::Chosen(0));
  EXPECT_TRUE(PopupController::isBoard8x8);
  Log::SetStderrEnabled(true);
}

TEST(MenuContentTest, TheMenuShowsTheBestScoreOfTheBoardChosen) {
  Log::SetStderrEnabled(false);
  TempDir folder;
  const std::filesystem::path prefs = folder.path() / "prefs.db";
  {
    Launch setUp(prefs);
    // No board is chosen in this launch, so the next one opens on the small board and shows 120
    // first.
    setUp.app().engine().prefs().SetInt("BestScore8x8", 120);
    setUp.app().engine().prefs().SetInt("BestScore10x10", 3400);
  }
  Launch launch(prefs);
  EXPECT_EQ(Launch::MenuBest(), "120");
  launch.Click("board_large");
  EXPECT_EQ(Launch::MenuBest(), "3400");
  launch.Click("board_small");
  EXPECT_EQ(Launch::MenuBest(), "120");
  Log::SetStderrEnabled(true);
}

}  // namespace

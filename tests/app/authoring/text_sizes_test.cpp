/*
 * Measures the text the game really draws and checks that the important numbers outsize the rest
 * on a range of screen shapes. The fixture starts a small-board game at the screen size of the
 * parameter; each test then brings up its own state, collects the drawn texts from the draw list
 * and compares their pixel sizes. Texts are told apart by the scene object that shows them, so a
 * test names its figures through the controllers' labels. Thresholds are shares of the screen
 * height, which lets one rule serve every size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/headless_app.h"
#include "app/runner/screen_controls.h"
#include "game/combo_text_effect.h"
#include "game/playing_controller.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/graphics/draw_list.h"
#include "platform/gui/rich_text_label.h"
#include "platform/gui/text_label.h"
#include "platform/gui/ui_layout.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/test_services.h"
#include "ui/popup_controller.h"
#include "ui/second_chance.h"

namespace {

// How tall digits stand in their drawn size: the game's font (DejaVu Sans Bold) draws them 0.76 of its
// pixel size; the countdown's digit pictures fill 0.73 of their square.
constexpr float kFontDigits = 0.76f;
constexpr float kCountdownDigits = 0.73f;

// Size in pixels; it also becomes the test's name, so two equal entries in the list below would
// clash.
struct Screen {
  int width;
  int height;
};

// The numbers a player must read are the largest text of their screen, on every shape the game is shown
// in: phones of 9:19.5, 9:16 and 9:20, a 3:4 tablet, the desktop window and the portrait frames of a
// landscape and a square window.
class TextSizesTest : public ::testing::TestWithParam<Screen> {
 protected:
  TextSizesTest() : app(TestAssetRoot()) {
    Log::SetStderrEnabled(false);
    // With this set the game starts without the lesson. It goes in before Start, as do the screen
    // size and safe area, so the app comes up with them already in place.
    app.engine().prefs().SetInt("Tutorial", 1);
    Device& device = app.engine().device();
    device.screenWidth = GetParam().width;
    device.screenHeight = GetParam().height;
    device.safeArea = {0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    app.Start();
    app.headless().Step();
    // The board is chosen first, then the game started. The three seconds that follow carry the
    // game to the PLAY state, which the first test asserts.
    for (const char* name : {"board_small", "start"})
      screen_controls::Press(app.headless(), *screen_controls::Find(name));
    app.headless().RunSeconds(3);
  }
  ~TextSizesTest() override { Log::SetStderrEnabled(true); }

  float screenHeight() const { return static_cast<float>(GetParam().height); }

  // The drawn size of every text on screen, by the object that shows it.
  struct Drawn {
    SceneObject object;
    float pixels = 0;
    std::string text;
  };
  // Pairs each label in the scene with the draw items that show it. A label that is not drawn gets
  // no entry, and one drawn by several matching items gets one entry for each.
  std::vector<Drawn> TextsOnScreen() {
    const std::vector<DrawItem> items = BuildDrawList(app.engine().scene(), app.engine().device());
    std::vector<Drawn> texts;
    app.engine().scene().ForEachComponent([&](SceneComponent& component) {
      if (!dynamic_cast<TextLabel*>(&component) && !dynamic_cast<RichTextLabel*>(&component)) return;
      const std::optional<UIRect> rect =
          ui_layout::ScreenRect(component.gameObject(), GetParam().width, GetParam().height);
      if (!rect) return;
      for (const DrawItem& item : items) {
        // The rectangles are compared for exact equality, so ScreenRect must be given the same
        // width and height that the constructor set on the device. The text is compared too, which
        // separates different labels laid out in the same rectangle.
        if ((item.kind == DrawItem::Kind::Text || item.kind == DrawItem::Kind::RichText) && item.rect == *rect &&
            item.text == TextOf(component)) {
          texts.push_back({component.gameObject(), item.fontPixels, item.text});
        }
      }
    });
    return texts;
  }
  static std::string TextOf(SceneComponent& component) {
    if (auto* label = dynamic_cast<TextLabel*>(&component)) return label->text();
    // The cast to a reference throws if the component is neither kind of label; TextsOnScreen
    // filters those out before it calls this.
    return dynamic_cast<RichTextLabel&>(component).text();
  }
  static float PixelsOf(const std::vector<Drawn>& texts, SceneObject object) {
    for (const Drawn& drawn : texts) {
      if (drawn.object == object) return drawn.pixels;
    }
    // The test is marked as failed but goes on with size 0, so a missing text is reported by its
    // object's name. If an object has several entries, the first one counts.
    ADD_FAILURE() << object.name() << " is not drawn";
    return 0;
  }
  // The largest text drawn, leaving out the objects given.
  static float LargestBut(const std::vector<Drawn>& texts, const std::vector<SceneObject>& leftOut) {
    // Starting from 0 means that a list with nothing left to compare yields 0, which any drawn
    // text exceeds.
    float largest = 0;
    for (const Drawn& drawn : texts) {
      if (std::find(leftOut.begin(), leftOut.end(), drawn.object) == leftOut.end()) {
        largest = std::max(largest, drawn.pixels);
      }
    }
    return largest;
  }

  HeadlessApp app;
};

TEST_P(TextSizesTest, TheScoreAndTheBestLeadTheGameScreen) {
  ASSERT_EQ(PlayingController::instance->currentGameState, GameState::PLAY);
  const std::vector<Drawn> texts = TextsOnScreen();
  const SceneObject score = PlayingController::instance->currentScoreText->gameObject();
  const SceneObject best = PlayingController::instance->bestScoreText->gameObject();
  // The font size is scaled to the height of the digits themselves. On 1080x1920 the digits must
  // reach 96 pixels, which takes a font size of about 126.3, since 96 / 0.76 = 126.3.
  EXPECT_GE(kFontDigits * PixelsOf(texts, score), 0.05f * screenHeight()) << "the score's digits";
  EXPECT_GT(PixelsOf(texts, score), PixelsOf(texts, best));
  EXPECT_GT(PixelsOf(texts, best), LargestBut(texts, {score, best})) << "the best score comes next";
}

TEST_P(TextSizesTest, TheFloatingPointsAreSignedAndOutsizeEverythingButTheScore) {
  ComboTextEffect& combo = *ComboTextEffect::instance;
  combo.ShowScore(16);
  // Past the pop of its show animation.
  app.headless().RunSeconds(0.5);
  const std::vector<Drawn> texts = TextsOnScreen();
  const SceneObject points = combo.scoreText->gameObject();
  const SceneObject score = PlayingController::instance->currentScoreText->gameObject();
  EXPECT_EQ(combo.scoreText->text(), "+16");
  // The score is left out because the points may be smaller than it; every other text must be
  // smaller than the points.
  EXPECT_GT(PixelsOf(texts, points), LargestBut(texts, {points, score}));
}

TEST_P(TextSizesTest, TheCountdownDigitOutsizesTheScore) {
  SecondChance& offer = *PopupController::instance->secondChancePopup;
  // The popup is made active before Show, and the step after it lets a frame run before the texts
  // are measured.
  offer.gameObject().SetActive(true);
  offer.Show();
  app.headless().Step();
  const std::vector<Drawn> texts = TextsOnScreen();
  const float digit = kCountdownDigits * PixelsOf(texts, offer.durationText->gameObject());
  const float score = kFontDigits * PixelsOf(texts, PlayingController::instance->currentScoreText->gameObject());
  // On 1080x1920 this asks for 134.4 pixels of digit, so the label must be drawn at about 184
  // pixels. The two fractions differ because the countdown uses pictures and the score uses the
  // font.
  EXPECT_GE(digit, 0.07f * screenHeight()) << "more than the score's 5 %";
  EXPECT_GT(digit, score);
}

TEST_P(TextSizesTest, TheGameOverFiguresLeadTheirScreen) {
  PopupController& popups = *PopupController::instance;
  popups.ShowGameOverPopUp();
  app.headless().Step();
  const std::vector<Drawn> texts = TextsOnScreen();
  const SceneObject score = popups.scoreGameOver->gameObject();
  const SceneObject best = popups.bestScoreGameOver->gameObject();
  EXPECT_GE(kFontDigits * PixelsOf(texts, score), 0.05f * screenHeight());
  EXPECT_GT(PixelsOf(texts, score), LargestBut(texts, {score}));
  // The running game's score is left out here, so the best score may be smaller than it. The check
  // above does not leave it out: the final score must outsize that one as well.
  EXPECT_GT(PixelsOf(texts, best),
            LargestBut(texts, {score, best, PlayingController::instance->currentScoreText->gameObject()}));
}

INSTANTIATE_TEST_SUITE_P(Screens, TextSizesTest,
                         ::testing::Values(Screen{1080, 2340}, Screen{1080, 2400}, Screen{1080, 1920},
                                           Screen{1536, 2048}, Screen{540, 960}, Screen{400, 900}, Screen{525, 700},
                                           Screen{225, 300}),
                         [](const ::testing::TestParamInfo<Screen>& shown) {
                           // Screen{1080, 2340} gives the name "1080x2340"; test names may hold
                           // letters and digits but no colon or space.
                           return std::to_string(shown.param.width) + "x" + std::to_string(shown.param.height);
                         });

}  // namespace

#include "app/page_trace.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/headless_app.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/graphics/camera.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/test_services.h"

namespace {

nlohmann::json Parse(const std::optional<std::string>& line) {
  EXPECT_TRUE(line.has_value());
  return line ? nlohmann::json::parse(*line).at("trace") : nlohmann::json();
}

class PageTraceTest : public ::testing::Test {
 protected:
  PageTraceTest() : app_(TestAssetRoot()) {
    Log::SetStderrEnabled(false);
    app_.engine().prefs().SetInt("Tutorial", 1);
    Device& device = app_.engine().device();
    device.screenWidth = 1170;
    device.screenHeight = 2532;
    device.safeArea = {0, 0, 1170, 2532};
    app_.Start();
    app_.headless().RunSeconds(1);
  }

  // The game's screen is the whole page.
  static constexpr PixelFrame kScreen{0, 0, 1170, 2532};
  HeadlessApp app_;
  PageTrace trace_{nullptr};
};

// A tap where the trace puts a control presses that control: its centre is counted from the top-left.
TEST_F(PageTraceTest, ControlsAreWhereATapFromTheTopLeftPressesThem) {
  const nlohmann::json menu = Parse(trace_.Next(kScreen));
  EXPECT_EQ(menu.at("popup"), "menu");
  EXPECT_FALSE(menu.at("controls").contains("pause")) << "the pause button lies under the menu";
  for (const char* name : {"board_large", "start"}) {
    ASSERT_TRUE(menu.at("controls").contains(name)) << menu.at("controls").dump();
  }
  const nlohmann::json large = menu.at("controls").at("board_large");
  const float height = 2532;
  app_.headless().PressAtScreen({large[0].get<float>(), height - large[1].get<float>()});
  app_.headless().ReleaseAtScreen({large[0].get<float>(), height - large[1].get<float>()});
  app_.headless().Step();
  const nlohmann::json start = menu.at("controls").at("start");
  app_.headless().PressAtScreen({start[0].get<float>(), height - start[1].get<float>()});
  app_.headless().ReleaseAtScreen({start[0].get<float>(), height - start[1].get<float>()});
  app_.headless().RunSeconds(3);

  const nlohmann::json playing = Parse(trace_.Next(kScreen));
  EXPECT_EQ(playing.at("popup"), "none");
  EXPECT_EQ(playing.at("state"), "PLAY");
  EXPECT_EQ(playing.at("board").size(), 12u) << "the large board was chosen";
  EXPECT_TRUE(playing.at("controls").contains("pause"));
  EXPECT_TRUE(playing.at("ad").is_null());
}

// Cell (x, y) lies at (x0 + x dx, y0 + y dy) on the screen, y counted down from the top.
TEST_F(PageTraceTest, CellsMapTheBoardOntoTheScreen) {
  const nlohmann::json cells = Parse(trace_.Next(kScreen)).at("cells");
  const Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  for (const Vec3 cell : {Vec3{0, 0, 0}, Vec3{7, 0, 0}, Vec3{3, 9, 0}}) {
    const Vec3 screen = camera->WorldToScreenPoint(cell);
    EXPECT_NEAR(cells.at("x0").get<float>() + cell.x * cells.at("dx").get<float>(), screen.x, 0.05f * cell.x + 0.01f);
    EXPECT_NEAR(cells.at("y0").get<float>() + cell.y * cells.at("dy").get<float>(), 2532 - screen.y,
                0.05f * cell.y + 0.01f);
  }
}

// A line only when something changed: a still menu says nothing more.
TEST_F(PageTraceTest, ALineComesOnlyWhenSomethingChanged) {
  ASSERT_TRUE(trace_.Next(kScreen).has_value());
  EXPECT_FALSE(trace_.Next(kScreen).has_value());
  app_.headless().RunSeconds(1);
  EXPECT_FALSE(trace_.Next(kScreen).has_value());
  app_.engine().device().screenWidth = 1080;
  app_.headless().Step();
  EXPECT_TRUE(trace_.Next(kScreen).has_value()) << "the controls moved with the screen";
}

// On a page wider than the game, the game's frame stands in the middle: the trace's points are the page's.
TEST_F(PageTraceTest, PointsAreCountedOnThePageAroundTheGamesFrame) {
  const nlohmann::json whole = Parse(trace_.Next(kScreen));
  const nlohmann::json framed = Parse(trace_.Next(PixelFrame{400, 30, 1170, 2532}));
  const nlohmann::json start = whole.at("controls").at("start");
  EXPECT_EQ(framed.at("controls").at("start"),
            nlohmann::json::array({start[0].get<int>() + 400, start[1].get<int>() + 30}));
  EXPECT_NEAR(framed.at("cells").at("x0").get<float>(), whole.at("cells").at("x0").get<float>() + 400, 0.01f);
  EXPECT_NEAR(framed.at("cells").at("y0").get<float>(), whole.at("cells").at("y0").get<float>() + 30, 0.01f);
}

}  // namespace

/*
 * Describes the game's present state as one line of JSON. Next() gathers everything afresh from
 * the current engine at each call, and the helpers turn the game's coordinates into the page's.
 * Nothing signals a change: the finished text is compared with the last one returned, so whatever
 * goes into the trace also decides when a line appears.
 */
#include "app/page_trace.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/ad_overlay.h"
#include "app/runner/game_report.h"
#include "app/runner/screen_controls.h"
#include "platform/device/device.h"
#include "platform/graphics/camera.h"
#include "platform/gui/button.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace {

using Json = nlohmann::ordered_json;

// Whole pixels of the page, from its top-left corner, of a point of the game's screen (its frame on the
// page, origin bottom left).
Json Point(float x, float y, const PixelFrame& frame) {
  // The y axis is turned over: in a frame at x 100, y 10 and 800 high, the point (50, 200) becomes
  // (150, 610).
  return Json::array(
      {std::lround(static_cast<float>(frame.x) + x), std::lround(static_cast<float>(frame.y + frame.height) - y)});
}

// Keyed by object name, so of two pressable buttons with the same name the one visited later
// stays. A button with no centre on the screen is left out.
Json PressableControls(const PixelFrame& frame) {
  Json controls = Json::object();
  Engine::Current().scene().ForEachComponent([&](SceneComponent& component) {
    auto* button = dynamic_cast<Button*>(&component);
    if (!button || screen_controls::ReachOf(*button) != screen_controls::Reach::Pressable) return;
    const std::optional<Vec2> centre = screen_controls::CentreOnScreen(*button);
    if (centre) controls[button->gameObject().name()] = Point(centre->x, centre->y, frame);
  });
  return controls;
}

// The screen point of the world's origin, and how far one cell moves it along x and y.
Json Cells(const PixelFrame& frame) {
  const Camera* camera = Camera::main();
  if (!camera) return nullptr;
  const Vec3 origin = camera->WorldToScreenPoint({0, 0, 0});
  // One cell is one world unit, so the cell at (cx, cy) lies at x0 + cx * dx, y0 + cy * dy.
  const Vec3 corner = camera->WorldToScreenPoint({1, 1, 0});
  // Two decimals keep tiny float differences from counting as a change: 12.3456 becomes 12.35.
  const auto hundredths = [](float value) { return std::round(static_cast<double>(value) * 100) / 100; };
  Json cells;
  cells["x0"] = hundredths(static_cast<float>(frame.x) + origin.x);
  cells["y0"] = hundredths(static_cast<float>(frame.y + frame.height) - origin.y);
  cells["dx"] = hundredths(corner.x - origin.x);
  // Subtracted the other way round from dx because the page's y grows downwards: with origin.y 400
  // and corner.y 448, dy is -48. The frame's offset cancels out in both.
  cells["dy"] = hundredths(origin.y - corner.y);
  return cells;
}

Json AdPage(const AdOverlay* ads, const Device& device, const PixelFrame& frame) {
  const std::optional<AdOverlay::ShownPage> shown = ads ? ads->Shown() : std::nullopt;
  if (!shown) return nullptr;
  const UIRect close = AdOverlay::CloseButton(device.screenWidth, device.screenHeight);
  Json page;
  page["title"] = shown->title;
  page["countdown_over"] = shown->countdownOver;
  page["close"] = Point(close.x + close.width / 2, close.y + close.height / 2, frame);
  return page;
}

}  // namespace

PageTrace::PageTrace(const AdOverlay* ads) : ads_(ads) {}

std::optional<std::string> PageTrace::Next(const PixelFrame& frame) {
  const Device& device = Engine::Current().device();
  Json trace = game_report::Read();
  trace["waits_for_player"] = game_report::WaitsForChoiceOrPlayer();
  trace["controls"] = PressableControls(frame);
  trace["cells"] = Cells(frame);
  trace["ad"] = AdPage(ads_, device, frame);
  Json line;
  line["trace"] = std::move(trace);
  // No indent keeps the trace on one line, and replace puts U+FFFD for invalid UTF-8 where the
  // default handler would throw.
  std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
  // last_ starts empty and the text never is, so the first call always returns a line.
  if (text == last_) return std::nullopt;
  last_ = text;
  return text;
}

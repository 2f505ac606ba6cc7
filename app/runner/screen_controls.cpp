/*
 * Finds buttons by name and works out whether a touch at their centre would reach them. ReachOf
 * combines the button's own state, its place on the screen and what the event system finds at that
 * point. Find ranks buttons of the same name by that answer, and Press sends a touch only when the
 * answer is Pressable.
 */
#include "app/runner/screen_controls.h"

#include <optional>

#include "platform/device/device.h"
#include "platform/gui/event_system.h"
#include "platform/gui/ui_layout.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace screen_controls {

namespace {

// A higher rank is a better match for Find; a hidden button still ranks above none at all.
int Rank(Reach reach) {
  switch (reach) {
    case Reach::Pressable: return 3;
    case Reach::NotInteractive: return 2;
    case Reach::Covered: return 1;
    case Reach::Hidden: return 0;
  }
  return 0;
}

}  // namespace

std::optional<Vec2> CentreOnScreen(const Button& control) {
  const Device& device = Engine::Current().device();
  const std::optional<UIRect> rect =
      ui_layout::ScreenRect(control.gameObject(), device.screenWidth, device.screenHeight);
  if (!rect) return std::nullopt;
  const Vec2 centre{rect->x + rect->width / 2, rect->y + rect->height / 2};
  // The far edges are outside: on a screen 540 pixels wide, x = 539.5 is on it and x = 540 is not.
  if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(device.screenWidth) ||
      centre.y >= static_cast<float>(device.screenHeight)) {
    return std::nullopt;
  }
  return centre;
}

const char* ReasonText(Reach reach) {
  switch (reach) {
    case Reach::Pressable: return "";
    case Reach::Hidden: return "hidden";
    case Reach::Covered: return "covered";
    case Reach::NotInteractive: return "not interactive";
  }
  return "";
}

Reach ReachOf(const Button& control) {
  if (!control.isActiveAndEnabled()) return Reach::Hidden;
  const std::optional<Vec2> centre = CentreOnScreen(control);
  if (!centre) return Reach::Hidden;
  Engine& engine = Engine::Current();
  const Ref<Button> reached = EventSystem::ControlAt(engine.scene(), engine.device(), *centre);
  // Addresses are compared, since another button may carry the same name.
  if (!reached || &*reached != &control) return Reach::Covered;
  return control.IsInteractable() ? Reach::Pressable : Reach::NotInteractive;
}

Ref<Button> Find(const std::string& name) {
  Ref<Button> found;
  // Starting below the rank of Hidden lets a hidden button be found, so the caller can say why it
  // was not pressed. On equal ranks the first one visited stays.
  int foundRank = -1;
  Engine::Current().scene().ForEachComponent([&](SceneComponent& component) {
    auto* button = scene_detail::ComponentCast<Button>(&component);
    if (!button || button->gameObject().name() != name) return;
    const int rank = Rank(ReachOf(*button));
    if (rank > foundRank) {
      found = Ref<Button>(button);
      foundRank = rank;
    }
  });
  return found;
}

Reach Press(HeadlessEngine& headless, const Button& control) {
  const Reach reach = ReachOf(control);
  if (reach != Reach::Pressable) return reach;
  // ReachOf has already found a centre for a pressable control, so the value is present.
  const Vec2 centre = *CentreOnScreen(control);
  headless.PressAtScreen(centre);
  headless.ReleaseAtScreen(centre);
  headless.Step();
  return reach;
}

}  // namespace screen_controls

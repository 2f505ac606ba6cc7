/*
 * Flattens the scene into draw items in screen pixels. BuildDrawList appends world items first and
 * interface items after them, so the interface lies on top when the list is painted in order.
 * World items are projected through the main camera, collected with their sorting order and sorted
 * before they are appended; interface items keep the order in which the layout visits them.
 * Sprites and interface elements that would be wholly transparent are left out.
 */
#include "platform/graphics/draw_list.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/device/device.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/particle_effect.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/gui/canvas.h"
#include "platform/gui/canvas_group.h"
#include "platform/gui/rich_text_label.h"
#include "platform/gui/text_label.h"
#include "platform/gui/ui_gradient.h"
#include "platform/gui/ui_layout.h"
#include "platform/scene/scene.h"

namespace {

// Directions a line's particles fly in: evenly spread turns, each the golden share further round.
constexpr float kGoldenTurn = 0.618034f;

// Multiplies the local scales from the object up to its root, axis by axis: a child at 2 under a
// parent at 0.5 comes out at 1.
Vec2 WorldScale(SceneObject object) {
  Vec2 scale{1, 1};
  for (SceneObject up = object; up; up = up.parent()) {
    const Vec3 local = up.localScale();
    scale.x *= local.x;
    scale.y *= local.y;
  }
  return scale;
}

// Pairs an item with its sorting order, which DrawItem itself does not carry, until AddWorld has
// sorted.
struct WorldEntry {
  int sortingOrder;
  DrawItem item;
};

// A burst that spreads and fades over the effect's duration; particles are drawn as small squares of
// the effect's texture, or plain white when it has none.
void AddParticles(const ParticleEffect& effect, const Camera& camera, float unit, std::vector<WorldEntry>& out) {
  if (!effect.hasParticles()) return;
  // The floor keeps the division below finite for an effect with zero duration.
  const float duration = std::max(effect.duration, 0.01f);
  const float progress = std::clamp(effect.time() / duration, 0.0f, 1.0f);
  const Vec3 screen = camera.WorldToScreenPoint(effect.gameObject().position());
  const int count = std::max(1, effect.particles);
  const bool line = effect.lineLength > 0;
  for (int i = 0; i < count; ++i) {
    // The half step centres each particle in its share: with count 4 the shares are 0.125, 0.375,
    // 0.625 and 0.875.
    const float share = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    // On a line, share already sets the particle's place, so the direction comes from the golden
    // turn instead; otherwise directions would rise steadily from one end to the other. Particles
    // 0, 1 and 2 get turns 0, 0.618 and 0.236.
    const float turn = line ? std::fmod(static_cast<float>(i) * kGoldenTurn, 1.0f) : share;
    const float direction = 6.2831853f * turn;
    const float reach = unit * effect.reach * progress;
    const float along = line ? unit * effect.lineLength * (share - 0.5f) : 0;
    DrawItem item;
    item.kind = DrawItem::Kind::Particle;
    item.art = effect.material.mainTexture().name();
    item.centre = {screen.x + along + std::cos(direction) * reach, screen.y + std::sin(direction) * reach};
    item.pixelsPerUnit = {unit * effect.particleSize, unit * effect.particleSize};
    item.color = {1, 1, 1, 1 - progress};
    out.push_back({effect.sortingOrder, std::move(item)});
  }
}

void AddWorld(Scene& scene, const Device& device, std::vector<DrawItem>& out) {
  const Camera* camera = Camera::main();
  if (!camera || device.screenHeight <= 0) return;
  // Pixels per world unit: the camera shows twice orthographicSize in height, so 2340 pixels at
  // size 5 give 234.
  const float unit = static_cast<float>(device.screenHeight) / (2 * camera->orthographicSize);
  std::vector<WorldEntry> entries;
  scene.ForEachDrawnInWorld([&](SceneComponent& component) {
    if (auto* sprite = scene_detail::ComponentCast<SpriteRenderer>(&component)) {
      DrawItem item;
      item.art = sprite->sprite ? sprite->sprite.name() : sprite->material.mainTexture().name();
      const SceneObject object = sprite->gameObject();
      const Vec3 screen = camera->WorldToScreenPoint(object.position());
      const Vec2 scale = WorldScale(object);
      item.centre = {screen.x, screen.y};
      // Flipping negates the scale, so a flip on an object already mirrored by a negative scale
      // cancels out.
      item.pixelsPerUnit = {unit * scale.x * (sprite->flipX ? -1.0f : 1.0f),
                            unit * scale.y * (sprite->flipY ? -1.0f : 1.0f)};
      item.angle = object.eulerAngles().z;
      item.color = sprite->color;
      item.snapEdges = sprite->snapEdges;
      if (item.color.a > 0) entries.push_back({sprite->sortingOrder, std::move(item)});
    } else if (auto* effect = scene_detail::ComponentCast<ParticleEffect>(&component)) {
      AddParticles(*effect, *camera, unit, entries);
    }
  });
  // An unstable sort could swap overlapping sprites of equal order when some unrelated entry comes
  // or goes.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const WorldEntry& a, const WorldEntry& b) { return a.sortingOrder < b.sortingOrder; });
  for (WorldEntry& entry : entries) out.push_back(std::move(entry.item));
}

// Screen pixels per interface unit at the object: its canvas's scale and the scales on the way down.
float InterfaceScale(SceneObject object, const Device& device) {
  float scale = 1;
  for (SceneObject up = object; up; up = up.parent()) {
    if (Ref<Canvas> canvas = up.GetComponent<Canvas>()) {
      // The canvas's own local scale is left out, as ScaleFactor takes its place. A label scaled
      // 0.5 under a canvas with factor 3 gets 1.5.
      return scale * canvas->ScaleFactor(device.screenWidth, device.screenHeight);
    }
    scale *= up.localScale().y;
  }
  return scale;
}

void AddInterface(Scene& scene, const Device& device, std::vector<DrawItem>& out) {
  ui_layout::VisitInDrawOrder(
      scene, device.screenWidth, device.screenHeight, [&](SceneObject object, const UIRect& rect) {
        const float alpha = GroupAlpha(object);
        if (alpha <= 0) return;
        // Each drawable component gives its own item, all with the object's rectangle, in
        // component order.
        for (const std::unique_ptr<SceneComponent>& owned : scene_detail::ComponentsOf(object.id())) {
          SceneComponent* component = owned.get();
          if (!component->enabled()) continue;
          DrawItem item;
          item.rect = rect;
          if (auto* image = scene_detail::ComponentCast<UIImage>(component)) {
            item.kind = DrawItem::Kind::Image;
            item.art = image->sprite.name();
            item.color = image->color;
            item.imageType = image->type;
            item.fillMethod = image->fillMethod;
            item.fillAmount = image->type == UIImage::ImageType::Filled ? image->fillAmount() : 1;
          } else if (auto* gradient = scene_detail::ComponentCast<UIGradient>(component)) {
            item.kind = DrawItem::Kind::Gradient;
            item.color = gradient->color;
            item.bottomColor = gradient->bottomColor;
            // Scaled here because the shared step after the branches tints only color.
            item.bottomColor.a *= alpha;
          } else if (auto* label = scene_detail::ComponentCast<TextLabel>(component)) {
            if (label->text().empty()) continue;
            item.kind = DrawItem::Kind::Text;
            item.text = label->text();
            item.color = label->color;
            item.fontPixels = label->fontSize * InterfaceScale(object, device);
          } else if (auto* rich = scene_detail::ComponentCast<RichTextLabel>(component)) {
            if (rich->text().empty()) continue;
            item.kind = DrawItem::Kind::RichText;
            item.text = rich->text();
            item.art = rich->spriteAsset;
            item.color = rich->color;
            item.fontPixels = rich->fontSize * InterfaceScale(object, device);
          } else {
            continue;
          }
          item.color.a *= alpha;
          // A gradient stays while either end is visible: top alpha 0 with bottom alpha 1 is still
          // drawn.
          if (item.color.a <= 0 && (item.kind != DrawItem::Kind::Gradient || item.bottomColor.a <= 0)) continue;
          out.push_back(std::move(item));
        }
      });
}

}  // namespace

float GroupAlpha(SceneObject object) {
  float alpha = 1;
  for (SceneObject up = object; up; up = up.parent()) {
    bool stop = false;
    for (const Ref<CanvasGroup>& group : up.GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      alpha *= group->alpha;
      // The flag ends the walk only after all of this object's groups are counted, so a group that
      // ignores its parents still applies its own alpha: 0.5 under a parent at 0.2 stays 0.5.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return alpha;
}

std::vector<DrawItem> BuildDrawList(Scene& scene, const Device& device) {
  std::vector<DrawItem> items;
  AddWorld(scene, device, items);
  AddInterface(scene, device, items);
  return items;
}

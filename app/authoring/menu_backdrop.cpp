#include "app/authoring/menu_backdrop.h"

#include <string>

#include "app/authoring/authoring.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/ui_gradient.h"
#include "platform/gui/ui_image.h"

namespace {

constexpr Vec2 kBackdropSize{1080, 1920};
constexpr Color kTop{42 / 255.0f, 58 / 255.0f, 102 / 255.0f, 1};
constexpr Color kBottom{20 / 255.0f, 28 / 255.0f, 51 / 255.0f, 1};

// Where scripts/draw-art.py lays each block (its middle, y down from the top, and its picture's size).
struct LooseBlock {
  Vec2 middle;
  Vec2 size;
};
constexpr LooseBlock kLooseBlocks[] = {
    {{210, 120}, {316, 162}},  {{920, 170}, {216, 134}},  {{140, 1690}, {212, 128}},
    {{910, 1770}, {312, 142}}, {{950, 1470}, {122, 122}}, {{160, 1470}, {110, 110}},
};

}  // namespace

void AuthorMenuBackdrop(SceneObject background) {
  Ref<UIGradient> gradient = background.AddComponent<UIGradient>();
  gradient->color = kTop;
  gradient->bottomColor = kBottom;
  gradient->raycastTarget = false;
  int index = 0;
  for (const LooseBlock& block : kLooseBlocks) {
    const std::string name = "menu_block_" + std::to_string(index++);
    SceneObject object = authoring::Panel(name, background, {0, 0}, {0, 0});
    Ref<RectTransform> rect = object.GetComponent<RectTransform>();
    // Anchored at its own corners, as fractions of the backdrop (y up), so it keeps its place and shape.
    rect->anchorMin = {(block.middle.x - block.size.x / 2) / kBackdropSize.x,
                       1 - (block.middle.y + block.size.y / 2) / kBackdropSize.y};
    rect->anchorMax = {(block.middle.x + block.size.x / 2) / kBackdropSize.x,
                       1 - (block.middle.y - block.size.y / 2) / kBackdropSize.y};
    Ref<UIImage> image = object.AddComponent<UIImage>();
    image->sprite = SpriteId(name);
    image->raycastTarget = false;
  }
}

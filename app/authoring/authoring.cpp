/*
 * Builds scene objects with their components already attached, so authoring code need not repeat
 * the set-up. The interface helpers are layered: Panel creates the rectangle, the labels and
 * buttons add components to one, and Popup combines two of them. Sizes are fixed here, and callers
 * that need another size change the RectTransform afterwards.
 */
#include "app/authoring/authoring.h"

#include "platform/graphics/sprite_renderer.h"
#include "platform/gui/canvas_group.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/ui_image.h"
#include "ui/button_sound.h"

namespace authoring {

namespace {

// A plain image: the game shows through, dimmed.
constexpr Color kBackdrop{0, 0, 0, 0.55f};

}  // namespace

SceneObject Sprite(const std::string& name, SceneObject parent, const std::string& sprite, int sorting) {
  SceneObject object = SceneObject::Create(name, parent);
  Ref<SpriteRenderer> renderer = object.AddComponent<SpriteRenderer>();
  renderer->sprite = SpriteId(sprite);
  // Objects made without a sorting argument share order 0.
  renderer->sortingOrder = sorting;
  return object;
}

SceneObject Panel(const std::string& name, SceneObject parent, Vec2 position, Vec2 size) {
  SceneObject object = SceneObject::Create(name, parent);
  Ref<RectTransform> rect = object.AddComponent<RectTransform>();
  // The position is an offset from the anchors, which are left at the component's defaults here.
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return object;
}

Ref<RichTextLabel> RichLabel(const std::string& name, SceneObject parent, Vec2 position, const std::string& text) {
  Ref<RichTextLabel> label = Panel(name, parent, position, {300, 80}).AddComponent<RichTextLabel>();
  label->SetText(text);
  return label;
}

Ref<TextLabel> Label(const std::string& name, SceneObject parent, Vec2 position) {
  return Panel(name, parent, position, {300, 80}).AddComponent<TextLabel>();
}

Ref<Button> MakeButton(const std::string& name, SceneObject parent, Vec2 position, const std::string& image) {
  SceneObject object = Panel(name, parent, position, {140, 140});
  // The picture sits on the same object as the Button, so both share one 140 by 140 rectangle.
  object.AddComponent<UIImage>()->sprite = SpriteId(image);
  return object.AddComponent<Button>();
}

Ref<Button> ClickButton(const std::string& name, SceneObject parent, Vec2 position, const std::string& image) {
  Ref<Button> button = MakeButton(name, parent, position, image);
  // The sound is a component of its own on the button's object, so listeners the caller adds do
  // not replace it.
  button->gameObject().AddComponent<ButtonSound>();
  return button;
}

SceneObject Popup(const std::string& name, SceneObject canvas, const std::string& image, Vec2 panelSize) {
  // The zero size is deliberate: with the anchors spread from (0, 0) to (1, 1) below, the size is
  // added to the parent's, so 0 means exactly as large as the canvas.
  SceneObject popup = Panel(name, canvas, {0, 0}, {0, 0});
  Ref<RectTransform> rect = popup.GetComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  // This image has a colour but no sprite. It belongs to the popup's root, so hiding the root
  // removes the backdrop together with the content.
  popup.AddComponent<UIImage>()->color = kBackdrop;
  popup.AddComponent<CanvasGroup>();
  // The picture is a child of the backdrop's object, so it is drawn over the dimming and not
  // tinted by it.
  Panel("Panel", popup, {0, 0}, panelSize).AddComponent<UIImage>()->sprite = SpriteId(image);
  // The caller receives an inactive object and has to activate it to show the popup; children
  // added before then stay hidden with it.
  popup.SetActive(false);
  return popup;
}

}  // namespace authoring

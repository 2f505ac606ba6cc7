/*
 * Converts between the stored position, size and pivot and the margins seen from the anchors, and
 * builds the final rectangle from the anchors plus those margins.
 */
#include "platform/gui/rect_transform.h"

Vec2 RectTransform::offsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// The size takes up the change and the position shifts by the part right of the pivot. With pivot
// 0.5, size 100 and position 0, moving the left margin from -50 to -40 gives size 90 and position
// 5, and the right margin stays 50.
void RectTransform::SetOffsetMin(Vec2 offset) {
  Vec2 change = offset - offsetMin();
  if (!(change == Vec2{})) scene_detail::NoteVisualChange();
  sizeDelta = sizeDelta - change;
  anchoredPosition = anchoredPosition + Vec2{change.x * (1 - pivot.x), change.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 offset) {
  Vec2 change = offset - offsetMax();
  if (!(change == Vec2{})) scene_detail::NoteVisualChange();
  sizeDelta = sizeDelta + change;
  anchoredPosition = anchoredPosition + Vec2{change.x * pivot.x, change.y * pivot.y};
}

UIRect RectTransform::RectIn(UIRect parent) const {
  Vec2 low{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
  Vec2 high{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
  // In a parent 200 wide with anchors 0 and 1, margins 10 and -10 give x 10 and width 180.
  Vec2 corner = low + offsetMin();
  Vec2 far = high + offsetMax();
  return {corner.x, corner.y, far.x - corner.x, far.y - corner.y};
}

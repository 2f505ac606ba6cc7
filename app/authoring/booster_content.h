#pragma once

#include <vector>

#include "platform/scene/component_ref.h"
#include "platform/scene/scene_object.h"

class Button;
class GridEffect;
class MakeBoardLevel;

// The boosters' part of the game scene: the booster controller with its stocks, the three booster buttons
// (`booster1` … `booster3`) with their stock labels and click handlers, the hammer and the sword with their
// strike and sweep, the free-move overlay and the placement preview's markers. The booster buttons are
// appended to `locked`, the buttons the lesson locks. Returns the placement preview, which the lesson also
// uses.
Ref<GridEffect> AuthorBoosterContent(SceneObject world, SceneObject canvas, Ref<MakeBoardLevel> small,
                                     Ref<MakeBoardLevel> large, std::vector<Ref<Button>>& locked);

/*
 * Both getters ask IsEmpty first, so a cell missing its box or owner yields neither.
 */
#include "game/grid_list.h"

#include "game/block_obj.h"

bool GridCell::IsEmpty() const { return !box_ || !owner_; }

SceneObject GridCell::Box() const { return IsEmpty() ? SceneObject() : box_; }

Ref<BlockObj> GridCell::Block() const { return IsEmpty() ? Ref<BlockObj>() : owner_; }

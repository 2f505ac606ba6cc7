#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "platform/sdl/paint_op.h"

// Where a paint must draw when what the last paint drew is still on the target: around every call that
// is not in both paints in the same order (a call gone, added or changed), as a few rectangles inside
// `screen`, each grown over the whole reach of any call it cuts that cannot be drawn clipped. Painting
// every call that reaches into them, clipped to them, gives the same pixels as a whole paint. Empty when
// both paints draw the same.
std::vector<SDL_Rect> ChangedRegions(const std::vector<PaintOp>& before, const std::vector<PaintOp>& after,
                                     const SDL_Rect& screen);

// No more rectangles than this: past it, the two whose joining adds the least area are joined.
inline constexpr std::size_t kMostChangedRegions = 4;

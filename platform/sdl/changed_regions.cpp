#include "platform/sdl/changed_regions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// How far ahead a call is looked for in the other paint, so that an added or removed call leaves the
// calls after it matched.
constexpr std::size_t kLookAhead = 16;

std::int64_t Area(const SDL_Rect& rect) { return std::int64_t{rect.w} * rect.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect joined;
  SDL_UnionRect(&a, &b, &joined);
  return joined;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Rectangles that never overlap, no more than kMostChangedRegions of them.
class Regions {
 public:
  explicit Regions(const SDL_Rect& screen) : screen_(screen) {}

  void Add(const SDL_Rect& reach) {
    SDL_Rect rect;
    if (!SDL_IntersectRect(&reach, &screen_, &rect)) return;
    for (auto it = rects_.begin(); it != rects_.end();) {
      if (SDL_HasIntersection(&*it, &rect)) {
        rect = Union(rect, *it);
        rects_.erase(it);
        it = rects_.begin();
      } else {
        ++it;
      }
    }
    rects_.push_back(rect);
    if (rects_.size() > kMostChangedRegions) JoinCheapestPair();
  }

  // Grows a region the reach cuts over all of it; false when none cuts it.
  bool Cover(const SDL_Rect& reach) {
    SDL_Rect rect;
    if (!SDL_IntersectRect(&reach, &screen_, &rect)) return false;
    const bool cut = std::any_of(rects_.begin(), rects_.end(), [&](const SDL_Rect& region) {
      return SDL_HasIntersection(&region, &rect) && !Contains(region, rect);
    });
    if (cut) Add(rect);
    return cut;
  }

  std::vector<SDL_Rect> Take() { return std::move(rects_); }

 private:
  void JoinCheapestPair() {
    std::size_t first = 0;
    std::size_t second = 1;
    std::int64_t cheapest = std::numeric_limits<std::int64_t>::max();
    for (std::size_t a = 0; a < rects_.size(); ++a) {
      for (std::size_t b = a + 1; b < rects_.size(); ++b) {
        const std::int64_t added = Area(Union(rects_[a], rects_[b])) - Area(rects_[a]) - Area(rects_[b]);
        if (added < cheapest) {
          cheapest = added;
          first = a;
          second = b;
        }
      }
    }
    const SDL_Rect joined = Union(rects_[first], rects_[second]);
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(second));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(first));
    Add(joined);
  }

  SDL_Rect screen_;
  std::vector<SDL_Rect> rects_;
};

// How many calls on from `from` in `calls` the call `wanted` is, within the look-ahead; 0 when not there.
std::size_t Ahead(const std::vector<PaintOp>& calls, std::size_t from, const PaintOp& wanted) {
  for (std::size_t step = 1; step <= kLookAhead && from + step < calls.size(); ++step) {
    if (calls[from + step] == wanted) return step;
  }
  return 0;
}

}  // namespace

std::vector<SDL_Rect> ChangedRegions(const std::vector<PaintOp>& before, const std::vector<PaintOp>& after,
                                     const SDL_Rect& screen) {
  Regions regions(screen);
  std::size_t i = 0;
  std::size_t j = 0;
  // Calls matched keep their order in both paints; every call left unmatched is a change where it reaches.
  while (i < before.size() && j < after.size()) {
    if (before[i] == after[j]) {
      ++i;
      ++j;
      continue;
    }
    const std::size_t gone = Ahead(before, i, after[j]);
    const std::size_t added = Ahead(after, j, before[i]);
    if (gone > 0 && (added == 0 || gone <= added)) {
      for (const std::size_t end = i + gone; i < end; ++i) regions.Add(Reach(before[i]));
    } else if (added > 0) {
      for (const std::size_t end = j + added; j < end; ++j) regions.Add(Reach(after[j]));
    } else {
      regions.Add(Reach(before[i++]));
      regions.Add(Reach(after[j++]));
    }
  }
  for (; i < before.size(); ++i) regions.Add(Reach(before[i]));
  for (; j < after.size(); ++j) regions.Add(Reach(after[j]));
  // A call that cannot be drawn clipped is drawn whole wherever it is drawn at all.
  for (bool grown = true; grown;) {
    grown = false;
    for (const PaintOp& op : after) {
      if (!ClipSafe(op) && regions.Cover(Reach(op))) grown = true;
    }
  }
  return regions.Take();
}

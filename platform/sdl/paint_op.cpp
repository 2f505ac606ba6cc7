/*
 * Compares, measures and draws recorded paint calls for an SDL renderer. ChangedRegions matches
 * two paints by the equality, takes the area of unmatched calls from Reach, and widens a region
 * over a whole call where ClipSafe refuses it. ExecuteIn draws a call for one region by cutting a
 * copy down to it, and hands everything else unchanged to Execute. Reach must cover each pixel
 * Execute can touch, or a changed call would leave old pixels behind.
 */
#include "platform/sdl/paint_op.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && SameColor(a.color, b.color) &&
         a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

SDL_Rect Grown(const SDL_Rect& rect, int margin) {
  return {rect.x - margin, rect.y - margin, rect.w + 2 * margin, rect.h + 2 * margin};
}

}  // namespace

// ChangedRegions skips calls that compare equal, so a field that affects the pixels has to be
// compared here. The four-iterator std::equal also tells lists of different lengths apart.
bool operator==(const PaintOp& a, const PaintOp& b) {
  // The texture is told by its serial alone: its address may be another's by now.
  return a.kind == b.kind && a.textureSerial == b.textureSerial && a.wholeSource == b.wholeSource &&
         SameRect(a.source, b.source) && a.sourceWidth == b.sourceWidth && a.sourceHeight == b.sourceHeight &&
         SameRect(a.dest, b.dest) && a.angle == b.angle && a.flip == b.flip && SameColor(a.color, b.color) &&
         a.blend == b.blend && a.indices == b.indices &&
         std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(), b.vertices.end(), SameVertex);
}

SDL_Rect Reach(const PaintOp& op) {
  switch (op.kind) {
    case PaintOp::Kind::Fill: return op.dest;
    // Its diagonals end a pixel past the box.
    case PaintOp::Kind::Cross: return Grown(op.dest, 1);
    case PaintOp::Kind::Fan: {
      // Without vertices there is nothing to measure, and front() below needs at least one.
      if (op.vertices.empty()) return {0, 0, 0, 0};
      float left = op.vertices.front().position.x;
      float right = left;
      float top = op.vertices.front().position.y;
      float bottom = top;
      for (const SDL_Vertex& vertex : op.vertices) {
        left = std::min(left, vertex.position.x);
        right = std::max(right, vertex.position.x);
        top = std::min(top, vertex.position.y);
        bottom = std::max(bottom, vertex.position.y);
      }
      // Rounded outwards so that partly covered pixels count: x from 10.2 to 20.5 gives 10 to 21,
      // and with the margin a box at 9 that is 13 wide.
      const int x = static_cast<int>(std::floor(left));
      const int y = static_cast<int>(std::floor(top));
      return Grown({x, y, static_cast<int>(std::ceil(right)) - x, static_cast<int>(std::ceil(bottom)) - y}, 1);
    }
    case PaintOp::Kind::Copy: break;
  }
  // A flip mirrors the pixels inside the same box, so only an angle widens the reach.
  if (op.angle == 0) return op.dest;
  // Turned about its centre: the box around the turned box, with a pixel for rounding.
  const double radians = op.angle * std::numbers::pi / 180;
  const double cosine = std::fabs(std::cos(radians));
  const double sine = std::fabs(std::sin(radians));
  // A 100 by 100 box at 0,0 turned by 45 degrees is about 141.4 wide around the centre 50, so it
  // runs from -20.7 to 120.7; rounded outwards and grown, that is x -22 and width 144.
  const double width = op.dest.w * cosine + op.dest.h * sine;
  const double height = op.dest.w * sine + op.dest.h * cosine;
  const double centreX = op.dest.x + op.dest.w / 2.0;
  const double centreY = op.dest.y + op.dest.h / 2.0;
  const int x = static_cast<int>(std::floor(centreX - width / 2));
  const int y = static_cast<int>(std::floor(centreY - height / 2));
  return Grown({x, y, static_cast<int>(std::ceil(centreX + width / 2)) - x,
                static_cast<int>(std::ceil(centreY + height / 2)) - y},
               1);
}

// False makes ChangedRegions grow a region over the call's whole reach, and makes ExecuteIn draw
// it uncut.
bool ClipSafe(const PaintOp& op) {
  if (op.kind == PaintOp::Kind::Fill) return true;
  if (op.kind != PaintOp::Kind::Copy || op.angle != 0 || op.flip != SDL_FLIP_NONE) return false;
  // A scaled copy clipped maps its pixels from another origin; one stretched from a single row or column
  // has only one pixel to map to.
  const bool acrossSafe = op.sourceWidth == op.dest.w || op.sourceWidth == 1;
  // Each axis is judged alone: 64 source rows onto 64 pass, 1 onto 128 passes, 64 onto 128 fails.
  const bool downSafe = op.sourceHeight == op.dest.h || op.sourceHeight == 1;
  return acrossSafe && downSafe;
}

namespace {

// The copy's source and destination cut to `region` along one axis: a stretch from a single pixel keeps
// its pixel, a copy at its size moves its source as far as its destination.
void CutAxis(int& sourceAt, int& sourceLength, int destAt, int destLength, int cutAt, int cutLength) {
  // With source 10, destination 50 and both 100 long, a cut at 70 of length 30 gives source 30,
  // length 30. A single pixel stretched over 100 stays as it is.
  if (sourceLength != 1 || destLength == 1) {
    sourceAt += cutAt - destAt;
    sourceLength = cutLength;
  }
}

}  // namespace

void ExecuteIn(SDL_Renderer* renderer, const PaintOp& op, const SDL_Rect& region) {
  SDL_Rect cut;
  // A call that is not cut is drawn whole, even past the region: no clip rectangle is set here, so
  // keeping it inside is left to the caller's clip.
  if (op.kind != PaintOp::Kind::Copy || !ClipSafe(op) || !SDL_IntersectRect(&op.dest, &region, &cut)) {
    Execute(renderer, op);
    return;
  }
  PaintOp part = op;
  part.wholeSource = false;
  // CutAxis shifts the source rectangle, so a whole-texture copy first needs one spelled out,
  // starting at 0,0.
  if (op.wholeSource) part.source = {0, 0, op.sourceWidth, op.sourceHeight};
  CutAxis(part.source.x, part.source.w, op.dest.x, op.dest.w, cut.x, cut.w);
  CutAxis(part.source.y, part.source.h, op.dest.y, op.dest.h, cut.y, cut.h);
  part.dest = cut;
  Execute(renderer, part);
}

// Draw colour and blend mode stay on the renderer, and the colour, alpha and blend settings on the
// texture, so each call sets its own before drawing.
void Execute(SDL_Renderer* renderer, const PaintOp& op) {
  switch (op.kind) {
    case PaintOp::Kind::Fill:
      SDL_SetRenderDrawBlendMode(renderer, op.blend);
      SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
      SDL_RenderFillRect(renderer, &op.dest);
      return;
    case PaintOp::Kind::Cross:
      SDL_SetRenderDrawBlendMode(renderer, op.blend);
      SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
      SDL_RenderDrawRect(renderer, &op.dest);
      SDL_RenderDrawLine(renderer, op.dest.x, op.dest.y, op.dest.x + op.dest.w, op.dest.y + op.dest.h);
      SDL_RenderDrawLine(renderer, op.dest.x + op.dest.w, op.dest.y, op.dest.x, op.dest.y + op.dest.h);
      return;
    case PaintOp::Kind::Fan:
      SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
      SDL_SetTextureAlphaMod(op.texture, op.color.a);
      SDL_SetTextureBlendMode(op.texture, op.blend);
      SDL_RenderGeometry(renderer, op.texture, op.vertices.data(), static_cast<int>(op.vertices.size()),
                         op.indices.data(), static_cast<int>(op.indices.size()));
      return;
    case PaintOp::Kind::Copy: break;
  }
  SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
  SDL_SetTextureAlphaMod(op.texture, op.color.a);
  SDL_SetTextureBlendMode(op.texture, op.blend);
  const SDL_Rect* source = op.wholeSource ? nullptr : &op.source;
  if (op.angle == 0 && op.flip == SDL_FLIP_NONE) {
    SDL_RenderCopy(renderer, op.texture, source, &op.dest);
  } else {
    // The null centre makes SDL turn the copy about the middle of its destination, which is the
    // point Reach measures from.
    SDL_RenderCopyEx(renderer, op.texture, source, &op.dest, op.angle, nullptr, op.flip);
  }
}

#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// One drawing call of the painter, resolved from a draw item before anything is drawn. A paint keeps its
// calls, so the next one can tell where the screen changed by comparing its calls with them.
struct PaintOp {
  enum class Kind {
    // A texture copied (scaled, turned or flipped as given), tinted.
    Copy,
    // A plain box in `color`.
    Fill,
    // A textured fan of triangles (a radial fill).
    Fan,
    // A box's outline and diagonals in `color` (over a fill, the placeholder of a picture without art).
    Cross,
  };

  Kind kind = Kind::Copy;
  SDL_Texture* texture = nullptr;
  // Given once to each texture made: one freed and another made at its address are told apart.
  std::uint64_t textureSerial = 0;
  // The part of the texture drawn (all of it when `wholeSource`) and the size of that part.
  bool wholeSource = true;
  SDL_Rect source{};
  int sourceWidth = 0;
  int sourceHeight = 0;
  SDL_Rect dest{};
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  // The tint of a copy or fan, the colour of a fill or cross.
  SDL_Color color{};
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;

  friend bool operator==(const PaintOp& a, const PaintOp& b);
};

// Every pixel the call may change.
SDL_Rect Reach(const PaintOp& op);

// Whether drawing the call clipped to part of its reach gives those pixels exactly as drawing it whole:
// true of fills and of copies neither scaled nor turned (nor stretched from a single row or column).
bool ClipSafe(const PaintOp& op);

// Draws the call.
void Execute(SDL_Renderer* renderer, const PaintOp& op);
// Draws the part of the call inside `region`, the renderer's clip. A copy stretched from a single row or
// column is cut to the region here: SDL, clipping it, would round the one row or column away.
void ExecuteIn(SDL_Renderer* renderer, const PaintOp& op, const SDL_Rect& region);

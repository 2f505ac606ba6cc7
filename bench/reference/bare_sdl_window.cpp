// The bare SDL2 program the desktop game is measured against (bench/desktop_side_by_side.sh): a 540x960
// window on the renderer SDL picks (SDL_RENDER_DRIVER chooses), cleared and presented at 60 frames a
// second, and from PLAY_AFTER seconds after its first frame on, RECTS filled rectangles a frame besides.
// usage: bare_sdl_window SECONDS [RECTS [PLAY_AFTER]]
// Prints "renderer=NAME" and then "first frame presented" on standard error once its first frame is
// presented; it runs for SECONDS or until its window is closed.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr Uint32 kFrameMs = 16;

void DrawFrame(SDL_Renderer* renderer, int rects) {
  SDL_SetRenderDrawColor(renderer, 20, 20, 40, 255);
  SDL_RenderClear(renderer);
  for (int i = 0; i < rects; ++i) {
    const SDL_Rect rect{(i % 10) * 54, (i / 10 % 16) * 60, 50, 50};
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(40 + i % 200), 120, 200, 255);
    SDL_RenderFillRect(renderer, &rect);
  }
  SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bare_sdl_window SECONDS [RECTS [PLAY_AFTER]]\n");
    return 2;
  }
  const Uint32 runMs = static_cast<Uint32>(std::atoi(argv[1])) * 1000;
  const int rects = argc > 2 ? std::atoi(argv[2]) : 0;
  const Uint32 playAfterMs = argc > 3 ? static_cast<Uint32>(std::atoi(argv[3])) * 1000 : 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_sdl_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) {
    std::fprintf(stderr, "bare_sdl_window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  DrawFrame(renderer, 0);
  std::fprintf(stderr, "renderer=%s\nfirst frame presented\n", info.name);
  const Uint32 first = SDL_GetTicks();
  bool open = true;
  while (open && SDL_GetTicks() - first < runMs) {
    const Uint32 start = SDL_GetTicks();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) open = false;
    }
    DrawFrame(renderer, start - first >= playAfterMs ? rects : 0);
    // Vsync is not honoured everywhere (Xvfb has none): the frame's rest is slept.
    const Uint32 spent = SDL_GetTicks() - start;
    if (spent < kFrameMs) SDL_Delay(kFrameMs - spent);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

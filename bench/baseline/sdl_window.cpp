// The baseline of the idle benchmark: a bare SDL2 window of 800 x 600 that only clears and presents,
// at 60 frames a second (slept, as the game's frames are), until it is asked to quit. Like the
// game, it tells the benchmark when its first frame shows: one byte to the descriptor that
// VREL_FIRST_FRAME_FD names.
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>

#include "mark_first_frame.h"

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) return 1;
  // 60 frames a second on the millisecond clock, the fraction carried as the game's timer does.
  const Uint64 start = SDL_GetTicks64();
  for (Uint64 frame = 1;; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 0;
      }
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    MarkFirstFrame();
    const Uint64 due = start + frame * 1000 / 60;
    const Uint64 now = SDL_GetTicks64();
    if (due > now) SDL_Delay(static_cast<Uint32>(due - now));
  }
}

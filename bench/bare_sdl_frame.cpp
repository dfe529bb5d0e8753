// The baseline of book_bench: the least a program does to show a first frame, with nothing of
// the app linked in. It starts SDL's video, opens a software renderer over a 540x960 picture as
// the headless app does, draws one frame and writes one byte to say so.

#include <SDL.h>
#include <unistd.h>

int main()
{
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return 1;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer)
        return 1;
    SDL_SetRenderDrawColor(renderer, 250, 245, 237, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    // Left without tidying up, as the measured app child is.
    (void)!write(STDOUT_FILENO, "x", 1);
    _exit(0);
}

// The yardstick for the game's CPU use: an SDL loop that presents a 425x296 streaming texture
// with vsync and does nothing else.
#include "render/Surface.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? SDL_atoi(argv[1]) : 10;
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window =
        SDL_CreateWindow("empty loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_BORDERLESS);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    using namespace kobrlin::render;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                             kPlayfieldWidth, kPlayfieldHeight);
    std::vector<uint32_t> pixels(kPlayfieldWidth * kPlayfieldHeight, 0x204060);
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds) * 1000;
    Uint64 frames = 0, last = 0;
    while (SDL_GetTicks64() < end) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        pixels[frames % pixels.size()] ^= 0xFFFFFF;
        SDL_UpdateTexture(texture, nullptr, pixels.data(), kPlayfieldWidth * 4);
        SDL_RenderClear(renderer);
        const SDL_Rect place{kPlayfieldLeft, kPlayfieldTop, kPlayfieldWidth, kPlayfieldHeight};
        SDL_RenderCopy(renderer, texture, nullptr, &place);
        SDL_RenderPresent(renderer);
        // The same frame cap as the game, for drivers that do not wait for the vertical blank.
        const Uint64 now = SDL_GetTicks64();
        if (now - last < 16)
            SDL_Delay(static_cast<Uint32>(16 - (now - last)));
        last = SDL_GetTicks64();
        ++frames;
    }
    SDL_Log("frames: %llu", static_cast<unsigned long long>(frames));
    SDL_Quit();
    return 0;
}

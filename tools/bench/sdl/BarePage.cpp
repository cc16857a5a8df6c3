// The yardstick for the page's load time: the barest SDL2 page the same emscripten makes, a
// 640x480 window showing one picture (the menu's backdrop), built -Oz by tools/bench/web-page.sh.
// It says when the picture is on the canvas (window.kobrlinBareShown, ms after navigation).
#include <SDL.h>
#include <emscripten.h>

int main()
{
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 640, 480, 0);
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (SDL_Surface* picture = SDL_LoadBMP("picture.bmp")) {
        SDL_BlitSurface(picture, nullptr, screen, nullptr);
        SDL_FreeSurface(picture);
    }
    SDL_UpdateWindowSurface(window);
    EM_ASM(window.kobrlinBareShown = performance.now());
    emscripten_exit_with_live_runtime();
}

// Kobrlin! — a Christmas arcade game.
#include "platform/SdlGame.h"

#include <SDL.h>

int main(int, char**)
{
    return kobrlin::platform::runGame();
}

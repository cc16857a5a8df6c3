#pragma once
// The game on SDL: the borderless window, its renderer and textures, the event loop, the
// clock, cursor, message box, web links and fullscreen. Owns the window thread.
namespace kobrlin::platform {

// Runs the game until its window closes; returns the process exit code.
int runGame();

} // namespace kobrlin::platform

#pragma once
// The files the game reads from the `data` folder of the current directory.

namespace kobrlin::data {

inline constexpr const char* kCursorPath = "data/cursor.cur";
inline constexpr const char* kFontPath = "data/thorazin.ttf";
inline constexpr const char* kHighScorePath = "data/data.dat";
inline constexpr const char* kMusicPath = "data/music.ogg";

} // namespace kobrlin::data

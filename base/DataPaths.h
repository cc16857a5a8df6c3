#pragma once
// The files the game reads from the `data` folder of the current directory.

namespace kobrlin::data {

inline constexpr const char* kCursorPath = "data/cursor.cur";
inline constexpr const char* kFontPath = "data/thorazin.ttf";
inline constexpr const char* kHighScorePath = "data/data.dat";
inline constexpr const char* kMusicPath = "data/music.ogg";
// The player's rounds (app/RoundArchive.h): the last one finished, the best one, the top ten.
inline constexpr const char* kLastRoundPath = "data/last-round.replay";
inline constexpr const char* kBestRoundPath = "data/best-round.replay";
inline constexpr const char* kTopTenPath = "data/top-ten.dat";
// The day's rounds (app/DailyRound.h): each recent day's seed, its ranked try, its best score.
inline constexpr const char* kDailyPath = "data/daily.dat";
// The page has no home folder: its settings are kept beside the record, in the browser's store.
inline constexpr const char* kPageSettingsPath = "data/settings.ini";

} // namespace kobrlin::data

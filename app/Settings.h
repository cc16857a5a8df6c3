#pragma once
// The game's only settings: the two web addresses of the links. Their pages are the ones
// shown under the logos in the menu card and the links panel.

namespace kobrlin::settings {

// The media partner's (publisher's) home page: the logo on the menu card and in the links panel.
inline constexpr const char* kPublisherHomePage = "https://www.vanocni-posta.example/";
// The developer's page, under its logo in the links panel.
inline constexpr const char* kSecondPage = "https://www.snehova-dilna.example/";

// Where the game keeps what it reads from the current directory.
inline constexpr const char* kCursorPath = "data/cursor.cur";
inline constexpr const char* kFontPath = "data/thorazin.ttf";
inline constexpr const char* kHighScorePath = "data/data.dat";

} // namespace kobrlin::settings

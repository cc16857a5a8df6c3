#pragma once
// The game's only settings: the two web addresses of the links. Their pages are the ones
// shown under the logos in the menu card and the links panel. The data files' paths are in
// base/DataPaths.h.

namespace kobrlin::settings {

// The media partner's (publisher's) home page: the logo on the menu card and in the links panel.
inline constexpr const char* kPublisherHomePage = "https://www.vanocni-posta.example/";
// The developer's page, under its logo in the links panel.
inline constexpr const char* kSecondPage = "https://www.snehova-dilna.example/";

} // namespace kobrlin::settings

#pragma once
// The browser build's folder, served read-only: a path names a regular file inside the folder
// or nothing (no "..", no file outside through a link, no hidden files). Its files say where
// they come from (X-Kobrlin-Scores), so the page asks api/v1/info only here. Any thread.
#include "server/HttpServer.h"

#include <string>

namespace kobrlin::scores {

class WebFolder {
public:
    // Throws GameError when there is no such folder.
    explicit WebFolder(const std::string& folder);
    HttpReply get(const std::string& path) const;

private:
    std::string root_; // canonical
};

} // namespace kobrlin::scores

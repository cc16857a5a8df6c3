/*
 * Turns a request path into the contents of a file under one root folder, with a content type
 * chosen by the file's extension. The constructor resolves the root once; get() first refuses
 * paths by their text, then resolves the file and compares the result with the root. Nothing is
 * cached: each request reads its file whole into the reply.
 */
#include "server/WebFolder.h"

#include "base/GameError.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace kobrlin::scores {

namespace {

const std::map<std::string, std::string>& types()
{
    static const std::map<std::string, std::string> byExtension{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".wasm", "application/wasm"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".svg", "image/svg+xml"},
        {".ogg", "audio/ogg"},
        {".txt", "text/plain; charset=utf-8"},
        {".webmanifest", "application/manifest+json"},
    };
    return byExtension;
}

} // namespace

WebFolder::WebFolder(const std::string& folder)
{
    std::error_code error;
    // Links in the root are resolved here because get() compares it with resolved file paths; an
    // unresolved root would match none of them.
    const std::filesystem::path root = std::filesystem::canonical(folder, error);
    if (error || !std::filesystem::is_directory(root))
        throw GameError("no such folder: " + folder);
    root_ = root.string();
}

HttpReply WebFolder::get(const std::string& path) const
{
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
        return errorReply(400, "bad path");
    for (size_t start = 1; start <= path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, slash - start);
        // One test covers ".", ".." and hidden names in any part of the path: "/a/../b" stops at
        // its second part.
        if (!part.empty() && part[0] == '.')
            return errorReply(404, "no such resource");
        start = slash + 1;
    }
    std::string relative = path.substr(1);
    // "/" becomes "index.html" and "/game/" becomes "game/index.html"; "/game" without the slash
    // names the directory itself and ends in a 404.
    if (relative.empty() || relative.back() == '/')
        relative += "index.html";
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(std::filesystem::path(root_) / relative, error);
    const std::string text = file.string();
    // The character after the root must be a slash: with root /srv/web, the file /srv/web2/a
    // shares the prefix but has a "2" there. The test also catches a link leading out, and "//x",
    // whose second slash makes the joined path absolute and discards the root.
    if (error || text.compare(0, root_.size(), root_) != 0 || text.size() <= root_.size() ||
        text[root_.size()] != '/' || !std::filesystem::is_regular_file(file, error))
        return errorReply(404, "no such resource");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return errorReply(404, "no such resource");
    HttpReply reply;
    reply.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The lookup is case-sensitive, so ".PNG" goes out as application/octet-stream.
    const auto type = types().find(file.extension().string());
    reply.contentType = type == types().end() ? "application/octet-stream" : type->second;
    reply.headers.emplace_back("X-Kobrlin-Scores", "1");
    return reply;
}

} // namespace kobrlin::scores

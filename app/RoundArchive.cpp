#include "app/RoundArchive.h"

#include "app/HighScores.h"
#include "assets/DataFile.h"
#include "base/FileSystem.h"
#include "base/FolderLock.h"
#include "base/GameError.h"
#include "i18n/Messages.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>

namespace kobrlin {

std::string localDate()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now); // window thread only: no other caller races it
    char text[16] = "1970-01-01";
    if (local)
        std::strftime(text, sizeof text, "%Y-%m-%d", local);
    return text;
}

namespace {

// The given operations with the in-place rewrite refused.
class WholeOnly final : public SaveFileOps {
public:
    explicit WholeOnly(SaveFileOps& ops) : ops_(ops) {}
    int createTemporary(const std::string& target, std::string& tempPath) override
    {
        return ops_.createTemporary(target, tempPath);
    }
    int openInPlace(const std::string& /*target*/) override
    {
        errno = EACCES;
        return -1;
    }
    long write(int fd, const char* data, size_t size) override { return ops_.write(fd, data, size); }
    int truncate(int fd, size_t length) override { return ops_.truncate(fd, length); }
    int sync(int fd) override { return ops_.sync(fd); }
    int close(int fd) override { return ops_.close(fd); }
    int replaceFile(const std::string& from, const std::string& to) override { return ops_.replaceFile(from, to); }
    int remove(const std::string& path) override { return ops_.remove(path); }

private:
    SaveFileOps& ops_;
};

} // namespace

SaveResult saveWhole(const std::string& path, const std::string& bytes, SaveFileOps& ops)
{
    WholeOnly whole(ops);
    return saveReplacing(path, bytes, 0, whole);
}

std::string mergeKeptCopies(KeptFile file, const std::string& mine, const std::string& theirs,
                            const ReplayScoreOf& scoreOf)
{
    const ReplayScoreOf score = scoreOf ? scoreOf : [](std::string_view replay) { return readReplay(replay).score; };
    const auto scoreIn = [&](const std::string& replay) -> std::optional<int32_t> {
        try {
            return score(replay);
        } catch (const GameError&) {
            return std::nullopt;
        }
    };
    switch (file) {
    case KeptFile::record: return HighScores::higherRecord(mine, theirs);
    case KeptFile::lastRound: return mine.empty() ? theirs : mine;
    case KeptFile::bestRound: {
        const std::optional<int32_t> my = scoreIn(mine), their = scoreIn(theirs);
        return my && (!their || *my > *their) ? mine : theirs;
    }
    case KeptFile::topTen: break;
    }
    TopTen merged, own;
    try {
        own = TopTen::read(mine);
    } catch (const GameError&) {
        return theirs;
    }
    try {
        merged = TopTen::read(theirs);
    } catch (const GameError&) {
        return mine;
    }
    for (const TopTenRound& round : own.rounds())
        if (std::find(merged.rounds().begin(), merged.rounds().end(), round) == merged.rounds().end())
            merged.add(round);
    return merged.write();
}

RoundArchive::RoundArchive(ArchivePaths paths, ScoreOf scoreOf, Today today)
    : paths_(std::move(paths)), scoreOf_(std::move(scoreOf)), today_(std::move(today))
{
    if (!scoreOf_)
        scoreOf_ = [](std::string_view replay) { return readReplay(replay).score; };
    if (!today_)
        today_ = localDate;
}

std::optional<std::string> RoundArchive::readKept(const std::string& path, size_t maxBytes)
{
    std::string bytes;
    switch (readDataFile(path, maxBytes, bytes)) {
    case DataFileStatus::ok: return bytes;
    case DataFileStatus::cannotOpen: return std::nullopt; // none kept yet
    case DataFileStatus::notAFile: complain(i18n::tr("%s is not a file; no round can be kept there", path)); break;
    case DataFileStatus::tooLarge: complain(i18n::tr("%s is too large; the next round replaces it", path)); break;
    case DataFileStatus::readError: complain(i18n::tr("Cannot open file %s", path)); break;
    }
    return std::nullopt;
}

void RoundArchive::complain(std::string problem)
{
    // Each problem once: the panel reads the table every time it opens. Two at once are both said.
    if (!said_.insert(problem).second)
        return;
    problem_ = problem_ ? *problem_ + "\n" + problem : std::move(problem);
}

void RoundArchive::save(const std::string& path, const std::string& bytes)
{
    // A copy of the game with no data folder keeps no rounds; the missing record says so already.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder, ec))
        return;
    std::string failure;
    switch (saveWhole(path, bytes, *ops_)) {
    case SaveResult::saved: return;
    case SaveResult::cannotCreate: failure = i18n::tr("Cannot create file %s", path); break;
    case SaveResult::writeError: failure = i18n::tr("Stream write error"); break;
    }
    // Said once a run: the player can do nothing about it between rounds.
    if (std::exchange(saveFailureSaid_, true))
        return;
    throw GameError(failure);
}

const TopTen& RoundArchive::topTen()
{
    table_ = TopTen();
    if (const std::optional<std::string> bytes = readKept(paths_.topTen, kMaxTopTenBytes)) {
        try {
            table_ = TopTen::read(*bytes);
        } catch (const GameError& e) {
            complain(i18n::tr("%s: %s; the next round in the ten replaces it", paths_.topTen, e.what()));
        }
    }
    return table_;
}

std::optional<std::string> RoundArchive::bestRound()
{
    return readKept(paths_.bestRound, kMaxReplayBytes);
}

std::optional<std::string> RoundArchive::lastRound()
{
    return readKept(paths_.lastRound, kMaxReplayBytes);
}

void RoundArchive::roundEnded(std::string replay, int32_t score)
{
    pending_ = Pending{std::move(replay), score, today_(), std::exchange(comparedEarly_, std::nullopt)};
    std::optional<std::string> failure;
    const auto attempt = [&](const std::function<void()>& step) {
        try {
            step();
        } catch (const GameError& e) {
            if (!failure)
                failure = e.what();
        }
    };
    attempt([&] { save(paths_.lastRound, pending_->replay); });
    attempt([&] {
        // Compared with the kept round as it is when this one is saved: another game may be
        // keeping a better one at this moment.
        const FolderLock lock(resolveLinks(paths_.bestRound), FolderLock::Mode::exclusive);
        bool better = true;
        if (const std::optional<std::string> kept = bestRound()) {
            try {
                better = score > scoreOf_(*kept);
            } catch (const GameError&) {
                // A damaged best round gives way to any round, and the player hears why it went.
                complain(i18n::tr("%s is damaged; this round replaces it", paths_.bestRound));
                better = true;
            }
        }
        if (better)
            save(paths_.bestRound, pending_->replay);
    });
    attempt([&] { settle(); });
    if (failure)
        throw GameError(*failure);
}

void RoundArchive::recordCompared(bool reachedRecord)
{
    if (pending_ && !pending_->reachedRecord) {
        pending_->reachedRecord = reachedRecord;
        settle();
    } else {
        comparedEarly_ = reachedRecord;
    }
}

bool RoundArchive::recordNamed(const std::string& name)
{
    if (!pending_ || pending_->reachedRecord != true)
        return false;
    if (!name.empty())
        lastName_ = name;
    Pending round = std::move(*pending_);
    pending_.reset();
    enter(std::move(round), lastName_);
    return true;
}

void RoundArchive::settle()
{
    if (!pending_ || pending_->reachedRecord != false)
        return;
    Pending round = std::move(*pending_);
    pending_.reset();
    enter(std::move(round), {});
}

void RoundArchive::enter(Pending round, const std::string& name)
{
    TopTenRound entry{name, round.score, round.date, std::move(round.replay)};
    // No name (an empty box, none typed yet): the last one typed, else the default; one the
    // table cannot hold (a hand-edited settings file) never costs the round.
    if (entry.name.empty())
        entry.name = unnamedName();
    if (!isTopTenName(entry.name))
        entry.name = defaultName_;
    // Other games on this folder add their rounds too: the table is read, added to and saved
    // under the folder's lock, so each save carries every round saved before it.
    const FolderLock lock(resolveLinks(paths_.topTen), FolderLock::Mode::exclusive);
    TopTen table = topTen();
    if (!table.add(std::move(entry)))
        return;
    save(paths_.topTen, table.write());
    table_ = std::move(table);
}

} // namespace kobrlin

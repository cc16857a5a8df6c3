#pragma once
// The player's rounds kept beside the high-score file: the last round finished, the best round
// ever (replay files), and the top ten (app/TopTen.h). Saved as the record is (saveReplacing:
// atomic, links followed, nothing planted written through), except that a file is never
// rewritten in place (saveWhole); read with a size bound, and a file
// that is not a regular file, too large or damaged counts as none, said once (takeProblem) and
// replaced by the next save. A replay is its file's bytes and its score here; what is in it is
// the replay reader's business. Window thread only.
//
// Names: a round that reaches the record waits for the game-over dialog's OK and takes the
// name typed there (which becomes the last name typed); one that does not takes the last name
// typed at once. Leaving a record's dialog without saving leaves the top ten as it was.
// Invariant: nothing is written but in answer to roundEnded and recordNamed.
#include "app/TopTen.h"
#include "base/DataPaths.h"
#include "base/SafeSave.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace kobrlin {

struct ArchivePaths {
    std::string lastRound = data::kLastRoundPath;
    std::string bestRound = data::kBestRoundPath;
    std::string topTen = data::kTopTenPath;
};

// The score a replay file records; throws GameError when it is none.
using ReplayScoreOf = std::function<int32_t(std::string_view replay)>;

// Today's date on this machine, YYYY-MM-DD.
std::string localDate();

// saveReplacing, but only ever through a fresh temporary file put in place in one step: a file
// of hundreds of kilobytes rewritten in place (a read-only folder) could be cut by a crash
// half-way, so there the file is left as it is (cannotCreate).
SaveResult saveWhole(const std::string& path, const std::string& bytes, SaveFileOps& ops);

// The kept files, for a copy of the game whose saves meet only in a store of their own (the
// page's tabs).
enum class KeptFile { record, lastRound, bestRound, topTen };

// Two copies of a kept file saved apart made one: the top tens' rounds together, the better
// best round (a tie keeps theirs, the earlier), the higher record (a tie keeps mine, as a save
// that reaches the record does), my last round. A copy that does not read gives way to the other.
std::string mergeKeptCopies(KeptFile file, const std::string& mine, const std::string& theirs,
                            const ReplayScoreOf& scoreOf = {});

class RoundArchive {
public:
    using ScoreOf = ReplayScoreOf;
    using Today = std::function<std::string()>;
    // Empty functions: readReplay's score, localDate.
    explicit RoundArchive(ArchivePaths paths = {}, ScoreOf scoreOf = {}, Today today = {});

    // The name a round outside the record takes until one is typed: the name box's default.
    void setDefaultName(std::string name) { defaultName_ = std::move(name); }
    // The last name typed, as remembered from an earlier run; empty: none yet.
    void setLastName(std::string name) { lastName_ = std::move(name); }
    const std::string& lastName() const { return lastName_; }
    // The name a round nobody names is kept under: the last one typed, else (none, or one the
    // top ten cannot hold) the default.
    const std::string& unnamedName() const { return isTopTenName(lastName_) ? lastName_ : defaultName_; }

    // The player's round ended: its replay becomes the last round, and the best round when it
    // scores more than the kept one (or none is kept). Throws GameError when a file cannot be
    // written, after trying every one; once a run (and never when there is no data folder).
    void roundEnded(std::string replay, int32_t score);
    // The game-over dialog opened and compared the score with the record (either before or
    // after roundEnded). Outside the record the round enters the top ten now, if it makes it.
    void recordCompared(bool reachedRecord);
    // OK saved the record under `name`: the round enters the top ten under it, and the name is
    // the last one typed. False when the dialog had no record to name.
    bool recordNamed(const std::string& name);

    // The top ten as the file holds it now (read again on every call: another copy of the
    // game may have saved).
    const TopTen& topTen();
    // The table as topTen() last read it.
    const TopTen& table() const { return table_; }
    // The best round's replay file, when one is kept and readable.
    std::optional<std::string> bestRound();
    // The last round's replay file, the same way.
    std::optional<std::string> lastRound();
    // What was wrong with a file read, once.
    std::optional<std::string> takeProblem() { return std::exchange(problem_, std::nullopt); }

    // The file operations saves go through (tests make one fail).
    void setSaveOps(SaveFileOps* ops) { ops_ = ops; }

private:
    struct Pending {
        std::string replay;
        int32_t score = 0;
        std::string date;
        std::optional<bool> reachedRecord;
    };
    std::optional<std::string> readKept(const std::string& path, size_t maxBytes);
    void save(const std::string& path, const std::string& bytes);
    void enter(Pending round, const std::string& name);
    void settle();
    void complain(std::string problem);

    ArchivePaths paths_;
    ScoreOf scoreOf_;
    Today today_;
    SaveFileOps defaultOps_;
    SaveFileOps* ops_ = &defaultOps_;
    std::string lastName_;
    std::string defaultName_ = "?";
    TopTen table_;
    std::optional<Pending> pending_;
    std::optional<bool> comparedEarly_; // the dialog's comparison came before the round's replay
    std::optional<std::string> problem_;
    std::set<std::string> said_; // problems said already, each once a run
    bool saveFailureSaid_ = false;
};

} // namespace kobrlin

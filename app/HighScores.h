#pragma once
// The high-score rules: the record is the file's first line (the score, a number) and its
// second (the name). At a round's end the record's score is read; a score that reaches it
// is a new best, and OK in the dialog writes it with the name unless a higher one was saved
// since. The menu's panel shows the two lines as they stand. Window thread only.
//
// Invariant: a save happens only after the record read at the round's end succeeded.
#include "base/DataPaths.h"
#include "ui/LineBuffer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace kobrlin {

class HighScores {
public:
    explicit HighScores(std::string path = data::kHighScorePath) : path_(std::move(path)) {}

    // The menu's panel: reads the file; the two lines then come one at a time, so a file
    // with one line shows its score before the missing name fails. All throw GameError.
    void read() { body_.loadFromFile(path_); }
    // As text: the file's Windows-1250 (or a UTF-8 editor's) bytes in UTF-8.
    std::string recordScore() const { return body_.lineText(0); }
    std::string recordName() const { return body_.lineText(1); }

    // The round's end: the record's score. Throws GameError when the file cannot be read or
    // its first line is no number; nothing can be saved then. An empty file, what a save cut
    // short by a crash could leave, holds no record: any score beats it, so that the next save
    // mends it, and `takeProblem` says once what was wrong.
    int32_t readBest();
    std::optional<std::string> takeProblem() { return std::exchange(problem_, std::nullopt); }
    static bool isNewBest(int32_t score, int32_t best) { return score >= best; }
    // OK in the dialog: the score and name (UTF-8, saved in Windows-1250) replace the record
    // when the score reached the record read at the round's end and still reaches the one the
    // file holds now (another game may have saved a higher one meanwhile: it stays). False when
    // nothing was saved. Throws GameError when the file cannot be written.
    bool saveIfNewBest(int32_t score, int32_t best, const std::string& name);

    // Of two copies of the record file saved apart (two tabs of the page), the one with the
    // higher score; a tie keeps `mine`, a copy that does not read gives way to the other.
    static std::string higherRecord(const std::string& mine, const std::string& theirs);

private:
    std::string path_;
    ui::LineBuffer body_; // the hidden list box `body`
    bool bestRead_ = false;
    std::optional<std::string> problem_;
};

} // namespace kobrlin

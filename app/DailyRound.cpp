/*
 * Decides which seed a day's round is dealt from and whether it counts as ranked, and remembers
 * both across runs in a small text file. poll() copies what the score server's ticket and boards
 * say into the kept days. start() then turns the ticket in hand, or else the kept or date-only
 * seed, into a DailyStart, and finished() records the best score. The menu's queries follow the
 * same order of choice: the ticket first, then today's kept day, then the date alone. Changes to
 * the days are saved at once and raise revision_.
 */
#include "app/DailyRound.h"

#include "app/UtcDay.h"
#include "assets/DataFile.h"
#include "base/Crc32.h"
#include "base/SafeSave.h"
#include "i18n/Messages.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace kobrlin {

namespace {

// The whole text must be the number: "12x", an empty field, and a value too large for T all give
// nullopt. For an unsigned T a minus sign fails too.
template <typename T> std::optional<T> number(std::string_view text)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The views point into the caller's line, which must outlive them. Runs of spaces give no empty
// fields: "a  b" yields "a", then a space at position 0 is skipped, then "b".
std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> out;
    while (!line.empty()) {
        const size_t space = line.find(' ');
        if (space != 0)
            out.push_back(line.substr(0, space));
        line.remove_prefix(space == std::string_view::npos ? line.size() : space + 1);
    }
    return out;
}

} // namespace

// The hash depends on the prefix and the day text alone, so a changed prefix would deal different
// rounds for the same dates.
uint32_t dateOnlySeed(const std::string& day)
{
    return crc32("Kobrlin! day " + day);
}

DailyRound::DailyRound(std::string path, Today today) : path_(std::move(path))
{
    setToday(std::move(today));
    load();
}

void DailyRound::setToday(Today today)
{
    // An empty function is replaced here, so day(), nextKind() and start() can call today_ without
    // testing it.
    today_ = today ? std::move(today) : Today(utcToday);
    ++revision_;
}

const DailyRound::Day* DailyRound::find(const std::string& day) const
{
    for (const Day& d : days_)
        if (d.day == day)
            return &d;
    return nullptr;
}

// The reference points into days_, so it holds only until another day is added. A day already kept
// is returned as it is.
DailyRound::Day& DailyRound::entry(const std::string& day)
{
    for (Day& d : days_)
        if (d.day == day)
            return d;
    // The oldest day goes to make room, never the one asked for.
    if (days_.size() >= kKeptDays)
        days_.erase(days_.begin());
    days_.push_back({day, dateOnlySeed(day), false, false, std::nullopt});
    // Days are written year first, so text order is date order. The sort may move the new day away
    // from the end, hence the second search below.
    std::sort(days_.begin(), days_.end(), [](const Day& a, const Day& b) { return a.day < b.day; });
    for (Day& d : days_)
        if (d.day == day)
            return d;
    return days_.back(); // not reached: the day was just added
}

std::optional<RoundTicket> DailyRound::ticketInHand() const
{
    if (!scores_)
        return std::nullopt;
    std::optional<RoundTicket> ticket = scores_->dailyTicketInHand();
    // A ticket without a proper day text counts as no ticket, which keeps such text out of the
    // days and the space-separated file.
    if (ticket && !isDayText(ticket->daily))
        ticket.reset();
    return ticket;
}

void DailyRound::poll()
{
    if (!scores_)
        return;
    bool changed = false;
    if (const std::optional<RoundTicket> ticket = ticketInHand()) {
        const Day* known = find(ticket->daily);
        // True for a new day, a day known only by date, or a changed seed. rankedUsed is left
        // alone below, so a new seed does not give a used try back.
        if (!known || !known->serverSeed || known->seed != ticket->seed) {
            Day& d = entry(ticket->daily);
            d.seed = ticket->seed;
            d.serverSeed = true;
            d.best.reset(); // a best of other gifts is no best of these
            changed = true;
        }
    }
    // boardsRevision_ starts at the largest uint64_t value, so the first poll with an ordinary
    // revision reads the boards. After that they are walked only when the table changes.
    if (const uint64_t revision = scores_->tableRevision(); revision != boardsRevision_) {
        boardsRevision_ = revision;
        // The server has the player's round of that day already (another copy of the game sent it).
        for (const DailyBoard& board : scores_->dailyBoards())
            if (board.player && isDayText(board.date)) {
                const Day* known = find(board.date);
                if (known && known->serverSeed && !known->rankedUsed) {
                    entry(board.date).rankedUsed = true;
                    changed = true;
                }
            }
        ++revision_;
    }
    // poll() runs once a turn, so the file is written only when a day really changed.
    if (changed) {
        save();
        ++revision_;
    }
}

std::string DailyRound::day() const
{
    // The ticket's day wins over the clock: just after midnight it may still be yesterday's.
    if (const std::optional<RoundTicket> ticket = ticketInHand())
        return ticket->daily;
    return today_();
}

// Foretells what start() would choose without taking the ticket. start() can still answer practice
// if the ticket is gone by then.
DailyKind DailyRound::nextKind() const
{
    if (const std::optional<RoundTicket> ticket = ticketInHand()) {
        const Day* d = find(ticket->daily);
        return d && d->rankedUsed ? DailyKind::practice : DailyKind::ranked;
    }
    const Day* d = find(today_());
    return d && d->serverSeed ? DailyKind::keptSeed : DailyKind::dateOnly;
}

std::optional<int32_t> DailyRound::bestToday() const
{
    const Day* d = find(day());
    return d ? d->best : std::nullopt;
}

std::string DailyRound::dayLine() const
{
    std::string line = i18n::tr("Kolo dne %s (UTC)", day());
    if (const std::optional<int32_t> best = bestToday())
        line += i18n::tr(" · nejlépe %d", *best);
    return line;
}

std::string DailyRound::stateLine() const
{
    std::string line;
    switch (nextKind()) {
    case DailyKind::ranked: line = i18n::tr("Pokus do pořadí dne: volný"); break;
    case DailyKind::practice: line = i18n::tr("Pokus použit: trénink, neodesílá se"); break;
    case DailyKind::keptSeed: line = i18n::tr("Bez serveru: trénink, neodesílá se"); break;
    case DailyKind::dateOnly: line = i18n::tr("Bez serveru: kolo podle data"); break;
    }
    return line;
}

DailyStart DailyRound::start()
{
    DailyStart out;
    if (const std::optional<RoundTicket> inHand = ticketInHand()) {
        Day& d = entry(inHand->daily);
        d.seed = inHand->seed;
        d.serverSeed = true;
        out.day = d.day;
        out.seed = d.seed;
        if (!d.rankedUsed) {
            std::optional<RoundTicket> ticket = scores_->takeDailyTicket();
            // The ticket taken must still match the day and seed the round was just given;
            // otherwise the round is played unsent and the try stays unmarked.
            if (ticket && ticket->daily == d.day && ticket->seed == d.seed) {
                d.rankedUsed = true;
                out.kind = DailyKind::ranked;
                out.ticket = std::move(ticket);
            } else {
                out.kind = DailyKind::practice; // gone stale in between: not sent
            }
        } else {
            out.kind = DailyKind::practice;
        }
        // Written before the caller gets the ticket, so a program that stops mid-round finds the
        // try already used next time.
        save();
        ++revision_;
        return out;
    }
    // The day is read once, so seed and kind belong to the same date even if midnight passes here.
    // No day is added; finished() does that.
    out.day = today_();
    const Day* d = find(out.day);
    out.seed = d ? d->seed : dateOnlySeed(out.day);
    out.kind = d && d->serverSeed ? DailyKind::keptSeed : DailyKind::dateOnly;
    return out;
}

void DailyRound::finished(const std::string& day, int32_t score)
{
    if (!isDayText(day))
        return;
    Day& d = entry(day);
    if (d.day != day)
        return;
    // An equal score is no improvement: with a best of 120, another 120 writes nothing.
    if (d.best && *d.best >= score)
        return;
    d.best = score;
    save();
    ++revision_;
}

void DailyRound::load()
{
    std::string bytes;
    if (readDataFile(path_, kMaxFileBytes, bytes) != DataFileStatus::ok)
        return; // none yet, or not ours to read: the days start afresh
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line reads day, seed, s or d, 1 or 0, best or "-", as in "2027-01-03 12345 s 1 -". A
        // bad line is skipped alone, and of two lines for one day the first counts.
        const std::vector<std::string_view> f = fields(line);
        if (f.size() != 5 || !isDayText(f[0]) || (f[2] != "s" && f[2] != "d") || (f[3] != "0" && f[3] != "1"))
            continue;
        const std::optional<uint32_t> seed = number<uint32_t>(f[1]);
        const std::optional<int32_t> best = f[4] == "-" ? std::nullopt : number<int32_t>(f[4]);
        if (!seed || (f[4] != "-" && !best) || find(std::string(f[0])))
            continue;
        days_.push_back({std::string(f[0]), *seed, f[2] == "s", f[3] == "1", best});
    }
    // Sorted first, so the cut takes the oldest days: of 16 read, the first 2 go and 14 stay.
    std::sort(days_.begin(), days_.end(), [](const Day& a, const Day& b) { return a.day < b.day; });
    if (days_.size() > kKeptDays)
        days_.erase(days_.begin(), days_.end() - static_cast<ptrdiff_t>(kKeptDays));
}

void DailyRound::save()
{
    std::string out;
    // The field order must match load(). A line takes at most 38 bytes, so 14 days need 532, well
    // under kMaxFileBytes.
    for (const Day& d : days_)
        out += d.day + ' ' + std::to_string(d.seed) + (d.serverSeed ? " s " : " d ") + (d.rankedUsed ? "1 " : "0 ") +
               (d.best ? std::to_string(*d.best) : std::string("-")) + '\n';
    // A folder that takes no file: the days are kept for this run only.
    (void)saveReplacing(path_, out, kMaxFileBytes);
}

} // namespace kobrlin

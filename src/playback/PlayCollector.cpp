#include "playback/PlayCollector.h"

#include "notation/code/NotationCode.h"
#include "notation/code/Token.h"
#include "playback/PlayCursor.h"
#include "playback/PlayPositions.h"
#include "store/Record.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kantorel::playback {

namespace {

// Pitches a played note may have; anything else lets the previous note or rest go on.
constexpr int LowestPlayedPitch = 36;
constexpr int HighestPlayedPitch = 95;

// The tie zone opened by a slur mark and closed by its end mark; one value for all
// voices of a record.
enum TieState { TieNone = 0, TieOpened = 1, TieOpen = 2, TieClosing = 3 };

struct Cell {
    int slot = 0;
    QString text;
};

struct LineCells {
    std::vector<Cell> cells; // in slot order; a later cell at the same slot replaces the earlier
    int end = 0;             // the line's end slot

    void place(int slot, const QString& text)
    {
        // Tokens come in time order, so a cell nearly always goes at the end.
        if (cells.empty() || cells.back().slot < slot) {
            cells.push_back({slot, text});
            return;
        }
        const auto at = std::lower_bound(cells.begin(), cells.end(), slot,
                                         [](const Cell& c, int s) { return c.slot < s; });
        if (at->slot == slot)
            at->text = text;
        else
            cells.insert(at, {slot, text});
    }
};

template <typename T>
T clampTo(double v)
{
    const double r = std::nearbyint(v); // halves to even
    const double lo = double(std::numeric_limits<T>::min());
    const double hi = double(std::numeric_limits<T>::max());
    return T(std::clamp(r, lo, hi));
}

// The cells of one line: each token at its first slot, a whole-bar sign or
// multi-bar rest split half-way through its length, and what follows the last
// token at the line's end. False when a cell would lie past the last slot.
bool placeCells(const notation::NotationLine& line, LineCells& out)
{
    out.cells.reserve(line.tokens.size() + 1);
    auto place = [&](qint64 slot, const QString& cell) {
        if (slot > MaxSlot)
            return false;
        out.place(int(slot), cell);
        return true;
    };
    for (const notation::Token& token : line.tokens) {
        if (token.signCellIndex >= 0) {
            if (!place(token.startColumn, token.cellBeforeSign())
                || !place(qint64(token.startColumn) + token.signColumnOffset, token.cellFromSign()))
                return false;
        } else if (!place(token.startColumn, token.cellText)) {
            return false;
        }
    }
    if (line.closing && !place(line.endColumn, line.closing->cellText))
        return false;
    out.end = line.roundedEnd();
    return true;
}

} // namespace

void PlayCollector::clearAccidentals()
{
    for (auto& state : m_accidentals)
        state.clear();
}

void PlayCollector::finish()
{
    for (int v = 0; v < VoiceCount; ++v) {
        if (m_held[size_t(v)])
            m_voices.closeEntry(v, m_sounding[size_t(v)]);
        m_held[size_t(v)] = false;
    }
}

RecordOutcome PlayCollector::MIDIplay(const Record& record, PlayPositionWriter* positions,
                                      const PlayCursorLayout* cursor)
{
    RecordOutcome outcome;
    if (!record.note || record.bak == QLatin1String("BC"))
        return outcome;
    outcome.played = true;

    // First phase: the cell table of every line.
    std::vector<notation::NotationLine> grouped = notation::groupRecord(record.datap);
    std::vector<LineCells> lines(grouped.size());
    int length = 0;
    for (size_t i = 0; i < grouped.size(); ++i) {
        const notation::NotationLine& line = grouped[i];
        const bool hasCells = !line.tokens.empty() || line.closing.has_value();
        if (i >= size_t(MaxPlayedLines) && hasCells) {
            outcome.abandoned = true;
            outcome.reason = QStringLiteral("more than %1 lines").arg(MaxPlayedLines);
            return outcome;
        }
        if (!placeCells(line, lines[i])) {
            outcome.abandoned = true;
            outcome.reason = QStringLiteral("line %1 is longer than %2 time slots").arg(i + 1).arg(MaxSlot);
            return outcome;
        }
        length = std::max(length, lines[i].end);
    }
    lines.resize(std::min(lines.size(), size_t(MaxPlayedLines)));
    outcome.length = length;

    std::vector<double>& xs = m_slotX;
    PlayPosition position;
    if (positions) {
        static const EvenCursorLayout even;
        (cursor ? *cursor : static_cast<const PlayCursorLayout&>(even))
            .slotPositions(record, std::min(length, MaxSlot), grouped, xs);
        position.y = clampTo<qint32>(record.y);
        position.bottom = clampTo<qint16>(record.h);
        position.page = clampTo<qint16>(record.p);
    }

    // Last phase: walk the slots.
    const int voiceCount = int(lines.size());
    // Every voice starts on a rest, unless a tie or slur left open at the end of the
    // previous record holds its note on to this record's first cell; chord companions
    // of a note that ended with the previous record must not come back in front of
    // the rest that follows it.
    std::array<int, VoiceCount>& sounding = m_sounding;
    for (int v = 0; v < VoiceCount; ++v) {
        const bool held = m_held[size_t(v)] && v < voiceCount && !lines[size_t(v)].cells.empty()
                          && lines[size_t(v)].cells.front().slot == 0;
        if (m_held[size_t(v)] && !held)
            m_voices.closeEntry(v, sounding[size_t(v)]);
        m_held[size_t(v)] = false;
        if (!held) {
            m_voices.clearPending(v);
            sounding[size_t(v)] = notation::PitchRest;
            m_tie[size_t(v)] = TieNone;
        }
    }
    std::array<size_t, VoiceCount> next{}; // each voice's next cell
    // The first slot at which some voice has a cell: the slots before it only move
    // the cursor and the clocks.
    auto nextCellSlot = [&] {
        int slot = std::numeric_limits<int>::max();
        for (int v = 0; v < voiceCount; ++v) {
            const std::vector<Cell>& cells = lines[size_t(v)].cells;
            if (next[size_t(v)] < cells.size())
                slot = std::min(slot, cells[next[size_t(v)]].slot);
        }
        return slot;
    };
    int cellSlot = nextCellSlot();

    for (int s = 0; s <= length; ++s) {
        if (s > MaxSlot) {
            outcome.abandoned = true;
            outcome.reason = QStringLiteral("longer than %1 time slots").arg(MaxSlot);
            return outcome;
        }
        bool event = false;
        for (int v = 0; (s == cellSlot || s == length) && v < voiceCount; ++v) {
            const std::vector<Cell>& cells = lines[size_t(v)].cells;
            size_t& at = next[size_t(v)];
            if (at < cells.size() && cells[at].slot == s) {
                event = true;
                const notation::PitchResult r = notation::GetDiao(cells[at].text, m_key.keyOffset, m_accidentals[size_t(v)]);
                ++at;
                // Each voice keeps its own tie zone: a slur in one voice does not
                // join the repeated notes of another.
                int& tie = m_tie[size_t(v)];
                if (r.tie != 0)
                    tie = r.tie;
                int code = r.code;
                // A slur over two notes of the same pitch ties them.
                if ((tie == TieOpen || tie == TieClosing) && code == sounding[size_t(v)])
                    code = notation::PitchContinue;
                if (tie == TieOpened)
                    tie = TieOpen;
                // The zone ends at the note its closing mark stands before, tied or
                // not: left open after a slur or numbered line over other pitches,
                // it would tie the next two notes of one pitch anywhere later.
                else if (tie == TieClosing)
                    tie = TieNone;
                // What closes the line at the record's end (its last bar line) does not
                // stop a note whose tie goes on into the next record.
                if (s == length && code == notation::PitchNone && tie == TieOpen)
                    code = notation::PitchContinue;

                if (code == notation::PitchRest || code == notation::PitchNone) {
                    m_voices.closeEntry(v, sounding[size_t(v)]);
                    m_voices.clearPending(v);
                    sounding[size_t(v)] = notation::PitchRest;
                } else if (code >= LowestPlayedPitch && code <= HighestPlayedPitch) {
                    m_voices.closeEntry(v, sounding[size_t(v)]);
                    sounding[size_t(v)] = code;
                    m_voices.setPending(v, r.companions);
                }
                // A dash, or a pitch no instrument range covers: the sounding note goes on.
            }
            if (s == length && m_voices.clock(v) > 0) {
                // A note under a tie or slur still open holds on into the next record.
                const int pitch = sounding[size_t(v)];
                if (m_tie[size_t(v)] == TieOpen && pitch >= LowestPlayedPitch && pitch <= HighestPlayedPitch)
                    m_held[size_t(v)] = true;
                else
                    m_voices.closeEntry(v, pitch);
            }
        }
        if (event)
            cellSlot = nextCellSlot();
        // The record's end slot is where the next record starts: it takes no time of
        // its own, so that records follow each other without a gap.
        if (s == length)
            break;
        if (positions) {
            position.x = clampTo<qint32>(xs[size_t(s)]);
            position.event = event ? 1 : 0;
            positions->write(position);
        }
        m_voices.tick();
    }
    return outcome;
}

} // namespace kantorel::playback

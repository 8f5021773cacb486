/*
 * Turns header values into the key offset and tempo a run plays at, and reads each track's MIDI
 * program from the tract table. A missing header row or a failed query yields the defaults.
 */
#include "playback/PlayKey.h"

#include "notation/code/NotationCode.h"
#include "notation/code/Pitch.h"
#include "store/TableCursor.h"

#include <algorithm>
#include <cmath>

namespace kantorel::playback {

namespace {

constexpr int DefaultTempo = 120;

// Factor of the tempo unit symbol, in halves: the symbols are glyphs of the title
// font standing for a half, a quarter, an eighth and a sixteenth note beat.
int tempoFactorHalves(const QString& symbol)
{
    if (symbol == QLatin1String("i"))
        return 1;
    if (symbol == QLatin1String("k "))
        return 4;
    if (symbol == QLatin1String("l "))
        return 8;
    // Any other symbol, the empty one included, counts as 2 halves.
    return 2;
}

} // namespace

PlayKey playKeyFrom(int diao, int speed, const QString& name)
{
    PlayKey key;
    key.keyOffset = notation::keyOffsetForDiao(diao);
    const QStringList lines = notation::splitNoteLines(name);
    // A name of fewer than four lines has no symbol, so the factor is 2.
    const QString symbol = lines.size() > 3 ? lines.at(3) : QString();
    if (speed > 0) {
        // The product is counted in halves, hence the 2 passed to roundHalfEven.
        const qint64 tempo = notation::roundHalfEven(qint64(speed) * tempoFactorHalves(symbol), 2);
        key.tempo = tempo > 0 ? int(tempo) : DefaultTempo;
    } else {
        key.tempo = DefaultTempo;
    }
    return key;
}

PlayKey loadPlayKey(TableCursor& cursor)
{
    if (!cursor.query(Query::HeaderAll) || cursor.eof())
        return {};
    return playKeyFrom(cursor.integer(u"diao"), cursor.integer(u"speed"), cursor.text(u"name"));
}

ProgramTable readProgramTable(TableCursor& cursor)
{
    ProgramTable programs{};
    if (!cursor.query(Query::TractOrderByT))
        return programs;
    for (; !cursor.eof(); cursor.moveNext()) {
        // A row without t reads as -1 and is skipped, the same as any channel past 15.
        const int channel = cursor.integer(u"t", -1);
        if (channel < 0 || channel >= int(programs.size()))
            continue;
        // Rows come in ascending t, so when two rows share a channel the later row's program
        // stands.
        programs[size_t(channel)] = quint8(std::clamp(cursor.integer(u"q"), 0, 127));
    }
    return programs;
}

} // namespace kantorel::playback

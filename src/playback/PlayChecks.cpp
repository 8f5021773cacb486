/*
 * Turns a collected run and the document's header and tract rows into language keys with their
 * values. Only the cursor's query position is changed.
 */
#include "playback/PlayChecks.h"

#include "playback/PlayRun.h"
#include "store/TableCursor.h"

#include <algorithm>

namespace kantorel::playback {

namespace {

constexpr int FastestTempo = 1000;

} // namespace

std::optional<PlayNote> playRunProblem(const PlayRunResult& result)
{
    if (!result.ran)
        return std::nullopt;
    // The MIDI file's error is reported before the positions file's, and only one of them.
    if (!result.midiError.isEmpty())
        return PlayNote{QStringLiteral("Err_PlayFileNotWritten"), {result.midiPath, result.midiError}};
    if (!result.positionsError.isEmpty())
        return PlayNote{QStringLiteral("Err_PlayFileNotWritten"), {result.positionsPath, result.positionsError}};
    // Nothing played, or a positions end of 1 or less, counts as no notes.
    if (result.recordsPlayed == 0 || result.positionEnd <= 1)
        return PlayNote{QStringLiteral("Msg_NoNotesToPlay"), {}};
    return std::nullopt;
}

std::optional<PlayNote> tempoNote(TableCursor& cursor)
{
    // With no header row, no note is given.
    if (!cursor.query(Query::HeaderAll) || cursor.eof())
        return std::nullopt;
    const int speed = cursor.integer(u"speed");
    if (speed <= 0)
        return PlayNote{QStringLiteral("Msg_TempoZero"), {QString::number(speed)}};
    if (speed > FastestTempo)
        return PlayNote{QStringLiteral("Msg_TempoVeryFast"), {QString::number(speed)}};
    return std::nullopt;
}

QList<PlayNote> instrumentNotes(TableCursor& cursor)
{
    QList<PlayNote> out;
    if (!cursor.query(Query::TractOrderByT))
        return out;
    for (; !cursor.eof(); cursor.moveNext()) {
        const QString track = cursor.text(u"t");
        // The text form is kept for the message; the number decides the range.
        const int t = cursor.integer(u"t", -1);
        const int q = cursor.integer(u"q");
        if (t < 0 || t > 15)
            out.append({QStringLiteral("Msg_TrackIgnored"), {track}});
        else if (q < 0 || q > 127)
            out.append({QStringLiteral("Msg_ProgramOutOfRange"), {track, cursor.text(u"q"), QString::number(std::clamp(q, 0, 127))}});
    }
    return out;
}

QString fillValues(QString text, const QStringList& values)
{
    // Markers are replaced in order, so a value containing a later marker such as "[V2]" has it
    // replaced too; "[V1]" does not match inside "[V10]".
    for (int i = 0; i < values.size(); ++i)
        text.replace(QStringLiteral("[V%1]").arg(i + 1), values[i]);
    return text;
}

} // namespace kantorel::playback

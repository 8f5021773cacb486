#pragma once

// What a play command tells the user about the document before the play bar
// opens: nothing to play, a tempo it cannot play as written, instruments outside
// the General MIDI programs. Each is a language key with its values filled in by
// the caller's translation; nothing here changes the document.

#include <QList>
#include <QStringList>

#include <optional>
#include <QString>

namespace kantorel {
class TableCursor;
}

namespace kantorel::playback {

struct PlayRunResult;

struct PlayNote {
    QString key;        // language key
    QStringList values; // for "[V1]", "[V2]", … in order
    bool operator==(const PlayNote&) const = default;
};

// Why a collected run cannot be played: no note was collected, or its files could
// not be written. Nothing when it can.
std::optional<PlayNote> playRunProblem(const PlayRunResult& result);

// The document's tempo as the header holds it, when it cannot be played as it
// stands (0 or less plays at 120) or is far beyond any music (above 1,000 a minute).
std::optional<PlayNote> tempoNote(TableCursor& cursor);

// `tract` rows whose track is not 0 to 15 (ignored) or whose program is not 0 to
// 127 (held to that range).
QList<PlayNote> instrumentNotes(TableCursor& cursor);

// Fills the "[V1]" … markers of a translated text.
QString fillValues(QString text, const QStringList& values);

} // namespace kantorel::playback

#pragma once

// Voice copy: chosen lines (voices) of the selected records go into the record
// clipboard, so that the next Paste makes records holding only those voices.

#include <QList>
#include <QString>

namespace kantorel {
class TableCursor;
}

namespace kantorel::commands {

class RecordClipboard;
class Selection;

// The highest line number a voice list may name; larger numbers are passed over.
inline constexpr int kMaxVoiceNumber = 20;

// The line numbers of a voice list as typed ("1,2", "3 1"): every run of digits
// is a number, in the order written, repeats kept; numbers outside 1 … 20 are
// left out.
QList<int> parseVoiceList(const QString& voiceList);

// `GetSHengBu`: the chosen lines of a record's text (lines split at CR LF), in
// the order of the list, joined by CR LF. A number naming no line or an empty
// line is passed over. Empty when nothing is chosen.
QString GetSHengBu(const QString& text, const QList<int>& voices);

// The record kind of the copy. A multi-line kind ("J", a second character, then
// one character per line) keeps its first two characters followed by the
// characters of the chosen lines; any other kind is kept as it is.
QString voiceCopyKind(const QString& kind, const QList<int>& voices, const QString& text);

struct VoiceCopyResult {
    int copied = 0;       // records put into the clipboard
    bool noVoice = false; // the list named no line number 1 … 20; the clipboard is kept
};

// `mnueditSBFuZi`: the record clipboard becomes one record per selected record
// (in selection order) that yields at least one chosen line, carrying the
// record's items X … NOTE, its kind for the copy and the chosen lines; the
// angle is not copied. A list that names no usable line number changes nothing.
VoiceCopyResult voiceCopy(TableCursor& c, const Selection& selection, const QString& voiceList,
                          RecordClipboard& clipboard);

} // namespace kantorel::commands

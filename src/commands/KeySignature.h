#pragma once

// The text of a key-signature record ("1=G"), optionally with a key-change pivot,
// as the insert-key dialog builds it in the symbol font.

#include <QString>
#include <QStringList>

namespace kantorel::commands {

// The 17 keys of the key lists, in list order: "C", "#C", "bD", … "B".
const QStringList& keyNames();

// The semitone number of a key of the import dialog's list (C 0, #C and bD 1, … B 11);
// -1 for a name not in the list.
int keySemitones(const QString& name);

// One side of a key-change pivot: a degree "1" … "7" with optional marks.
struct PivotNote {
    QChar degree = u'1';
    bool up = false;        // "UpSign": "-"
    bool down = false;      // "DownSign": "."
    bool octaveUp = false;  // "OctHigher": "8"
    bool octaveDown = false; // "OctLower": ":"
};

// "1=" and the key with "#" written "-" and "b" written "." ("1=-C", "1=.B").
QString keySignatureText(int keyIndex);
// With a key change: ";" + key text + "K?" + front pivot + "=@" + back pivot + "L".
QString keyChangeText(int keyIndex, const PivotNote& front, const PivotNote& back);

} // namespace kantorel::commands

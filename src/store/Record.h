#pragma once

#include <QString>

namespace kantorel {

class TableCursor;

enum class Layer { Title = 0, Note = 1, Lyric = 2, Symbol = 3 };
constexpr int kLayerCount = 4;
// Language keys of the layers, in layer order.
extern const char* const kLayerKeys[kLayerCount];

enum class RecordKind {
    Note, Title, BarCount, PageNumber, Picture, Tuplet, Link, DrawnItem, Text
};

// One row of `mem`: a box on a page. `w` and `h` are the right and bottom
// edges, not the width and height.
struct Record {
    qint64 bh = 0;
    int t = 0;
    float x = 0, y = 0, w = 0, h = 0;
    QString fn;
    double fs = 0;
    int fc = 0;
    bool fb = false, fi = false;
    QString datap;
    int p = 0;
    QString bak;
    QString exp;
    bool note = false;
    int angle = 0;
    QString draw;

    float width() const { return w - x; }
    float height() const { return h - y; }
};

// Reads the current row of a `mem` cursor; Null columns read as their defaults.
Record readRecord(const TableCursor& c);
// Writes every column but the key into the row being edited or added.
void writeRecordFields(TableCursor& c, const Record& r, bool withDrawCache = true);

RecordKind recordKind(const Record& r);
QString recordKindName(RecordKind k);

// The two-letter brace code at the start of a note record's kind ("JJ" … "JO").
bool isBraceCode(const QString& bak);

} // namespace kantorel

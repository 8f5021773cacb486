#pragma once

// The Insert menu's drawn objects and glyph records. Each is a plain record of
// the special-symbol layer whose text is either a drawn-object name (">jianqiang",
// ">BLX1" …, drawn inside the record's box) or one glyph of a music face (the
// dynamics of KRSS2). They are placed where the in-place editor stands.

#include "commands/RecordEdits.h"
#include "store/Database.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace kantorel {
class TableCursor;
}

namespace kantorel::commands {

enum class InsertItem {
    DynamicPPP, DynamicPP, DynamicP, DynamicMP, DynamicMF, DynamicF, DynamicFF, DynamicFFF,
    Crescendo, Crescendo2, Diminuendo, Diminuendo2,
    QuaverLine, SixteenthLines, ThirtySecondLines,
    ArcSlur, ArcSlurLeft, ArcSlurRight,
    FlatSlur, FlatSlurLeft, FlatSlurRight,
    ExtendedSlur,
    Ending, EndingLeft, EndingRight, EndingFermata,
    ScoreBrace, Brace, VerticalBar,
    WavyLine, WavyLineVertical,
};

// What an item writes: its text, face (empty: the system font), size (0: the
// editor's font size) and box (0: measured from the text in that face).
struct InsertSpec {
    QString text;
    QString face;
    double size = 10;
    double width = 0;
    double height = 0;
};
InsertSpec insertSpec(InsertItem item);

// The record kind of an extended slur with a number: the label is read from the
// kind's characters after the third ("DLY3").
QString extendedSlurKind(const QString& number);

// Everything `addSomething` needs besides the text.
struct PlaceContext {
    QPointF at;             // the editor's top left, page twips
    int page = 0;
    int colour = 0;         // the editor's text colour
    QString kind;           // the record kind for new records, normally empty
    QString systemFont;     // the text of "SysFont"
    double editorFontSize = 11;
    double pageWidth = 0;   // 0: not known, nothing is kept inside
    double pageHeight = 0;
};

struct AddResult {
    Status status;
    qint64 key = -1;
    bool noRoom = false; // the object is larger than the page: nothing added
};

// The box an object of the given size takes at `at`: moved left and up just
// enough to stay on the page. Nothing when the page is smaller than the object.
std::optional<QRectF> placeOnPage(QPointF at, double width, double height, double pageWidth, double pageHeight);

// `addSomething`: measures a text passed with no size, places the box on the
// page and adds the record (layer 3, `note` false) with an empty drawing cache;
// then empties the caches that depend on it. The caller has taken the snapshot.
AddResult addSomething(TableCursor& c, const InsertSpec& spec, const PlaceContext& place);

// An Insert menu command after the pending edit was settled: checks the room,
// takes the snapshot, adds the record. A page too small for the object is told
// with "Err_NoPageRoom" and changes nothing.
AddResult insertItem(TableCursor& c, InsertItem item, const PlaceContext& place, const Snapshot& snapshot,
                     const Notifier& notify);

} // namespace kantorel::commands

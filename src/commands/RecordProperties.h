#pragma once

// The properties panel and the font controls acting on records: what the panel
// shows for a record, how its boxes are written back, and the field updates
// "fn=…|fs=…|fb=not" that the font controls apply to the selected records.

#include "store/Database.h"
#include "store/Record.h"

#include <QString>

#include <optional>

namespace kantorel {
class TableCursor;
}

namespace kantorel::commands {

// The panel's values. Positions and sizes are screen pixels of the unzoomed
// page (twips ÷ twips per pixel); an empty number leaves the stored value.
// A check box without a value is disabled and leaves its field alone.
struct PropertyPanelValues {
    std::optional<double> x, y, w, h;
    std::optional<int> angle;
    std::optional<bool> barsEqual;     // "Cap_BarEquSpilt": property field 0 is "1"
    std::optional<bool> countBars;     // "AllowBarCount": property field 1 is not "0"
    std::optional<bool> alignWithNote; // "AlignWithNote", pictures only: kind is not "DQN"
    QString fontFace;                  // shown only
    double fontSize = 0;               // shown only
};

// The texts of the panel's number boxes.
struct PanelBoxes {
    QString x, y, w, h, angle;
    bool operator==(const PanelBoxes&) const = default;
};

// `readrecord`: the panel's values for a record. The bar boxes are enabled for
// note records, the alignment box for pictures.
PropertyPanelValues readrecord(const Record& r, int twipsPerPixel);

// The numbers as the boxes show them (up to seven significant digits, so that
// writing them back lands on the same twip); empty for a number without value.
PanelBoxes panelBoxes(const PropertyPanelValues& values);

// Reads the boxes' texts into the numbers of `values`. An empty box gives no
// value. False, with `values` unchanged, when a box holds no finite number, a
// width or height is negative, or the angle is no whole number.
bool readPanelBoxes(const PanelBoxes& boxes, PropertyPanelValues& values);

// "LockW-H-R": the other side of a box whose one side was typed, keeping the
// ratio of the reference box (`typed` × `otherSide` ÷ `typedSide`), rounded to a
// whole number with halves to even. None when the reference box has no width
// or no height: the other value then stays as it is.
std::optional<double> lockedSide(double typed, double typedSide, double otherSide);

// `chgRecPro`: writes the panel back to the record `key`, emptying the caches
// around it before and after. X and Y become pixels × twips per pixel; W and H
// are sizes, so the right edge is the (new) left plus W × twips per pixel, and
// an empty W or H keeps the old width or height. A picture's kind becomes "DQY"
// or "DQN" from the alignment box; the bar boxes set property fields 0 and 1
// ("1" ticked, "0" not) and the property string is written back whole.
Status chgRecPro(TableCursor& c, qint64 key, const PropertyPanelValues& values, int twipsPerPixel);

// `RecItemChg`: updates fields of the record `key` from items "name=value"
// separated by "|", after emptying the caches that depend on it. A value "NOT"
// (any case) stores the negation of the field's current value; any other value
// is stored as given, converted to the field's type. An "fn" item applies only
// when the record's note flag matches `editorNoteMode` (a note font never goes
// to a text record and the other way round). The row is updated once; an item
// naming no writable field changes nothing and fails.
Status RecItemChg(TableCursor& c, qint64 key, const QString& items, bool editorNoteMode);

} // namespace kantorel::commands

#pragma once

// The bar commands of the window: equal bar widths for the selected records and
// the time-signature code the time-signature panel types into the editor.

#include "store/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kantorel {
class DocumentSession;
}

namespace kantorel::commands {

// The numerators (1 … 12) and denominators (2, 4, 8, 16) the panel offers.
QStringList timeSignatureNumerators();
QStringList timeSignatureDenominators();

// The two characters of a time signature in the notation face: the numerator's
// from "ΖΗΙΚΜΝΟΡΥΧΨΩ", then the denominator's from "ΑΒΔΕ". Empty for a value the
// face has no character for.
QString timeSignatureCode(int numerator, int denominator);

// A record's property string with its equal-bar field set: an empty one counts
// as "0,"; fields 0 … 8 are written back, each followed by ",", later ones dropped.
QString withEqualBars(const QString& properties, bool equal);

// "SelBarEquallySpilt" (equal true) / "CanSelBarEquallySpilt" (false) on the
// records with the given keys, then the document settings are written, which
// empties every drawing cache. No undo step is taken, as for the Option menu's
// own check entry. Returns how many records were written.
struct BarSplitResult {
    Status status;
    int changed = 0;
};
BarSplitResult setSelectionBarsEqual(DocumentSession& session, const QList<qint64>& keys, bool equal,
                                     const QString& sysFont);

} // namespace kantorel::commands

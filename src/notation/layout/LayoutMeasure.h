#pragma once

// Small measuring rules shared by the line layout and the cell painters.

#include <QString>

namespace kantorel::notation {

class TextMeasurer;

// The size text is measured and drawn at for a whole font size: at least 1, so
// that a size of 0 still measures.
double measureSize(int wholeSize);

// Width of a grace group ("!" … "@" or "#" … "$") measured at two thirds of the
// size: with a note in it the signs "A", "S", "Τ", "Π" take no room; a "!" group
// does not count its closing "@".
double graceGroupWidth(const QString& group, double size, const TextMeasurer& m);

// Characters that the layout puts into cells; they are never drawn or measured.
bool isLayoutMarker(QChar c);

} // namespace kantorel::notation

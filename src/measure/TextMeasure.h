#pragma once

#include <QFont>
#include <QString>

namespace kantorel {

// Twips per pixel of the screen the program draws for. Headless runs and the
// command-line tool use 96 dots per inch (15 twips per pixel), so results are
// the same on every machine.
int twipsPerPixelX();
int twipsPerPixelY();

// The font a record's face, size (points), bold and italic give.
QFont recordFont(const QString& face, double pointSize, bool bold, bool italic);

// Height of one line of text in a font, in twips: the height of "1", which the
// renderers use throughout as the line height.
double lineHeightTwips(const QFont& font);
double textWidthTwips(const QFont& font, const QString& text);

} // namespace kantorel

#pragma once

#include <QFont>
#include <QString>

namespace kantorel {

// Twips per pixel of the screen the program draws for. Headless runs and the
// command-line tool use 96 dots per inch (15 twips per pixel), so results are
// the same on every machine; a program with a screen adopts its resolution.
int twipsPerPixelX();
int twipsPerPixelY();
void setScreenTwipsPerPixel(int x, int y);
// Takes the primary screen's resolution when the program shows windows on one
// (not under the off-screen platform). Needs the GUI application.
void adoptScreenResolution();

// A record's face, size (points), bold and italic.
struct TextFace {
    QString face;
    double pointSize = 0;
    bool bold = false;
    bool italic = false;
};

// Height of one line of text in a face, in twips: the height of "1", which the
// renderers use throughout as the line height. Read from the font files, so
// that layout and conversion need no GUI.
double lineHeightTwips(const TextFace& face);
double textWidthTwips(const TextFace& face, const QString& text);

// The same through the GUI's fonts, for the editor's widgets; equal to the above.
QFont recordFont(const QString& face, double pointSize, bool bold, bool italic);
double lineHeightTwips(const QFont& font);
double textWidthTwips(const QFont& font, const QString& text);

} // namespace kantorel

#pragma once

// The font symbol dialog's rules: which faces it offers, how a glyph fills a
// cell of its grid, and how the composed glyphs become a record's text and
// layer. The dialog itself only shows these.

#include <QSizeF>
#include <QString>
#include <QStringList>

namespace kantorel::commands {

// The grid: the printable characters 33 to 126, one cell each.
QString fontSymbolCharacters();
// A cell is 615 × 735 twips; glyphs are drawn at size 26; the composing box
// shows the chosen face at size 12.
inline constexpr double kFontSymbolCellWidth = 615;
inline constexpr double kFontSymbolCellHeight = 735;
inline constexpr double kFontSymbolGlyphSize = 26;
inline constexpr double kFontSymbolComposeSize = 12;

// The faces of the first list: every installed face that can be drawn.
QStringList fontSymbolFaces(const QStringList& installed);
// The second list: the program's own symbol faces.
QStringList fontSymbolOwnFaces();

// How much a glyph of `text` size is scaled to fit a cell: by the cell's height
// over the text's height, or by the width ratio when that is smaller (only when
// the text has a width). 1 for an empty text.
double glyphCellScale(QSizeF cell, QSizeF text);

// "HDirection" keeps the composed text; "VDirection" puts each character on a
// line of its own, lines joined by CR LF.
QString fontSymbolText(const QString& composed, bool vertical);

// The layer the glyphs go to: the note layer gives way to the special-symbol
// layer when the face is not the font of note records.
int fontSymbolLayer(int currentLayer, const QString& face, const QString& noteFont);

} // namespace kantorel::commands

#pragma once

#include "notation/draw/DrawBackend.h"

#include <QFont>
#include <QPainterPath>
#include <QSizeF>

namespace kantorel::primitivetext {

// The whole font size the text primitive works with (as the metric tables
// take it), at least 1.
int wholeSize(double size);
// The em of text drawn by the primitives: whole font size × 1.3 pixels.
double emPixels(double size);
// How far left of its drawing position a text's origin stands: 0.38 × W(size)
// pixels, so that the ink of a degree starts at the position.
double originOffset(double size);

// The run the text primitive draws for a text, face, size and style (1 bold + 2 italic).
TextRun run(const QString& text, const QString& family, double size, int style);

// A font at an exact fractional pixel em, for a paint device of the given
// resolution (dots per inch).
QFont fontFor(const TextRun& run, double deviceDpi);

// The run as an outline, the top of its text line at (0, 0).
QPainterPath outline(const TextRun& run);
// Advance width and line height of the run in pixels.
QSizeF extent(const TextRun& run);
// Distance from the top of the text line to the baseline, in pixels.
double ascent(const TextRun& run);

} // namespace kantorel::primitivetext

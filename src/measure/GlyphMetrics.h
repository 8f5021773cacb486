#pragma once

// Text widths and line heights read from the font files with FreeType, equal
// to what the drawing side's font metrics (Qt's, with no hinting of widths)
// give for the same family, pixel size and style, so that laying out needs no
// GUI and no window system.

#include <QString>

#include <functional>

namespace kantorel::faces {

struct FontSpec {
    QString family;
    double pixelSize = 0;
    bool bold = false;
    bool italic = false;
};

// Advance width of a text in pixels: the sum of its glyphs' design advances in
// 1/64 pixel, each from the first face that has the character.
double horizontalAdvance(const FontSpec& font, const QString& text);
// Distance from the top of a line to the baseline, from the baseline to the
// bottom, and their sum, in pixels, from the face's own line metrics.
double ascent(const FontSpec& font);
double descent(const FontSpec& font);
double height(const FontSpec& font);

// Every measurement asked for from now on is told to the watcher (the text is
// empty for line metrics): a check can then hold each against another
// measurer. An empty watcher stops the telling.
using MeasureWatcher = std::function<void(const FontSpec& font, const QString& text)>;
void watchMeasurements(MeasureWatcher watcher);

// The whole pixel size a font of `points` is drawn at on a device of `dpi`.
int pixelSizeForPoints(double points, int dpi);

} // namespace kantorel::faces

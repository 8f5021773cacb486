#pragma once

// Text measurement for the note renderers. Positions depend on the advance widths
// of the record's font at each line's size; the renderers ask this interface so
// that a layout can be computed (and tested) with known widths.

#include <QString>

#include <memory>

namespace kantorel::notation {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Advance width in twips of text in the record's font at the given size.
    virtual double width(const QString& text, double size) const = 0;
    // Height in twips of one line of the record's font at the given size: the text
    // height of "1" that the renderers use as the line height.
    virtual double height(double size) const = 0;
    // The same for any other face (bar numbers, line titles, ending texts). An
    // empty face name or one that is not installed means the system font.
    virtual double widthIn(const QString& face, double size, bool bold, bool italic, const QString& text) const = 0;
    virtual double heightIn(const QString& face, double size, bool bold, bool italic) const = 0;
    // Whether a face can be drawn; line titles fall back to the system font otherwise.
    virtual bool hasFace(const QString& face) const = 0;
};

// Measures with the font files (the program's faces as registered, other
// families as the system resolves them), at the sizes the text primitive draws
// with (an em of size × 1.3 pixels) and the screen's twips per pixel. Needs no
// GUI application.
std::unique_ptr<TextMeasurer> makeFontMeasurer(const QString& face, bool bold, bool italic);

} // namespace kantorel::notation

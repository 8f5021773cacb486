#pragma once

// A text measurer with known widths, so that layout tests compare exact twips.
// At size 16: notes 120 twips, spaces, accidentals and dots 60, suffix glyphs 90,
// every other drawn glyph 80, and the signs the font draws without advance 0.
// Widths and the line height (900 twips) scale with the size.

#include "notation/code/NotationCode.h"
#include "notation/draw/TextMeasurer.h"

namespace kantorel::notation::test {

class FixedMeasurer : public TextMeasurer {
public:
    static constexpr double NoteWidth = 120;
    static constexpr double LineHeight = 900;

    static double charWidth(QChar c)
    {
        static constexpr QStringView Zero =
            u"zxcvbnm,.*(89!@#$ZXVQWRT\u03B8YrtyuU`~qw\u03B1\\PeCEBNMi%&+^)="
            u"\u4E1C\u9F50\u7EBF\u59CB";
        if (NoteSet.contains(c))
            return NoteWidth;
        if (c == u' ' || c == u'<' || c == u'>' || c == u'|' || c == u';')
            return 60;
        if (c == u'D' || c == u'F' || c == u'p' || c == u'O')
            return 90;
        if (Zero.contains(c) || BarSet.contains(c) || MarkAboveSet.contains(c) || BetweenNoteSet.contains(c))
            return 0;
        return 80;
    }

    double width(const QString& text, double size) const override
    {
        double w = 0;
        for (QChar c : text)
            w += charWidth(c);
        return w * size / 16;
    }
    double height(double size) const override { return LineHeight * size / 16; }
    double widthIn(const QString&, double size, bool, bool, const QString& text) const override
    {
        return 80 * size / 16 * text.size();
    }
    double heightIn(const QString&, double size, bool, bool) const override { return LineHeight * size / 16; }
    bool hasFace(const QString& face) const override { return face == u"Known"; }
};

} // namespace kantorel::notation::test

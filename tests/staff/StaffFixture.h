#pragma once

// Paints note records whose lines are staves (through the staff painter, with
// the fixed measurer of the notation tests) and reads the staff's marks back
// from the display list: glyphs of the staff face, lines, dots and curves.

#include "notation/PaintFixture.h"

#include "notation/fonts/FontMetrics.h"
#include "staff/StaffGeometry.h"
#include "staff/WuXianPuShow.h"

#include <QStringList>

#include <cmath>
#include <vector>

namespace kantorel::staff::test {

using notation::test::Item;
using notation::test::Painted;

// Lengths at font size 16 with 15 twips per pixel (H 30.4, W 9).
inline const StaffMetrics M16 = staffMetrics(16, 16, 15, 15);
inline constexpr double OffX16 = 8; // the staff glyph corrections at size 16
inline constexpr double OffY16 = 8;

struct Glyph {
    QString text;
    double x = 0, y = 0, size = 0;
};

struct Line {
    double x1, y1, x2, y2, width;
    bool vertical() const { return x1 == x2; }
    bool horizontal() const { return y1 == y2; }
};

struct StaffPainted {
    Painted painted;
    double y0 = 0;         // the first line's top
    double lineStart = 0;

    std::vector<Glyph> glyphs(const QString& face = QStringLiteral("KRWX")) const
    {
        std::vector<Glyph> out;
        for (const Item& i : painted.of(QStringLiteral("DT"))) {
            if (i.f.value(5) == face)
                out.push_back({i.f.value(0), i.n(1), i.n(2), i.n(6)});
        }
        return out;
    }
    std::vector<Glyph> glyphsOf(const QString& text) const
    {
        std::vector<Glyph> out;
        for (const Glyph& g : glyphs()) {
            if (g.text == text)
                out.push_back(g);
        }
        return out;
    }
    std::vector<Line> lines(double width = -1) const
    {
        std::vector<Line> out;
        for (const Item& i : painted.of(QStringLiteral("DL"))) {
            if (width < 0 || i.n(5) == width)
                out.push_back({i.n(0), i.n(1), i.n(2), i.n(3), i.n(5)});
        }
        return out;
    }
    // Horizontal lines of width 1 at y (ledger and staff lines).
    std::vector<Line> linesAt(double y) const
    {
        std::vector<Line> out;
        for (const Line& l : lines(1)) {
            if (l.horizontal() && std::abs(l.y1 - y) < 0.01)
                out.push_back(l);
        }
        return out;
    }
    std::vector<Item> dots() const { return painted.of(QStringLiteral("FE")); }
    std::vector<Item> curves() const { return painted.of(QStringLiteral("DB")); }
};

// A record of the note layer with these line styles (property sub-field 8): by
// default its first line is a staff.
inline Record staffRecord(const QString& text, const QString& styles = QStringLiteral("WuXianPu|"))
{
    return notation::test::noteRecord(text, QStringLiteral("0,1,,,,,,,") + styles + u',');
}

inline StaffPainted paintStaff(const Record& r, const DocumentSettings& s = DocumentSettings())
{
    WuXianPuPainter staff;
    notation::NoteRenderOptions options;
    options.staffPainter = &staff;
    StaffPainted out;
    out.painted = notation::test::paint(r, s, options);
    out.y0 = out.painted.result.layout.lines.front().top;
    out.lineStart = out.painted.result.layout.lineStartX;
    return out;
}

inline StaffPainted paintStaff(const QString& text) { return paintStaff(staffRecord(text)); }

// The glyph y of a note on step np of a staff whose line top is y0 (without the correction).
inline double noteY(double y0, int np) { return noteGlyphY(y0, np, M16.S); }

} // namespace kantorel::staff::test

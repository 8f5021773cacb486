#pragma once

// What a staff line has drawn above its notes so far: for spans of x, the
// highest ink (smallest y). A mark that must stand over the notes (an ending's
// bracket) asks it how high the ink under it reaches.

#include <QString>

#include <vector>

namespace kantorel::staff {

class Skyline {
public:
    void add(double x1, double x2, double top);
    // The highest ink between x1 and x2, or `none` when nothing was drawn there.
    double top(double x1, double x2, double none) const;
    void clear() { m_spans.clear(); }

private:
    struct Span {
        double x1, x2, top;
    };
    std::vector<Span> m_spans;
};

// How far a staff glyph's ink reaches above its baseline (the head's centre,
// 3.5 staff spaces below where it is drawn), in em of the staff face.
double staffGlyphRise(const QString& text);

} // namespace kantorel::staff

#include "staff/StaffSkyline.h"

#include <algorithm>

namespace kantorel::staff {

void Skyline::add(double x1, double x2, double top)
{
    if (x2 < x1)
        std::swap(x1, x2);
    m_spans.push_back({x1, x2, top});
}

double Skyline::top(double x1, double x2, double none) const
{
    double best = none;
    for (const Span& s : m_spans) {
        if (s.x2 >= x1 && s.x1 <= x2)
            best = std::min(best, s.top);
    }
    return best;
}

double staffGlyphRise(const QString& text)
{
    // Taken from the face's outlines: stems up reach 3.5 spaces (more with two
    // or three flags), heads half a space, accidentals about a space and a half.
    double rise = 0;
    for (QChar c : text) {
        double r = 0.2;
        switch (c.unicode()) {
        case u'A': case u'B': case u'C': case u'H': case u'I': case u'J':
            r = 1.23;
            break;
        case u'D':
            r = 1.32;
            break;
        case u'E':
            r = 1.49;
            break;
        case u'!': case u'<': case u'#': case u'|':
            r = 0.54;
            break;
        case u'"': case u'>':
            r = 0.65;
            break;
        case u'Z':
            r = 0.34;
            break;
        case u'b': case u'd':
            r = 0.56;
            break;
        case u'e': case u'`':
            r = 0.71;
            break;
        case u'&':
            r = 1.8;
            break;
        default:
            break;
        }
        rise = std::max(rise, r);
    }
    return rise;
}

} // namespace kantorel::staff

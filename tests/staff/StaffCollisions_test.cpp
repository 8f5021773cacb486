// Marks on a staff that must not touch what they do not join: a slur and the
// heads and stems under it, a bar line and the note after it. Boxes come from
// the staff face's shapes: a head is 1.1 A wide and one space high, centred
// 3.5 S below its glyph's y; a stem stands at the head's right edge going up
// or at its left edge going down, 3.5 S long.

#include "StaffFixture.h"

#include <QPointF>
#include <QRectF>

#include <gtest/gtest.h>

#include <cmath>

namespace kantorel::staff::test {
namespace {

const double S = M16.S;
const double A = M16.A;

struct NoteInk {
    QRectF head;
    QRectF stem; // empty for a note without one
    bool stemUp = false;
};

// The ink of every single note glyph drawn: quarter notes up ("B") and down ("R").
std::vector<NoteInk> noteInk(const StaffPainted& p)
{
    std::vector<NoteInk> out;
    for (const Glyph& g : p.glyphs()) {
        if (g.text != u"B" && g.text != u"R")
            continue;
        NoteInk n;
        const double centre = g.y + 3.5 * S;
        n.head = QRectF(g.x, centre - 0.5 * S, 1.1 * A, S);
        n.stemUp = g.text == u"B";
        const double stemWidth = 0.045 / 0.35 * A; // the face's stem, in accidental offsets
        n.stem = n.stemUp ? QRectF(g.x + 1.1 * A - stemWidth, centre - 3.5 * S, stemWidth, 3.5 * S)
                          : QRectF(g.x, centre, stemWidth, 3.5 * S);
        out.push_back(n);
    }
    return out;
}

// Points along the arc the curve primitive draws through its three points.
std::vector<QPointF> arcPoints(const Item& curve, int count = 200)
{
    const QPointF a(curve.n(0), curve.n(1)), m(curve.n(2), curve.n(3)), e(curve.n(4), curve.n(5));
    // The circle through the three points.
    const double d = 2 * (a.x() * (m.y() - e.y()) + m.x() * (e.y() - a.y()) + e.x() * (a.y() - m.y()));
    std::vector<QPointF> out;
    if (std::abs(d) < 1e-9) {
        for (int i = 0; i <= count; ++i)
            out.push_back(a + (e - a) * (double(i) / count));
        return out;
    }
    const double a2 = a.x() * a.x() + a.y() * a.y(), m2 = m.x() * m.x() + m.y() * m.y(), e2 = e.x() * e.x() + e.y() * e.y();
    const QPointF c((a2 * (m.y() - e.y()) + m2 * (e.y() - a.y()) + e2 * (a.y() - m.y())) / d,
                    (a2 * (e.x() - m.x()) + m2 * (a.x() - e.x()) + e2 * (m.x() - a.x())) / d);
    const double r = std::hypot(a.x() - c.x(), a.y() - c.y());
    const double ta = std::atan2(a.y() - c.y(), a.x() - c.x());
    double tm = std::atan2(m.y() - c.y(), m.x() - c.x());
    double te = std::atan2(e.y() - c.y(), e.x() - c.x());
    // Go from a to e the way that passes m.
    const auto norm = [](double t) {
        while (t < 0)
            t += 2 * M_PI;
        while (t >= 2 * M_PI)
            t -= 2 * M_PI;
        return t;
    };
    double sweep = norm(te - ta);
    if (norm(tm - ta) > sweep)
        sweep -= 2 * M_PI;
    for (int i = 0; i <= count; ++i) {
        const double t = ta + sweep * i / count;
        out.push_back(c + QPointF(std::cos(t), std::sin(t)) * r);
    }
    return out;
}

// The distance from a point to a box (0 inside).
double distance(const QRectF& box, QPointF p)
{
    const double dx = std::max({box.left() - p.x(), 0.0, p.x() - box.right()});
    const double dy = std::max({box.top() - p.y(), 0.0, p.y() - box.bottom()});
    return std::hypot(dx, dy);
}

TEST(StaffCollisions, SlursFollowTheStemsAndClearEveryHeadAndStem)
{
    // A visible gap: at least a pixel (15 twips) everywhere.
    const double gap = 15;
    struct Case {
        const char* code;
        bool below;
    };
    const Case cases[] = {
        {"Z5 V6 1/", true},           // a second, stems up: under the heads, not into them
        {"Z1 3 5 V6 1/", true},       // a rising line, stems up
        {"Z81 82 V83 1/", false},     // stems down: over the heads
        {"Z5 V82 1/", false},         // one stem up, one down: over, and over the upward stem
        {"Z1 3 5 V81 2/", false},     // three stems up under an arch that ends on a stem down
        {"Z82 5 V83 1/", false},      // a stem up between two stems down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const StaffPainted p = paintStaff(QString::fromUtf8(c.code));
        const std::vector<Item> curves = p.curves();
        ASSERT_EQ(curves.size(), 1u);
        const std::vector<NoteInk> notes = noteInk(p);
        ASSERT_GE(notes.size(), 3u);
        // The side: the middle of the arch under or over its ends.
        EXPECT_EQ(curves[0].n(3) > std::max(curves[0].n(1), curves[0].n(5)), c.below);
        for (const QPointF& pt : arcPoints(curves[0])) {
            for (size_t i = 0; i < notes.size(); ++i) {
                EXPECT_GE(distance(notes[i].head, pt), gap) << "head " << i << " at " << pt.x() << "," << pt.y();
                EXPECT_GE(distance(notes[i].stem, pt), gap) << "stem " << i << " at " << pt.x() << "," << pt.y();
            }
        }
    }
}

TEST(StaffCollisions, ASlurOverBeamedNotesTakesTheirStemSide)
{
    struct Case {
        const char* code;
        bool below;
    };
    const Case cases[] = {
        {"Zz1z2 z3Vz2 1/", true},       // beams over the heads: the slur under them
        {"Zz81z82 z83Vz82 1/", false},  // beams under the heads: over them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const StaffPainted p = paintStaff(QString::fromUtf8(c.code));
        const std::vector<Item> curves = p.curves();
        ASSERT_EQ(curves.size(), 1u);
        EXPECT_EQ(curves[0].n(3) > std::max(curves[0].n(1), curves[0].n(5)), c.below);
    }
}

TEST(StaffCollisions, ANoteAfterABarLineKeepsItsDistance)
{
    // A stem down at a head's left edge right after a bar line read as a double
    // bar line: the note keeps at least a staff space from the bar line.
    for (const char* code : {"5 6/82 83/", "1 2/5 6/", "81/Z82 V81 1/", "1/q8183w 5/"}) {
        SCOPED_TRACE(code);
        const StaffPainted p = paintStaff(QString::fromUtf8(code));
        std::vector<double> bars;
        for (const Line& l : p.lines(1)) {
            if (l.vertical() && std::abs(std::abs(l.y2 - l.y1) - 4 * S) < 0.01)
                bars.push_back(l.x1);
        }
        ASSERT_GE(bars.size(), 2u);
        for (const Glyph& g : p.glyphs()) {
            if (!QStringView(u"BRs").contains(g.text))
                continue;
            double nearest = 1e9;
            for (double bar : bars) {
                if (bar < g.x)
                    nearest = std::min(nearest, g.x - bar);
            }
            if (nearest < 1e9)
                EXPECT_GE(nearest, S) << g.text.toStdString() << " at " << g.x;
        }
    }
}

} // namespace
} // namespace kantorel::staff::test

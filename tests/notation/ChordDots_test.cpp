// Octave dots of chord notes, checked against the ink the notes leave: the
// note glyphs' outlines in the shipped numbered face, placed and scaled as the
// display list draws them.

#include "PaintFixture.h"

#include "notation/code/ChordSetting.h"
#include "notation/fonts/FontList.h"
#include "notation/fonts/FontMetrics.h"
#include "notation/draw/PrimitiveText.h"

#include <QRectF>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::notation;
using namespace kantorel::notation::test;

namespace {

constexpr double Px = 15; // twips per pixel

struct Faces {
    Faces()
    {
        QTemporaryDir data;
        registerShippedFaces(ProgramFolder(QStringLiteral(KANTOREL_PROGRAM_DIR), data.path()));
    }
};

// Where a recorded text item leaves ink, in pixels.
QRectF inkBox(const Item& t)
{
    const double size = t.n(6);
    const QPainterPath path = primitivetext::outline(primitivetext::run(t.f.value(0), t.f.value(5), size, int(t.n(7))));
    const QRectF box = QTransform::fromScale(t.n(3), t.n(4)).map(path).boundingRect();
    return box.translated(t.n(1) / Px - primitivetext::originOffset(size), t.n(2) / Px);
}

QRectF dotBox(const Item& e) { return {e.n(0) / Px, e.n(1) / Px, e.n(2), e.n(3)}; }

// Vertical distance between two boxes, negative when they overlap.
double verticalGap(const QRectF& a, const QRectF& b)
{
    return std::max(a.top() - b.bottom(), b.top() - a.bottom());
}

struct Owner {
    int note;  // chord note, counted from the first written
    int dots;
    bool above;
};

struct Case {
    const char* text;
    std::vector<Owner> owners; // in the order the dots are written
};

TEST(ChordDots, EveryDotStandsByItsOwnNoteClearOfTheOthers)
{
    static Faces faces;
    ASSERT_TRUE(canDrawFont(QStringLiteral("musicsignvtd")));
    const std::vector<Case> cases = {
        {"q81 3w", {{0, 1, true}}},
        {"q*1 3w", {{0, 1, false}}},
        {"q1*3w", {{1, 1, false}}},
        {"q8135w", {{0, 1, true}}},
        {"q(1 3 5w", {{0, 2, false}}},
        {"q1 93w", {{1, 2, true}}},
        {"q(13(5w", {{0, 2, false}, {2, 2, false}}},
    };
    // A scale of the notes, and own font sizes below, at and above the line's 16.
    for (double setting : {0.5, 0.7, chordSettingForFontSize(12), chordSettingForFontSize(16),
                           chordSettingForFontSize(24)}) {
        DocumentSettings s;
        s.chordSpacing = float(setting);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.text << " with the chord setting " << setting);
            const Painted p = paint(noteRecord(QString::fromLatin1(c.text)), s);
            std::vector<Item> notes;
            for (const Item& t : p.of(u"DT"_qs)) {
                if (t.f.value(0).size() == 1 && t.f.value(0).at(0).isDigit())
                    notes.push_back(t);
            }
            const auto dots = p.of(u"FE"_qs);
            size_t expected = 0;
            for (const Owner& o : c.owners)
                expected += size_t(o.dots);
            ASSERT_EQ(dots.size(), expected);
            ASSERT_GE(notes.size(), 2u);

            const double chordLeft = notes[0].n(1) / Px;
            const double unit = fontW(int(notes[0].n(6)));
            size_t next = 0;
            for (const Owner& o : c.owners) {
                SCOPED_TRACE(testing::Message() << "the dots of note " << o.note);
                // A note's dots go together: as a group they stand by their note.
                QRectF group;
                for (int k = 0; k < o.dots; ++k) {
                    const QRectF dot = dotBox(dots[next++]);
                    group = group.isNull() ? dot : group.united(dot);
                    EXPECT_GE(dot.left(), chordLeft);
                    EXPECT_LE(dot.right(), chordLeft + unit);
                }
                const QRectF own = inkBox(notes[size_t(o.note)]);
                if (o.above)
                    EXPECT_LT(group.bottom(), own.top());
                else
                    EXPECT_GT(group.top(), own.bottom());
                for (size_t n = 0; n < notes.size(); ++n) {
                    const double gap = verticalGap(group, inkBox(notes[n]));
                    EXPECT_GT(gap, 0.3) << "touches note " << n;
                    if (int(n) != o.note)
                        EXPECT_LT(verticalGap(group, own), gap) << "nearer note " << n << " than its own";
                }
            }
        }
    }
}

} // namespace

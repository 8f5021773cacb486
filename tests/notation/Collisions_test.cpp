// Nothing the numbered painter draws runs into what it does not join: every
// mark keeps at least a pixel (at zoom 1) from every glyph's ink and from every
// other mark. Checked on the display list, with each glyph's ink box taken from
// the face's outline as the text primitive draws it and each shape's box from
// its drawing rule.

#include "PaintFixture.h"

#include "notation/code/NotationCode.h"
#include "notation/draw/PrimitiveText.h"
#include "notation/draw/TextMeasurer.h"
#include "notation/fonts/FontList.h"
#include "notation/lines/SlurShapes.h"
#include "notation/text/Lyrics.h"

#include <QPainterPath>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::notation;
using namespace kantorel::notation::test;

namespace {

constexpr double Px = 15; // twips per pixel
constexpr double Gap = 1; // the least visible gap, pixels

struct Faces {
    Faces()
    {
        QTemporaryDir data;
        registerShippedFaces(ProgramFolder(QStringLiteral(KANTOREL_PROGRAM_DIR), data.path()));
    }
};

// What one display-list item covers, in pixels of the page at zoom 1.
struct Ink {
    QString what;      // the item, for messages
    QString kind;      // its display-list kind
    QString text;      // the text of a text item
    double size = 0;   // and its size
    QString font;
    QRectF box;        // its ink box (empty: no ink)
    QPainterPath path; // the exact outline of a curve or flat slur
    QLineF line;       // a drawn line, for joins
};

QString describe(const Item& i) { return i.kind + u' ' + i.f.join(u','); }

Ink inkOf(const Item& i)
{
    Ink ink;
    ink.what = describe(i);
    ink.kind = i.kind;
    if (i.kind == u"DT") {
        ink.text = i.f.value(0);
        ink.font = i.f.value(5);
        ink.size = i.n(6);
        const TextRun run = primitivetext::run(ink.text, ink.font, ink.size, int(i.n(7)));
        QRectF r = primitivetext::outline(run).boundingRect();
        if (!r.isEmpty()) {
            r = QRectF(r.x() * i.n(3), r.y() * i.n(4), r.width() * i.n(3), r.height() * i.n(4));
            ink.box = r.translated(i.n(1) / Px - primitivetext::originOffset(ink.size), i.n(2) / Px);
        }
    } else if (i.kind == u"DL") {
        // A line is a band of the draw width: right of a vertical line, above any other.
        const double w = i.n(5) > 0 ? i.n(5) : 1;
        const QPointF a(i.n(0) / Px, i.n(1) / Px), b(i.n(2) / Px, i.n(3) / Px);
        ink.line = QLineF(a, b);
        if (a.x() == b.x())
            ink.box = QRectF(a.x(), std::min(a.y(), b.y()), w, std::abs(b.y() - a.y()));
        else
            ink.box = QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y()) - w),
                             QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    } else if (i.kind == u"FE") {
        ink.box = QRectF(i.n(0) / Px, i.n(1) / Px, i.n(2), i.n(3));
    } else if (i.kind == u"FR") {
        ink.box = QRectF(QPointF(i.n(0) / Px, i.n(1) / Px), QPointF(i.n(2) / Px, i.n(3) / Px)).normalized();
    } else if (i.kind == u"DB") {
        ink.path = slurshape::crescent({i.n(0) / Px, i.n(1) / Px}, {i.n(2) / Px, i.n(3) / Px},
                                       {i.n(4) / Px, i.n(5) / Px});
    } else if (i.kind == u"FNLL") {
        ink.path = slurshape::flatSlur(i.n(0) / Px, i.n(1) / Px, (i.n(2) - i.n(0)) / Px, int(i.n(3)), 1);
    }
    if (!ink.path.isEmpty())
        ink.box = ink.path.boundingRect();
    return ink;
}

bool isText(const Ink& a) { return a.kind == u"DT"; }
// The glyphs "1." and "2." set into an ending bracket's corner.
bool isEndingLabel(const Ink& a) { return isText(a) && (a.text == u"`" || a.text == u"~"); }

// Marks that are meant to touch: a beam's lines continuing each other, the hook
// of a bracket meeting its top line.
bool joins(const Ink& a, const Ink& b)
{
    if (a.line.isNull() || b.line.isNull())
        return false;
    const auto same = [](QPointF p, QPointF q) { return std::abs(p.x() - q.x()) < 1e-6 && std::abs(p.y() - q.y()) < 1e-6; };
    for (QPointF p : {a.line.p1(), a.line.p2()}) {
        for (QPointF q : {b.line.p1(), b.line.p2()}) {
            if (same(p, q))
                return true;
        }
    }
    // A hook hanging from a top line: it starts on the line's height, within its length.
    const auto hangs = [](const Ink& hook, const Ink& top) {
        if (hook.line.dx() != 0 || top.line.dy() != 0)
            return false;
        const double y = std::min(hook.line.y1(), hook.line.y2());
        return std::abs(y - top.line.y1()) < 1e-6 && hook.box.left() >= top.box.left() - 1e-6
               && hook.box.left() <= top.box.right() + 1e-6;
    };
    if (hangs(a, b) || hangs(b, a))
        return true;
    // Two horizontal lines at one height overlapping: one beam drawn in pieces.
    return a.line.dy() == 0 && b.line.dy() == 0 && a.line.y1() == b.line.y1();
}

// Pairs whose distance is the painter's business. Glyphs set side by side in
// one run (a degree, its accidental, its augmentation dot) are spaced by the
// face's advances, which another test checks; everything else is a pair of a
// mark and what it must stay clear of.
bool checked(const Ink& a, const Ink& b)
{
    if (a.box.isEmpty() || b.box.isEmpty())
        return false;
    if (isText(a) && isText(b))
        return a.font != b.font || a.size != b.size || isEndingLabel(a) || isEndingLabel(b);
    if (!a.path.isEmpty() && !b.path.isEmpty())
        return false; // two slurs: their shapes, not their boxes, would have to be compared
    return !joins(a, b);
}

// Less than `Gap` between the two: for a curve its outline counts, for
// everything else its box.
bool tooClose(const Ink& a, const Ink& b)
{
    const double e = Gap - 1e-6;
    if (!a.path.isEmpty())
        return a.path.intersects(b.box.adjusted(-e, -e, e, e));
    if (!b.path.isEmpty())
        return b.path.intersects(a.box.adjusted(-e, -e, e, e));
    return a.box.adjusted(-e, -e, e, e).intersects(b.box);
}

std::string box(const Ink& a)
{
    return QStringLiteral("%1,%2 to %3,%4 px")
        .arg(a.box.left(), 0, 'f', 1)
        .arg(a.box.top(), 0, 'f', 1)
        .arg(a.box.right(), 0, 'f', 1)
        .arg(a.box.bottom(), 0, 'f', 1)
        .toStdString();
}

std::vector<Ink> inks(const Painted& p)
{
    std::vector<Ink> out;
    for (const Item& i : p.items)
        out.push_back(inkOf(i));
    return out;
}

// Every pair that runs together, one message per pair.
std::vector<std::string> collisions(const std::vector<Ink>& all)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size(); ++j) {
            if (checked(all[i], all[j]) && tooClose(all[i], all[j]))
                out.push_back((all[i].what + u"  <>  "_qs + all[j].what).toStdString() + " (boxes " + box(all[i]) + " and "
                              + box(all[j]) + ")");
        }
    }
    return out;
}

Painted paintWithSlurs(const QString& text, int size, const DocumentSettings& s = DocumentSettings())
{
    static Faces faces;
    Record r = noteRecord(text);
    r.w = 60000;
    r.fs = size;
    const std::unique_ptr<TextMeasurer> m = makeFontMeasurer(r.fn, false, false);
    DrawingSpanHooks hooks(s, *m);
    NoteRenderOptions options;
    options.measurer = m.get();
    options.hooks = &hooks;
    return paint(r, s, options);
}

void expectClear(const QString& text, int size)
{
    const Painted p = paintWithSlurs(text, size);
    SCOPED_TRACE(testing::Message() << "size " << size << ": " << text.toStdString());
    ASSERT_FALSE(p.texts(u"1"_qs).empty());
    for (const std::string& c : collisions(inks(p)))
        ADD_FAILURE() << c;
}

constexpr int Sizes[] = {8, 16, 30, 60};

} // namespace

// Octave dots, duration lines and augmentation dots: notes with no to three
// lines, one or two dots below or above, one or two augmentation dots, alone
// and beamed, with bar lines before and after.
TEST(Collisions, DotsAndDurationLinesKeepClearOfTheirNotes)
{
    const QString lines[] = {u""_qs, u"z"_qs, u"x"_qs, u"c"_qs};
    for (int size : Sizes) {
        for (const QString& l : lines) {
            QString text = u"1/"_qs;
            for (const char* dots : {"*", "(", "8", "9"}) {
                for (const char* note : {"1", "3", "4", "6", "7"})
                    text += QString::fromLatin1(dots) + l + QString::fromLatin1(note) + u' ';
                text += u'/';
            }
            // Beamed groups (a degree right after the previous one's lines).
            text += l + u"*1"_qs + l + u"(3"_qs + l + u"84"_qs + l + u"96/"_qs;
            // Augmentation dots, also under a beam and with dots below.
            text += l + u"5;"_qs + l + u"*6;; "_qs + l + u"(7; 1;;/"_qs;
            expectClear(text, size);
        }
        // The combined letters: a duration level with one or two dots below.
        expectClear(u"v1 b2 n3 m4 ,5 .6/v1b2n3/m4,5.6/1"_qs, size);
    }
}

// A grace group right after a bar line, before and after its note, slashed,
// with lines and dots: its lines and notes stay clear of the bar line, its
// curve clear of the main note and of the lines and dots under every grace
// note over it (not only the middle one, which sets the group's raise).
TEST(Collisions, GraceGroupsKeepClearOfBarLinesAndTheirNote)
{
    for (int size : {8, 10, 11, 12, 16, 24, 30, 60}) {
        expectClear(u"1 2/!z3@5 6 !z2z3@1 7/!x4@5 6:/!81@2 !A5@3 5 #6$/!z5z6z7@1 !*2@3 1 #z2z3$/!c(3@4 5/"_qs, size);
        expectClear(u"!c1z2z3@4 !z1c2@3 6#c(1c2c3$/!.2@4/"_qs, size);
        // Right after the bars that ink their right edge, the curve keeps clear of them too.
        expectClear(u"1 2{!z3@5 6?!z2z3@1 7{!x4@5 6?!*2*3@3 1{!c(3@4 5?!81@2/"_qs, size);
        // Octave dots under neighbouring small notes, with and without lines.
        expectClear(u"!*1*2*3@4 !(1(2@5 #*6*7$/!z*1z2@3 !x(4x*5@6/"_qs, size);
    }
}

// Slurs, ties and numbered lines over notes with dots above and lines below.
TEST(Collisions, SlursTiesAndTupletNumbersKeepClearOfNotesAndDots)
{
    for (int size : Sizes) {
        expectClear(u"Zz1Vz2 Z*5V*5 Zz*6z*7Vz(5/zT1zX2zV3 xT4xX*5xV(6 5 :/Z91V7 Q5R6 Z*3 4V5/Z85V85 Q9R2 1/"_qs,
                    size);
    }
}

// Ending brackets with their labels, across bar lines and repeat signs.
TEST(Collisions, EndingLabelsKeepClearOfTheirBracket)
{
    for (int size : Sizes)
        expectClear(u"1234/r`5t6t7t81y]r~1t:t:t:y\""_qs, size);
}

// Bar lines of every kind between notes with and without lines and dots.
TEST(Collisions, BarLinesKeepClearOfTheNotesBesideThem)
{
    // The double thin line and the double repeat sign ink their right edge:
    // the degree after them, "4" the nearest of all, keeps its pixel.
    for (int size : Sizes) {
        expectClear(u"z1z2/z3z4{x5x6\"c7c1[*2*3]84 (5]z96 ;7μ1 2/1"_qs, size);
        expectClear(u"1 2[3 4?5 6?z9(6 *7]1 2?4 5{4 6{6 7?z4/"_qs, size);
        // An accidental right after them keeps its pixel too.
        expectClear(u"1{<4 5?>6 7{|1 2?<z3 4[<5 6]>7 1/<2 3/"_qs, size);
    }
}

// A verse number stands before the first syllable, clear of it.
TEST(Collisions, VerseNumbersKeepClearOfTheFirstSyllable)
{
    static Faces faces;
    DocumentSettings s;
    s.lyricsAutoAlign = true;
    const Painted notes = paintWithSlurs(u"1155/665:/"_qs, 16, s);
    ASSERT_FALSE(notes.result.anchors.lines.empty());
    for (const char* title : {"1.", "2.", "10."}) {
        for (const char* first : {"\u4E00", "Twin", "J", "\u201CAh"}) {
            Record lyric;
            lyric.t = 2;
            lyric.x = 0;
            lyric.y = 1000 + 0.3 * 900 + 700;
            lyric.w = 10000;
            lyric.h = 1500;
            lyric.fn = QStringLiteral("DejaVu Sans");
            lyric.fs = 13;
            lyric.exp = QStringLiteral("1,,,,,,%1\\\\\\TTShow,").arg(QString::fromLatin1(title));
            lyric.datap = QString::fromUtf8(first) + u" kle"_qs;
            const std::unique_ptr<TextMeasurer> m = makeFontMeasurer(lyric.fn, false, false);
            Primitives p;
            p.startRecording();
            layLyrics(p, *m, lyric, notes.result.anchors);
            std::vector<Ink> drawn;
            for (const QStringList& f : displaylist::items(p.takeRecording()))
                drawn.push_back(inkOf({f.value(0), f.mid(1)}));
            SCOPED_TRACE(testing::Message() << title << " " << first);
            ASSERT_EQ(drawn.size(), 3u); // the title and two syllables
            const Ink& number = drawn[0];
            const Ink& syllable = drawn[1];
            ASSERT_EQ(number.text, QString::fromLatin1(title));
            EXPECT_GE(syllable.box.left() - number.box.right(), Gap) << number.what.toStdString() << " / "
                                                                     << syllable.what.toStdString();
        }
    }
}

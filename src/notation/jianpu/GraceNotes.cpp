#include "notation/jianpu/GraceNotes.h"

#include "notation/jianpu/DegreeInk.h"
#include "notation/fonts/FontMetrics.h"
#include "notation/code/NotationCode.h"
#include "notation/draw/PrimitiveText.h"
#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"

#include <algorithm>
#include <vector>

namespace kantorel::notation {

namespace {

// The least gap, in pixels, between the curve and the marks it does not join.
constexpr double CurveGapPx = 1;

// Where the ink of a curve of `KRSS2` lies, in em of its size: left and right of
// the glyph's origin (which the text primitive sets its origin offset left of
// the drawing position), and its top below the line top (the slash of the
// slashed ones reaches higher). Taken from the face's outlines, rounded outwards.
struct CurveInk {
    double left, right, top;
};

CurveInk curveInk(QChar glyph)
{
    switch (glyph.unicode()) {
    case u'u':
        return {-0.0469, 0.4253, 0.2968};
    case u'v':
        return {0.1694, 0.6417, 0.2963};
    case u'w':
        return {-0.2457, 0.7134, 0.2949};
    case u'x':
        return {0.0810, 1.0401, 0.2944};
    case u'y':
        return {-0.0630, 0.4253, 0.2524};
    default: // z
        return {0.1694, 0.6583, 0.2524};
    }
}

struct SmallNote {
    QChar glyph;
    double x = 0;     // where its glyph stands
    int level = 0;    // duration lines 0 … 3
    int below = 0;    // octave dots below
    int above = 0;    // octave dots above
};

int levelOf(QChar c)
{
    if (QStringView(u"zBvm").contains(c))
        return 1;
    if (QStringView(u"xNb,").contains(c))
        return 2;
    if (QStringView(u"cMn.").contains(c))
        return 3;
    return 0;
}

int dotsBelowOf(QChar c)
{
    if (QStringView(u"*vbn").contains(c))
        return 1;
    if (QStringView(u"(m,.").contains(c))
        return 2;
    return 0;
}

// Characters of a group that are read but never drawn: span and ending marks,
// the group's delimiters, and the marks drawn as shapes.
bool isUndrawn(QChar c)
{
    static constexpr QStringView Passed = u"ZQrXWECtVRyTYUu";
    static constexpr QStringView Shapes = u"zxcvbnm,.*(89BNM!@#$AS\u03A3l";
    return Passed.contains(c) || Shapes.contains(c);
}

// A duration line or an octave dot of the small notes, in twips.
struct Mark {
    double left, right; // its ink from left to right
    double y;           // a line's height, a dot's top
    double dot;         // a dot's diameter in pixels, 0 for a line
    bool under;         // under its note (lines and dots below), not above it

    // Where its ink ends below: a line is drawn upwards from its height.
    double bottom(double py) const { return dot > 0 ? y + dot * py : y; }
};

} // namespace

bool isGraceGroup(const QString& group)
{
    return std::any_of(group.begin(), group.end(), [](QChar c) { return isNoteChar(c); });
}

double HZYY(Primitives& p, const TextMeasurer& m, double x, double y, const QString& group, GraceStyle style,
            const GraceDrawing& d, double* top, double* curveLeft)
{
    const double small = d.size * 2.0 / 3.0;
    const int whole = wholeFontSize(small);
    const double px = d.twipsPerPixelX, py = d.twipsPerPixelY;
    // Sizes below 6 hold placeholders in the tables (a foot level with the top):
    // the small notes of a size-8 line take size 6's values in proportion.
    const double scale6 = whole < 6 ? std::max(whole, 1) / 6.0 : 1;
    const double smallH = whole < 6 ? fontH(6) * scale6 : fontH(whole);
    const double smallB = whole < 6 ? fontB(6) * scale6 : fontB(whole);
    const double noteHeight = smallH * py; // d of the drawing rules
    const double one = m.width(QStringLiteral("1"), d.size);
    // "PPRadius" of the width of "1", which grows with the size already.
    // Dots under neighbouring small notes keep a pixel between them: at the
    // smallest sizes the small notes stand closer than two dots of two pixels.
    const double smallStep = m.width(QStringLiteral("1"), small) / px;
    const double dot = std::min(std::max(2.0, one * d.dotPercent / 100 / px), std::max(1.0, smallStep - 1));
    if (style == GraceStyle::Before)
        x -= 0.2 * one;

    // Read the group once: notes with their lines and dots, the slash, the lead of
    // accidentals before the first note.
    std::vector<SmallNote> notes;
    bool slashed = false;
    double lead = 0;
    int level = 0, below = 0, above = 0;
    double cx = x;
    for (QChar c : group) {
        if (isNoteChar(c)) {
            notes.push_back({c, cx, level, below, above});
            level = below = above = 0;
        } else if (c == u'A' || c == u'S') {
            slashed = true;
        } else if (AccidentalSet.contains(c) && notes.empty()) {
            lead += m.width(QStringLiteral("<"), small);
        }
        if (const int l = levelOf(c))
            level = l;
        if (const int b = dotsBelowOf(c))
            below = b;
        if (c == u'8')
            above = 1;
        else if (c == u'9')
            above = 2;
        if (!isUndrawn(c))
            cx += m.width(QString(c), small);
    }
    const double width = cx - x;

    // The group is raised by the lines and dots under its middle note.
    double raise = 0;
    if (!notes.empty()) {
        const size_t n = notes.size();
        const SmallNote* middle = &notes[n / 2];
        int depth = middle->level + middle->below;
        if (n % 2 == 0) {
            const SmallNote& a = notes[n / 2 - 1];
            const SmallNote& b = notes[n / 2];
            const SmallNote& deeper = a.level >= b.level ? a : b;
            depth = deeper.level + std::max(0, deeper.below - 1);
        }
        raise = 0.15 * noteHeight * depth;
    }
    double gy = y - raise + 0.2 * noteHeight;
    // The curve keeps the group's place before the raise: raising the notes
    // over their lines and dots makes the room between them and the curve.
    const double curveY = y + 0.2 * noteHeight;

    // The curve under the group: its glyph and where it is drawn.
    QString glyph;
    double gx = 0, cy = 0;
    if (!notes.empty()) {
        cy = curveY + (slashed ? 1.2 : 1.15) * noteHeight + 2 * py;
        if (style == GraceStyle::Before) {
            glyph = slashed ? QStringLiteral("y") : notes.size() < 3 ? QStringLiteral("u") : QStringLiteral("w");
            gx = x + (width + 0.7 * lead) / 2;
        } else {
            glyph = slashed ? QStringLiteral("z") : notes.size() < 3 ? QStringLiteral("v") : QStringLiteral("x");
            gx = x + (width + 0.6 * lead) / 2 - m.widthIn(QStringLiteral("KRSS2"), small, false, false, glyph) / 2;
        }
    }
    const CurveInk ink = glyph.isEmpty() ? CurveInk{} : curveInk(glyph.at(0));
    const double smallEm = primitivetext::emPixels(small);
    const double curveOrigin = primitivetext::originOffset(small);
    if (style == GraceStyle::Before && !glyph.isEmpty()) {
        // The curve stops short of the main note, which stands where the group's
        // room ends, a fifth of "1" after its characters: a pixel before the ink
        // of any degree there. The face makes
        // that room; but a size-8 line draws its grace notes at whole size 5,
        // where the tables hold a placeholder unit width, and the text primitive
        // moves the curve less far left than the face allows for.
        const double noteX = x + 0.2 * one + width;
        const double noteInk = noteX + degreeInkLeft(d.size, px);
        const double curveEnd = gx + (ink.right * smallEm - curveOrigin) * px;
        if (curveEnd > noteInk - CurveGapPx * px)
            gx -= curveEnd - (noteInk - CurveGapPx * px);
    }
    if (curveLeft)
        *curveLeft = glyph.isEmpty() ? x : gx + (ink.left * smallEm - curveOrigin) * px;

    // Duration lines, one line per level over each run of notes that have it,
    // then the octave dots: below the lines (under a note without lines where
    // its first line would be, a pixel higher), or above the note as far from
    // it as a plain note's, scaled to the small size. For notes drawn at `at`.
    const double noteWidth = m.width(QStringLiteral("1"), small);
    const double smallR = smallH / fontH(16);
    const auto marksAt = [&](double at) {
        std::vector<Mark> marks;
        const double firstLine = at + smallB * py;
        for (int l = 1; l <= 3; ++l) {
            const double ly = firstLine + (l - 1) * 2.2 * py;
            for (size_t i = 0; i < notes.size();) {
                if (notes[i].level < l) {
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j + 1 < notes.size() && notes[j + 1].level >= l)
                    ++j;
                marks.push_back({notes[i].x, notes[j].x + noteWidth, ly, 0, true});
                i = j + 1;
            }
        }
        for (const SmallNote& n : notes) {
            const double dx = n.x + (noteWidth - dot * px) / 2;
            for (int k = 0; k < n.below; ++k) {
                const double first = n.level > 0 ? firstLine + (n.level - 1) * 2.2 * py + py : firstLine - py;
                marks.push_back({dx, dx + dot * px, first + k * (dot + 1) * py, dot, true});
            }
            for (int k = 0; k < n.above; ++k) {
                const double dy = at + (smallH - 3 * smallR - dot - k * (dot + 1)) * py;
                marks.push_back({dx, dx + dot * px, dy, dot, false});
            }
        }
        return marks;
    };
    std::vector<Mark> marks = marksAt(gy);

    // The lines and dots under the notes over the curve stay a pixel above it.
    // The raise, set by the middle note, makes that room under it from size 16
    // on; below that the lines and dots, which keep their pixel sizes, need
    // more, and so may a deeper note beside the middle one: the group rises further.
    if (!glyph.isEmpty()) {
        const double left = gx + (ink.left * smallEm - curveOrigin) * px - CurveGapPx * px;
        const double right = gx + (ink.right * smallEm - curveOrigin) * px + CurveGapPx * px;
        const double clear = cy + ink.top * smallEm * py - CurveGapPx * py;
        double lift = 0;
        for (const Mark& k : marks) {
            if (k.under && k.right > left && k.left < right)
                lift = std::max(lift, k.bottom(py) - clear);
        }
        if (lift > 0) {
            gy -= lift;
            marks = marksAt(gy);
        }
    }
    if (top)
        *top = gy - 0.2 * noteHeight;

    // Glyphs.
    cx = x;
    for (QChar c : group) {
        if (isUndrawn(c))
            continue;
        p.text(QString(c), cx, gy, 1, 1, d.fontName, small, d.colour);
        cx += m.width(QString(c), small);
    }
    for (const Mark& k : marks) {
        if (k.dot > 0)
            p.filledEllipse(k.left, k.y, k.dot, k.dot, d.colour);
        else
            p.line(k.left, k.y, k.right, k.y, d.colour);
    }
    if (!glyph.isEmpty())
        p.text(glyph, gx, cy, 1, 1, QStringLiteral("KRSS2"), small, d.colour);
    return width;
}

} // namespace kantorel::notation

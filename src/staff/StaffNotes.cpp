#include "staff/StaffNotes.h"

#include "notation/fonts/FontMetrics.h"

#include <cmath>
#include <cstdlib>

namespace kantorel::staff {

namespace {

bool onLine(int np) { return np % 2 != 0; }

// The staff font's heads sit a little off at the sizes it is most used at; the
// offset tables line them up with the staff.
double offsetX(const StaffPen& pen) { return notation::staffGlyphOffsetX(pen.metrics.fs); }
double offsetY(const StaffPen& pen) { return notation::staffGlyphOffsetY(pen.metrics.fs); }

// The dot of a dotted half: a filled circle right of the head drawn at (x, y),
// in the head's space or the space above it.
void dotBesideOpenHead(const StaffPen& pen, double x, double y, int np, const QString& head)
{
    const double S = pen.metrics.S;
    augmentationDotAt(pen, x + pen.metrics.A + 0.5 * pen.width(head), dotCentreY(y + 3.5 * S, np, S));
}

// How long the stem of a single note's glyph is, in staff spaces, by its flags.
double glyphStemSpaces(const QString& type)
{
    if (type == u"2")
        return 3.75;
    if (type == u"3")
        return 4.25;
    return 3.5;
}

// A note far outside the staff: its stem reaches the middle line, as
// engravers draw it, so the glyph's own stem is too short. The head, a stem
// from it to the middle line and the flags at the stem's end are drawn apart.
bool stemMustReachMiddle(const StaffEntry& e)
{
    const double toMiddle = std::abs(e.np - 7) / 2.0;
    return e.type != u"13" && toMiddle > glyphStemSpaces(e.type);
}

void drawLongStemNote(const StaffPen& pen, double x, double y, const StaffEntry& e)
{
    const double S = pen.metrics.S, A = pen.metrics.A, px = pen.tppx;
    const bool down = e.np > 6;
    const bool open = e.type == u"11" || e.type == u"12";
    DrawOneNote(pen, x, y, open ? QStringLiteral("{") : QStringLiteral("s"), e.np);
    const double centre = y + 3.5 * S;
    // The middle line itself: the entry's y has no glyph correction.
    const double middle = e.y + 3.5 * S + (e.np - 7) * S / 2;
    // The stems stand where a group's stems stand: at the head's left edge
    // going down, at its right edge going up.
    const double stemX = down ? x + 0.5 * px : x + A + 0.5 * px;
    pen.thickLine(stemX, down ? centre + 0.15 * S : centre - 0.15 * S, stemX, middle, 1);
    QString flag;
    if (e.type == u"1")
        flag = down ? QStringLiteral("X") : QStringLiteral("H");
    else if (e.type == u"2")
        flag = down ? QStringLiteral("Y") : QStringLiteral("I");
    else if (e.type == u"3")
        flag = down ? QStringLiteral("Z") : QStringLiteral("J");
    // The chord flags hang from the drawing position going up, and from 6.3 S
    // below it going down.
    if (!flag.isEmpty())
        pen.glyph(flag, x, down ? middle - 6.3 * S : middle);
    if (e.type == u"12")
        dotBesideOpenHead(pen, x, y, e.np, QStringLiteral("{"));
}

} // namespace

double clng(double v) { return std::nearbyint(v); }

int dotPixels(const StaffPen& pen) { return int(std::floor(pen.metrics.S / pen.tppx * 0.5)); }

double dotCentreY(double headCentre, int np, double S) { return onLine(np) ? headCentre - 0.5 * S : headCentre; }

double restDotCentreY(double y0, double S) { return y0 + 4.5 * S; }

void augmentationDotAt(const StaffPen& pen, double x, double centreY)
{
    // A staff line inks the pixel row above its y: the white of a space is
    // centred half a pixel higher than the space.
    const int d = dotPixels(pen);
    pen.dot(x, centreY - d * pen.tppy / 2 - 0.5 * pen.tppy, d);
}

double accidentalX(const StaffPen& pen, double headX)
{
    return headX - pen.metrics.A - AccidentalGapSpaces * pen.metrics.S;
}

void DrawOneNote(const StaffPen& pen, double x, double y, const QString& glyph, int np)
{
    const double S = pen.metrics.S;
    pen.glyph(glyph, x, y);
    const LedgerRange ledgers = ledgerLines(np);
    if (ledgers.empty())
        return;
    const double staffTop = y - ((12 - np) * S / 2 - S);
    const double w = pen.width(glyph);
    for (int k = ledgers.from; k >= ledgers.to; --k)
        pen.line(x - 0.3 * w, staffTop + k * S, x + 1.3 * w, staffTop + k * S);
}

void ShowWXNote(const StaffPen& pen, double x, double y, const QString& type, int np, const QString& accidentals)
{
    x += offsetX(pen);
    y += offsetY(pen);
    if (type == u"11") {
        DrawOneNote(pen, x, y, QStringLiteral("{"), np);
    } else if (type == u"12") {
        DrawOneNote(pen, x, y, QStringLiteral("{"), np);
        dotBesideOpenHead(pen, x, y, np, QStringLiteral("{"));
    } else if (type == u"13") {
        DrawOneNote(pen, x, y, QStringLiteral("@"), np);
    } else {
        DrawOneNote(pen, x, y, QStringLiteral("s"), np);
    }
    if (!accidentals.isEmpty())
        pen.glyph(accidentals, accidentalX(pen, x), y);
}

QString singleNoteGlyph(const QString& type, int np)
{
    const bool down = np > 6;
    if (type == u"1")
        return down ? QStringLiteral("S") : QStringLiteral("C");
    if (type == u"2")
        return down ? QStringLiteral("T") : QStringLiteral("D");
    if (type == u"3")
        return down ? QStringLiteral("U") : QStringLiteral("E");
    if (type == u"10")
        return down ? QStringLiteral("R") : QStringLiteral("B");
    if (type == u"11" || type == u"12")
        return down ? QStringLiteral("Q") : QStringLiteral("A");
    if (type == u"13")
        return QStringLiteral("@");
    return {};
}

RestGlyph restGlyph(const QString& type)
{
    if (type == u"1")
        return {QStringLiteral("c"), -0.5};
    if (type == u"2")
        return {QStringLiteral("d"), 0.1};
    if (type == u"3")
        return {QStringLiteral("e"), 0.2};
    if (type == u"10")
        return {QStringLiteral("b"), 0};
    if (type == u"11")
        return {QStringLiteral("a"), 0.3};
    if (type == u"12")
        return {QStringLiteral("a"), 0};
    if (type == u"13")
        return {QStringLiteral("`"), 0.5};
    return {};
}

void drawSingleEntry(const StaffPen& pen, const StaffEntry& e)
{
    const double S = pen.metrics.S;
    if (!e.isNote()) {
        const RestGlyph rest = restGlyph(e.type);
        if (rest.glyph.isEmpty())
            return;
        // Rests stand in the staff: no ledger lines and no offset correction.
        pen.glyph(rest.glyph, e.x, e.y + rest.shift * S);
        if (e.type == u"12") {
            // The rest's y is 1.5 S below the line top.
            augmentationDotAt(pen, e.x + pen.metrics.A + 0.5 * pen.width(QStringLiteral("s")),
                              restDotCentreY(e.y - 1.5 * S, S));
        }
        return;
    }

    const double x = e.x + offsetX(pen);
    const double y = e.y + offsetY(pen);
    QString glyph = singleNoteGlyph(e.type, e.np);
    if (!glyph.isEmpty() && stemMustReachMiddle(e)) {
        drawLongStemNote(pen, x, y, e);
    } else {
        // A type no single note has (only a damaged list writes one) still shows its head.
        if (glyph.isEmpty())
            glyph = QStringLiteral("s");
        DrawOneNote(pen, x, y, glyph, e.np);
        if (e.type == u"12")
            dotBesideOpenHead(pen, x, y, e.np, glyph);
    }
    if (!e.accidentals.isEmpty())
        pen.glyph(e.accidentals, accidentalX(pen, x), y);
}

} // namespace kantorel::staff

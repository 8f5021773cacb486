#include "staff/StaffNotes.h"

#include "notation/fonts/FontMetrics.h"

#include <cmath>

namespace kantorel::staff {

namespace {

bool onLine(int np) { return np % 2 != 0; }

// The staff font's heads sit a little off at the sizes it is most used at; the
// offset tables line them up with the staff.
double offsetX(const StaffPen& pen) { return notation::staffGlyphOffsetX(pen.metrics.fs); }
double offsetY(const StaffPen& pen) { return notation::staffGlyphOffsetY(pen.metrics.fs); }

// The dot beside a half-note head whose stem goes up (or beside any open head of
// a group): a filled circle right of the head, higher for a head on a line.
void dotBesideOpenHead(const StaffPen& pen, double x, double y, int np, const QString& head)
{
    const int r = dotPixels(pen);
    const double f = onLine(np) ? 2.8 : 3.2;
    pen.dot(x + pen.metrics.A + 0.5 * pen.width(head), y + clng(pen.metrics.S * f - r), r);
}

} // namespace

double clng(double v) { return std::nearbyint(v); }

int dotPixels(const StaffPen& pen) { return int(std::floor(pen.metrics.S / pen.tppx * 0.5)); }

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
        pen.glyph(accidentals, x - pen.metrics.A, y);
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
        if (e.type == u"12")
            pen.dot(e.x + pen.metrics.A + 0.5 * pen.width(QStringLiteral("s")), e.y + clng(2.8 * S - dotPixels(pen)),
                    dotPixels(pen));
        return;
    }

    const double x = e.x + offsetX(pen);
    const double y = e.y + offsetY(pen);
    QString glyph = singleNoteGlyph(e.type, e.np);
    // A type no single note has (only a damaged list writes one) still shows its head.
    if (glyph.isEmpty())
        glyph = QStringLiteral("s");
    DrawOneNote(pen, x, y, glyph, e.np);
    if (e.type == u"12") {
        if (e.np > 6)
            pen.glyph(QStringLiteral(":"), x + 1.8 * pen.width(QStringLiteral("Q")),
                      y - (onLine(e.np) ? clng(0.25 * S) : 0));
        else
            dotBesideOpenHead(pen, x, y, e.np, QStringLiteral("A"));
    }
    if (!e.accidentals.isEmpty())
        pen.glyph(e.accidentals, x - pen.metrics.A, y);
}

} // namespace kantorel::staff

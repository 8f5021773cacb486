/*
 * Draws a line's title entry right-aligned to the line's start and, optionally, its row number,
 * returning the leftmost x any drawn piece reached. The fields are read from the
 * backslash-separated entry. Each row's "+" pieces are laid out right to left, and a piece's flags
 * set its style and nudge it. The primitives' text style is changed for each piece and restored
 * afterwards.
 */
#include "notation/layout/LineTitle.h"

#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"

#include <QStringList>

#include <algorithm>

namespace kantorel::notation {

namespace {

constexpr int RowNumberColour = 0x0000FF; // red, with red in the low byte

// dy and dx accumulate over repeated flags, so "UU" lifts a piece by a full text height.
struct Piece {
    QString text;
    bool bold = false, italic = false;
    double dy = 0; // in text heights
    double dx = 0; // in widths of "1"
};

// Only the last "?" splits text from flags, so "a?b?I" keeps "a?b" as its text; flags ignore case
// and unknown letters; once a "?" is present, bold and italic come only from the flags and not
// from the entry.
Piece parsePiece(const QString& raw, bool bold, bool italic)
{
    Piece p;
    const qsizetype q = raw.lastIndexOf(u'?');
    if (q < 0) {
        p.text = raw;
        p.bold = bold;
        p.italic = italic;
        return p;
    }
    p.text = raw.left(q);
    for (QChar f : raw.mid(q + 1).toUpper()) {
        switch (f.unicode()) {
        case u'B':
            p.bold = true;
            break;
        case u'I':
            p.italic = true;
            break;
        case u'U':
            p.dy -= 0.5;
            break;
        case u'D':
            p.dy += 0.5;
            break;
        case u'L':
            p.dx -= 0.5;
            break;
        case u'R':
            p.dx += 0.5;
            break;
        default:
            break;
        }
    }
    return p;
}

} // namespace

double ShowLineTitle(Primitives& p, const TextMeasurer& m, const LineTitleRequest& r)
{
    double leftmost = r.x;
    QStringList f = r.entry.split(u'\\');
    // Padding to 12 fields lets short entries index fields 0 to 5 without checks; missing fields
    // read as empty.
    while (f.size() < 12)
        f << QString();
    if (f[3] == u"TTShow") {
        // An unknown font name falls back to the empty face name.
        const QString face = m.hasFace(f[1]) ? f[1] : QString();
        bool ok = false;
        double size = f[2].trimmed().toDouble(&ok);
        // A size that fails to parse or is not positive becomes 10.
        if (!ok || size <= 0)
            size = 10;
        const bool bold = f[4] == u"1";
        const bool italic = f[5] == u"1";
        QString text = f[0];
        text.replace(QLatin1String("%RN%"), QString::number(r.row));

        const QStringList rows = text.split(QStringLiteral("\r\n"));
        const double rowHeight = m.heightIn(face, size, bold, italic);
        const double one = m.widthIn(face, size, bold, italic, QStringLiteral("1"));
        // Rows are centred as a block: three rows 20 high in a band 100 high start 20 below its
        // top.
        double y = r.y + (r.lineHeight - rowHeight * rows.size()) / 2;
        const int savedStyle = p.textStyle;
        // With spaced set, every row ends one space width of the title's font left of x.
        const double end = r.spaced ? r.x - m.widthIn(face, size, bold, italic, QStringLiteral(" ")) : r.x;
        for (const QString& row : rows) {
            const QStringList raw = row.split(u'+');
            double right = end;
            for (qsizetype k = raw.size() - 1; k >= 0; --k) {
                const Piece piece = parsePiece(raw[k], bold, italic);
                // The width is taken before dx is applied, so the next piece ends at this piece's
                // undisplaced left edge.
                const double left = right - m.widthIn(face, size, piece.bold, piece.italic, piece.text);
                p.textStyle = (piece.bold ? 1 : 0) + (piece.italic ? 2 : 0);
                // An empty piece draws nothing and leaves leftmost alone, and since its width is
                // zero the next piece ends at the same point.
                if (!piece.text.isEmpty()) {
                    p.text(piece.text, left + piece.dx * one, y + piece.dy * rowHeight, 1, 1, face, size, r.colour);
                    leftmost = std::min(leftmost, left + piece.dx * one);
                }
                right = left;
            }
            y += rowHeight;
        }
        p.textStyle = savedStyle;
    }

    // The row number uses the default face at size 9 in plain style, stands its width plus 30 left
    // of x at the band's middle, and does not move leftmost.
    if (r.showRowNumber) {
        const QString number = QString::number(r.row);
        const double width = m.widthIn(QString(), 9, false, false, number);
        const int savedStyle = p.textStyle;
        p.textStyle = 0;
        p.text(number, r.x - width - 30, r.y + r.lineHeight / 2, 1, 1, QString(), 9, RowNumberColour);
        p.textStyle = savedStyle;
    }
    return leftmost;
}

} // namespace kantorel::notation

/*
 * Reads and stores the ending texts of a note record and draws ending brackets. EndingText::parse
 * splits one entry into its fields and undoes the escaping that setFF applies when it stores a
 * text. fangfuxian works out the bracket's corner (b, g) from the offsets in pixels and builds
 * each shape from a few small lambdas. The part and the text's style choose which hooks, top-line
 * pieces and text are drawn.
 */
#include "notation/jianpu/Endings.h"

#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"

#include <QStringList>

#include <algorithm>

namespace kantorel::notation {

EndingText EndingText::parse(const QString& entry)
{
    QStringList f = entry.split(QStringLiteral("<|>"));
    // Padding to nine fields lets a short entry parse: the missing fields are empty, which reads
    // as 0, false or the system font.
    while (f.size() < 9)
        f << QString();
    EndingText t;
    t.text = f[0];
    t.text.replace(QLatin1String("<&dh>"), QLatin1String(",")).replace(QLatin1String("<&fh>"), QLatin1String(";"));
    t.italic = f[1] == u"1";
    t.style = f[2].trimmed().toInt();
    t.textOffsetX = f[3].trimmed().toDouble();
    t.textOffsetY = f[4].trimmed().toDouble();
    t.bracketOffsetX = f[5].trimmed().toDouble();
    t.bracketOffsetY = f[6].trimmed().toDouble();
    t.font = f[7];
    bool ok = false;
    const double size = f[8].trimmed().toDouble(&ok);
    // A size that is unreadable, zero or negative falls back to 8.
    t.size = ok && size > 0 ? size : 8;
    return t;
}

QString setFF(const QString& endingTexts, int index, const QString& text)
{
    QString entry = text;
    entry.replace(QLatin1String(","), QLatin1String("<&dh>")).replace(QLatin1String(";"), QLatin1String("<&fh>"));
    // An empty field gives no entries, not one empty entry.
    QStringList entries = endingTexts.isEmpty() ? QStringList() : endingTexts.split(u';');
    index = std::max(index, 0);
    // Empty entries fill any gap, so the text lands at position index. For example, two entries
    // with index 4 gain two empty ones, and the new text becomes the fifth entry.
    while (entries.size() < index)
        entries << QString();
    entries.insert(index, entry);
    return entries.join(u';');
}

void fangfuxian(Primitives& p, const TextMeasurer& m, double left, double y, double right, double height,
                EndingPart part, const EndingText& t, const EndingGeometry& geo, int colour)
{
    const double px = geo.twipsPerPixelX;
    // The offsets are in pixels and are scaled to twips here; the left hook stands at b and the
    // top line lies at height g.
    const double b = left + t.bracketOffsetX * px;
    const double g = y + height / 10 + t.bracketOffsetY * geo.twipsPerPixelY;
    const double hookBottom = g + height / 7;
    const double textX = b + 40 + t.textOffsetX * px;
    const double textY = g + 15 + t.textOffsetY * geo.twipsPerPixelY;
    // The top line runs one pixel past right.
    const double end = right + px;

    auto leftHook = [&] { p.line(b, g, b, hookBottom, colour); };
    auto rightHook = [&] { p.line(right, g, right, hookBottom, colour); };
    auto top = [&](double from, double to) {
        // A piece whose end is not past its start is skipped, as happens when the fermata's gap is
        // wider than half the bracket.
        if (to > from)
            p.line(from, g, to, g, colour);
    };
    auto text = [&](double x, double ty) {
        if (t.text.isEmpty())
            return;
        const int saved = p.textStyle;
        // Italic is drawn through text style 2, and the previous style is restored afterwards.
        p.textStyle = t.italic ? 2 : 0;
        p.text(t.text, x, ty, 1, 1, t.font, t.size, colour);
        p.textStyle = saved;
    };
    // The top line broken around a "K" centred between the ends.
    auto fermata = [&](const QString& face, double size) {
        const double middle = (left + right) / 2;
        const double glyph = m.widthIn(face, size, false, false, QStringLiteral("K"));
        // Each side of the middle stays clear by two thirds of the glyph's width.
        const double gap = glyph * 2 / 3;
        leftHook();
        top(b, middle - gap);
        top(middle + gap, end);
        rightHook();
        p.text(QStringLiteral("K"), middle - glyph / 2, g - m.heightIn(face, size, false, false) / 2, 1, 1, face,
               size, colour);
    };

    switch (part) {
    case EndingPart::Complete:
        switch (t.style) {
        case 1: {
            const double width = m.widthIn(t.font, t.size, false, t.italic, t.text);
            const double kHeight = m.heightIn(t.font, t.size, false, t.italic);
            leftHook();
            top(b, b + 100);
            // The break runs from b + 100 to b + width + 180. With the text at b + 140, that
            // leaves 40 twips on each side of it.
            top(b + width + 180, end);
            rightHook();
            // The text's middle stands 5/12 of the height of "K" above the top line.
            text(b + 140, g - kHeight * 5 / 12 - kHeight / 2);
            break;
        }
        case 2:
            fermata(t.font, t.size);
            break;
        case 3:
            top(b, end);
            rightHook();
            break;
        default:
            leftHook();
            top(b, end);
            rightHook();
            text(textX, textY);
        }
        break;
    case EndingPart::LeftPart:
        if (t.style != 3)
            leftHook();
        // This top line stops at right, with no right hook, because the ending goes on in the next
        // line.
        top(b, right);
        if (t.style != 3 && t.style != 2)
            text(textX, textY);
        break;
    case EndingPart::RightPart:
        top(b, end);
        rightHook();
        break;
    case EndingPart::FermataMark:
        // Uses the "K" of KRSS2 at the text's size, whatever font the text names.
        fermata(QStringLiteral("KRSS2"), t.size);
        break;
    }
}

} // namespace kantorel::notation

/*
 * Decides which bars show a number and draws that number. barNumberShown counts bars from the
 * document's counting start, picks the bars that show a number, and drops any listed as hidden.
 * PrintText asks it for the number of the bar at hand and, when centring, moves x left by half the
 * label's measured width. It then records the item with the drawing switch set from the view's
 * bar-number setting and restores the switch afterwards.
 */
#include "notation/jianpu/BarNumbers.h"

#include "notation/jianpu/NotePaint.h"
#include "notation/draw/Primitives.h"
#include "notation/draw/TextMeasurer.h"
#include "store/DocumentSettings.h"

#include <QStringList>

namespace kantorel::notation {

std::optional<int> barNumberShown(const DocumentSettings& s, int barIndex, int firstBar)
{
    // For example, bar index 4 of a record starting at bar 10, counting from 1, gives n = 13; with
    // interval 7, (13 + 1) % 7 == 0, so it shows; with start-from 1 the number is 14.
    const qint64 n = qint64(barIndex) + firstBar - s.barNumberCountFrom;
    if (n < 0)
        return std::nullopt;
    const int k = s.barNumberInterval;
    const bool shown = (barIndex == 0 && s.barNumbersAtLineStart == 1) || (k > 0 && (n + 1) % k == 0)
                       || qint64(barIndex) + firstBar == s.barNumberCountFrom;
    if (!shown)
        return std::nullopt;
    const int number = barIndex + firstBar + s.barNumberStartFrom - s.barNumberCountFrom;
    // Entries that are empty, or that do not read as whole numbers once trimmed, hide nothing.
    for (const QString& hidden : s.barNumberHideText.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        if (hidden.trimmed().toInt(&ok) == number && ok)
            return std::nullopt;
    }
    return number;
}

void PrintText(NotePaintContext& ctx, double x, double y, int barIndex, bool centred)
{
    // A record with no first bar number gets no bar numbers.
    if (!ctx.firstBarNumber)
        return;
    const std::optional<int> number = barNumberShown(ctx.settings, barIndex, *ctx.firstBarNumber);
    if (!number)
        return;
    Primitives& p = ctx.primitives;
    const BarNumberStyle& style = ctx.barNumberStyle;
    if (centred) {
        const double width = ctx.measurer.widthIn(style.font, style.size, false, false, p.barNumberLabel(*number));
        // The label is centred on x and then moved two more pixels to the left.
        x -= width / 2 + 2 * ctx.tppx;
    }
    // Whether the number shows is the view's choice; the item is recorded either way.
    const int saved = p.drawingSwitch;
    p.drawingSwitch = p.showBarNumbers ? 1 : 0;
    p.barNumber(x, y, *number, style.border, style.font, style.size, ctx.colour);
    p.drawingSwitch = saved;
}

} // namespace kantorel::notation

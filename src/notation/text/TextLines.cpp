/*
 * Reads the per-line text format of a record from its property string and measures text in one
 * face with caching. textLineFormat takes the line's entry from the size, spacing and title lists.
 * FaceMeasure remembers widths by size and text and heights by size, so measuring the same
 * syllable again costs no further call to the measurer.
 */
#include "notation/text/TextLines.h"

#include "notation/draw/TextMeasurer.h"
#include "store/PropertyString.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kantorel::notation {

TextLineFormat textLineFormat(const PropertyString& props, int line, double recordSize, double twipsPerPixelY)
{
    TextLineFormat f;
    bool ok = false;
    const double size = PropertyString::listItem(props.field(PropertyString::LineFontSizes), line).trimmed().toDouble(&ok);
    // A size that is missing, unreadable, zero or negative falls back to the record's size, and
    // drawnTextSize caps either one.
    f.size = drawnTextSize(ok && size > 0 ? size : recordSize);
    const double gap = PropertyString::listItem(props.field(PropertyString::LineSpacing), line).trimmed().toDouble();
    // "nan" reads as a number; it is no gap.
    f.gap = (std::isnan(gap) ? 0 : std::clamp(gap, -100000.0, 100000.0)) * twipsPerPixelY;
    f.title = PropertyString::listItem(props.field(PropertyString::LineTitles), line);
    return f;
}

double drawnTextSize(double size)
{
    return std::min(size, kLargestTextSize);
}

FaceMeasure::FaceMeasure(const TextMeasurer& m, QString face, bool bold, bool italic)
    : m_m(m), m_face(std::move(face)), m_bold(bold), m_italic(italic)
{
}

double FaceMeasure::width(const QString& text, double size) const
{
    if (text.isEmpty())
        return 0;
    // The key joins size and text with "|", so the same text at two sizes is measured and stored
    // separately.
    const QString key = QString::number(size) + u'|' + text;
    auto it = m_widths.constFind(key);
    if (it == m_widths.constEnd())
        it = m_widths.insert(key, m_m.widthIn(m_face, size, m_bold, m_italic, text));
    return *it;
}

double FaceMeasure::height(double size) const
{
    auto it = m_heights.constFind(size);
    if (it == m_heights.constEnd())
        it = m_heights.insert(size, m_m.heightIn(m_face, size, m_bold, m_italic));
    return *it;
}

QStringList textRecordLines(const QString& text)
{
    // CRLF, LF and CR each count as a break, and CRLF is tried first so it makes one break, not
    // two. An empty text gives one empty line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    return text.split(lineEnd);
}

} // namespace kantorel::notation

/*
 * Writes and reads the text form of a drawing cache. number, toNumber and toInt convert single
 * fields both ways, and items and itemViews split a finished list into items and their fields.
 * DisplayListBuffer collects items while a record is drawn: append sends the kind, each field
 * behind a separator and then the item end through write, which stops at the buffer's limit. take
 * hands the text over and empties the buffer for the next record.
 */
#include "notation/draw/DisplayList.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <QLocale>

namespace kantorel {

namespace displaylist {

QString number(double v)
{
    if (v == 0)
        return QStringLiteral("0"); // no "-0"
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

double toNumber(QStringView field)
{
    // Replay reads thousands of numbers per page: parse the plain decimal text
    // directly instead of going through the locale-aware conversion.
    field = field.trimmed();
    char buffer[64];
    // A field of 64 characters or more cannot fit the stack buffer and reads as 0; a shorter one
    // is copied character by character.
    if (field.isEmpty() || field.size() >= qsizetype(sizeof buffer))
        return 0;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        // Any non-ASCII character makes the whole field read as 0 instead of being narrowed to a
        // byte.
        if (c > 0x7f)
            return 0;
        buffer[i] = char(c);
    }
    const char* begin = buffer;
    const char* end = buffer + field.size();
    // from_chars rejects a leading plus sign, so one is skipped: "+2.5" reads as 2.5.
    if (*begin == '+')
        ++begin;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    // The whole field must be consumed, so "12px" stops at "p" and reads as 0; infinities and NaN
    // also read as 0.
    return ec == std::errc() && ptr == end && std::isfinite(v) ? v : 0;
}

std::optional<int> toInt(QStringView field, bool round)
{
    // An unreadable field is 0 from toNumber and so yields 0, not nothing. Example: "-2.5" gives
    // -2 when cut and -3 when rounded, since std::round rounds halves away from zero.
    const double v = round ? std::round(toNumber(field)) : std::trunc(toNumber(field));
    // Both limits are exact doubles; anything between them converts safely.
    if (!(v >= double(std::numeric_limits<int>::min()) && v <= double(std::numeric_limits<int>::max())))
        return std::nullopt;
    return int(v);
}

QList<QStringList> items(const QString& list)
{
    QList<QStringList> out;
    for (QStringView item : QStringView(list).split(kItemEnd)) {
        if (item.isEmpty())
            continue;
        QStringList fields;
        for (QStringView f : item.split(kFieldSeparator))
            fields.append(f.toString());
        out.append(fields);
    }
    return out;
}

QList<QList<QStringView>> itemViews(QStringView list)
{
    QList<QList<QStringView>> out;
    for (QStringView item : list.split(kItemEnd)) {
        if (!item.isEmpty())
            out.append(item.split(kFieldSeparator));
    }
    return out;
}

} // namespace displaylist

void DisplayListBuffer::write(QStringView part)
{
    const qsizetype room = m_limit - m_text.size();
    // Once the limit is reached every later part is dropped, so the last item can lack fields or
    // its CR LF.
    if (room <= 0)
        return;
    m_text.append(part.left(room));
}

void DisplayListBuffer::append(QStringView kind, std::initializer_list<QString> fields)
{
    // Only the first item written into an empty buffer reserves room: at most 65536 characters,
    // capped at the limit.
    if (m_text.capacity() < m_limit && m_text.isEmpty())
        m_text.reserve(std::min<qsizetype>(m_limit, 65536));
    write(kind);
    for (const QString& f : fields) {
        write(displaylist::kFieldSeparator);
        write(f);
    }
    write(displaylist::kItemEnd);
}

QString DisplayListBuffer::take()
{
    QString out(m_text.constData(), m_text.size());
    m_text.truncate(0);
    return out;
}

} // namespace kantorel

/*
 * Parses and rebuilds a record's comma-separated property string, and edits the "|"-separated
 * per-line lists kept inside single fields.
 */
#include "store/PropertyString.h"

namespace kantorel {

void PropertyString::read(const QString& exp)
{
    // An empty string is read as "0,", which gives one field holding "0".
    const QString text = exp.isEmpty() ? QStringLiteral("0,") : exp;
    m_fields = text.split(QLatin1Char(','));
    // "a,b," splits to a trailing empty entry that is not a field.
    if (!m_fields.isEmpty() && m_fields.last().isEmpty())
        m_fields.removeLast();
}

QString PropertyString::write() const
{
    QString out;
    // Exactly kFieldCount fields are written, so fields read past index 8 are dropped and missing
    // ones come out empty.
    for (int i = 0; i < kFieldCount; ++i) {
        out += field(i);
        out += QLatin1Char(',');
    }
    return out;
}

void PropertyString::setField(int i, const QString& v)
{
    if (i < 0)
        return;
    while (m_fields.size() <= i)
        m_fields.append(QString());
    m_fields[i] = v;
}

int PropertyString::braceStyle() const
{
    bool ok = false;
    int v = field(BraceStyle).toInt(&ok);
    return ok && v == 2 ? 2 : 1;
}

QString PropertyString::listItem(const QString& list, int i)
{
    if (i < 0)
        return {};
    const QStringList items = list.split(QLatin1Char('|'));
    return i < items.size() ? items[i] : QString();
}

QString PropertyString::setListItem(const QString& list, int i, const QString& value)
{
    QStringList items = list.split(QLatin1Char('|'));
    // A trailing "|" ends the list and is not an empty item. The result always ends with one:
    // "a|b|" with i=3 and value v becomes "a|b||v|".
    if (!list.isEmpty() && list.endsWith(QLatin1Char('|')))
        items.removeLast();
    if (list.isEmpty())
        items.clear();
    while (items.size() <= i)
        items.append(QString());
    items[i] = value;
    return items.join(QLatin1Char('|')) + QLatin1Char('|');
}

} // namespace kantorel

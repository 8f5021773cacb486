/*
 * Holds the texts in five strings, one per key prefix, each a run of "key=text#" entries. load and
 * loadFields fill them, and lookup scans the one string that tableFor picks for a key; text and
 * translateCaption build on lookup.
 */
#include "services/Language.h"

#include "services/DelimitedFieldReader.h"

namespace kantorel {

Language::Table Language::tableFor(QStringView key)
{
    // A key shorter than four characters is compared whole, so it goes to the general table.
    const QStringView prefix = key.left(4);
    if (prefix == u"Err_")
        return ErrorTable;
    if (prefix == u"Msg_")
        return MessageTable;
    if (prefix == u"Tip_")
        return TipTable;
    if (prefix == u"Cfg_")
        return ConfigTable;
    return GeneralTable;
}

bool Language::load(const QString& path)
{
    // Clearing first means a failed read leaves every table empty, not holding the previous
    // language.
    clear();
    const auto fields = DelimitedFieldReader::readFile(path);
    if (!fields)
        return false;
    loadFields(*fields);
    return true;
}

void Language::loadFields(const QStringList& fields)
{
    clear();
    for (const QString& field : fields) {
        if (field.isEmpty())
            continue;
        QString& table = m_tables[tableFor(field)];
        table += field;
        table += u'#';
    }
}

void Language::clear()
{
    for (QString& table : m_tables)
        table.clear();
}

QString Language::lookup(const QString& key) const
{
    if (key.isEmpty())
        return QString();
    const QString& table = m_tables[tableFor(key)];

    // Searching "#key=" in "#" + table, without copying the table: an entry at
    // the very start has no "#" before it.
    const QString entry = key + u'=';
    qsizetype start = -1;
    if (table.startsWith(entry)) {
        start = entry.size();
    } else {
        // Matching "#key=" keeps key "B" from hitting entry "AB=". Example: table "A=x#B=y#", key
        // "B": at is 3, start is 3 + 1 + 2 = 6, the next "#" is at 7, giving "y".
        const qsizetype at = table.indexOf(u'#' + entry);
        if (at >= 0)
            start = at + 1 + entry.size();
    }
    if (start < 0)
        return key;
    qsizetype end = table.indexOf(u'#', start);
    if (end < 0)
        end = table.size();
    return table.mid(start, end - start);
}

QString Language::text(const QString& key, const Values& values) const
{
    return fillPlaceholders(lookup(key), values);
}

QString Language::translateCaption(const QString& caption) const
{
    if (caption.isEmpty())
        return caption;
    const QString translated = lookup(caption);
    // lookup gives the key back for a missing entry, so only an entry with empty text falls back
    // to the caption here.
    return translated.isEmpty() ? caption : translated;
}

QString Language::fillPlaceholders(const QString& text, const Values& values)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'[', i);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u']', open + 1);
        // An unclosed "[" ends the scan; the copy after the loop keeps the rest of the text
        // unchanged.
        if (close < 0)
            break;
        result += QStringView(text).mid(i, open - i);
        const QString token = text.mid(open, close - open + 1);
        if (token == u"[R]") {
            result += u"\r\n";
            i = close + 1;
        } else if (const auto it = values.constFind(token); it != values.constEnd()) {
            result += *it;
            i = close + 1;
        } else {
            // Not a placeholder we fill: keep the "[" and look again after it,
            // so "[[V]" still fills its "[V]".
            result += u'[';
            // Example: "a[V]b[x]" with "[V]" = "1" gives "a1b[x]".
            i = open + 1;
        }
    }
    result += QStringView(text).mid(i);
    return result;
}

} // namespace kantorel

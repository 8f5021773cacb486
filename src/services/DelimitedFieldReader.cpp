/*
 * Splits text into comma- and line-delimited fields and writes fields back so they read the same.
 * readFile opens and reads a file, decode strips a UTF-8 byte-order mark, and parse walks the text
 * once. canWrite and formatField together decide whether a field can round-trip through parse and
 * how it must be quoted.
 */
#include "services/DelimitedFieldReader.h"

#include <QFile>

namespace kantorel {

namespace {

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

QStringList DelimitedFieldReader::parse(QStringView text)
{
    QStringList fields;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Each pass reads one field and its delimiter. An empty or all-blank field yields nothing, so
    // ",," adds no fields.
    while (i < n) {
        while (i < n && isBlank(text[i]))
            ++i;
        if (i >= n)
            break;

        QStringView field;
        if (text[i] == u'"') {
            const qsizetype start = ++i;
            // A line end also stops the quoted field, so an unclosed quote never crosses into the
            // next line.
            while (i < n && text[i] != u'"' && !isLineEnd(text[i]))
                ++i;
            field = text.mid(start, i - start);
            if (i < n && text[i] == u'"')
                ++i;
            // Whatever follows the closing quote is skipped. For `"b,c" x,` the field is `b,c` and
            // ` x` is dropped.
            while (i < n && text[i] != u',' && !isLineEnd(text[i]))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != u',' && !isLineEnd(text[i]))
                ++i;
            qsizetype end = i;
            // Trailing blanks are trimmed here; leading blanks were already skipped above.
            while (end > start && isBlank(text[end - 1]))
                --end;
            field = text.mid(start, end - start);
        }
        if (!field.isEmpty())
            fields.append(field.toString());

        // Consume exactly one delimiter; CR LF counts as one line end.
        if (i < n) {
            if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                i += 2;
            else
                ++i;
        }
    }
    return fields;
}

std::optional<QStringList> DelimitedFieldReader::readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // readAll can fail after a successful open, so the device error is checked separately.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return parse(decode(bytes));
}

QString DelimitedFieldReader::decode(const QByteArray& bytes)
{
    // The UTF-8 encoding of U+FEFF; only a leading one is removed.
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        return QString::fromUtf8(bytes.constData() + bom.size(), bytes.size() - bom.size());
    return QString::fromUtf8(bytes);
}

bool DelimitedFieldReader::canWrite(const QString& field)
{
    // An empty field cannot round-trip, because parse drops empty fields.
    if (field.isEmpty())
        return false;
    for (QChar c : field) {
        // A quote would end a quoted field early, and a line break would split it, so neither can
        // be written.
        if (c == u'"' || isLineEnd(c))
            return false;
    }
    return true;
}

QString DelimitedFieldReader::formatField(const QString& field)
{
    // A field starting with U+FEFF is quoted too: written first in a file, it
    // would read as the file's byte-order mark and be dropped.
    const bool needsQuotes = field.contains(u',')
        || (!field.isEmpty() && (isBlank(field.front()) || isBlank(field.back()) || field.front() == QChar(0xFEFF)));
    // No escaping is done; fields with quotes or line breaks must be rejected by canWrite first.
    return needsQuotes ? u'"' + field + u'"' : field;
}

} // namespace kantorel

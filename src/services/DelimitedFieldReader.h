#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kantorel {

// The field format shared by the language file and the recent-document list:
// a field ends at a comma or at the end of a line, a field enclosed in double
// quotes may contain commas, and blank fields are skipped. Files are UTF-8; a
// leading byte-order mark is accepted.
class DelimitedFieldReader
{
public:
    // The non-empty fields of a text, in order. Spaces and tabs around an
    // unquoted field are dropped; a quoted field is kept exactly. A quoted field
    // ends at its closing quote (whatever follows up to the next delimiter is
    // ignored) or, when the quote is never closed, at the end of its line, so
    // one stray quote cannot swallow the rest of the file.
    static QStringList parse(QStringView text);

    // Reads and parses a whole file. Returns no value when the file cannot be
    // opened or read; `error` then receives the reason.
    static std::optional<QStringList> readFile(const QString& path, QString* error = nullptr);

    // UTF-8 text without its byte-order mark.
    static QString decode(const QByteArray& bytes);

    // Whether a field can be written so that parse() gives it back unchanged:
    // it must be non-empty and hold no double quote and no line break.
    static bool canWrite(const QString& field);

    // The field as it is written: quoted when it contains a comma or starts or
    // ends with a space or tab (which an unquoted field would lose), or starts
    // with U+FEFF (which, first in a file, would read as its byte-order mark).
    static QString formatField(const QString& field);
};

} // namespace kantorel

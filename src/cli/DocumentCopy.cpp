/*
 * Opens a document by copying it into a temporary folder and binding a cursor to the copy. Also
 * parses comma-separated number lists.
 */
#include "cli/DocumentCopy.h"

#include "store/DocumentFile.h"

#include <QFile>

namespace kantorel::cli {

Outcome DocumentCopy::open(const QString& document)
{
    // A temporary folder that could not be made fails before the document is checked.
    if (!dir.isValid())
        return Outcome::fail(QStringLiteral("cannot make a temporary folder"));
    Status st = checkDocumentFile(document);
    if (!st)
        return Outcome::fail(QStringLiteral("%1: %2").arg(document, st.message));
    path = dir.filePath(QStringLiteral("work.krm"));
    if (!QFile::copy(document, path))
        return Outcome::fail(QStringLiteral("%1: cannot make a working copy").arg(document));
    // The copy is given owner read and write permission before the cursor binds it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (!(st = cursor.bind(path)))
        return Outcome::fail(QStringLiteral("%1: %2").arg(document, st.message));
    return Outcome::ok();
}

bool parseNumberList(const QString& text, QList<qint64>& out)
{
    // Empty entries are skipped, so "1,,3" gives 1 and 3, while "" gives false. Entries are
    // appended to out and stay there even if a later entry fails.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 v = part.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        out << v;
    }
    return !out.isEmpty();
}

} // namespace kantorel::cli

#pragma once

#include "cli/CliCommand.h"

#include "store/TableCursor.h"

#include <QList>
#include <QTemporaryDir>

namespace kantorel::cli {

// A private copy of a document in a temporary folder: commands that only read a
// document read the copy, and a command that changes one writes the copy back
// over it in one atomic step.
struct DocumentCopy {
    QTemporaryDir dir;
    QString path;
    TableCursor cursor;

    Outcome open(const QString& document);
};

// "1,3,7" as numbers; false when an entry is not a whole number or there is none.
bool parseNumberList(const QString& text, QList<qint64>& out);

} // namespace kantorel::cli

#pragma once

#include "cli/CliCommand.h"

#include "measure/FaceFiles.h"
#include "store/BlankDocument.h"
#include "store/DocumentFile.h"
#include "store/TableCursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace kantorel::cli {

// The new document an import lays its music into: made blank in a private
// folder, with the program's faces registered for measuring (from their files), and copied over
// the output file in one step when the music is in.
struct ImportedDocument {
    QTemporaryDir dir;
    TableCursor cursor;

    Outcome open()
    {
        if (!dir.isValid())
            return Outcome::fail(QStringLiteral("cannot make a temporary folder"));
        Status st = createBlankDocument(file());
        if (st)
            st = cursor.bind(file());
        if (!st)
            return Outcome::fail(st.message);
        faces::registerFaceFolder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Fonts")));
        return Outcome::ok();
    }
    Status saveAs(const QString& out)
    {
        cursor.unbind();
        return copyFileAtomically(file(), out);
    }

private:
    QString file() const { return dir.filePath(QStringLiteral("import.krm")); }
};

} // namespace kantorel::cli

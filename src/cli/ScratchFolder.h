#pragma once

#include "store/BlankDocument.h"
#include "store/ProgramFolder.h"

#include <QTemporaryDir>

namespace kantorel::cli {

// A private folder with a blank document of our own making, for the scratch
// copies of conversion and for new files; removed when the command ends.
struct Scratch {
    QTemporaryDir dir;
    ProgramFolder folder;
    Status status;
    Scratch()
    {
        if (!dir.isValid()) {
            status = Status::failure(QStringLiteral("cannot make a temporary folder"));
            return;
        }
        folder = ProgramFolder(dir.path(), dir.path());
        status = createBlankDocument(folder.blankDocument());
    }
    QString file(const QString& name) const { return dir.filePath(name); }
};

} // namespace kantorel::cli

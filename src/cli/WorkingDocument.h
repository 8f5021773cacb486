#pragma once

#include "cli/CliCommand.h"

#include "notation/fonts/FontList.h"
#include "notation/draw/Primitives.h"
#include "store/DocumentFile.h"
#include "store/DocumentSettings.h"
#include "store/Pages.h"
#include "store/TableCursor.h"
#include "view/DefaultRecordRenderer.h"
#include "view/DrawingSurface.h"
#include "view/PageDrawing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace kantorel::cli {

// A document drawn from a private working copy: the user's file is copied
// first and never written.
struct WorkingDocument {
    QTemporaryDir dir;
    TableCursor cursor;
    DocumentSettings settings;
    DrawingSurface piczoom;
    Primitives primitives;
    DefaultRecordRenderer renderer;
    std::unique_ptr<PageDrawing> drawing;

    Outcome open(const QString& path)
    {
        notation::registerFontFolder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Fonts")));
        if (!dir.isValid())
            return Outcome::fail(QStringLiteral("cannot make a temporary folder"));
        Status st = checkDocumentFile(path);
        if (!st)
            return Outcome::fail(QStringLiteral("%1: %2").arg(path, st.message));
        const QString copy = dir.filePath(QStringLiteral("work.krm"));
        if (!QFile::copy(path, copy))
            return Outcome::fail(QStringLiteral("%1: cannot make a working copy").arg(path));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        if (!(st = cursor.bind(copy)))
            return Outcome::fail(QStringLiteral("%1: %2").arg(path, st.message));
        // A scratch copy thrown away at the end: the caches drawing writes into it need not wait for the disk.
        cursor.database().exec("pragma synchronous = off");
        if (!(st = loadSettings(cursor, settings, piczoom.twipsPerPixelX())))
            return Outcome::fail(QStringLiteral("%1: %2").arg(path, st.message));
        drawing = std::make_unique<PageDrawing>(cursor, piczoom, primitives, renderer, settings);
        // The counts stored in the file may be out of date (a page never drawn
        // since it changed): every page's first bar follows from them.
        if (!(st = drawing->keepBarCountsCurrent(pageCount(cursor) - 1)))
            return Outcome::fail(QStringLiteral("%1: %2").arg(path, st.message));
        return Outcome::ok();
    }
};

} // namespace kantorel::cli

/*
 * Holds every object one drawn page needs, with the temporary directory declared first so the
 * document path exists before the cursor binds it. The records go in inside one transaction that
 * the constructor opens and finish() commits.
 */
#pragma once

#include "notation/draw/Primitives.h"
#include "store/BlankDocument.h"
#include "store/DocumentSettings.h"
#include "store/Record.h"
#include "store/TableCursor.h"
#include "view/DefaultRecordRenderer.h"
#include "view/DrawingSurface.h"
#include "view/PageDrawing.h"
#include "notation/fonts/FontList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace kantorel::bench {

// A temporary document with the page loop around it, for the drawing
// benchmarks: the constructor makes the document, add() puts records on page
// 0, finish() builds the loop over them.
struct BenchPage {
    QTemporaryDir dir;
    TableCursor cursor;
    DocumentSettings settings;
    DrawingSurface piczoom;
    Primitives primitives;
    DefaultRecordRenderer renderer;
    std::unique_ptr<PageDrawing> drawing;
    PageDrawOptions options;

    explicit BenchPage(const QString& name)
    {
        notation::registerFontFolder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../program/Fonts")));
        const QString blank = dir.filePath(QStringLiteral("data.dat"));
        const QString doc = dir.filePath(name);
        // The blank document is created as data.dat and then copied to the given name, and the
        // copy gets owner read and write permissions before binding.
        createBlankDocument(blank);
        QFile::copy(blank, doc);
        QFile::setPermissions(doc, QFile::ReadOwner | QFile::WriteOwner);
        cursor.bind(doc);
        loadSettings(cursor, settings);
        cursor.database().begin();
    }

    void add(const Record& r)
    {
        cursor.query(Query::MemTop1);
        cursor.addNew();
        writeRecordFields(cursor, r);
        cursor.update();
    }

    void finish()
    {
        // Committing first lets the drawing see every added record, and drawing stays null until
        // this runs.
        cursor.database().commit();
        drawing = std::make_unique<PageDrawing>(cursor, piczoom, primitives, renderer, settings);
        options = PageDrawOptions::forDocument(cursor, settings, 0);
    }
};

} // namespace kantorel::bench

/*
 * Gives window benchmarks a throwaway program folder in a temporary directory, with its blank
 * document, and a main window over it that talks to a fake UI port. The constructor prepares the
 * folder; open() builds the window and starts it on a path; makeDocument() copies the blank
 * document and fills it with note records through a table cursor. The destructor closes any open
 * window with canned answers so closing does not wait on a question.
 */
#pragma once

#include "FakeUi.h"

#include "app/MainWindow.h"
#include "app/PageView.h"
#include "app/editor/EditorWidget.h"
#include "notation/fonts/FontList.h"
#include "services/Language.h"
#include "store/BlankDocument.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace kantorel::bench {

// A private program folder and a main window over it, as the user starts it.
struct WindowBench {
    QTemporaryDir dir;
    ProgramFolder folder;
    Language language;
    test::FakeUi ui;
    std::unique_ptr<MainWindow> window;

    WindowBench()
    {
        // A static flag, so the fonts folder is registered once per process even when a benchmark
        // builds a new WindowBench on each iteration.
        static bool fonts = false;
        if (!fonts) {
            notation::registerFontFolder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../program/Fonts")));
            fonts = true;
        }
        folder = ProgramFolder(dir.path(), dir.path());
        folder.prepare();
        createBlankDocument(folder.blankDocument());
    }
    ~WindowBench()
    {
        if (window) {
            // Queues sixteen No answers in the fake UI, so any question raised while closing is
            // answered without waiting.
            ui.answers.assign(16, UiPort::Answer::No);
            window->close();
        }
    }
    void open(const QString& path)
    {
        // Each call builds a new window, and the previous one is destroyed.
        window = std::make_unique<MainWindow>(folder, language, &ui);
        window->resize(1280, 860);
        window->start(path);
        window->show();
        QCoreApplication::processEvents();
    }
    // A document of `count` note records on page 0, two lines each, stacked down the page.
    QString makeDocument(const QString& name, int count, int pages = 1)
    {
        const QString path = dir.filePath(name);
        QFile::copy(folder.blankDocument(), path);
        // Makes the copy writable by its owner, in case the copy kept the blank document's
        // permissions.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        TableCursor c;
        c.bind(path);
        c.query(Query::MemTop1);
        for (int i = 0; i < count; ++i) {
            Record r;
            r.t = 1;
            r.p = i % pages;
            // With count 500 and pages 10, record 37 lands on page 7, row 3, so y is 4800 and h is
            // 5400. Rows wrap after twelve records per page, so later records lie on top of
            // earlier ones.
            const int row = (i / pages) % 12;
            r.x = 1200;
            r.y = float(1200 + row * 1200);
            r.w = 10700;
            r.h = r.y + 600;
            r.fn = QStringLiteral("musicsignvtd");
            r.fs = 16;
            r.note = true;
            r.datap = QStringLiteral("3 z3z5 z6z8z1 8z1z6 5 z5z6 5 - / 3 z3z5 z6z8z1 8z1z6 5 z5z6 5 - /\r\n"
                                     "1 z1z3 z4z6 z6z4 3 z3z4 3 - / 1 z1z3 z4z6 z6z4 3 z3z4 3 - /");
            c.addNew();
            writeRecordFields(c, r, true);
            c.update();
        }
        // The file is released before open() hands its path to the window.
        c.unbind();
        return path;
    }
};

} // namespace kantorel::bench

#pragma once

#include "FakeUi.h"
#include "TestSupport.h"

#include "app/MainWindow.h"
#include "app/PageView.h"
#include "app/editor/EditorWidget.h"
#include "notation/fonts/FontList.h"
#include "services/Language.h"
#include "store/Pages.h"
#include "store/Record.h"

#include <QAction>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kantorel::test {

// A main window over a private program folder, answering its questions from a
// script. Language keys stand for themselves.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static bool fonts = false;
        if (!fonts) {
            notation::registerFontFolder(QStringLiteral(KANTOREL_PROGRAM_DIR "/Fonts"));
            fonts = true;
        }
        // The documentation's pictures show the English interface; the tests
        // otherwise see language keys, which they check messages by.
        if (!qEnvironmentVariableIsEmpty("KANTOREL_SHOTS"))
            language.load(QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/en/language.ini"));
        window = std::make_unique<MainWindow>(program.folder(), language, &ui);
        window->start(QString());
        window->resize(1280, 860);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        ui.answers.assign(8, UiPort::Answer::No);
        window->close();
        window.reset();
    }

    void trigger(const char* id)
    {
        QAction* a = window->action(QString::fromLatin1(id));
        ASSERT_NE(a, nullptr) << id;
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }
    // For the documentation: the window as the user sees it, saved when
    // KANTOREL_SHOTS names a folder.
    void saveShot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("KANTOREL_SHOTS");
        if (!dir.isEmpty())
            window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // A private copy of the demo score, opened in the window; its path.
    QString openDemo()
    {
        const QString copy = program.path(QStringLiteral("demo.krm"));
        QFile::copy(QStringLiteral(KANTOREL_PROGRAM_DIR "/demo.krm"), copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(window->session().openPath(copy));
        QTest::qWait(20);
        return copy;
    }
    // A file of the private program folder holding these bytes; its path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = program.path(name);
        writeAll(path, bytes);
        return path;
    }
    QWidget* canvas() { return window->pageView().canvas(); }
    EditorWidget* editor() { return window->pageView().editor(); }
    // A click on the canvas at a point of the page (twips).
    void clickPage(QPointF twips, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        const QRect r = window->pageView().toCanvas(QRectF(twips, QSizeF(1, 1)));
        window->pageView().ensureVisible(r.center().x(), r.center().y());
        QTest::mouseClick(canvas(), button, mods, r.topLeft());
    }
    QList<Record> records()
    {
        QList<Record> out;
        for (const Record& r : pageRecords(window->session().cursor(), window->session().currentPage()))
            if (recordKind(r) != RecordKind::BarCount)
                out.append(r);
        return out;
    }
    // Types keys into the editor as a user would, one press and release each.
    void type(const QString& keys)
    {
        for (QChar ch : keys)
            QTest::keyClick(editor(), ch.toLatin1());
    }

    TempProgramFolder program;
    Language language;
    FakeUi ui;
    std::unique_ptr<MainWindow> window;
};

} // namespace kantorel::test

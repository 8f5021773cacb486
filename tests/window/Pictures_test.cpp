// The window and its dialogs as a user sees them, with the demo score. With
// KANTOREL_SHOTS naming a folder, each test also saves its picture there (the
// pictures under docs/ are made this way).
#include "WindowFixture.h"

#include "app/dialogs/HistoryDialog.h"
#include "app/dialogs/PageSetupDialog.h"
#include "app/dialogs/StartDialog.h"
#include "store/PageSetup.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>

namespace kantorel::test {

namespace {

// Path of the demo score, fixed at build time; tests open a copy of it, never this file.
const QString kDemo = QStringLiteral(KANTOREL_PROGRAM_DIR "/demo.krm");

// Writes a picture only when KANTOREL_SHOTS is set; without it the tests only check.
void save(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("KANTOREL_SHOTS");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class Pictures : public WindowTest {
protected:
    void openDemo()
    {
        const QString copy = program.path(QStringLiteral("demo.krm"));
        // QFile::copy does not overwrite an existing file, so a second call within one test
        // reopens the copy made by the first.
        QFile::copy(kDemo, copy);
        // Owner read and write, so the session can write to the copy.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(window->session().openPath(copy));
        // Lets queued drawing run before the test reads the page view.
        QTest::qWait(20);
    }
    QString tr(const char* key) { return language.lookup(QString::fromLatin1(key)); }
};

TEST_F(Pictures, TheMainWindowShowsTheDemoInTheChosenLanguage)
{
    // Chinese first, then English; each pass loads the language, retranslates the window and
    // reopens the demo.
    for (const char* lang : {"zh_CN", "en"}) {
        language.load(QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/%1/language.ini").arg(QLatin1String(lang)));
        window->retranslate();
        openDemo();
        // The demo's page is drawn with every record, and the menus speak the language.
        EXPECT_GT(window->pageView().lastDrawing().rendered + window->pageView().lastDrawing().replayed, 5);
        EXPECT_EQ(window->menuBar()->actions().value(1)->text(), tr("Menu_Edit"));
        // The menu check alone would pass if both sides gave the bare key; this rules that out.
        EXPECT_NE(tr("Menu_Edit"), QStringLiteral("Menu_Edit"));
        save(window.get(), QLatin1String(lang) == QLatin1String("en") ? QStringLiteral("main-window-en") : QStringLiteral("main-window"));
    }
}

TEST_F(Pictures, TheStartDialogOffersTheRecentDocuments)
{
    language.load(QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/en/language.ini"));
    const QStringList recent = {QStringLiteral("/home/ming/scores/molihua.krm"), QStringLiteral("/home/ming/scores/kangding.krm")};
    StartDialog dialog(recent, true, [this](const QString& k) { return language.lookup(k); }, window.get());
    dialog.show();
    QTest::qWait(20);
    QStringList shown;
    // Collects button and list texts together with their tooltips, since a recent path may appear
    // in either one.
    for (QWidget* w : dialog.findChildren<QWidget*>())
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            shown << b->text() << b->toolTip();
        else if (auto* l = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < l->count(); ++i)
                shown << l->item(i)->text() << l->item(i)->toolTip();
    // On failure, prints every collected text joined by '|'.
    EXPECT_TRUE(shown.join(QLatin1Char('\n')).contains(QStringLiteral("molihua"))) << shown.join(QLatin1Char('|')).toStdString();
    save(&dialog, QStringLiteral("start-dialog"));
}

TEST_F(Pictures, PageSetupShowsTheDocumentsTitlesAndPaper)
{
    language.load(QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/en/language.ini"));
    openDemo();
    // The dialog starts from the values stored in the session, so its title box must show the
    // demo's title.
    const PageSetupValues values = loadPageSetup(window->session());
    PageSetupDialog dialog(values, [this](const QString& k) { return language.lookup(k); }, window.get());
    dialog.show();
    QTest::qWait(20);
    auto* title = dialog.findChild<QLineEdit*>(QStringLiteral("txtname"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), values.title);
    EXPECT_FALSE(title->text().isEmpty());
    save(&dialog, QStringLiteral("page-setup"));
}

TEST_F(Pictures, TheHistoryListsTheSnapshotsOfTheChanges)
{
    language.load(QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/en/language.ini"));
    openDemo();
    // Each step named as the window names it.
    for (const QString& step : {QStringLiteral("Typed notes"), QStringLiteral("Moved 3 record(s)"),
                                QStringLiteral("Page Setup")}) {
        // Each name is given before undoSave, so each saved snapshot carries it and at least three
        // entries exist.
        window->session().nameNextStep(step);
        ASSERT_TRUE(window->session().undoSave());
    }
    const QStringList byName = window->session().historyEntries(false);
    ASSERT_GE(byName.size(), 3);
    // The name-ordered list and the time-ordered list are passed together; the load callback
    // accepts any entry.
    HistoryDialog dialog(byName, window->session().historyEntries(true), [](const QString&) { return true; },
                         [this](const QString& k) { return language.lookup(k); }, window.get());
    dialog.show();
    QTest::qWait(20);
    auto* list = dialog.findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), byName.size());
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    // Entries show the step they precede, as before “step name”.
    EXPECT_TRUE(shown.join(QLatin1Char('\n')).contains(QStringLiteral("before “Moved 3 record(s)”")));
    save(&dialog, QStringLiteral("history"));
}

TEST_F(Pictures, TwoSelectedRecordsShowTheirHandles)
{
    language.load(QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/en/language.ini"));
    window->retranslate();
    openDemo();
    window->setTool(MainWindow::Tool::Select);
    // The first two note records of the demo, the second added with Shift.
    QList<Record> notes;
    // Keeps records of type 1 in the order records() returns them.
    for (const Record& r : records())
        if (r.t == 1)
            notes << r;
    ASSERT_GE(notes.size(), 2);
    // A point 200 right and 100 below each record's origin; the second click holds Shift so it
    // adds to the selection.
    clickPage(QPointF(notes[0].x + 200, notes[0].y + 100));
    clickPage(QPointF(notes[1].x + 200, notes[1].y + 100), Qt::ShiftModifier);
    EXPECT_EQ(window->selection().size(), 2);
    save(window.get(), QStringLiteral("selection-handles"));
}

} // namespace kantorel::test

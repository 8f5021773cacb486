// A document's life in the window, as the user goes through it: a new
// document with its titles, pages added and deleted, undo and redo, Save As,
// the window closed and the document opened again from the File menu.
#include "WindowFixture.h"

#include "store/PageSetup.h"
#include "store/TableCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace kantorel::test {

namespace {

// Answers the page setup dialog with a title, the "apply to titles" box ticked.
class TitleUi : public FakeUi {
public:
    QString title;
    int setups = 0;
    bool editPageSetup(PageSetupValues& values) override
    {
        ++setups;
        values.title = title;
        values.applyToTitles = true;
        return true;
    }
};

class DocumentFlow : public WindowTest {
protected:
    // Lets the window be made again over the same program folder with this ui.
    void SetUp() override
    {
        WindowTest::SetUp();
        // The fixture's window answers through `ui`; ours needs the page setup too.
        window->close();
        window = std::make_unique<MainWindow>(program.folder(), language, &titleUi);
        window->start(QString());
        window->resize(1280, 860);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        titleUi.answers.assign(8, UiPort::Answer::No);
        WindowTest::TearDown();
    }

    // "text@page" of every record of the document but the bar counts, in key order.
    QStringList layout()
    {
        QStringList out;
        TableCursor& c = window->session().cursor();
        for (c.query(Query::MemAll); !c.eof(); c.moveNext()) {
            const Record r = readRecord(c);
            if (recordKind(r) != RecordKind::BarCount)
                out << r.datap + QLatin1Char('@') + QString::number(r.p);
        }
        return out;
    }
    QList<Record> titleRecords()
    {
        QList<Record> out;
        TableCursor& c = window->session().cursor();
        for (c.query(Query::MemAll); !c.eof(); c.moveNext()) {
            const Record r = readRecord(c);
            if (r.bak.contains(QStringLiteral("BT")))
                out << r;
        }
        return out;
    }
    QListWidget* pageList() { return window->findChild<QListWidget*>(QStringLiteral("lstpage")); }
    // A lyric typed on the current page, stored with Ctrl+Return.
    void typeLyric(const QString& text, double y)
    {
        window->setTool(MainWindow::Tool::Input);
        window->selectLayer(2);
        clickPage(QPointF(2000, y));
        ASSERT_TRUE(editor()->isVisible());
        QTest::keyClicks(editor(), text);
        QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
        ASSERT_FALSE(editor()->isVisible());
        window->setTool(MainWindow::Tool::Select);
    }
    void expectPages(int count, const char* where)
    {
        EXPECT_EQ(window->session().pageCount(), count) << where;
        ASSERT_NE(pageList(), nullptr);
        EXPECT_EQ(pageList()->count(), count) << where;
    }

    TitleUi titleUi;
    QTemporaryDir saveDir;
};

} // namespace

TEST_F(DocumentFlow, NewTitledDocumentThroughPagesUndoSaveAndReopenFromRecent)
{
    titleUi.title = QStringLiteral("Spring Song");
    trigger("actNew");
    ASSERT_EQ(titleUi.setups, 1);
    ASSERT_EQ(window->session().count(), 2);
    QList<Record> titles = titleRecords();
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles[0].datap, QStringLiteral("Spring Song"));
    EXPECT_EQ(titles[0].p, 0);
    expectPages(1, "new");

    // Two pages after the first, each with a lyric so the pages are not just empty places.
    trigger("actPageAfter");
    expectPages(2, "first page added");
    EXPECT_EQ(window->session().currentPage(), 1);
    typeLyric(QStringLiteral("one"), 3000);
    trigger("actPageAfter");
    expectPages(3, "second page added");
    EXPECT_EQ(window->session().currentPage(), 2);
    typeLyric(QStringLiteral("two"), 3000);
    const QStringList full = layout();
    ASSERT_TRUE(full.contains(QStringLiteral("one@1")));
    ASSERT_TRUE(full.contains(QStringLiteral("two@2")));

    // The middle page is chosen in the page list and deleted: the last moves up.
    pageList()->setCurrentRow(1);
    ASSERT_EQ(window->session().currentPage(), 1);
    trigger("actPageDelete");
    expectPages(2, "deleted");
    QStringList deleted = layout();
    EXPECT_FALSE(deleted.contains(QStringLiteral("one@1")));
    EXPECT_TRUE(deleted.contains(QStringLiteral("two@1")));

    trigger("actUndo");
    expectPages(3, "undo");
    EXPECT_EQ(layout(), full);
    EXPECT_TRUE(window->action(QStringLiteral("actRedo"))->isEnabled());

    trigger("actRedo");
    expectPages(2, "redo");
    EXPECT_EQ(layout(), deleted);

    // Save As to a file of the user's.
    const QString chosen = saveDir.filePath(QStringLiteral("spring.krm"));
    titleUi.saveFiles = {UiPort::SaveChoice{chosen, 0}};
    trigger("actSaveAs");
    ASSERT_TRUE(QFileInfo::exists(chosen));
    EXPECT_EQ(QDir::cleanPath(window->session().currentPath()), QDir::cleanPath(chosen));
    EXPECT_FALSE(window->session().isModified());

    // Closing the window writes the recent list; nothing is asked about a saved document.
    titleUi.asked.clear();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(titleUi.asked.isEmpty()) << titleUi.asked.join(QLatin1Char('\n')).toStdString();
    window.reset();

    // The next start offers it first in the File menu.
    window = std::make_unique<MainWindow>(program.folder(), language, &titleUi);
    window->start(QString());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QAction* recent = window->findChild<QAction*>(QStringLiteral("actRecent1"));
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->isVisible());
    EXPECT_TRUE(recent->text().contains(QStringLiteral("spring.krm"))) << recent->text().toStdString();
    const int before = window->session().count();
    recent->trigger();
    ASSERT_EQ(window->session().count(), before + 1);
    EXPECT_EQ(QDir::cleanPath(window->session().currentPath()), QDir::cleanPath(chosen));
    expectPages(2, "reopened");
    EXPECT_EQ(layout(), deleted);
    titles = titleRecords();
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles[0].datap, QStringLiteral("Spring Song"));
    EXPECT_FALSE(window->session().isModified());
}

// A saved document changed again: closing it asks to save, and Cancel keeps
// it open with its change and its file untouched.
TEST_F(DocumentFlow, CancelOnTheSaveQuestionKeepsTheChangedDocumentOpen)
{
    titleUi.title = QStringLiteral("Autumn");
    trigger("actNew");
    const QString chosen = saveDir.filePath(QStringLiteral("autumn.krm"));
    titleUi.saveFiles = {UiPort::SaveChoice{chosen, 0}};
    trigger("actSaveAs");
    ASSERT_TRUE(QFileInfo::exists(chosen));
    const QByteArray onDisk = readAll(chosen);

    typeLyric(QStringLiteral("la"), 4000);
    ASSERT_TRUE(window->session().isModified());
    const QStringList changed = layout();
    const int count = window->session().count();

    titleUi.asked.clear();
    titleUi.answers = {UiPort::Answer::Cancel};
    trigger("actCloseCurrent");
    ASSERT_EQ(titleUi.asked.size(), 1);
    EXPECT_TRUE(titleUi.asked[0].contains(QStringLiteral("Msg_NeedToSave")));
    EXPECT_EQ(window->session().count(), count);
    EXPECT_EQ(QDir::cleanPath(window->session().currentPath()), QDir::cleanPath(chosen));
    EXPECT_TRUE(window->session().isModified());
    EXPECT_EQ(layout(), changed);
    EXPECT_EQ(readAll(chosen), onDisk);

    // Closing the window is asked about the same way, and Cancel keeps it open.
    titleUi.asked.clear();
    titleUi.answers = {UiPort::Answer::Cancel};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_FALSE(titleUi.asked.isEmpty());
    EXPECT_TRUE(titleUi.asked[0].contains(QStringLiteral("Msg_NeedToSave")));
    EXPECT_EQ(layout(), changed);
}

// Each open document comes back at its own zoom and scroll place, both ways
// and more than once.
TEST_F(DocumentFlow, EachDocumentKeepsItsZoomAndScrollPlaceAcrossTabSwitches)
{
    PageView& view = window->pageView();
    window->resize(700, 500);
    QTest::qWait(10);
    const QString a = program.newDocument(QStringLiteral("a.krm"));
    const QString b = program.newDocument(QStringLiteral("b.krm"));
    titleUi.openFiles = {a, b};
    trigger("actOpen");
    trigger("actOpen");
    ASSERT_EQ(window->session().count(), 3);

    auto tab = [this](int i) { return window->findChild<QPushButton*>(QStringLiteral("lstOpenFile%1").arg(i)); };
    ASSERT_TRUE(tab(1) && tab(2));

    // b is shown: zoom 3, scrolled right and down.
    view.setZoom(3);
    view.setScrollPosition(QPoint(250, 400));
    const QPoint placeB = view.scrollPosition();
    ASSERT_GT(placeB.x(), 0);
    ASSERT_GT(placeB.y(), 0);

    tab(1)->click();
    ASSERT_EQ(window->session().currentIndex(), 1);
    EXPECT_EQ(view.zoom(), 1);
    EXPECT_EQ(view.scrollPosition(), QPoint(0, 0));
    view.setZoom(2);
    view.setScrollPosition(QPoint(0, 300));
    const QPoint placeA = view.scrollPosition();
    ASSERT_GT(placeA.y(), 0);
    ASSERT_NE(placeA, placeB);

    for (int round = 0; round < 2; ++round) {
        tab(2)->click();
        ASSERT_EQ(window->session().currentIndex(), 2);
        EXPECT_EQ(view.zoom(), 3) << round;
        EXPECT_EQ(view.scrollPosition(), placeB) << round;
        tab(1)->click();
        ASSERT_EQ(window->session().currentIndex(), 1);
        EXPECT_EQ(view.zoom(), 2) << round;
        EXPECT_EQ(view.scrollPosition(), placeA) << round;
    }
}

} // namespace kantorel::test

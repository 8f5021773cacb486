#include "WindowFixture.h"
#include "store/Database.h"
#include "store/TableCursor.h"

#include <QMenuBar>
#include <QPushButton>

namespace kantorel::test {

TEST_F(WindowTest, EveryActionHasANameACaptionAndATooltip)
{
    for (const ActionDef& d : actionTable()) {
        if (!*d.captionKey)
            continue;
        QAction* a = window->action(QString::fromLatin1(d.id));
        ASSERT_NE(a, nullptr) << d.id;
        EXPECT_FALSE(a->text().isEmpty()) << d.id;
        EXPECT_FALSE(a->toolTip().isEmpty()) << d.id;
        // A command another part brings later is shown but cannot be chosen.
        if (d.later)
            EXPECT_FALSE(a->isEnabled()) << d.id;
    }
    EXPECT_GE(window->menuBar()->actions().size(), 7);
}

TEST_F(WindowTest, InputToolOpensAnEditorWhereTheUserClicksAndStoresItsText)
{
    window->setTool(MainWindow::Tool::Input);
    window->selectLayer(2);
    clickPage(QPointF(2000, 3000));
    ASSERT_TRUE(window->editorModel().isVisible());
    ASSERT_TRUE(editor()->isVisible());
    QTest::keyClicks(editor(), QStringLiteral("la la"));
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(editor()->isVisible());
    const QList<Record> recs = records();
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs[0].datap, QStringLiteral("la la"));
    EXPECT_EQ(recs[0].t, 2);
    EXPECT_FALSE(recs[0].note);
    EXPECT_NEAR(recs[0].y, 3000, 16);
    EXPECT_TRUE(window->session().isModified());
}

TEST_F(WindowTest, ScrollBarsStartAtTheTopLeftAndEachDocumentKeepsItsPlace)
{
    PageView& view = window->pageView();
    window->resize(700, 500);
    QTest::qWait(10);
    view.setZoom(2);
    EXPECT_EQ(view.scrollPosition(), QPoint(0, 0));
    view.setScrollPosition(QPoint(100, 300));
    const QPoint kept = view.scrollPosition();
    ASSERT_GT(kept.y(), 0);
    trigger("actNew");
    // A new document starts at the top left at actual size.
    EXPECT_EQ(view.zoom(), 1);
    EXPECT_EQ(view.scrollPosition(), QPoint(0, 0));
    ASSERT_EQ(window->session().count(), 2);
    window->findChild<QPushButton*>(QStringLiteral("lstOpenFile0"))->click();
    EXPECT_EQ(view.zoom(), 2);
    EXPECT_EQ(view.scrollPosition(), kept);
}

} // namespace kantorel::test

namespace kantorel::test {

// Closing a changed document asks first; Cancel keeps the document and its text.
TEST_F(WindowTest, ClosingAChangedDocumentAsksAndCancelKeepsEverything)
{
    window->setTool(MainWindow::Tool::Input);
    window->selectLayer(0);
    clickPage(QPointF(3000, 2000));
    QTest::keyClicks(editor(), QStringLiteral("Title"));
    // The pending edit is settled first: Cancel there stops the close.
    ui.answers = {UiPort::Answer::Cancel};
    trigger("actCloseCurrent");
    EXPECT_EQ(window->session().count(), 1);
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(window->editorModel().text(), QStringLiteral("Title"));
    // Yes stores the text; then the document itself is changed: Cancel keeps it.
    ui.asked.clear();
    ui.answers = {UiPort::Answer::Yes, UiPort::Answer::Cancel};
    trigger("actCloseCurrent");
    ASSERT_EQ(ui.asked.size(), 2);
    EXPECT_TRUE(ui.asked[0].contains(QStringLiteral("Msg_EditBoxNotSave")));
    EXPECT_EQ(window->session().count(), 1);
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records()[0].datap, QStringLiteral("Title"));
}

} // namespace kantorel::test

#include "FlowHelpers.h"

namespace kantorel::test {

// The zoom tool zooms at the click, keeping that point of the page under the
// pointer; Ctrl zooms out; its pop-up zooms at the point it was opened on.
TEST_F(WindowTest, TheZoomToolZoomsWhereTheUserClicks)
{
    PageView& view = window->pageView();
    window->resize(900, 700);
    QTest::qWait(10);
    window->setTool(MainWindow::Tool::Zoom);
    const QPointF point(6000, 8000);
    clickPage(point);
    EXPECT_DOUBLE_EQ(view.zoom(), 1.25);
    // The clicked point of the page stays where it was on the screen.
    const QPoint onScreen = view.canvas()->mapTo(&view, view.toCanvas(QRectF(point, QSizeF(1, 1))).topLeft());
    EXPECT_TRUE(view.viewport()->geometry().contains(onScreen));
    clickPage(point, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.zoom(), 1.0);
    answerNextPopup({}, QStringLiteral("actZoomInHere"));
    clickPage(point, {}, Qt::RightButton);
    EXPECT_DOUBLE_EQ(view.zoom(), 1.25);
}

// The window checks the faces of every document it opens: a face this machine
// lacks is replaced in the working copy, with one message.
TEST_F(WindowTest, OpeningADocumentReplacesFacesThisMachineLacks)
{
    const QString path = program.newDocument(QStringLiteral("faces.krm"));
    {
        Database db;
        ASSERT_TRUE(bool(db.open(path)));
        db.exec("insert into mem (t, x, y, w, h, fn, fs, datap, p, bak, note, draw)"
                " values (1, 0, 100, 1000, 400, 'Gone Face', 16, '1 2 3', 0, 'JJ', 1, '')");
    }
    ui.messages.clear();
    ASSERT_TRUE(window->session().openPath(path));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().startsWith(QStringLiteral("Msg_FontChecking|"))) << ui.messages.first().toStdString();
    QStringList noteFaces;
    TableCursor& c = window->session().cursor();
    for (c.query(Query::MemOrderByY); !c.eof(); c.moveNext())
        if (c.text(u"datap") == QStringLiteral("1 2 3"))
            noteFaces.append(c.text(u"fn"));
    EXPECT_EQ(noteFaces, QStringList({QStringLiteral("musicsignvtd")}));
}

} // namespace kantorel::test

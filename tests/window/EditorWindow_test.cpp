#include "WindowFixture.h"

#include "notation/draw/DisplayList.h"

#include <QApplication>
#include <QClipboard>

namespace kantorel::test {

namespace {

// The x of every text item of a display list (kind, text, x, y, …), in drawing order.
QList<double> textXs(const QString& draw)
{
    QList<double> xs;
    for (const QStringList& item : displaylist::items(draw))
        if (item.value(0) == QLatin1String("DT"))
            xs << displaylist::toNumber(item.value(2));
    return xs;
}

} // namespace

class EditorWindow : public WindowTest {
protected:
    void typeRecord(int layer, QPointF at, const QList<int>& keys)
    {
        window->setTool(MainWindow::Tool::Input);
        window->selectLayer(layer);
        clickPage(at);
        ASSERT_TRUE(editor()->isVisible());
        for (int k : keys)
            QTest::keyClick(editor(), Qt::Key(k));
        QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
    }
};

// With lyrics aligned to the notes (the Options menu), a lyric line typed
// under a melody takes its places from the notes above it.
TEST_F(EditorWindow, ALyricLineTypedUnderTheMelodyStandsUnderItsNotes)
{
    // New documents align lyrics from the start; the menu turns it on otherwise.
    if (!window->session().settings().lyricsAutoAlign)
        trigger("actLyricsAutoAlign");
    ASSERT_TRUE(window->session().settings().lyricsAutoAlign);
    typeRecord(1, QPointF(3000, 4000), {Qt::Key_1, Qt::Key_3, Qt::Key_5, Qt::Key_1});
    ASSERT_EQ(records().size(), 1);
    const Record melody = records()[0];
    typeRecord(2, QPointF(3000, melody.h + 100), {Qt::Key_L, Qt::Key_A, Qt::Key_Space, Qt::Key_L, Qt::Key_I,
                                                  Qt::Key_Space, Qt::Key_D, Qt::Key_O, Qt::Key_Space, Qt::Key_M,
                                                  Qt::Key_I});
    const QList<Record> recs = records();
    ASSERT_EQ(recs.size(), 2);
    const Record& lyric = recs[1].t == 2 ? recs[1] : recs[0];
    const Record& notes = recs[1].t == 2 ? recs[0] : recs[1];
    EXPECT_EQ(lyric.datap, QStringLiteral("la li do mi"));
    const QList<double> noteXs = textXs(notes.draw);
    const QList<double> wordXs = textXs(lyric.draw);
    ASSERT_EQ(noteXs.size(), 4);
    ASSERT_EQ(wordXs.size(), 4) << lyric.draw.toStdString();
    // Each word is centred under its note (x in page twips): a word's left
    // edge lies within ten pixels of its digit's, and the words keep the
    // notes' wide spacing instead of running on as plain text.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(wordXs[i], noteXs[i], 150) << "word " << i;
    EXPECT_NEAR(wordXs[3] - wordXs[0], noteXs[3] - noteXs[0], 150);
    EXPECT_GT(noteXs[3] - noteXs[0], 3000);
    saveShot(QStringLiteral("result-page"));
}

TEST_F(EditorWindow, TypingAtAnyZoomStoresTheRecordWhereItWasTyped)
{
    for (double zoom : {0.25, 4.0}) {
        window->pageView().setZoom(zoom);
        typeRecord(1, QPointF(3000, 6000), {Qt::Key_5, Qt::Key_6});
        bool found = false;
        for (const Record& r : records())
            if (r.datap == QLatin1String("56") && std::abs(r.y - 6000) < 15 * 1.0 / zoom + 1)
                found = true;
        EXPECT_TRUE(found) << "zoom " << zoom;
        window->pageView().setZoom(1);
        for (const Record& r : records())
            EXPECT_FALSE(r.draw.isEmpty());
        ui.answers.clear();
        trigger("actNew");
    }
}

// Pasting more text than a box can hold is refused with a message; the text
// before the paste stays.
TEST_F(EditorWindow, PastingTwoMegabytesIsRefusedAndTheTypedTextStays)
{
    window->setTool(MainWindow::Tool::Input);
    window->selectLayer(2);
    clickPage(QPointF(2000, 3000));
    QTest::keyClicks(editor(), QStringLiteral("words"));
    QApplication::clipboard()->setText(QString(2 * 1024 * 1024, QLatin1Char('x')));
    editor()->paste();
    EXPECT_EQ(window->editorModel().text(), QStringLiteral("words"));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("words"));
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.messages.last().contains(QStringLiteral("Err_StrTooLong")));
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records()[0].datap, QStringLiteral("words"));
}

// An editor emptied of its text deletes the record it held; an empty new
// editor just closes.
TEST_F(EditorWindow, StoringAnEmptiedEditorDeletesItsRecordAndAnEmptyOneJustCloses)
{
    typeRecord(2, QPointF(2000, 3000), {Qt::Key_A});
    ASSERT_EQ(records().size(), 1);
    // Select it, then open it with a second click of the input tool.
    const Record r = records()[0];
    clickPage(QPointF(r.x + 50, r.y + 50));
    ASSERT_EQ(window->selection().size(), 1);
    clickPage(QPointF(r.x + 50, r.y + 50));
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("a"));
    editor()->selectAll();
    QTest::keyClick(editor(), Qt::Key_Space);
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(records().isEmpty());
    clickPage(QPointF(2000, 5000));
    ASSERT_TRUE(editor()->isVisible());
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(records().isEmpty());
}

} // namespace kantorel::test

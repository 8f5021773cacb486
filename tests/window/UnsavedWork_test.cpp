// Nothing the user does is lost without a word: the modified flag follows the
// document through undo and redo, view changes keep typed text, and an empty
// editor changes nothing.
#include "FlowHelpers.h"

#include <QWheelEvent>

namespace kantorel::test {

class UnsavedWork : public WindowTest {
protected:
    void newDocument()
    {
        ui.answers.assign(4, UiPort::Answer::No);
        trigger("actNew");
        ui.answers.clear();
    }
    void openEditorAt(QPointF at)
    {
        window->setKeyboardStyle(view::KeyboardStyle::NumberKeys);
        window->setTool(MainWindow::Tool::Input);
        window->selectLayer(1);
        clickPage(at);
        ASSERT_TRUE(editor()->isVisible());
    }
    void typeAndStore(QPointF at, const QString& digits)
    {
        openEditorAt(at);
        type(digits);
        QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
    }
    bool askedToSave() const
    {
        for (const QString& a : ui.asked)
            if (a.contains(QLatin1String("Msg_NeedToSave")))
                return true;
        return false;
    }
    void ctrlWheel(int notches)
    {
        QWidget* vp = window->pageView().viewport();
        const QPointF at(vp->width() / 2.0, vp->height() / 2.0);
        QWheelEvent e(at, vp->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(vp, &e);
    }
};

// Two stored records, one undone: closing asks, and Cancel keeps the window
// and the record that is left.
TEST_F(UnsavedWork, CloseAfterUndoAsksAndCancelKeepsTheRecord)
{
    newDocument();
    typeAndStore(QPointF(3000, 4000), QStringLiteral("123"));
    typeAndStore(QPointF(3000, 7000), QStringLiteral("456"));
    ASSERT_EQ(records().size(), 2);
    trigger("actUndo");
    ASSERT_EQ(records().size(), 1);
    EXPECT_TRUE(window->session().isModified());

    ui.answers.assign(1, UiPort::Answer::Cancel);
    ui.asked.clear();
    window->close();
    EXPECT_TRUE(askedToSave());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records()[0].datap, QStringLiteral("123"));
}

// The flag says whether the document differs from what was last saved: Undo
// after Save makes it modified, Redo back to the saved step makes it clean, a
// new change on the undone branch loses the saved step for good.
TEST_F(UnsavedWork, TheModifiedFlagComparesWithTheSavedStep)
{
    newDocument();
    EXPECT_FALSE(window->session().isModified());
    typeAndStore(QPointF(3000, 4000), QStringLiteral("123"));
    typeAndStore(QPointF(3000, 7000), QStringLiteral("456"));
    const QString path = program.path(QStringLiteral("saved.krm"));
    ui.saveFiles.push_back(UiPort::SaveChoice{path, 0});
    trigger("actSave");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(window->session().isModified());

    trigger("actUndo");
    EXPECT_TRUE(window->session().isModified());
    trigger("actRedo");
    EXPECT_FALSE(window->session().isModified()) << "back at the saved step";
    trigger("actUndo");
    trigger("actUndo");
    EXPECT_TRUE(window->session().isModified());
    // A new change drops the redo branch that held the saved state.
    typeAndStore(QPointF(3000, 10000), QStringLiteral("7"));
    trigger("actUndo");
    EXPECT_TRUE(window->session().isModified()) << "the saved state is no longer reachable";
}

// No view change drops typed text: zoom in, zoom out, Ctrl+wheel and fit keep
// the editor open over its record with the text, and Ctrl+Enter stores it.
TEST_F(UnsavedWork, ZoomingKeepsTheTypedText)
{
    newDocument();
    openEditorAt(QPointF(3000, 4000));
    type(QStringLiteral("1234"));
    ASSERT_EQ(editor()->toPlainText(), QStringLiteral("1234"));
    const QRectF box = window->pageView().toCanvas(QRectF(QPointF(3000, 4000), QSizeF(1, 1)));

    for (const char* id : {"actZoomIn", "actZoomOut", "actZoomFit", "actActualSize"}) {
        trigger(id);
        EXPECT_TRUE(editor()->isVisible()) << id;
        EXPECT_EQ(editor()->toPlainText(), QStringLiteral("1234")) << id;
    }
    const double before = window->pageView().zoom();
    ctrlWheel(1);
    EXPECT_NE(window->pageView().zoom(), before);
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("1234"));
    // The editor stands at its record's place at the new zoom.
    const QRect now = window->pageView().toCanvas(QRectF(QPointF(3000, 4000), QSizeF(1, 1)));
    EXPECT_NE(now.topLeft(), box.toRect().topLeft());
    EXPECT_LE(std::abs(editor()->geometry().top() - now.top()), 2);
    saveShot(QStringLiteral("editor-kept-after-zoom"));

    QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records()[0].datap, QStringLiteral("1234"));
}

// An editor stored with nothing typed changed nothing.
TEST_F(UnsavedWork, StoringAnEmptyEditorMarksNothing)
{
    newDocument();
    ASSERT_FALSE(window->session().isModified());
    openEditorAt(QPointF(3000, 4000));
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(records().isEmpty());
    EXPECT_FALSE(window->session().isModified());
    EXPECT_FALSE(window->action(QStringLiteral("actUndo"))->isEnabled());
}

// Inside a note record's editor Shift and Ctrl with the arrows select and move
// by whole notes; the go-to keys keep out and nothing asks to save.
TEST_F(UnsavedWork, ShiftAndCtrlArrowsWorkOnNotesInTheEditor)
{
    newDocument();
    openEditorAt(QPointF(3000, 4000));
    editor()->setFocus();
    type(QStringLiteral("1234"));
    ui.asked.clear();
    QTest::keyClick(editor(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(editor(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(editor()->textCursor().selectedText(), QStringLiteral("34"));
    QTest::keyClick(editor(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(editor()->textCursor().position(), 1);
    EXPECT_FALSE(editor()->textCursor().hasSelection());
    QTest::keyClick(editor(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor()->textCursor().selectedText(), QStringLiteral("2"));
    EXPECT_TRUE(ui.asked.isEmpty()) << ui.asked.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("1234"));
    EXPECT_EQ(window->session().currentPage(), 0);
}

} // namespace kantorel::test

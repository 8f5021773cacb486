#include "WindowFixture.h"

#include "notation/draw/DisplayList.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace kantorel::test {

namespace {

struct Key {
    int key;
    Qt::KeyboardModifiers modifiers = {};
};

// A two-bar melody: three quarters, an eighth-note pair with a sharp, a bar
// line, a high note, a low note with a dot, an eighth and a dash, a bar line.
const QList<Key> kNumberKeys = {{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_3}, {Qt::Key_F2}, {Qt::Key_4},
                                {Qt::Key_4, Qt::ControlModifier}, {Qt::Key_Slash}, {Qt::Key_F1}, {Qt::Key_R},
                                {Qt::Key_1}, {Qt::Key_W}, {Qt::Key_5}, {Qt::Key_Apostrophe}, {Qt::Key_F2},
                                {Qt::Key_6}, {Qt::Key_Semicolon}, {Qt::Key_Slash}};
const QList<Key> kPianoKeys = {{Qt::Key_Q}, {Qt::Key_W}, {Qt::Key_E}, {Qt::Key_F2}, {Qt::Key_R},
                               {Qt::Key_5}, {Qt::Key_Slash}, {Qt::Key_F1}, {Qt::Key_I}, {Qt::Key_B},
                               {Qt::Key_Apostrophe}, {Qt::Key_F2}, {Qt::Key_N}, {Qt::Key_Semicolon}, {Qt::Key_Slash}};
// Beamed notes that end a beat are followed by the group separation.
const QString kMelody = QStringLiteral("123z4B<z4 / 81*5;v6 :/");

} // namespace

class NoteEntryWindow : public WindowTest {
protected:
    void typeMelody(const QList<Key>& keys, view::KeyboardStyle style)
    {
        window->setKeyboardStyle(style);
        window->setTool(MainWindow::Tool::Input);
        window->selectLayer(1);
        clickPage(QPointF(3000, 4000));
        ASSERT_TRUE(editor()->isVisible());
        for (int i = 0; i < keys.size(); ++i) {
            QTest::keyClick(editor(), Qt::Key(keys[i].key), keys[i].modifiers);
            if (i == keys.size() / 2)
                saveShot(QStringLiteral("editor-typing"));
        }
        QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
    }
};

TEST_F(NoteEntryWindow, AMelodyTypedWithNumberKeysIsStoredAsNotationCodeAndDrawn)
{
    typeMelody(kNumberKeys, view::KeyboardStyle::NumberKeys);
    const QList<Record> recs = records();
    ASSERT_EQ(recs.size(), 1);
    const Record& r = recs[0];
    EXPECT_EQ(r.datap, kMelody);
    EXPECT_TRUE(r.note);
    EXPECT_EQ(r.t, 1);
    EXPECT_EQ(r.fn, QStringLiteral("musicsignvtd"));
    // The page drew it: its display list has the digits, the octave dots and
    // the duration lines.
    ASSERT_FALSE(r.draw.isEmpty());
    QStringList glyphs;
    int dots = 0, lines = 0;
    for (const QStringList& item : displaylist::items(r.draw)) {
        if (item.value(0) == QLatin1String("DT"))
            glyphs << item.mid(1).join(QLatin1Char('|'));
        else if (item.value(0) == QLatin1String("FE"))
            ++dots;
        else if (item.value(0) == QLatin1String("DL"))
            ++lines;
    }
    for (const char* digit : {"1", "2", "3", "4", "5", "6"})
        EXPECT_TRUE(glyphs.join(QLatin1Char(' ')).contains(QLatin1String(digit))) << digit << " in " << glyphs.join(QLatin1Char(' ')).toStdString();
    EXPECT_GE(dots, 2) << "a dot above 1 and below 5";
    EXPECT_GE(lines, 3) << "duration lines under the eighths";
    // Its box reaches below its top now that the renderer set its height.
    EXPECT_GT(r.h - r.y, 100);
}

TEST_F(NoteEntryWindow, ThePianoKeyboardGivesTheSameCode)
{
    typeMelody(kPianoKeys, view::KeyboardStyle::Keyboard);
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records()[0].datap, kMelody);
}

TEST_F(NoteEntryWindow, TheLineToolsWriteAroundTheSelectedNotes)
{
    window->setTool(MainWindow::Tool::Input);
    window->selectLayer(1);
    clickPage(QPointF(3000, 4000));
    for (int k : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
        QTest::keyClick(editor(), Qt::Key(k));
    const QString plain = editor()->toPlainText();
    EXPECT_EQ(plain, QStringLiteral("123"));
    // A slur with Ctrl+Q, then the chord tool, each undone by its right button.
    editor()->selectAll();
    QTest::keyClick(editor(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_NE(editor()->toPlainText(), plain);
    const QString slurred = editor()->toPlainText();
    EXPECT_TRUE(slurred.contains(QLatin1Char('Z')) || slurred.contains(QLatin1Char('X'))) << slurred.toStdString();
    editor()->selectAll();
    QToolButton* chord = window->findChild<QToolButton*>(QStringLiteral("btnLineTool11"));
    ASSERT_NE(chord, nullptr);
    QTest::mouseClick(chord, Qt::LeftButton);
    EXPECT_TRUE(editor()->toPlainText().contains(QLatin1Char('q'))) << editor()->toPlainText().toStdString();
    editor()->selectAll();
    QTest::mouseClick(chord, Qt::RightButton);
    EXPECT_FALSE(editor()->toPlainText().contains(QLatin1Char('q')));
    editor()->selectAll();
    QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("btnLineTool2")), Qt::LeftButton);
    const QString triplet = editor()->toPlainText();
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records()[0].datap, triplet);
    EXPECT_FALSE(records()[0].draw.isEmpty());
}

} // namespace kantorel::test

namespace kantorel::test {

// The note operation window steps over the text and replaces or deletes the
// character before the editor's cursor.
TEST_F(NoteEntryWindow, TheNoteOperationWindowChangesTheCharacterBeforeTheCursor)
{
    window->setKeyboardStyle(view::KeyboardStyle::NumberKeys);
    window->setTool(MainWindow::Tool::Input);
    window->selectLayer(1);
    clickPage(QPointF(3000, 4000));
    for (int k : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
        QTest::keyClick(editor(), Qt::Key(k));
    ASSERT_EQ(editor()->toPlainText(), QStringLiteral("123"));
    trigger("actNoteOperations");
    QWidget* ops = window->findChild<QWidget*>(QStringLiteral("picwt"));
    ASSERT_NE(ops, nullptr);
    ASSERT_TRUE(ops->isVisible());
    auto* current = ops->findChild<QLabel*>(QStringLiteral("labcur"));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(), QStringLiteral("3"));
    QTest::mouseClick(ops->findChild<QToolButton*>(QStringLiteral("btnPrevSign")), Qt::LeftButton);
    EXPECT_EQ(editor()->cursorPosition(), 2);
    EXPECT_EQ(current->text(), QStringLiteral("2"));
    // "0" to "7" put that digit in its place, "8" the sign "o".
    QTest::keyRelease(ops, Qt::Key_5);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("153"));
    QTest::keyRelease(ops, Qt::Key_8);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("1o3"));
    QTest::mouseClick(ops->findChild<QToolButton*>(QStringLiteral("btnDeleteSign")), Qt::LeftButton);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("13"));
    // Nothing is replaced before the start of the text.
    QTest::mouseClick(ops->findChild<QToolButton*>(QStringLiteral("btnPrevSign")), Qt::LeftButton);
    QTest::mouseClick(ops->findChild<QToolButton*>(QStringLiteral("btnPrevSign")), Qt::LeftButton);
    EXPECT_EQ(editor()->cursorPosition(), 0);
    QTest::keyRelease(ops, Qt::Key_7);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("13"));
}

} // namespace kantorel::test

namespace kantorel::test {

// Undo while the editor is open gives back the editor's text before the last
// key; the document is not touched.
TEST_F(NoteEntryWindow, UndoInTheOpenEditorRestoresItsTextFirst)
{
    window->setKeyboardStyle(view::KeyboardStyle::NumberKeys);
    window->setTool(MainWindow::Tool::Input);
    window->selectLayer(1);
    clickPage(QPointF(3000, 4000));
    QTest::keyClick(editor(), Qt::Key_1);
    QTest::keyClick(editor(), Qt::Key_2);
    ASSERT_EQ(editor()->toPlainText(), QStringLiteral("12"));
    const ViewState before = window->session().viewState();
    trigger("actUndo");
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("1"));
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(window->session().viewState().undoPosition, before.undoPosition);
    EXPECT_TRUE(records().isEmpty());
}

} // namespace kantorel::test

// The Insert menu, the symbol palettes, the time-signature panel and the bar
// commands, driven through the real window.
#include "WindowFixture.h"

#include "app/palettes/QuickPaletteWidget.h"
#include "app/palettes/SymbolPaletteWidget.h"
#include "app/palettes/TimeSignaturePanel.h"
#include "app/window/LineToolStrip.h"
#include "commands/PictureInsert.h"

#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QToolButton>

namespace kantorel::test {

// Helpers that drive the real window: open the editor, press palette buttons and read back the
// current page's records by their text.
class InsertWindow : public WindowTest {
protected:
    // Opens an empty editor at a point of the page in the given layer.
    void openEditor(int layer, QPointF at = QPointF(2000, 3000))
    {
        // The Input tool is set first so the click opens an editor rather than selecting. The
        // layer is chosen before the click, and the records then carry it in t.
        window->setTool(MainWindow::Tool::Input);
        window->selectLayer(layer);
        clickPage(at);
        // A fatal assertion inside this void helper ends only the helper, not the calling test.
        ASSERT_TRUE(editor()->isVisible());
    }
    QToolButton* symbol(int index)
    {
        // Palette buttons are found by object name "btnSymbol" plus the index, searched anywhere
        // in the window. The result is null when no such button exists, which press asserts
        // against.
        return window->findChild<QToolButton*>(QStringLiteral("btnSymbol%1").arg(index));
    }
    void press(QToolButton* b, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        ASSERT_NE(b, nullptr);
        // QTest::mouseClick sends both press and release, so the button and modifiers given reach
        // the tool button as a user's click would.
        QTest::mouseClick(b, button, mods);
    }
    void showPalette()
    {
        // The short wait lets the palette be shown before its visibility is checked.
        trigger("actSymbols");
        QTest::qWait(10);
        ASSERT_TRUE(window->symbolPalette()->isVisible());
    }
    // The records of the current page with the given text.
    QList<Record> withText(const QString& text)
    {
        // The match is exact on datap, so only records whose whole text equals `text` are kept.
        QList<Record> out;
        for (const Record& r : records())
            if (r.datap == text)
                out << r;
        return out;
    }
    void selectInEditor(int from, int to)
    {
        // Setting the position twice, the second time with KeepAnchor, selects from..to. When from
        // equals to, only the caret moves and nothing is selected.
        QTextCursor c = editor()->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        editor()->setTextCursor(c);
    }
};

TEST_F(InsertWindow, InsertMenuPlacesACrescendoAndADynamicAtTheEditorAndUndoTakesEachBack)
{
    openEditor(3, QPointF(2000, 3000));
    // The click lands on a whole pixel: the editor's own place is where objects go.
    const QPointF at = window->editorModel().box().topLeft();
    // The click is rounded to a whole pixel, so the editor's box is only within 15 units of the
    // page point asked for.
    EXPECT_NEAR(at.x(), 2000, 15);
    EXPECT_NEAR(at.y(), 3000, 15);
    trigger("actCrescendo");
    QList<Record> cresc = withText(QStringLiteral(">jianqiang"));
    ASSERT_EQ(cresc.size(), 1);
    EXPECT_EQ(cresc[0].t, 3);
    EXPECT_FALSE(cresc[0].note);
    EXPECT_EQ(cresc[0].x, float(at.x()));
    EXPECT_EQ(cresc[0].y, float(at.y()));
    // w and h hold the far corner, not a size: at (2000, 3000) the crescendo ends at x 3500 and y
    // 3105.
    EXPECT_EQ(cresc[0].w, float(at.x() + 1500));
    EXPECT_EQ(cresc[0].h, float(at.y() + 105));
    EXPECT_EQ(cresc[0].fn, QStringLiteral("SysFont")); // the system font's key stands for itself here
    EXPECT_EQ(cresc[0].fs, 10);
    // Inserting does not change the selected layer.
    EXPECT_EQ(window->currentLayer(), 3);

    // The dynamic comes from a submenu of the Insert menu.
    QMenu* dynamics = window->findChild<QMenu*>(QStringLiteral("mnuMenu_Dynamics"));
    ASSERT_NE(dynamics, nullptr);
    EXPECT_TRUE(dynamics->actions().contains(window->action(QStringLiteral("actDynamicMF"))));
    trigger("actDynamicMF");
    const QList<Record> mf = withText(QStringLiteral("e"));
    ASSERT_EQ(mf.size(), 1);
    EXPECT_EQ(mf[0].fn, QStringLiteral("KRSS2"));
    EXPECT_EQ(mf[0].fs, 14);
    EXPECT_EQ(mf[0].t, 3);
    EXPECT_EQ(mf[0].p, window->session().currentPage());
    EXPECT_EQ(mf[0].x, float(at.x()));
    EXPECT_EQ(mf[0].y, float(at.y()));
    // w is again a right edge, so it lies past x.
    EXPECT_GT(mf[0].w, mf[0].x);
    EXPECT_TRUE(window->session().isModified());

    // Undo takes the insertions back in reverse order, one step each.
    trigger("actUndo");
    EXPECT_TRUE(withText(QStringLiteral("e")).isEmpty());
    EXPECT_EQ(withText(QStringLiteral(">jianqiang")).size(), 1);
    trigger("actUndo");
    EXPECT_TRUE(withText(QStringLiteral(">jianqiang")).isEmpty());
    // Any message the window showed would be collected in ui.messages, so an empty list means no
    // error was reported.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(InsertWindow, AnObjectAtThePageCornerStaysOnThePage)
{
    const double pw = window->pageView().options().pageWidth;
    const double ph = window->pageView().options().pageHeight;
    // The box starts 100 units inside the right edge and 50 inside the bottom, so an object 1500
    // wide would run off the page.
    window->editorModel().setBox(QRectF(pw - 100, ph - 50, 900, 400));
    trigger("actWavyLine");
    const QList<Record> wave = withText(QStringLiteral(">BLX1"));
    ASSERT_EQ(wave.size(), 1);
    // The object is pulled back rather than cut: its right edge sits at the page width, its left
    // 1500 before that, and its bottom at the page height.
    EXPECT_EQ(wave[0].w, float(pw));
    EXPECT_EQ(wave[0].x, float(pw - 1500));
    EXPECT_EQ(wave[0].h, float(ph));
}

TEST_F(InsertWindow, PaletteButtonsTypeOneTwoThreeAndUndoTakesEachBack)
{
    showPalette();
    openEditor(1);
    // Buttons 66, 67 and 68 type 1, 2 and 3 at the caret.
    press(symbol(66));
    press(symbol(67));
    press(symbol(68));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("123"));
    // Focus returns to the editor after each palette click, so typing can go on at once.
    EXPECT_TRUE(editor()->hasFocus());
    // Inside the editor, Undo takes the last button back.
    trigger("actUndo");
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("12"));
    // The 3 is typed again and the line stored as one note record in layer 1.
    press(symbol(68));
    trigger("actEditorStore");
    const QList<Record> stored = withText(QStringLiteral("123"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored[0].note);
    EXPECT_EQ(stored[0].t, 1);
    // And after storing, Undo takes the record back.
    trigger("actUndo");
    EXPECT_TRUE(withText(QStringLiteral("123")).isEmpty());
}

TEST_F(InsertWindow, PaletteStateButtonsSetTheEntryAndTypingButtonsFollowIt)
{
    showPalette();
    openEditor(1);
    // Buttons 55 and 60 only set the entry state. The notes typed afterwards carry it, which is
    // why the expected text holds more than the typed characters.
    press(symbol(55)); // eighths
    press(symbol(60)); // one octave high
    press(symbol(66));
    press(symbol(19)); // a flat, carrying the eighth's letter
    press(symbol(76)); // bar line
    press(symbol(64)); // dot
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("8z1B>/ B;"));
    // These are the values the eighth and octave buttons leave in the note entry.
    EXPECT_EQ(window->noteEntry().duration, 4);
    EXPECT_EQ(window->noteEntry().octaveBase, 71);
    // Button 62 turns flat mode on. The menu text then shows the untranslated key of the opposite
    // choice.
    press(symbol(62));
    EXPECT_TRUE(window->noteEntry().flatMode);
    // The menu entry now offers the way back to sharps.
    EXPECT_EQ(window->action(QStringLiteral("actFlats"))->text(), QStringLiteral("IncreaseSemitone"));
}

TEST_F(InsertWindow, NoteButtonsChangeTheNoteBeforeTheCaret)
{
    showPalette();
    openEditor(1);
    // The note buttons act on the note just before the caret, here the 5, and leave the earlier 1
    // alone.
    editor()->insertPlainText(QStringLiteral("1 5"));
    press(symbol(78)); // octave up
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("1 85"));
    press(symbol(79)); // shorter
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("1 8z5"));
    press(symbol(78), Qt::LeftButton, Qt::ShiftModifier); // a semitone up
    // With Shift, button 78 raises the note a semitone instead of an octave, putting its mark in
    // front of what is already there.
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("1 <8z5"));
}

TEST_F(InsertWindow, PaletteWithoutAnEditorOrOutOfCharacterModeSaysSoAndChangesNothing)
{
    showPalette();
    const int before = records().size();
    // With no editor open, both buttons are refused with the same message, kept as "title|text"
    // keys, and no record is added.
    press(symbol(3));
    press(symbol(66));
    EXPECT_EQ(ui.messages, (QStringList{QStringLiteral("Msg_Tips|Err_NoInTextBox"), QStringLiteral("Msg_Tips|Err_NoInTextBox")}));
    EXPECT_EQ(records().size(), before);

    ui.messages.clear();
    openEditor(1);
    // opChar0 takes the palette out of character mode. Button 8 is then refused, while typing
    // buttons still work.
    window->symbolPalette()->findChild<QRadioButton*>(QStringLiteral("opChar0"))->click();
    press(symbol(8));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Msg_Tips|Err_NoInTextBox")});
    EXPECT_TRUE(editor()->toPlainText().isEmpty());
    // The typing buttons still type.
    press(symbol(66));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("1"));
}

TEST_F(InsertWindow, RightButtonRemovesACharacterOrOpensTheShortcutDialog)
{
    showPalette();
    openEditor(1);
    editor()->insertPlainText(QStringLiteral("<1<2"));
    // The whole text is selected, and the right button removes button 18's character from the
    // selection, leaving "12".
    selectInEditor(0, 4);
    press(symbol(18), Qt::RightButton);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("12"));
    EXPECT_TRUE(ui.shortcutSymbols.isEmpty());
    // With no selection, the right button opens the shortcut dialog instead. The dialog gets the
    // button's index plus one: 18 gives 19, and quick 14, which is palette button 27, gives 28.
    selectInEditor(2, 2);
    press(symbol(18), Qt::RightButton);
    EXPECT_EQ(ui.shortcutSymbols, QList<int>{19});
    // The quick palette's buttons stand for palette buttons: quick 14 is the fermata, 27.
    QToolButton* quick = window->quickPalette()->button(14);
    press(quick, Qt::RightButton);
    EXPECT_EQ(ui.shortcutSymbols, (QList<int>{19, 28}));
    press(quick);
    // A left click on the quick button types the fermata at the caret, after "12".
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("12K"));
}

TEST_F(InsertWindow, AShortcutLetterActsAsItsPaletteButton)
{
    // "Y" types degree 3 (palette button 68); "A" halves the note before the caret.
    ASSERT_TRUE(window->shortcutKeys().assign(u'Y', 69));
    openEditor(1);
    // The lowercase letter typed in the editor triggers the shortcut assigned to the capital.
    type(QStringLiteral("1y"));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("13"));
    QTest::keyClick(editor(), Qt::Key_A);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("1z3"));
}

TEST_F(InsertWindow, TupletRatioIsAskedFromAListAndTyped)
{
    showPalette();
    openEditor(1);
    // ui.texts queues the answer to the ratio question. ui.choiceItems records the list offered,
    // whose first entry is "2".
    ui.texts.push_back(QStringLiteral("12"));
    press(symbol(88));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("i\u2524\u252C"));
    EXPECT_EQ(ui.choiceItems.first(), QStringLiteral("2"));
    // An answer that is not a ratio gives an error message and leaves the text as it was.
    ui.texts.push_back(QStringLiteral("many"));
    press(symbol(88));
    EXPECT_EQ(ui.messages.last(), QStringLiteral("Msg_Tips|Err_InputInvalid"));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("i\u2524\u252C"));
}

TEST_F(InsertWindow, PaletteObjectButtonsInsertLikeTheMenu)
{
    showPalette();
    // With no editor open, the object buttons insert at the editor model's box, as the menu
    // commands do.
    window->editorModel().setBox(QRectF(1000, 1000, 900, 400));
    press(symbol(33));
    press(symbol(46));
    EXPECT_EQ(withText(QStringLiteral(">jianqiang")).size(), 1);
    ASSERT_EQ(withText(QStringLiteral("h")).size(), 1);
    EXPECT_EQ(withText(QStringLiteral("h"))[0].fn, QStringLiteral("KRSS2"));
}

TEST_F(InsertWindow, TimeSignaturePanelTypesIntoTheEditor)
{
    // Button 12 of the line tool strip opens the time-signature panel, so it must be enabled.
    QToolButton* tool = window->findChild<LineToolStrip*>()->button(12);
    ASSERT_TRUE(tool->isEnabled());
    QTest::mouseClick(tool, Qt::LeftButton);
    TimeSignaturePanel* panel = window->timeSignaturePanel();
    ASSERT_TRUE(panel->isVisible());
    panel->findChild<QComboBox*>(QStringLiteral("cbojiepai"))->setCurrentIndex(2);
    panel->findChild<QComboBox*>(QStringLiteral("cbojiepai2"))->setCurrentIndex(1);
    // The labels show the metre chosen by the two combo indices.
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("LabJiePai"))->text(), QStringLiteral("3"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("LabJiePai2"))->text(), QStringLiteral("4"));
    auto* add = panel->findChild<QPushButton*>(QStringLiteral("cmdaddJiePai"));
    add->click();
    // Without an editor the panel refuses, as the palette does.
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Msg_Tips|Err_NoInTextBox")});

    openEditor(1);
    editor()->insertPlainText(QStringLiteral("1234"));
    // The selected first character is replaced by the metre's characters, and the rest, "234", is
    // kept.
    selectInEditor(0, 1);
    add->click();
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("\u0399\u0392234"));
}

TEST_F(InsertWindow, KeySignatureFontSymbolsAndPicturesComeThroughTheirDialogs)
{
    window->editorModel().setBox(QRectF(1200, 1500, 900, 400));
    KeySignatureRequest key;
    key.keyIndex = 10;
    // The queued request answers the key-signature dialog. Key index 10 yields the text "1=G" in
    // layer 0, and the editor is closed afterwards.
    ui.keySignatures.push_back(key);
    trigger("actKeySignature");
    const QList<Record> keys = withText(QStringLiteral("1=G"));
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys[0].t, 0);
    EXPECT_EQ(keys[0].fn, QStringLiteral("KRss_A"));
    EXPECT_EQ(keys[0].fs, 11);
    EXPECT_FALSE(editor()->isVisible());

    window->selectLayer(1);
    // The vertical choice stacks the glyphs: "ab" becomes one line per glyph, joined by CRLF.
    ui.fontSymbols.push_back(FontSymbolChoice{QStringLiteral("KRss2"), QStringLiteral("ab"), true});
    trigger("actFontSymbols");
    const QList<Record> glyphs = withText(QStringLiteral("a\r\nb"));
    ASSERT_EQ(glyphs.size(), 1);
    EXPECT_EQ(glyphs[0].t, 3); // the note layer gives way for a face that is not the note font
    EXPECT_EQ(glyphs[0].fn, QStringLiteral("KRss2"));
    EXPECT_FALSE(glyphs[0].note);

    QDir().mkpath(program.folder().wmfFolder() + QStringLiteral("/Marks"));
    // The picture is written under the program's wmf folder. The record names it by its relative
    // path after the ">img3" prefix.
    QImage(16, 16, QImage::Format_RGB32).save(program.folder().wmfFolder() + QStringLiteral("/Marks/dot.png"));
    ui.pictures.push_back(QStringLiteral("Marks/dot.png"));
    trigger("actPictureLibrary");
    ASSERT_EQ(withText(QStringLiteral(">img3Marks/dot.png")).size(), 1);
    EXPECT_EQ(withText(QStringLiteral(">img3Marks/dot.png"))[0].bak, QStringLiteral("DQY"));

    // Each insertion is one undo step.
    trigger("actUndo");
    EXPECT_TRUE(withText(QStringLiteral(">img3Marks/dot.png")).isEmpty());
    EXPECT_EQ(withText(QStringLiteral("a\r\nb")).size(), 1);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(InsertWindow, QuickPaletteCategoriesHoldTheLibrarysPictures)
{
    const QString wmf = program.folder().wmfFolder();
    QDir().mkpath(wmf + QStringLiteral("/Marks"));
    // The library is read from the folder, so its two categories are the first, unnamed one and
    // "Marks". Within Marks, a.png takes button 0 and b.png button 1.
    QImage(16, 16, QImage::Format_RGB32).save(wmf + QStringLiteral("/Marks/a.png"));
    QImage(16, 16, QImage::Format_RGB32).save(wmf + QStringLiteral("/Marks/b.png"));
    QuickPaletteWidget* quick = window->quickPalette();
    quick->setLibrary(commands::readPictureLibrary(wmf), wmf);
    auto* categories = quick->findChild<QListWidget*>(QStringLiteral("lstSS"));
    ASSERT_EQ(categories->count(), 2);
    EXPECT_EQ(categories->item(1)->text(), QStringLiteral("Marks"));
    quick->setCategory(1);
    EXPECT_EQ(quick->button(1)->toolTip(), QStringLiteral("Marks/b.png"));
    // Buttons beyond the category's pictures are hidden. isVisibleTo checks this relative to the
    // palette alone.
    EXPECT_FALSE(quick->button(2)->isVisibleTo(quick));
    window->editorModel().setBox(QRectF(3000, 4000, 900, 400));
    // Clicking a picture button inserts the picture at the box's x, in layer 3.
    QTest::mouseClick(quick->button(1), Qt::LeftButton);
    const QList<Record> pics = withText(QStringLiteral(">img3Marks/b.png"));
    ASSERT_EQ(pics.size(), 1);
    EXPECT_EQ(pics[0].t, 3);
    EXPECT_EQ(pics[0].x, 3000);
    // Back in the first category the buttons are symbols again.
    quick->setCategory(0);
    // The first category shows symbols, whose tooltips are the untranslated keys.
    EXPECT_EQ(quick->button(1)->toolTip(), QStringLiteral("Tip_Sym1"));
}

TEST_F(InsertWindow, AnExtendedSlurAsksForItsNumber)
{
    window->editorModel().setBox(QRectF(1000, 2000, 900, 400));
    // The first slur gets the number 5, kept in bak as "DLY5". The second question is cancelled,
    // so only one slur record exists.
    ui.texts.push_back(QStringLiteral("5"));
    trigger("actExtendedSlur");
    ui.texts.push_back(std::nullopt); // cancelled: nothing inserted
    trigger("actExtendedSlur");
    const QList<Record> slurs = withText(QStringLiteral(">lianyinxian1"));
    ASSERT_EQ(slurs.size(), 1);
    EXPECT_EQ(slurs[0].bak, QStringLiteral("DLY5"));
    // The slur takes its font size from the editor model.
    EXPECT_EQ(slurs[0].fs, window->editorModel().font().size);
}

TEST_F(InsertWindow, AMissingPictureFileIsToldAndNothingChanges)
{
    // A file that does not exist gives a message and leaves the records, Undo and the modified
    // flag as they were.
    const int before = records().size();
    const bool undoBefore = window->action(QStringLiteral("actUndo"))->isEnabled();
    ui.openFiles.push_back(program.path(QStringLiteral("gone.bmp")));
    trigger("actPictureFile");
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Msg_Tips|Err_FileNotExist")});
    EXPECT_EQ(records().size(), before);
    EXPECT_EQ(window->action(QStringLiteral("actUndo"))->isEnabled(), undoBefore);
    EXPECT_FALSE(window->session().isModified());
}

TEST_F(InsertWindow, EqualBarsForTheSelectionWriteThePropertyString)
{
    openEditor(1);
    // One bar is typed and stored. The Select tool is then used so that a click inside the record,
    // 100 and 50 units from its corner, selects it.
    type(QStringLiteral("1234/"));
    trigger("actEditorStore");
    window->setTool(MainWindow::Tool::Select);
    const QList<Record> recs = records();
    ASSERT_EQ(recs.size(), 1);
    clickPage(QPointF(recs[0].x + 100, recs[0].y + 50));
    ASSERT_EQ(window->selection().size(), 1);
    trigger("actSelBarsEqual");
    // Only the first of the ten comma-separated fields of exp is written: 1 for equal bars, 0 for
    // uneven, and the empty fields stay empty.
    EXPECT_EQ(records()[0].exp, QStringLiteral("1,,,,,,,,,"));
    trigger("actSelBarsUneven");
    EXPECT_EQ(records()[0].exp, QStringLiteral("0,,,,,,,,,"));
    // The page drew the record again.
    EXPECT_FALSE(records()[0].draw.isEmpty());
}

TEST_F(InsertWindow, EveryInsertEntryIsEnabledAndNamed)
{
    // The list flattens one level of submenus and skips separators, so each submenu's entries
    // count one by one.
    QMenu* insert = window->findChild<QMenu*>(QStringLiteral("mnuMenuInsert"));
    ASSERT_NE(insert, nullptr);
    QList<QAction*> all;
    for (QAction* a : insert->actions()) {
        if (a->menu())
            all << a->menu()->actions();
        else if (!a->isSeparator())
            all << a;
    }
    EXPECT_GE(all.size(), 35);
    for (QAction* a : all) {
        EXPECT_FALSE(a->objectName().isEmpty());
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_FALSE(a->toolTip().isEmpty()) << a->objectName().toStdString();
    }
    // Every tool button of the symbol palette must carry a tooltip.
    for (QToolButton* b : window->symbolPalette()->findChildren<QToolButton*>())
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
}

} // namespace kantorel::test

namespace kantorel::test {

// The symbol palette beside the demo score, with a line typed by its buttons
// (saved as docs/screenshots/symbol-palette.png when KANTOREL_SHOTS is set).
TEST_F(InsertWindow, ThePaletteBesideTheDemoTypesIntoTheEditor)
{
    // The shipped demo is copied into the program folder and made writable, so the session opens
    // the copy and not the shipped file.
    const QString copy = program.path(QStringLiteral("demo.krm"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KANTOREL_PROGRAM_DIR "/demo.krm"), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(window->session().openPath(copy));
    // The shipped picture library fills the quick palette's categories.
    const QString library = QStringLiteral(KANTOREL_PROGRAM_DIR "/wmf");
    window->quickPalette()->setLibrary(commands::readPictureLibrary(library), library);
    showPalette();
    // The zoom is set before the editor opens at the page point (3000, 9000).
    window->pageView().setZoom(0.8);
    openEditor(1, QPointF(3000, 9000));
    // The presses mix typing and state buttons, and the text below is what they leave in the
    // editor.
    for (int index : {66, 67, 68, 76, 55, 70, 71, 64, 69, 63, 0})
        press(symbol(index));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("123/ z5z6B;z4:\" "));
    // The wait lets the window repaint before the screenshot is taken.
    QTest::qWait(50);
    saveShot(QStringLiteral("symbol-palette"));
}

} // namespace kantorel::test

// The window's smaller pieces a user reaches every day: selection marks that
// follow their record, the layer dialog, align keys, brace, grid and ruler
// settings, names a screen reader can read, and the editor's own details.
#include "FlowHelpers.h"

#include "app/window/ActionTable.h"
#include "services/DelimitedFieldReader.h"
#include "store/PropertyString.h"
#include "store/TableCursor.h"
#include "measure/TextMeasure.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QListWidget>
#include <QSlider>

namespace kantorel::test {

class WindowPieces : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ui.answers.assign(4, UiPort::Answer::No);
        trigger("actNew");
        ui.answers.clear();
    }
    void openEditorAt(QPointF at, int layer = 1)
    {
        window->setKeyboardStyle(view::KeyboardStyle::NumberKeys);
        window->setTool(MainWindow::Tool::Input);
        window->selectLayer(layer);
        clickPage(at);
        ASSERT_TRUE(editor()->isVisible());
    }
    Record typeAndStore(QPointF at, const QString& keys, int layer = 1)
    {
        QSet<qint64> before;
        for (const Record& r : records())
            before.insert(r.bh);
        openEditorAt(at, layer);
        if (layer == 1)
            type(keys);
        else
            QTest::keyClicks(editor(), keys);
        QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
        for (const Record& r : records())
            if (!before.contains(r.bh))
                return r;
        ADD_FAILURE() << "nothing stored at " << at.y();
        return {};
    }
    Record byKey(qint64 key)
    {
        for (const Record& r : records())
            if (r.bh == key)
                return r;
        ADD_FAILURE() << "no record " << key;
        return {};
    }
    void select(const Record& r)
    {
        window->setTool(MainWindow::Tool::Select);
        const QRect box = window->pageView().toCanvas(QRectF(QPointF(r.x, r.y), QPointF(r.w, r.h)).normalized());
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, box.center());
        ASSERT_EQ(window->selection(), QList<qint64>{r.bh});
    }
};

// The selection marks stand at the record's box as drawn now: a note record
// that grows a line is drawn taller, and its handles follow.
TEST_F(WindowPieces, SelectionMarksFollowTheRecordAsDrawnAgain)
{
    const Record r = typeAndStore(QPointF(3000, 4000), QStringLiteral("1234"));
    select(r);
    const float before = byKey(r.bh).h;
    {
        TableCursor& c = window->session().cursor();
        ASSERT_TRUE(c.query(Query::MemByKey, {r.bh}) && c.hasCurrent());
        ASSERT_TRUE(c.edit());
        ASSERT_TRUE(c.setField(u"datap", QStringLiteral("1234\r\n5671\r\n2345")));
        ASSERT_TRUE(c.setField(u"draw", QString()));
        ASSERT_TRUE(c.update());
    }
    trigger("actRefresh");
    const Record grown = byKey(r.bh);
    ASSERT_GT(grown.h, before + 100) << "three lines are drawn taller than one";
    const QRectF marked = window->pageView().selectionMarks().value(0);
    EXPECT_NEAR(marked.bottom(), grown.h, 1);
}

// Select All and a band dragged with Shift ask which layers first.
TEST_F(WindowPieces, SelectAllAndShiftBandAskForTheLayers)
{
    const Record note = typeAndStore(QPointF(3000, 4000), QStringLiteral("123"));
    const Record title = typeAndStore(QPointF(3000, 8000), QStringLiteral("Andante"), 0);
    ASSERT_NE(note.bh, title.bh);
    window->setTool(MainWindow::Tool::Select);
    window->selectLayer(1);

    LayerDialogChoice notesOnly;
    notesOnly.layers = {false, true, false, false};
    ui.layerChoices.push_back(notesOnly);
    trigger("actSelectAll");
    EXPECT_EQ(ui.layerDialogsCurrent.value(0), 1) << "opened on the current layer";
    EXPECT_EQ(window->selection(), QList<qint64>{note.bh});

    ui.layerChoices.push_back(std::nullopt); // cancelled: nothing happens
    trigger("actSelectAll");
    EXPECT_EQ(window->selection(), QList<qint64>{note.bh});

    LayerDialogChoice titlesOnly;
    titlesOnly.layers = {true, false, false, false};
    ui.layerChoices.push_back(titlesOnly);
    trigger("actToolBand");
    const QRect page = window->pageView().toCanvas(QRectF(0, 0, 11000, 12000));
    dragOn(canvas(), page.topLeft() + QPoint(2, 2), page.bottomRight(), Qt::ShiftModifier);
    EXPECT_EQ(window->selection(), QList<qint64>{title.bh});
    EXPECT_EQ(ui.layerDialogsCurrent.size(), 3);
}

// F5 to F9 align; Shift+F5 to Shift+F7 make sizes and distances the same;
// Refresh has moved to Ctrl+F5. No two commands share a key.
TEST_F(WindowPieces, AlignKeysAndNoSharedShortcuts)
{
    const QList<QPair<const char*, QKeySequence>> keys = {
        {"actAlignLeft", QKeySequence(Qt::Key_F5)},          {"actAlignCentre", QKeySequence(Qt::Key_F6)},
        {"actAlignRight", QKeySequence(Qt::Key_F7)},         {"actAlignTop", QKeySequence(Qt::Key_F8)},
        {"actAlignBottom", QKeySequence(Qt::Key_F9)},        {"actSameWidth", QKeySequence(Qt::SHIFT | Qt::Key_F5)},
        {"actSameHeight", QKeySequence(Qt::SHIFT | Qt::Key_F6)}, {"actEqualSpacing", QKeySequence(Qt::SHIFT | Qt::Key_F7)},
        {"actRefresh", QKeySequence(Qt::CTRL | Qt::Key_F5)}};
    for (const auto& [id, key] : keys)
        EXPECT_EQ(window->action(QString::fromLatin1(id))->shortcut(), key) << id;
    QHash<QKeySequence, QString> taken;
    for (const ActionDef& d : actionTable()) {
        if (d.shortcut.isEmpty())
            continue;
        EXPECT_FALSE(taken.contains(d.shortcut)) << d.id << " and " << taken.value(d.shortcut).toStdString();
        taken.insert(d.shortcut, QString::fromLatin1(d.id));
    }

    const Record a = typeAndStore(QPointF(3000, 4000), QStringLiteral("1"));
    const Record b = typeAndStore(QPointF(1000, 8000), QStringLiteral("2"));
    // Two records a user moved apart across the page.
    {
        TableCursor& c = window->session().cursor();
        ASSERT_TRUE(c.query(Query::MemByKey, {b.bh}) && c.hasCurrent());
        ASSERT_TRUE(c.edit());
        ASSERT_TRUE(c.setField(u"x", 1000.0));
        ASSERT_TRUE(c.setField(u"w", b.w - (b.x - 1000)));
        ASSERT_TRUE(c.update());
    }
    window->setTool(MainWindow::Tool::Select);
    trigger("actSelectAll");
    ASSERT_EQ(window->selection().size(), 2);
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_F5);
    EXPECT_FLOAT_EQ(byKey(a.bh).x, 1000);
    EXPECT_FLOAT_EQ(byKey(b.bh).x, 1000);
}

// An invalid distance is said and asked again with what was typed.
TEST_F(WindowPieces, TheDistanceDialogAsksAgainAfterAnInvalidValue)
{
    const Record a = typeAndStore(QPointF(3000, 4000), QStringLiteral("1"));
    const Record b = typeAndStore(QPointF(3000, 5000), QStringLiteral("2"));
    window->setTool(MainWindow::Tool::Select);
    trigger("actSelectAll");
    ui.texts.push_back(QStringLiteral("abc"));
    ui.texts.push_back(QStringLiteral("2000"));
    ui.asked.clear();
    trigger("actEqualSpacing");
    EXPECT_EQ(ui.asked.filter(QStringLiteral("Msg_InputDistance")).size(), 2);
    EXPECT_EQ(ui.messages.filter(QStringLiteral("Err_InputInvalid")).size(), 1);
    EXPECT_FLOAT_EQ(byKey(b.bh).y - byKey(a.bh).y, 2000);
}

// "DisBracesSettings" of the record pop-up: the bracket of one note record.
TEST_F(WindowPieces, BraceSettingsChangeTheRecordsBracket)
{
    const Record r = typeAndStore(QPointF(3000, 4000), QStringLiteral("1"));
    select(r);
    ASSERT_TRUE(window->action(QStringLiteral("actBraceSettings"))->isEnabled());
    ui.items.push_back(2); // not shown
    ui.items.push_back(1); // flowery
    trigger("actBraceSettings");
    ASSERT_EQ(ui.itemsShown.size(), 2);
    EXPECT_EQ(ui.itemsShown[0].size(), 6);
    const Record changed = byKey(r.bh);
    EXPECT_TRUE(changed.bak.startsWith(QStringLiteral("JL"))) << changed.bak.toStdString();
    EXPECT_EQ(changed.bak.mid(2), isBraceCode(r.bak) ? r.bak.mid(2) : r.bak);
    EXPECT_EQ(PropertyString(changed.exp).braceStyle(), 2);
    EXPECT_TRUE(window->session().isModified());
    trigger("actUndo");
    EXPECT_EQ(byKey(r.bh).bak, r.bak);

    auto seen = std::make_shared<QStringList>();
    answerNextPopup([seen](QMenu* m) {
        for (QAction* a : m->actions())
            *seen << a->objectName();
    }, QString());
    select(byKey(r.bh));
    const QRect box = window->pageView().toCanvas(QRectF(QPointF(r.x, r.y), QPointF(r.w, r.h)).normalized());
    QTest::mouseClick(canvas(), Qt::RightButton, {}, box.center());
    EXPECT_TRUE(seen->contains(QStringLiteral("actBraceSettings")));
}

// The grid and ruler settings set the distances the page and rulers use.
TEST_F(WindowPieces, GridAndRulerSettings)
{
    ui.steps.push_back(StepsValues{567, 284});
    trigger("actGridSettings");
    ASSERT_EQ(ui.stepsShown.size(), 1);
    EXPECT_EQ(ui.stepsShown[0].first, StepsKind::Grid);
    EXPECT_EQ(ui.stepsShown[0].second, (StepsValues{200, 200}));
    EXPECT_EQ(window->pageView().options().gridX, 567);
    EXPECT_EQ(window->pageView().options().gridY, 284);

    ui.steps.push_back(StepsValues{567, 567});
    trigger("actRulerSettings");
    EXPECT_EQ(ui.stepsShown[1].second, (StepsValues{113, 113}));
    EXPECT_EQ(window->pageView().rulerSteps(), (StepsValues{567, 567}));
    ui.steps.push_back(std::nullopt);
    trigger("actRulerSettings");
    EXPECT_EQ(window->pageView().rulerSteps(), (StepsValues{567, 567})) << "Cancel keeps them";
}

// Every caption, tooltip and submenu key the action table uses, and every
// menu title, is in both language files: a key missing from one would show
// as itself, which comparing the window with the language cannot see.
TEST(LanguageKeysOfTheWindow, EveryActionKeyIsInBothLanguageFiles)
{
    for (const char* code : {"en", "zh_CN"}) {
        QSet<QString> own;
        const QString file = QStringLiteral(KANTOREL_SOURCE_DIR "/data/lang/%1/language.ini").arg(QLatin1String(code));
        const auto fields = DelimitedFieldReader::readFile(file);
        ASSERT_TRUE(fields.has_value()) << code;
        for (const QString& field : *fields)
            own.insert(field.section(QLatin1Char('='), 0, 0).trimmed());
        for (const ActionDef& d : actionTable()) {
            for (const char* key : {d.captionKey, d.tipKey, d.groupKey})
                if (*key)
                    EXPECT_TRUE(own.contains(QString::fromUtf8(key))) << code << ' ' << d.id << ": " << key;
        }
        for (MenuId m : {MenuId::File, MenuId::Edit, MenuId::Insert, MenuId::Option, MenuId::View, MenuId::Play,
                         MenuId::EditorTools, MenuId::Language})
            EXPECT_TRUE(own.contains(QString::fromUtf8(menuTitleKey(m)))) << code << " menu " << menuTitleKey(m);
    }
}

// A screen reader announces the page and every control of the window and the
// tool box by a name.
TEST_F(WindowPieces, EveryControlHasANameAScreenReaderReads)
{
    EXPECT_EQ(canvas()->toolTip(), QStringLiteral("Tip_Page"));
    const auto nameOf = [](QWidget* w) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        return iface ? iface->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(nameOf(canvas()), QStringLiteral("Tip_Page"));
    QStringList nameless;
    QList<QWidget*> controls;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        controls << b;
    for (QComboBox* b : window->findChildren<QComboBox*>())
        controls << b;
    for (QListWidget* l : window->findChildren<QListWidget*>())
        controls << l;
    for (QSlider* s : window->findChildren<QSlider*>())
        controls << s;
    for (QWidget* w : controls) {
        if (!w->isVisibleTo(window.get()))
            continue;
        if (nameOf(w).trimmed().isEmpty() && w->toolTip().trimmed().isEmpty())
            nameless << w->objectName() + QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className());
    }
    EXPECT_TRUE(nameless.isEmpty()) << nameless.join(QLatin1Char('\n')).toStdString();
}

// The editor's details: it shows its record's font in the tool box when it
// takes the focus, a one-line editor is one line high plus its margin, and a
// click on the grey work area beside the page stores what was typed.
TEST_F(WindowPieces, EditorFontHeightAndAClickBesideThePage)
{
    const Record r = typeAndStore(QPointF(3000, 4000), QStringLiteral("Title"), 0);
    {
        TableCursor& c = window->session().cursor();
        ASSERT_TRUE(c.query(Query::MemByKey, {r.bh}) && c.hasCurrent());
        ASSERT_TRUE(c.edit());
        ASSERT_TRUE(c.setField(u"fs", 23.0));
        ASSERT_TRUE(c.setField(u"draw", QString()));
        ASSERT_TRUE(c.update());
    }
    trigger("actRefresh");
    auto* size = window->findChild<QComboBox*>(QStringLiteral("cboSize"));
    ASSERT_NE(size, nullptr);
    select(byKey(r.bh));
    window->setTool(MainWindow::Tool::Input);
    const QRect box = window->pageView().toCanvas(QRectF(QPointF(r.x, r.y), QPointF(r.w, r.h)).normalized());
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, box.center());
    ASSERT_TRUE(editor()->isVisible());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    editor()->clearFocus();
    editor()->setFocus();
    QTest::qWait(10);
    EXPECT_EQ(size->currentText(), QStringLiteral("23"));

    const RecordEditor& model = window->editorModel();
    const QFont f = recordFont(model.font().face, model.font().size, model.font().bold, model.font().italic);
    EXPECT_NEAR(model.box().height(), lineHeightTwips(f) + 400, 1) << "one line high plus the margin";

    QTest::keyClicks(editor(), QStringLiteral("!"));
    const QString typed = editor()->toPlainText();
    ASSERT_TRUE(typed.endsWith(QLatin1Char('!')));
    // Smaller than the view, the page stands on the grey work area.
    trigger("actZoomOut");
    trigger("actZoomOut");
    ASSERT_TRUE(editor()->isVisible());
    // The grey area: the view's viewport below the page.
    QWidget* vp = window->pageView().viewport();
    const QRect pageOnScreen(canvas()->mapTo(vp, QPoint(0, 0)), canvas()->size());
    QPoint beside(2, vp->height() / 2);
    if (pageOnScreen.contains(beside))
        beside = QPoint(vp->width() - 2, vp->height() / 2);
    ASSERT_FALSE(pageOnScreen.contains(beside)) << "the page fills the view";
    ui.answers.push_back(UiPort::Answer::Yes); // store what was typed
    QTest::mouseClick(vp, Qt::LeftButton, {}, beside);
    EXPECT_TRUE(ui.asked.last().contains(QStringLiteral("Msg_EditBoxNotSave")));
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(byKey(r.bh).datap, typed);
}

// Holding Ctrl with the input tool gives the arrow for as long as it is held.
TEST_F(WindowPieces, CtrlLendsTheArrowToTheInputTool)
{
    window->setTool(MainWindow::Tool::Input);
    canvas()->setFocus();
    QTest::keyPress(canvas(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(window->tool(), MainWindow::Tool::Select);
    QTest::keyRelease(canvas(), Qt::Key_Control);
    EXPECT_EQ(window->tool(), MainWindow::Tool::Input);
    // With another tool Ctrl changes nothing.
    window->setTool(MainWindow::Tool::Hand);
    QTest::keyPress(canvas(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyRelease(canvas(), Qt::Key_Control);
    EXPECT_EQ(window->tool(), MainWindow::Tool::Hand);
}

} // namespace kantorel::test

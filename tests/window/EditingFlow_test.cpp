#include "FlowHelpers.h"

#include "playback/PlayCollector.h"
#include "playback/PlayKey.h"
#include "store/TableCursor.h"
#include "view/SelectionHandles.h"

#include <QFileInfo>
#include <QTextCursor>

#include <algorithm>

#include <QMenu>
#include <QToolButton>

#include <cmath>

namespace kantorel::test {

namespace {

struct Key {
    int key;
    Qt::KeyboardModifiers modifiers = {};
};

// A two-bar melody typed with the number keys, and the code it gives.
const QList<Key> kMelodyKeys = {{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_3}, {Qt::Key_F2}, {Qt::Key_4},
                                {Qt::Key_4, Qt::ControlModifier}, {Qt::Key_Slash}, {Qt::Key_F1}, {Qt::Key_R},
                                {Qt::Key_1}, {Qt::Key_W}, {Qt::Key_5}, {Qt::Key_Apostrophe}, {Qt::Key_F2},
                                {Qt::Key_6}, {Qt::Key_Semicolon}, {Qt::Key_Slash}};
// Beamed notes that end a beat are followed by the group separation.
const QString kMelody = QStringLiteral("123z4B<z4 / 81*5;v6 :/");

// The first voice of a record as the player collects it: "pitch,length;" per
// note, lengths in eightieths of a quarter.
QString played(const Record& r)
{
    playback::PlayCollector c;
    c.setPlayKey(playback::playKeyFrom(0, 120, {}));
    c.reset();
    c.clearAccidentals();
    c.MIDIplay(r);
    return c.voices().text(0);
}

// A page setup that the user cancels, remembering that it was asked.
class CancellingUi : public FakeUi {
public:
    int pageSetups = 0;
    bool editPageSetup(PageSetupValues&) override
    {
        ++pageSetups;
        return false;
    }
};

} // namespace

class EditingFlow : public WindowTest {
protected:
    // Opens an editor at `at` with the input tool on layer 1 and types `keys`.
    void openAndType(QPointF at, const QList<Key>& keys)
    {
        window->setKeyboardStyle(view::KeyboardStyle::NumberKeys);
        window->setTool(MainWindow::Tool::Input);
        window->selectLayer(1);
        clickPage(at);
        ASSERT_TRUE(editor()->isVisible());
        for (const Key& k : keys)
            QTest::keyClick(editor(), Qt::Key(k.key), k.modifiers);
    }
    void store() { QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier); }
    // The canvas pixel at the centre of a record's box.
    QPoint centreOf(const Record& r)
    {
        return window->pageView().toCanvas(QRectF(QPointF(r.x, r.y), QPointF(r.w, r.h)).normalized()).center();
    }
    QRect boxOf(const Record& r)
    {
        return window->pageView().toCanvas(QRectF(QPointF(r.x, r.y), QPointF(r.w, r.h)).normalized());
    }
    Record byKey(qint64 key)
    {
        for (const Record& r : records())
            if (r.bh == key)
                return r;
        ADD_FAILURE() << "no record " << key;
        return {};
    }
    // Page twips per canvas pixel at the current zoom.
    double twipsPerPixel()
    {
        return window->pageView().toTwips(QPointF(100, 0)).x() / 100 - window->pageView().toTwips(QPointF(0, 0)).x() / 100;
    }
    void selectByClick(const Record& r)
    {
        window->setTool(MainWindow::Tool::Select);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, centreOf(r));
    }
};

// The whole path of a user: a new document, a typed melody, the record copied,
// pasted over itself and aligned, every step undone back to the typed record,
// saved and read back.
TEST_F(EditingFlow, NewTypeCopyPasteAlignUndoSaveAndReopen)
{
    ui.answers.assign(4, UiPort::Answer::No);
    trigger("actNew");
    ui.answers.clear();
    EXPECT_TRUE(records().isEmpty()) << "a cancelled page setup makes no titles";
    EXPECT_TRUE(window->session().isUntitled());

    openAndType(QPointF(3000, 4000), kMelodyKeys);
    store();
    ASSERT_EQ(records().size(), 1);
    const Record typed = records()[0];
    EXPECT_EQ(typed.datap, kMelody);

    selectByClick(typed);
    ASSERT_EQ(window->selection(), QList<qint64>{typed.bh});
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(window->recordClipboard().isEmpty()) << "Ctrl+C copies the selected record";
    ASSERT_TRUE(window->action(QStringLiteral("actPaste"))->isEnabled());

    trigger("actPaste");
    QList<Record> recs = records();
    ASSERT_EQ(recs.size(), 2);
    // The copy stands a step down and right of the original, which stays in
    // sight, and is the new selection.
    const Record copy = recs[0].bh == typed.bh ? recs[1] : recs[0];
    EXPECT_EQ(copy.datap, kMelody);
    EXPECT_FLOAT_EQ(copy.x, typed.x + 200);
    EXPECT_FLOAT_EQ(copy.y, typed.y + 200);
    EXPECT_EQ(window->selection(), QList<qint64>{copy.bh});

    // Move the copy aside so aligning both has something to do.
    dragOn(canvas(), centreOf(copy), centreOf(copy) + QPoint(60, 80));
    const Record moved = byKey(copy.bh);
    EXPECT_GT(moved.x, typed.x + 100);
    trigger("actSelectAll");
    ASSERT_EQ(window->selection().size(), 2);
    trigger("actAlignLeft");
    EXPECT_FLOAT_EQ(byKey(copy.bh).x, typed.x);
    EXPECT_FLOAT_EQ(byKey(copy.bh).y, moved.y);

    // Three undos: the alignment, the move, the paste.
    trigger("actUndo");
    EXPECT_FLOAT_EQ(byKey(copy.bh).x, moved.x) << "undo of the alignment";
    trigger("actUndo");
    ASSERT_EQ(records().size(), 2);
    EXPECT_FLOAT_EQ(byKey(copy.bh).x, copy.x) << "undo of the move";
    trigger("actUndo");
    recs = records();
    ASSERT_EQ(recs.size(), 1) << "undo of the paste";
    EXPECT_EQ(recs[0].datap, kMelody);
    EXPECT_EQ(recs[0].bh, typed.bh);
    EXPECT_TRUE(window->action(QStringLiteral("actRedo"))->isEnabled());

    const QString path = program.path(QStringLiteral("flow.krm"));
    ui.saveFiles.push_back(UiPort::SaveChoice{path, 0});
    trigger("actSave");
    ASSERT_TRUE(QFileInfo::exists(path)) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->session().currentPath(), path);
    EXPECT_FALSE(window->session().isModified());

    // Read back by a second window over the same program folder.
    CancellingUi otherUi;
    MainWindow other(program.folder(), language, &otherUi);
    other.start(QString());
    ASSERT_TRUE(other.session().openPath(path));
    QList<Record> back;
    for (const Record& r : pageRecords(other.session().cursor(), other.session().currentPage()))
        if (recordKind(r) != RecordKind::BarCount)
            back << r;
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].datap, kMelody);
    EXPECT_FLOAT_EQ(back[0].x, typed.x);
    EXPECT_FLOAT_EQ(back[0].y, typed.y);
    otherUi.answers.assign(8, UiPort::Answer::No);
    other.close();
}

// New asks for the page setup; cancelling it leaves a blank page without titles.
TEST_F(EditingFlow, NewWithTheSetupCancelledMakesNoTitles)
{
    CancellingUi cancelling;
    MainWindow w(program.folder(), language, &cancelling);
    w.start(QString());
    w.action(QStringLiteral("actNew"))->trigger();
    EXPECT_EQ(cancelling.pageSetups, 1);
    QStringList made;
    for (const Record& r : pageRecords(w.session().cursor(), w.session().currentPage()))
        if (recordKind(r) != RecordKind::BarCount)
            made << r.datap;
    EXPECT_TRUE(made.isEmpty()) << made.join(QLatin1Char('|')).toStdString();
    cancelling.answers.assign(8, UiPort::Answer::No);
    w.close();
}

// --- The line tools: what each writes is drawn and played --------------------

namespace {

struct LineCase {
    const char* name;
    QList<Key> keys;        // typed into a fresh editor
    int selFrom, selTo;     // the notes selected before the tool
    std::function<void(EditingFlow*, MainWindow*)> apply;
    const char* played;     // the first voice as the player collects it
    std::function<void(const Record& plain, const Record& shaped)> drawn;
};

QToolButton* toolButton(MainWindow* w, int tool)
{
    return w->findChild<QToolButton*>(QStringLiteral("btnLineTool%1").arg(tool));
}

int curves(const QString& draw)
{
    const auto k = itemKinds(draw);
    return k.value(QStringLiteral("DB")) + k.value(QStringLiteral("DB2")) + k.value(QStringLiteral("FNLL"));
}

} // namespace

TEST_F(EditingFlow, LineToolsAreDrawnAndPlayed)
{
    // F1 and F2 choose quarters and eighths for the notes that follow.
    const QList<Key> quarters = {{Qt::Key_F1}, {Qt::Key_5}, {Qt::Key_5}, {Qt::Key_5}};
    const QList<Key> eighths = {{Qt::Key_F2}, {Qt::Key_5}, {Qt::Key_6}, {Qt::Key_7}};
    const QList<Key> triad = {{Qt::Key_F1}, {Qt::Key_1}, {Qt::Key_3}, {Qt::Key_5}};
    const QList<Key> run = {{Qt::Key_F1}, {Qt::Key_1}, {Qt::Key_2}, {Qt::Key_3}};
    auto click = [](int tool) {
        return [tool](EditingFlow*, MainWindow* w) { QTest::mouseClick(toolButton(w, tool), Qt::LeftButton); };
    };
    const QList<LineCase> cases = {
        {"slur by Ctrl+Q", quarters, 0, -1,
         [](EditingFlow*, MainWindow* w) { QTest::keyClick(w->pageView().editor(), Qt::Key_Q, Qt::ControlModifier); },
         "67,240;", // a slur over equal pitches ties them into one note
         [](const Record& plain, const Record& shaped) { EXPECT_GT(curves(shaped.draw), curves(plain.draw)); }},
        {"slur from the menu", quarters, 0, -1,
         [](EditingFlow*, MainWindow* w) {
             answerNextPopup({}, QStringLiteral("actSpanLineComplete"));
             QTest::mouseClick(toolButton(w, 0), Qt::LeftButton);
         },
         "67,240;",
         [](const Record& plain, const Record& shaped) { EXPECT_GT(curves(shaped.draw), curves(plain.draw)); }},
        {"triplet", eighths, 0, -1, click(2),
         nullptr, // three eighths in the time of two: one quarter together (checked below)
         [](const Record& plain, const Record& shaped) {
             bool three = false;
             for (const auto& [text, size] : textItems(shaped.draw))
                 three = three || text == QLatin1String("3");
             EXPECT_TRUE(three) << "the tuplet number";
             EXPECT_GT(itemKinds(shaped.draw).size() + displaylist::items(shaped.draw).size(),
                       itemKinds(plain.draw).size() + displaylist::items(plain.draw).size());
         }},
        {"first ending", quarters, 0, -1,
         [](EditingFlow*, MainWindow* w) {
             answerNextPopup({}, QStringLiteral("actSpanLineComplete"));
             QTest::mouseClick(toolButton(w, 3), Qt::LeftButton);
         },
         "67,80;67,80;67,80;",
         [](const Record& plain, const Record& shaped) {
             bool label = false;
             for (const auto& [text, size] : textItems(shaped.draw))
                 label = label || text.contains(QLatin1Char('1'));
             EXPECT_TRUE(label) << "the ending's number";
             EXPECT_GT(itemKinds(shaped.draw).value(QStringLiteral("DL")), itemKinds(plain.draw).value(QStringLiteral("DL")))
                 << "the ending's bracket";
         }},
        {"chord", triad, 0, -1, click(11),
         "60,0;64,0;67,80;", // the chord sounds for one quarter
         [](const Record&, const Record& shaped) {
             QList<double> xs;
             for (const QStringList& item : displaylist::items(shaped.draw))
                 if (item.value(0) == QLatin1String("DT") && QStringLiteral("135").contains(item.value(1)))
                     xs << displaylist::toNumber(item.value(2));
             ASSERT_EQ(xs.size(), 3) << shaped.draw.toStdString();
             // The chord's notes stand in one column.
             EXPECT_LT(*std::max_element(xs.begin(), xs.end()) - *std::min_element(xs.begin(), xs.end()), 60);
         }},
        {"grace note", run, 1, 2, click(9),
         "60,80;64,80;", // the grace note takes no time
         [](const Record&, const Record& shaped) {
             double grace = 0, main = 0;
             for (const auto& [text, size] : textItems(shaped.draw)) {
                 if (text == QLatin1String("2"))
                     grace = size;
                 else if (text == QLatin1String("1"))
                     main = size;
             }
             EXPECT_GT(main, 0);
             EXPECT_GT(grace, 0);
             EXPECT_LT(grace, main) << "the grace note is smaller";
         }},
    };
    double y = 1500;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        openAndType(QPointF(3000, y), c.keys);
        const QString plainText = editor()->toPlainText();
        store();
        y += 1500;
        openAndType(QPointF(3000, y), c.keys);
        y += 1500;
        ASSERT_EQ(editor()->toPlainText(), plainText);
        QTextCursor tc = editor()->textCursor();
        tc.setPosition(c.selFrom);
        tc.setPosition(c.selTo < 0 ? plainText.size() : c.selTo, QTextCursor::KeepAnchor);
        editor()->setTextCursor(tc);
        c.apply(this, window.get());
        const QString shapedText = editor()->toPlainText();
        EXPECT_NE(shapedText, plainText);
        store();
        Record plain, shaped;
        for (const Record& r : records()) {
            if (r.datap == shapedText)
                shaped = r;
            else if (r.datap == plainText)
                plain = r;
        }
        ASSERT_EQ(shaped.datap, shapedText) << "stored";
        ASSERT_FALSE(shaped.draw.isEmpty());
        ASSERT_FALSE(plain.draw.isEmpty());
        c.drawn(plain, shaped);
        if (c.played) {
            EXPECT_EQ(played(shaped), QString::fromLatin1(c.played)) << shapedText.toStdString();
        } else {
            // A triplet: three notes that take one quarter together.
            const QStringList entries = played(shaped).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            ASSERT_EQ(entries.size(), 3) << played(shaped).toStdString();
            int total = 0;
            for (const QString& e : entries)
                total += e.section(QLatin1Char(','), 1).toInt();
            EXPECT_EQ(total, 80) << shapedText.toStdString();
            EXPECT_EQ(played(plain).split(QLatin1Char(';'), Qt::SkipEmptyParts).size(), 3);
        }
        ui.answers.clear();
        trigger("actNew");
        y = 1500;
    }
}

// --- The mouse on the canvas ----------------------------------------------------

TEST_F(EditingFlow, DraggingASelectedRecordMovesItByTheDrag)
{
    openAndType(QPointF(3000, 4000), {{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_3}});
    store();
    const Record before = records()[0];
    selectByClick(before);
    ASSERT_EQ(window->selection().size(), 1);
    const double tpp = twipsPerPixel();
    const QPoint from = centreOf(before);

    dragOn(canvas(), from, from + QPoint(37, 23));
    Record after = records()[0];
    const QPointF drag = window->pageView().toTwips(from + QPoint(37, 23)) - window->pageView().toTwips(from);
    EXPECT_NEAR(after.x - before.x, drag.x(), tpp);
    EXPECT_NEAR(after.y - before.y, drag.y(), tpp);
    EXPECT_NEAR(after.w - after.x, before.w - before.x, 1) << "the size stays";

    // With Shift only up and down.
    const Record mid = after;
    dragOn(canvas(), centreOf(mid), centreOf(mid) + QPoint(50, 30), Qt::ShiftModifier);
    after = records()[0];
    EXPECT_FLOAT_EQ(after.x, mid.x);
    EXPECT_NEAR(after.y - mid.y, 30 * tpp, tpp);

    // With Ctrl only across.
    const Record shifted = after;
    dragOn(canvas(), centreOf(shifted), centreOf(shifted) + QPoint(-20, 40), Qt::ControlModifier);
    after = records()[0];
    EXPECT_NEAR(after.x - shifted.x, -20 * tpp, tpp);
    EXPECT_FLOAT_EQ(after.y, shifted.y);

    // Drags of the same record one after another are one step: one undo
    // takes all three back.
    trigger("actUndo");
    EXPECT_NEAR(records()[0].y, before.y, 0.5);
    EXPECT_NEAR(records()[0].x, before.x, 0.5);
}

TEST_F(EditingFlow, CornerHandleSizesAndTheRotationHandleTurns)
{
    // A title record.
    window->setTool(MainWindow::Tool::Input);
    window->selectLayer(0);
    clickPage(QPointF(3000, 4000));
    ASSERT_TRUE(editor()->isVisible());
    QTest::keyClicks(editor(), QStringLiteral("Andante"));
    ASSERT_EQ(editor()->toPlainText(), QStringLiteral("Andante"));
    store();
    ASSERT_EQ(records().size(), 1);
    const Record before = records()[0];
    selectByClick(before);
    ASSERT_EQ(window->selection().size(), 1);
    const double tpp = twipsPerPixel();
    const QRect box = boxOf(before);

    // The lower right corner handle pulls the right edge (and, until the text
    // is laid out again, the bottom one).
    const QPoint corner = box.bottomRight() + QPoint(1, 1);
    dragOn(canvas(), corner, corner + QPoint(-40, 30));
    const Record sized = records()[0];
    EXPECT_NEAR(sized.x, before.x, tpp) << "the left edge stays";
    EXPECT_NEAR(sized.y, before.y, tpp) << "the top edge stays";
    EXPECT_NEAR(sized.w - before.w, -40 * tpp, 2 * tpp);
    // Drawing the record lays its text out again, which sets its height.
    EXPECT_NEAR(sized.h, before.h, 1);

    // The rotation handle stands three handle sides above the top mid-point.
    const QRect box2 = boxOf(sized);
    const QPoint rot(box2.center().x(), box2.top() - SelectionHandles::kRotationDistanceSides * SelectionHandles::kSidePixels);
    dragOn(canvas(), rot, rot + QPoint(80, 0));
    const Record turned = records()[0];
    EXPECT_NE(turned.angle, 0) << "dragging the rotation handle to the right turns the record";
    EXPECT_NEAR(turned.x, sized.x, 1) << "turning keeps the box";
    EXPECT_NEAR(turned.w, sized.w, 1);
}

TEST_F(EditingFlow, BandSelectsTheRecordsInsideDeleteAndUndo)
{
    for (int i = 0; i < 3; ++i) {
        openAndType(QPointF(3000, 2000 + i * 2500), {{Qt::Key_1 + i}});
        store();
    }
    ASSERT_EQ(records().size(), 3);
    QList<Record> recs = records();
    std::sort(recs.begin(), recs.end(), [](const Record& a, const Record& b) { return a.y < b.y; });
    // A band around the centres of the first two.
    trigger("actToolBand");
    const QRect a = boxOf(recs[0]), b = boxOf(recs[1]);
    dragOn(canvas(), QPoint(std::min(a.left(), b.left()) - 5, a.top() - 5), QPoint(std::max(a.right(), b.right()) + 5, b.bottom() + 5));
    QList<qint64> sel = window->selection();
    std::sort(sel.begin(), sel.end());
    QList<qint64> want = {recs[0].bh, recs[1].bh};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sel, want);
    EXPECT_EQ(window->tool(), MainWindow::Tool::Select);

    // Delete on the canvas removes them; Undo brings them back.
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_Delete);
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(records()[0].bh, recs[2].bh);
    trigger("actUndo");
    EXPECT_EQ(records().size(), 3);
}

TEST_F(EditingFlow, RightClickMenuOffersTheRecordCommands)
{
    openAndType(QPointF(3000, 4000), {{Qt::Key_1}});
    store();
    const Record r = records()[0];
    window->setTool(MainWindow::Tool::Select);

    struct Seen {
        QStringList ids;
        QHash<QString, bool> enabled;
    };
    auto rightClick = [&](QPoint at, const QString& choose) {
        auto seen = std::make_shared<Seen>();
        answerNextPopup([seen](QMenu* m) {
            for (QAction* a : m->actions()) {
                seen->ids << a->objectName();
                seen->enabled[a->objectName()] = a->isEnabled();
            }
        }, choose);
        QTest::mouseClick(canvas(), Qt::RightButton, {}, at);
        return *seen;
    };

    // Nothing selected, nothing copied: every entry is there, none enabled.
    Seen s = rightClick(boxOf(r).bottomRight() + QPoint(200, 200), QString());
    for (const char* id : {"actCopy", "actPaste", "actDelete", "actEdit"})
        EXPECT_TRUE(s.ids.contains(QLatin1String(id))) << id;
    EXPECT_FALSE(s.enabled.value(QStringLiteral("actCopy")));
    EXPECT_FALSE(s.enabled.value(QStringLiteral("actPaste")));
    EXPECT_FALSE(s.enabled.value(QStringLiteral("actDelete")));
    EXPECT_FALSE(s.enabled.value(QStringLiteral("actEdit")));

    // One selected: copy from the menu, then paste is offered too.
    selectByClick(r);
    ASSERT_EQ(window->selection().size(), 1);
    s = rightClick(centreOf(r), QStringLiteral("actCopy"));
    EXPECT_TRUE(s.enabled.value(QStringLiteral("actCopy")));
    EXPECT_TRUE(s.enabled.value(QStringLiteral("actDelete")));
    EXPECT_TRUE(s.enabled.value(QStringLiteral("actEdit")));
    EXPECT_FALSE(s.enabled.value(QStringLiteral("actPaste")));
    EXPECT_FALSE(window->recordClipboard().isEmpty());
    s = rightClick(centreOf(r), QStringLiteral("actPaste"));
    EXPECT_TRUE(s.enabled.value(QStringLiteral("actPaste")));
    EXPECT_EQ(records().size(), 2);

    // Two selected: Edit is for one record only; Edit on one opens the editor.
    trigger("actSelectAll");
    ASSERT_EQ(window->selection().size(), 2);
    s = rightClick(centreOf(r), QString());
    EXPECT_FALSE(s.enabled.value(QStringLiteral("actEdit")));
    EXPECT_TRUE(s.enabled.value(QStringLiteral("actDelete")));
    // A click beside the records clears the selection; one on them picks one.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, boxOf(r).bottomRight() + QPoint(200, 200));
    ASSERT_TRUE(window->selection().isEmpty());
    selectByClick(r);
    ASSERT_EQ(window->selection().size(), 1);
    rightClick(centreOf(r), QStringLiteral("actEdit"));
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("1"));
}

// --- A full page -------------------------------------------------------------------

TEST_F(EditingFlow, AThousandRecordsMoveByAnArrowKeyAndOneUndoRestoresThem)
{
    const QString path = program.path(QStringLiteral("thousand.krm"));
    ASSERT_TRUE(QFile::copy(program.folder().blankDocument(), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        TableCursor c;
        ASSERT_TRUE(c.bind(path));
        c.query(Query::MemTop1);
        for (int i = 0; i < 1000; ++i) {
            Record r;
            r.t = 1 + i % 2;
            r.p = 0;
            r.x = float(500 + (i % 10) * 1000);
            r.y = float(800 + (i / 10) * 140);
            r.w = r.x + 800;
            r.h = r.y + 120;
            r.fn = QStringLiteral("musicsignvtd");
            r.fs = 12;
            r.note = r.t == 1;
            r.datap = r.note ? QStringLiteral("1 2 3 4 /") : QStringLiteral("do re mi fa");
            c.addNew();
            writeRecordFields(c, r, true);
            c.update();
        }
        c.unbind();
    }
    ASSERT_TRUE(window->session().openPath(path));
    QList<Record> before = records();
    ASSERT_EQ(before.size(), 1000);
    window->setTool(MainWindow::Tool::Select);
    trigger("actSelectAll");
    ASSERT_EQ(window->selection().size(), 1000);

    canvas()->setFocus();
    QTest::keyPress(canvas(), Qt::Key_Right);
    QTest::keyRelease(canvas(), Qt::Key_Right);
    QHash<qint64, Record> moved;
    for (const Record& r : records())
        moved.insert(r.bh, r);
    ASSERT_EQ(moved.size(), 1000);
    int wrong = 0;
    for (const Record& r : before) {
        const Record& m = moved.value(r.bh);
        if (std::abs(m.x - (r.x + 10)) > 0.01 || std::abs(m.w - (r.w + 10)) > 0.01 || std::abs(m.y - r.y) > 0.01)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "records not moved ten twips to the right";

    trigger("actUndo");
    QHash<qint64, Record> back;
    for (const Record& r : records())
        back.insert(r.bh, r);
    ASSERT_EQ(back.size(), 1000);
    wrong = 0;
    for (const Record& r : before)
        if (std::abs(back.value(r.bh).x - r.x) > 0.01 || std::abs(back.value(r.bh).y - r.y) > 0.01)
            ++wrong;
    EXPECT_EQ(wrong, 0) << "records not back after one undo";
}

} // namespace kantorel::test

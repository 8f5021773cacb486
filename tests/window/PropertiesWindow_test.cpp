// The properties panel, the font controls on the selected records, and the
// go-to keys, driven through the window as the user would.
#include "FlowHelpers.h"

#include "store/TableCursor.h"
#include "measure/TextMeasure.h"

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

namespace kantorel::test {
namespace {

class PropertiesFlow : public WindowTest {
protected:
    // A document with two text records of the symbol layer on the first page.
    void openTwoRecords()
    {
        const QString path = program.path(QStringLiteral("props.krm"));
        ASSERT_TRUE(QFile::copy(program.folder().blankDocument(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        {
            TableCursor c;
            ASSERT_TRUE(c.bind(path));
            c.query(Query::MemTop1);
            for (const float x : {1500.f, 4500.f}) {
                Record r;
                r.t = 3;
                r.x = x;
                r.y = 3000;
                r.w = x + 1500;
                r.h = 3600;
                r.fn = QStringLiteral("DejaVu Sans");
                r.fs = 12;
                r.datap = QStringLiteral("text");
                c.addNew();
                writeRecordFields(c, r, true);
                ASSERT_TRUE(c.update());
            }
            c.unbind();
        }
        ASSERT_TRUE(window->session().openPath(path));
        window->selectLayer(3);
        window->setTool(MainWindow::Tool::Select);
    }
    Record byKey(qint64 key)
    {
        for (const Record& r : records())
            if (r.bh == key)
                return r;
        return {};
    }
    QPointF centre(const Record& r) { return QPointF((r.x + r.w) / 2, (r.y + r.h) / 2); }
    template <typename T> T* find(const char* name)
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void setBox(const char* name, const QString& text) { find<QLineEdit>(name)->setText(text); }
    QString box(const char* name) { return find<QLineEdit>(name)->text(); }
    void change() { QTest::mouseClick(find<QPushButton>("btnChange"), Qt::LeftButton); }
};

TEST_F(PropertiesFlow, PanelShowsTheFirstSelectedRecordAndChangeWritesTheSelectionBack)
{
    openTwoRecords();
    const QList<Record> recs = records();
    ASSERT_EQ(recs.size(), 2);
    const double tpp = twipsPerPixelX();
    auto* dock = find<QDockWidget>("picProperty");
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(find<QPushButton>("btnChange")->toolTip().isEmpty());

    clickPage(centre(recs[0]));
    ASSERT_EQ(window->selection(), QList<qint64>{recs[0].bh});
    EXPECT_DOUBLE_EQ(box("txtX").toDouble(), 1500 / tpp);
    EXPECT_DOUBLE_EQ(box("txtY").toDouble(), 3000 / tpp);
    EXPECT_DOUBLE_EQ(box("txtW").toDouble(), 1500 / tpp);
    EXPECT_NEAR(box("txtH").toDouble(), (recs[0].h - recs[0].y) / tpp, 1e-4) << "the height as drawn";
    EXPECT_EQ(box("txtAngle"), QStringLiteral("0"));
    EXPECT_FALSE(find<QCheckBox>("chkAlignWithNote")->isEnabled()) << "a text record is no picture";

    // Shift-click adds the second record; the panel keeps showing the first.
    clickPage(centre(recs[1]), Qt::ShiftModifier);
    ASSERT_EQ(window->selection().size(), 2);
    EXPECT_DOUBLE_EQ(box("txtX").toDouble(), 1500 / tpp);

    // A box that holds no number is refused and nothing changes.
    setBox("txtAngle", QStringLiteral("ninety"));
    change();
    EXPECT_TRUE(ui.messages.contains(QStringLiteral("Msg_Tips|Err_InputInvalid"))) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(byKey(recs[0].bh).angle, 0);
    EXPECT_FALSE(window->action(QStringLiteral("actUndo"))->isEnabled()) << "no snapshot for a refused change";

    // X, the width and the angle go to both records, in pixels; Y stays empty.
    setBox("txtX", QString::number(200));
    setBox("txtY", QString());
    setBox("txtW", QString::number(50));
    setBox("txtAngle", QStringLiteral("90"));
    change();
    for (const Record& before : recs) {
        const Record r = byKey(before.bh);
        EXPECT_FLOAT_EQ(r.x, float(200 * tpp));
        EXPECT_FLOAT_EQ(r.w, float(200 * tpp + 50 * tpp));
        EXPECT_FLOAT_EQ(r.y, before.y) << "an empty box keeps the value";
        EXPECT_FLOAT_EQ(r.h, before.h);
        EXPECT_EQ(r.angle, 90);
    }
    // One undo takes the change back.
    trigger("actUndo");
    for (const Record& before : recs) {
        EXPECT_FLOAT_EQ(byKey(before.bh).x, before.x);
        EXPECT_EQ(byKey(before.bh).angle, 0);
    }
}

// The panel follows the selection: a drag shows the new place, a delete
// leaves no stale place behind.
TEST_F(PropertiesFlow, PanelFollowsADragAndADelete)
{
    openTwoRecords();
    const Record first = records().first();
    const double tpp = twipsPerPixelX();
    clickPage(centre(first));
    ASSERT_EQ(window->selection(), QList<qint64>{first.bh});
    ASSERT_DOUBLE_EQ(box("txtX").toDouble(), 1500 / tpp);

    // Not so soon that the press would make a double click (which edits).
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QRect r = window->pageView().toCanvas(QRectF(centre(first), QSizeF(1, 1)));
    dragOn(canvas(), r.topLeft(), r.topLeft() + QPoint(40, 0));
    const Record moved = byKey(first.bh);
    ASSERT_GT(moved.x, first.x);
    EXPECT_NEAR(box("txtX").toDouble(), moved.x / tpp, 0.5);

    trigger("actDelete");
    ASSERT_TRUE(window->selection().isEmpty());
    for (const char* name : {"txtX", "txtY", "txtW", "txtH"})
        EXPECT_TRUE(box(name).isEmpty()) << name;
}

TEST_F(PropertiesFlow, LockedRatioAndBandSelectionClearTheBoxes)
{
    openTwoRecords();
    const QList<Record> recs = records();
    clickPage(centre(recs[0]));
    find<QCheckBox>("chkLockWHR")->setChecked(true);
    // The first record's box as drawn gives the ratio.
    const double width = recs[0].w - recs[0].x, height = recs[0].h - recs[0].y;
    ASSERT_GT(height, 0);
    auto* w = find<QLineEdit>("txtW");
    w->clear();
    QTest::keyClicks(w, QStringLiteral("250"));
    EXPECT_EQ(box("txtH"), QString::number(std::nearbyint(250 * height / width)));
    auto* h = find<QLineEdit>("txtH");
    h->clear();
    QTest::keyClicks(h, QStringLiteral("30"));
    EXPECT_EQ(box("txtW"), QString::number(std::nearbyint(30 * width / height)));
    // Without the lock the other box stays.
    find<QCheckBox>("chkLockWHR")->setChecked(false);
    QTest::keyClicks(h, QStringLiteral("0"));
    EXPECT_EQ(box("txtW"), QString::number(std::nearbyint(30 * width / height)));

    // A band around both records selects them and empties the place boxes.
    window->setTool(MainWindow::Tool::Band);
    const QRect band = window->pageView().toCanvas(QRectF(QPointF(1000, 2500), QPointF(6500, 4000)));
    dragOn(canvas(), band.topLeft(), band.bottomRight());
    ASSERT_EQ(window->selection().size(), 2);
    for (const char* name : {"txtX", "txtY", "txtW", "txtH", "txtAngle"})
        EXPECT_TRUE(box(name).isEmpty()) << name;
}

TEST_F(PropertiesFlow, FontControlsChangeTheSelectionOrTheOpenEditor)
{
    openTwoRecords();
    const QList<Record> recs = records();
    clickPage(centre(recs[0]));
    clickPage(centre(recs[1]), Qt::ShiftModifier);
    ASSERT_EQ(window->selection().size(), 2);

    find<QComboBox>("cboSize")->setCurrentText(QStringLiteral("20"));
    QTest::mouseClick(find<QToolButton>("btnBold"), Qt::LeftButton);
    QTest::mouseClick(find<QToolButton>("btnItalic"), Qt::LeftButton);
    QTest::mouseClick(find<QToolButton>("btnItalic"), Qt::LeftButton);
    for (const Record& before : recs) {
        const Record r = byKey(before.bh);
        EXPECT_EQ(r.fs, 20);
        EXPECT_TRUE(r.fb);
        EXPECT_FALSE(r.fi) << "italic twice is italic off";
    }
    EXPECT_EQ(find<QToolButton>("btnBold")->toolTip(), QStringLiteral("Bold"));
    // Each control is one undo step.
    trigger("actUndo");
    EXPECT_TRUE(byKey(recs[0].bh).fb);
    EXPECT_TRUE(byKey(recs[0].bh).fi);
    trigger("actUndo");
    trigger("actUndo");
    EXPECT_FALSE(byKey(recs[0].bh).fb);
    EXPECT_EQ(byKey(recs[0].bh).fs, 20);
    trigger("actUndo");
    EXPECT_EQ(byKey(recs[0].bh).fs, 12);

    // A layer change fills the controls with its defaults and changes no record.
    window->selectLayer(0);
    window->selectLayer(3);
    EXPECT_EQ(byKey(recs[0].bh).fs, 12);
    EXPECT_EQ(byKey(recs[1].bh).fs, 12);

    // With the editor open, the controls change the editor, not the records.
    window->setTool(MainWindow::Tool::Input);
    clickPage(QPointF(1500, 8000));
    ASSERT_TRUE(window->editorModel().isVisible());
    find<QComboBox>("cboSize")->setCurrentText(QStringLiteral("30"));
    QTest::mouseClick(find<QToolButton>("btnBold"), Qt::LeftButton);
    EXPECT_EQ(window->editorModel().font().size, 30);
    EXPECT_TRUE(window->editorModel().font().bold);
    EXPECT_EQ(byKey(recs[0].bh).fs, 12);
    EXPECT_FALSE(byKey(recs[0].bh).fb);
}

// One key event as the keyboard sends it: a held modifier is not pressed again
// for every key, as QTest's clicks would.
void sendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text = {})
{
    QKeyEvent e(type, key, mods, text);
    QApplication::sendEvent(target, &e);
}
void clickKey(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text = {})
{
    sendKey(target, QEvent::KeyPress, key, mods, text);
    sendKey(target, QEvent::KeyRelease, key, mods, text);
}

class GoToFlow : public WindowTest {
protected:
    QWidget* panel() { return window->findChild<QWidget*>(QStringLiteral("picGoto")); }
    QString panelEntry() { return window->findChild<QLabel*>(QStringLiteral("labGotoEntry"))->text(); }
    void wheel(int delta, Qt::KeyboardModifiers mods)
    {
        const QPointF at(canvas()->width() / 2, canvas()->height() / 2);
        QWheelEvent e(at, canvas()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(canvas(), &e);
    }
    QListWidget* pages() { return window->findChild<QListWidget*>(QStringLiteral("lstpage")); }
    // Holds the key, presses the arrows, and checks what the panel shows before letting go.
    void holdAndStep(QWidget* target, Qt::Key held, Qt::KeyboardModifier mod, QList<Qt::Key> arrows, const QString& shown)
    {
        sendKey(target, QEvent::KeyPress, held, mod);
        for (Qt::Key arrow : arrows)
            clickKey(target, arrow, mod);
        ASSERT_NE(panel(), nullptr);
        EXPECT_TRUE(panel()->isVisible());
        EXPECT_EQ(panelEntry(), shown);
        sendKey(target, QEvent::KeyRelease, held, {});
        EXPECT_FALSE(panel()->isVisible());
    }
};

TEST_F(GoToFlow, ShiftAndRightTwiceGoesToTheThirdPageOrTheLast)
{
    trigger("actPageAfter");
    ASSERT_EQ(window->session().pageCount(), 2);
    pages()->setCurrentRow(0);
    ASSERT_EQ(window->session().currentPage(), 0);
    canvas()->setFocus();
    holdAndStep(canvas(), Qt::Key_Shift, Qt::ShiftModifier, {Qt::Key_Right, Qt::Key_Right}, pages()->item(1)->text());
    EXPECT_EQ(window->session().currentPage(), 1) << "two pages: the last";

    trigger("actPageAfter");
    ASSERT_EQ(window->session().pageCount(), 3);
    pages()->setCurrentRow(0);
    canvas()->setFocus();
    // The counter kept its place (page 2 of 2) and goes on from there.
    holdAndStep(canvas(), Qt::Key_Shift, Qt::ShiftModifier, {Qt::Key_Right}, pages()->item(2)->text());
    EXPECT_EQ(window->session().currentPage(), 2);

    // The wheel steps too once the panel is shown: a notch away from the user is a step back.
    sendKey(canvas(), QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    wheel(120, Qt::ShiftModifier);
    EXPECT_FALSE(panel()->isVisible()) << "before an arrow, Shift and the wheel keep their own meaning";
    clickKey(canvas(), Qt::Key_Left, Qt::ShiftModifier);
    wheel(120, Qt::ShiftModifier);
    EXPECT_EQ(panelEntry(), pages()->item(0)->text());
    sendKey(canvas(), QEvent::KeyRelease, Qt::Key_Shift, {});
    EXPECT_EQ(window->session().currentPage(), 0);
}

TEST_F(GoToFlow, CtrlStepsTheLayersAndOrdinaryKeysStillWork)
{
    canvas()->setFocus();
    ASSERT_EQ(window->currentLayer(), 1);
    auto* layers = window->findChild<QListWidget*>(QStringLiteral("lstLayer"));
    holdAndStep(canvas(), Qt::Key_Control, Qt::ControlModifier, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up},
                layers->item(1)->text());
    EXPECT_EQ(window->currentLayer(), 1);
    holdAndStep(canvas(), Qt::Key_Control, Qt::ControlModifier, {Qt::Key_Down, Qt::Key_Down}, layers->item(3)->text());
    EXPECT_EQ(window->currentLayer(), 3);

    // Ctrl+` selects the next layer, after the last the first.
    sendKey(canvas(), QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    clickKey(canvas(), Qt::Key_QuoteLeft, Qt::ControlModifier, QStringLiteral("`"));
    sendKey(canvas(), QEvent::KeyRelease, Qt::Key_Control, {});
    EXPECT_EQ(window->currentLayer(), 0);

    // Shift and typing in the editor types, and goes nowhere.
    trigger("actPageAfter");
    pages()->setCurrentRow(0);
    window->setTool(MainWindow::Tool::Input);
    clickPage(QPointF(1500, 3000));
    ASSERT_TRUE(editor()->isVisible());
    sendKey(editor(), QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    clickKey(editor(), Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    clickKey(editor(), Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B"));
    sendKey(editor(), QEvent::KeyRelease, Qt::Key_Shift, {});
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("AB"));
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(window->session().currentPage(), 0);
    EXPECT_TRUE(editor()->isVisible());
}

} // namespace
} // namespace kantorel::test

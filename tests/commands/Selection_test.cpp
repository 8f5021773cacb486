/*
 * Tests the Selection list and the commands that fill and change it. getselect takes records by a
 * drawn band, clickSelect by a click, and selectAll by page and layer. The list then moves,
 * nudges, resizes or rotates only its own copies while dragging, and commitBoxes writes every
 * changed box in one step after a single undo snapshot. cancelDrag, or a refused snapshot, puts
 * the copies back. Writing a box also empties the draw cache of the records laid out with the
 * moved ones.
 */
#include "commands/RecordFixture.h"

#include "commands/Selection.h"

#include <limits>

using namespace kantorel;
using namespace kantorel::commands;

namespace {

using SelectionTest = test::RecordDocument;

// Keys in list order. The tests use this order to check how records are sorted and where slots are
// reused.
QList<qint64> keysOf(const Selection& s) { return s.keys(); }

} // namespace

TEST_F(SelectionTest, BandTakesRecordsWhoseCentreIsInsideInAscendingY)
{
    // Each record is given by its left, top, right and bottom edges, so its centre is the mean of
    // each pair.
    const qint64 below = add(1000, 3000, 2000, 3400);     // centre (1500, 3200)
    const qint64 half = add(2500, 1000, 4500, 1400);      // centre (3500, 1200): half inside the band
    const qint64 outside = add(3100, 1000, 5100, 1400);   // centre (4100, 1200): just beyond
    const qint64 edge = add(0, 500, 2000, 500);           // centre (1000, 500): on the band's top edge
    add(1000, 1000, 2000, 1400, 1, 0, QStringLiteral("BC")); // a bar-count record is never taken
    add(1000, 1000, 2000, 1400, 3, 1);                    // another page
    Selection sel;
    // The band arrives as canvas twips at zoom 2, corners in any order.
    const int n = getselect(cursor, sel, QRectF(QPointF(8000, 7000), QPointF(0, 1000)), 2.0, 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(keysOf(sel), (QList<qint64>{edge, half, below}));
    EXPECT_FALSE(sel.contains(outside));
    // A new band replaces the selection.
    getselect(cursor, sel, QRectF(2000, 6000, 2000, 1000), 2.0, 0);
    EXPECT_EQ(keysOf(sel), (QList<qint64>{below}));
}

TEST_F(SelectionTest, BandWithALayerChoiceAndOnEveryPage)
{
    const qint64 note0 = add(0, 0, 1000, 1000, 1, 0);
    const qint64 lyric0 = add(0, 0, 1000, 1000, 2, 0);
    const qint64 note2 = add(0, 100, 1000, 1100, 1, 2);
    LayerChoice notes;
    // One flag per layer, 0 to 3, so only layer 1 is taken.
    notes.layers = {false, true, false, false};
    Selection sel;
    EXPECT_EQ(getselect(cursor, sel, QRectF(0, 0, 2000, 2000), 1.0, 0, &notes), 1);
    EXPECT_EQ(keysOf(sel), (QList<qint64>{note0}));
    // The same band is now searched on every page. Each entry keeps its own page, as
    // find(note2)->page shows.
    notes.allPages = true;
    EXPECT_EQ(getselect(cursor, sel, QRectF(0, 0, 2000, 2000), 1.0, 0, &notes), 2);
    EXPECT_EQ(keysOf(sel), (QList<qint64>{note0, note2}));
    EXPECT_EQ(sel.find(note2)->page, 2);
    LayerChoice none;
    none.layers = {false, false, false, false};
    EXPECT_EQ(getselect(cursor, sel, QRectF(0, 0, 2000, 2000), 1.0, 0, &none), 0);
    (void)lyric0;
}

// toggle returns true when it adds and false when it removes. It never takes an entry with key 0.
TEST(SelectionList, ToggleKeepsSlotsAndReentersALoneRecord)
{
    auto rec = [](qint64 id) {
        SelectedRecord s;
        s.id = id;
        return s;
    };
    Selection sel;
    EXPECT_TRUE(sel.toggle(rec(1)));
    EXPECT_TRUE(sel.toggle(rec(2)));
    EXPECT_TRUE(sel.toggle(rec(3)));
    EXPECT_FALSE(sel.toggle(rec(1)));          // off again
    EXPECT_EQ(sel.keys(), (QList<qint64>{2, 3}));
    // A new entry fills the first freed slot instead of going to the end.
    EXPECT_TRUE(sel.toggle(rec(4)));           // takes the freed first slot
    EXPECT_EQ(sel.keys(), (QList<qint64>{4, 2, 3}));
    EXPECT_EQ(sel.first()->id, 4);
    sel.toggle(rec(4));
    // When one entry is left it is moved to the front, so the next entry comes right after it.
    sel.toggle(rec(2));                        // one left: it is the only entry
    EXPECT_EQ(sel.keys(), (QList<qint64>{3}));
    EXPECT_TRUE(sel.toggle(rec(5)));           // and the next one follows it
    EXPECT_EQ(sel.keys(), (QList<qint64>{3, 5}));
    EXPECT_EQ(sel.count(), 2);
    EXPECT_FALSE(sel.toggle(rec(0)));          // no key, no entry
}

TEST(SelectionList, InfoAndAngles)
{
    Record r;
    r.note = true;
    r.t = 1;
    r.datap = QStringLiteral("1 2 3 4");
    // selectionInfo joins the note flag, t and the first four characters of datap with "<p>" and
    // ends with one more "<p>".
    EXPECT_EQ(selectionInfo(r), QStringLiteral("True<p>1<p>1 2 <p>"));
    r.note = false;
    r.t = 3;
    r.datap = QStringLiteral(">img1c:/a.png");
    EXPECT_EQ(selectionInfo(r), QStringLiteral("False<p>3<p>>img<p>"));

    const struct {
        double in;
        int out;
    } angles[] = {{0, 0}, {3600, 0}, {3645, 45}, {-90, 270}, {359.6, 0}, {-3600, 0}, {1e12, 280}, {std::numeric_limits<double>::infinity(), 0}};
    for (const auto& a : angles)
        EXPECT_EQ(normaliseAngle(a.in), a.out) << a.in;
    // The angle turned from the first point to the second about the centre. y grows downwards, so
    // a turn from right to down is +90.
    EXPECT_NEAR(dragAngle({0, 0}, {100, 0}, {0, 100}), 90, 1e-9); // downwards: clockwise on the page
    EXPECT_NEAR(dragAngle({0, 0}, {100, 0}, {0, -100}), -90, 1e-9);
    // A point on the centre has no direction and gives 0.
    EXPECT_EQ(dragAngle({0, 0}, {0, 0}, {0, 100}), 0);
}

TEST_F(SelectionTest, ClickSelectsOneOrAddsWithShift)
{
    const qint64 a = add(0, 0, 1000, 1000, 3);
    const qint64 b = add(2000, 0, 3000, 1000, 3);
    const qint64 note = add(0, 2000, 1000, 3000, 1);
    Selection sel;
    // The modifier is 0 for a plain click, 1 for Shift and 2 for Ctrl. A plain click replaces the
    // selection with the hit record.
    EXPECT_EQ(clickSelect(cursor, sel, 0, 3, {500, 500}, 0)->bh, a);
    EXPECT_EQ(clickSelect(cursor, sel, 0, 3, {2500, 500}, 0)->bh, b);
    EXPECT_EQ(keysOf(sel), (QList<qint64>{b}));
    clickSelect(cursor, sel, 0, 3, {500, 500}, 1);
    EXPECT_EQ(keysOf(sel), (QList<qint64>{b, a}));
    // Another layer is found only with Ctrl.
    EXPECT_FALSE(clickSelect(cursor, sel, 0, 3, {500, 2500}, 0).has_value());
    EXPECT_TRUE(sel.isEmpty());
    EXPECT_EQ(clickSelect(cursor, sel, 0, 3, {500, 2500}, 2)->bh, note);
    EXPECT_EQ(sel.indexAt({500, 2500}), 0);
    // indexAt gives the list index of the entry whose box holds the point, or -1.
    EXPECT_EQ(sel.indexAt({5000, 2500}), -1);
}

TEST_F(SelectionTest, SelectAllFollowsTheLayerChoiceAndTheShownLayers)
{
    const qint64 title = add(0, 300, 10, 310, 0);
    const qint64 note = add(0, 100, 10, 110, 1);
    const qint64 lyric = add(0, 200, 10, 210, 2);
    add(0, 0, 0, 0, 1, 0, QStringLiteral("BC"));
    const qint64 other = add(0, 50, 10, 60, 1, 1);
    Selection sel;
    LayerChoice all;
    // Bar-count records and other pages are left out. The rest are sorted by top edge: note 100,
    // lyric 200, title 300.
    EXPECT_EQ(selectAll(cursor, sel, 0, all, {true, true, true, true}), 3);
    EXPECT_EQ(keysOf(sel), (QList<qint64>{note, lyric, title}));
    // The last argument gives the shown layers. A hidden layer is skipped even when the layer
    // choice allows it.
    EXPECT_EQ(selectAll(cursor, sel, 0, all, {true, true, false, true}), 2); // lyrics hidden
    all.allPages = true;
    all.layers = {false, true, false, false};
    EXPECT_EQ(selectAll(cursor, sel, 0, all, {true, true, true, true}), 2);
    // Across pages the order still follows the top edge, so the page-1 record at 50 comes before
    // the page-0 note at 100.
    EXPECT_EQ(keysOf(sel), (QList<qint64>{other, note}));
}

TEST_F(SelectionTest, MoveKeepsToOneDirectionWithShiftOrCtrlAndCommits)
{
    const qint64 a = add(1000, 1000, 2000, 1500);
    const qint64 b = add(3000, 1000, 4000, 1500);
    Selection sel;
    getselect(cursor, sel, QRectF(0, 0, 5000, 5000), 1, 0);
    ASSERT_EQ(sel.count(), 2);

    const struct {
        bool shift, ctrl;
        QPointF expectedShift;
    } cases[] = {{false, false, {300, -200}}, {true, false, {0, -200}}, {false, true, {300, 0}}};
    for (const auto& c : cases) {
        sel.beginDrag();
        sel.moveBy({100, -50}, c.shift, c.ctrl); // offsets count from the press, not from the last move
        sel.moveBy({300, -200}, c.shift, c.ctrl);
        const SelectedRecord moved = *sel.find(a);
        // Moving shifts both edges on each axis, so the box keeps its size.
        EXPECT_FLOAT_EQ(moved.x, 1000 + c.expectedShift.x());
        EXPECT_FLOAT_EQ(moved.w, 2000 + c.expectedShift.x());
        EXPECT_FLOAT_EQ(moved.y, 1000 + c.expectedShift.y());
        EXPECT_FLOAT_EQ(moved.h, 1500 + c.expectedShift.y());
        sel.cancelDrag();
        EXPECT_FLOAT_EQ(sel.find(a)->x, 1000);
    }
    EXPECT_EQ(record(a).x, 1000); // nothing written while dragging

    sel.beginDrag();
    sel.moveBy({300, -200});
    // Both records changed, so both are written after a single snapshot. The top edge 1000 and
    // bottom 1500 of a both move by -200.
    const CommitResult r = commitBoxes(cursor, sel, snapshot());
    ASSERT_TRUE(r.status) << r.status.message.toStdString();
    EXPECT_EQ(r.changed, 2);
    EXPECT_EQ(snapshots, 1);
    EXPECT_EQ(record(a).x, 1300);
    EXPECT_EQ(record(a).h, 1300);
    EXPECT_EQ(record(b).w, 4300);
    // A release without a change writes nothing and takes no snapshot.
    EXPECT_EQ(commitBoxes(cursor, sel, snapshot()).changed, 0);
    EXPECT_EQ(snapshots, 1);
}

// Nudges add up without beginDrag, and the commit writes their sum: +20 across and -10 down.
TEST_F(SelectionTest, ArrowKeysNudgeAndTheReleaseCommits)
{
    const qint64 a = add(1000, 1000, 2000, 1500);
    Selection sel;
    getselect(cursor, sel, QRectF(0, 0, 5000, 5000), 1, 0);
    sel.nudge(10, 0);
    sel.nudge(10, 0);
    sel.nudge(0, -10);
    commitBoxes(cursor, sel, snapshot());
    const Record r = record(a);
    EXPECT_EQ(r.x, 1020);
    EXPECT_EQ(r.w, 2020);
    EXPECT_EQ(r.y, 990);
    EXPECT_EQ(r.h, 1490);
}

TEST_F(SelectionTest, ResizeMovesTheHandlesSideOrCorner)
{
    const qint64 a = add(1000, 1000, 3000, 2000);
    Selection sel;
    getselect(cursor, sel, QRectF(0, 0, 5000, 5000), 1, 0);
    const struct {
        int handle;
        QPointF offset;
        // The handles go round clockwise from 0 at the top-left corner: 1 top, 2 top-right, 3
        // right, 4 bottom-right, 5 bottom, 6 bottom-left, 7 left.
        QRectF expected; // left, top, right, bottom as a rectangle
    } cases[] = {
        {0, {100, 50}, QRectF(QPointF(1100, 1050), QPointF(3000, 2000))},
        {1, {100, 50}, QRectF(QPointF(1000, 1050), QPointF(3000, 2000))},
        {2, {100, 50}, QRectF(QPointF(1000, 1050), QPointF(3100, 2000))},
        {3, {100, 50}, QRectF(QPointF(1000, 1000), QPointF(3100, 2000))},
        {4, {100, 50}, QRectF(QPointF(1000, 1000), QPointF(3100, 2050))},
        {5, {100, 50}, QRectF(QPointF(1000, 1000), QPointF(3000, 2050))},
        {6, {100, 50}, QRectF(QPointF(1100, 1000), QPointF(3000, 2050))},
        {7, {100, 50}, QRectF(QPointF(1100, 1000), QPointF(3000, 2000))},
        {3, {-5000, 0}, QRectF(QPointF(1000, 1000), QPointF(1000, 2000))}, // never past the left edge
        {1, {0, 9000}, QRectF(QPointF(1000, 2000), QPointF(3000, 2000))},  // never below the bottom
    };
    for (const auto& c : cases) {
        sel.beginDrag();
        ASSERT_TRUE(sel.resize(c.handle, c.offset));
        EXPECT_EQ(sel.find(a)->box(), c.expected) << "handle " << c.handle;
        sel.cancelDrag();
    }
    // Only handles 0 to 7 exist.
    EXPECT_FALSE(sel.resize(8, {1, 1}));
    sel.beginDrag();
    sel.resize(4, {500, 250});
    commitBoxes(cursor, sel, snapshot());
    EXPECT_EQ(record(a).w, 3500);
    EXPECT_EQ(record(a).h, 2250);

    // A record turned a quarter: dragging its right handle downwards widens it.
    Selection turned;
    // The record on file now spans 1000..3500 by 1000..2250, after the commit above.
    Record r = record(a);
    r.angle = 90;
    turned.toggle(r);
    // At 90 degrees the right handle's direction points down the page, so a downward drag of 100
    // adds 100 to the width (3500 → 3600) and leaves the height.
    turned.resize(3, {0, 100});
    EXPECT_NEAR(turned.first()->w, 3600, 1e-3);
    EXPECT_NEAR(turned.first()->h, 2250, 1e-3);

    // Only a single selected record is resized.
    const qint64 b = add(4000, 1000, 4500, 1200);
    getselect(cursor, sel, QRectF(0, 0, 5000, 5000), 1, 0);
    ASSERT_EQ(sel.count(), 2);
    EXPECT_FALSE(sel.resize(4, {10, 10}));
    (void)b;
}

TEST_F(SelectionTest, RotationIsStoredAsAWholeTurnFraction)
{
    const qint64 a = add(1000, 1000, 3000, 2000);
    const qint64 b = add(1000, 3000, 3000, 4000);
    Selection sel;
    getselect(cursor, sel, QRectF(0, 0, 5000, 5000), 1, 0);
    sel.beginDrag();
    sel.rotateBy(30);
    // The offsets are counted from the start of the drag and do not add up. The last value, 3600,
    // is ten whole turns and changes no angle.
    sel.rotateBy(3600); // counted from the start of the drag: a whole number of turns
    commitBoxes(cursor, sel, snapshot());
    EXPECT_EQ(record(a).angle, 0);
    // No record changed, so the commit takes no snapshot.
    EXPECT_EQ(snapshots, 0); // ten full turns change nothing

    sel.beginDrag();
    sel.rotateBy(3600 + 45);
    commitBoxes(cursor, sel, snapshot());
    EXPECT_EQ(record(a).angle, 45);
    EXPECT_EQ(record(b).angle, 45);
    EXPECT_EQ(record(a).x, 1000); // each record turns about its own centre
    sel.beginDrag();
    sel.rotateBy(-90);
    commitBoxes(cursor, sel, snapshot());
    // -90 from the stored 45 gives -45, which wraps to 315.
    EXPECT_EQ(record(a).angle, 315);
}

TEST_F(SelectionTest, CommitEmptiesTheCachesAroundEveryMovedRecord)
{
    const qint64 note = add(1000, 1000, 9000, 2000, 1, 0, {}, QStringLiteral("1 2"), QStringLiteral("LN;1"));
    const qint64 lyric = add(1000, 2100, 9000, 2400, 2, 0, {}, QStringLiteral("la"), QStringLiteral("TX;1"));
    // These two records lie below the next note record (top 5000), so the moved note record does
    // not lay them out.
    const qint64 far = add(1000, 9000, 9000, 9400, 2, 0, {}, QStringLiteral("la"), QStringLiteral("TX;1"));
    const qint64 nextNote = add(1000, 5000, 9000, 6000, 1, 0, {}, QStringLiteral("1"), QStringLiteral("LN;1"));
    Selection sel;
    sel.toggle(record(note));
    sel.moveBy({0, 100});
    ASSERT_EQ(commitBoxes(cursor, sel, snapshot()).changed, 1);
    EXPECT_TRUE(record(note).draw.isEmpty());
    EXPECT_TRUE(record(lyric).draw.isEmpty());           // its words sit under the moved notes
    EXPECT_EQ(record(far).draw, QStringLiteral("TX;1"));   // below the next note record
    EXPECT_EQ(record(nextNote).draw, QStringLiteral("LN;1"));
}

TEST_F(SelectionTest, AFailedSnapshotWritesNothing)
{
    const qint64 a = add(1000, 1000, 2000, 1500);
    Selection sel;
    sel.toggle(record(a));
    sel.moveBy({100, 100});
    // The fixture's snapshot now fails. The commit must then write nothing and cancel the drag.
    snapshotSucceeds = false;
    const CommitResult r = commitBoxes(cursor, sel, snapshot());
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(record(a).x, 1000);
    EXPECT_FLOAT_EQ(sel.find(a)->x, 1000); // the overlay goes back too
}

TEST_F(SelectionTest, AThousandRecordsMoveInOneCommit)
{
    QHash<qint64, float> left;
    // The thousand inserts go in one database transaction.
    cursor.database().begin();
    for (int i = 0; i < 1000; ++i) {
        // 40 records to a row, 250 twips apart, and rows 600 apart: 25 rows ending at 14800, all
        // inside the 20000 band. The layer cycles 0 to 3.
        const float x = 100 + (i % 40) * 250, y = 100 + (i / 40) * 600;
        left.insert(add(x, y, x + 200, y + 300, i % 4, 0, {}, QStringLiteral("x"), QStringLiteral("TX;1")), x);
    }
    cursor.database().commit();
    Selection sel;
    ASSERT_EQ(getselect(cursor, sel, QRectF(0, 0, 20000, 20000), 1, 0), 1000);
    sel.beginDrag();
    sel.moveBy({50, 25});
    const CommitResult r = commitBoxes(cursor, sel, snapshot());
    ASSERT_TRUE(r.status);
    EXPECT_EQ(r.changed, 1000);
    EXPECT_EQ(snapshots, 1);
    cursor.query(Query::MemAll);
    int moved = 0, cached = 0;
    for (; !cursor.eof(); cursor.moveNext()) {
        const Record rec = readRecord(cursor);
        // A record counts as moved when its left edge is 50 further on and its top edge is above
        // 100. The lowest start is 100, so 25 further down is always above 100.
        moved += int(rec.x == left.value(rec.bh) + 50 && rec.y > 100);
        cached += int(!rec.draw.isEmpty());
    }
    EXPECT_EQ(moved, 1000);
    EXPECT_EQ(cached, 0);
}

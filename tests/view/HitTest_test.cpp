/*
 * Tests hit testing on records. recordContains checks a point against a record's box, turned by
 * its angle about the box centre. hitRecord returns the index of the first record in list order
 * that contains the point, never a "BC" record, or -1. readcurrecord finds the record under a
 * point on one page and layer of a document table.
 */
#include "TestSupport.h"

#include "store/TableCursor.h"
#include "view/HitTest.h"

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// The w and h fields hold the right and bottom edges here (2000 wide from x 0 in the case below),
// not sizes.
Record box(float x, float y, float w, float h, int angle)
{
    Record r;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    r.angle = angle;
    return r;
}

} // namespace

TEST(HitTest, BoxesTurnAboutTheirCentre)
{
    // A box 2000 wide and 200 high about (1000, 100).
    struct Case {
        int angle;
        QPointF point;
        bool inside;
    } cases[] = {
        {0, {1500, 100}, true},
        {0, {1000, 600}, false},
        {90, {1500, 100}, false},
        {90, {1000, 600}, true},     // upright now: x 900 … 1100, y −900 … 1100
        {90, {1000, -850}, true},
        {180, {1900, 150}, true},    // a half turn covers the same box
        {45, {1600, 700}, true},     // along the turned diagonal
        {45, {1600, -500}, false},
        {-45, {1600, -500}, true},
        {0, {2000, 200}, true},      // the edges belong to the box
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordContains(box(0, 0, 2000, 200, c.angle), c.point), c.inside)
            << c.angle << " at " << c.point.x() << "," << c.point.y();
}

TEST(HitTest, FirstHitInTheGivenOrderAndNeverABarCount)
{
    // The "BC" record's empty box at the origin still has (0, 0) on its edge, yet index 0 is never
    // returned. (700, 700) lies in both later boxes and the first in order, 1, wins; (2000, 0)
    // lies in none and gives −1.
    Record bc = box(0, 0, 0, 0, 0);
    bc.bak = QStringLiteral("BC");
    const QList<Record> records{bc, box(0, 0, 1000, 1000, 0), box(500, 500, 1500, 1500, 0)};
    EXPECT_EQ(hitRecord(records, {0, 0}), 1);
    EXPECT_EQ(hitRecord(records, {700, 700}), 1);
    EXPECT_EQ(hitRecord(records, {1200, 1200}), 2);
    EXPECT_EQ(hitRecord(records, {2000, 0}), -1);
}

TEST(HitTest, ReadcurrecordSearchesTheSelectedLayerUnlessControlIsHeld)
{
    test::TempProgramFolder folder;
    TableCursor c;
    ASSERT_TRUE(c.bind(folder.newDocument(QStringLiteral("h.krm"))));
    // Writes one record to the table and returns its row key, which readcurrecord reports back as
    // bh.
    auto add = [&](int layer, int page, Record r) {
        r.t = layer;
        r.p = page;
        c.query(Query::MemTop1);
        c.addNew();
        writeRecordFields(c, r);
        EXPECT_TRUE(c.update());
        return c.database().lastInsertRowId();
    };
    const qint64 lyric = add(2, 0, box(0, 1000, 3000, 1300, 0));
    const qint64 note = add(1, 0, box(0, 0, 3000, 1200, 0));
    add(1, 1, box(0, 0, 3000, 3000, 0));

    // (100, 1100) lies in both the note box (y 0…1200, layer 1) and the lyric box (y 1000…1300,
    // layer 2), so the layer argument decides. The box on page 1 covers these points too but is
    // never returned for page 0.
    EXPECT_EQ(readcurrecord(c, 0, 1, {100, 1100}, 0)->bh, note);
    EXPECT_EQ(readcurrecord(c, 0, 2, {100, 1100}, 0)->bh, lyric);
    EXPECT_FALSE(readcurrecord(c, 0, 2, {100, 500}, 0).has_value());
    // (100, 500) is only in the note: layer 2 finds nothing with a last argument of 0, but finds
    // the note when it is 2; layer 3 holds no record at all.
    EXPECT_EQ(readcurrecord(c, 0, 2, {100, 500}, 2)->bh, note);
    EXPECT_FALSE(readcurrecord(c, 0, 3, {100, 500}, 0).has_value());
}

/*
 * Tests the automatic layout command and the dialog fields that feed it. Fields are read and
 * written in hundreds of twips. autoLayout takes the note records (layer 1) and lyric records
 * (layer 2) in top-to-bottom order and sets each to the given width, centred on the page. It keeps
 * the first record's top and stacks the rest with a gap chosen by the kinds of each neighbouring
 * pair. Depending on the settings, it lays out the current page only or flows the whole document
 * over following pages. Each run takes one snapshot before it changes anything.
 */
#include "commands/AutoLayout.h"

#include "store/BlankDocument.h"
#include "store/Pages.h"

#include "RecordFixture.h"

using namespace kantorel;
using namespace kantorel::commands;

namespace {

// Gaps are stored in the order note→lyric, lyric→lyric, lyric→note, note→note, the order the
// expected positions below rely on.
AutoLayoutSettings settings(double width, int noteLyric, int lyricLyric, int lyricNote, int noteNote, bool onlyPage)
{
    AutoLayoutSettings s;
    s.width = width;
    s.gaps = {noteLyric, lyricLyric, lyricNote, noteNote};
    s.onlyCurrentPage = onlyPage;
    return s;
}

} // namespace

TEST(AutoLayoutFields, ReadInHundredsOfTwips)
{
    // The user types hundreds of twips, so "5" means 500 and " 2.5 " (trimmed) means 250.
    EXPECT_EQ(parseHundreds(QStringLiteral("5")), 500);
    EXPECT_EQ(parseHundreds(QStringLiteral(" 2.5 ")), 250);
    EXPECT_EQ(parseHundreds(QStringLiteral("0")), 0);
    // Empty, non-numeric, negative, non-finite and very large inputs are all refused.
    for (const char* bad : {"", "abc", "-1", "nan", "inf", "1e12"})
        EXPECT_FALSE(parseHundreds(QString::fromLatin1(bad))) << bad;

    // Writing back divides by 100 (9000 gives "90", 800 gives "8"), and reading the fields returns
    // the same settings.
    AutoLayoutSettings s = settings(9000, 500, 500, 800, 1000, false);
    const AutoLayoutFields f = autoLayoutFields(s);
    EXPECT_EQ(f.width, QStringLiteral("90"));
    EXPECT_EQ(f.gaps[2], QStringLiteral("8"));
    const auto back = readAutoLayoutFields(f);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 9000);
    EXPECT_EQ(back->gaps, s.gaps);
    EXPECT_FALSE(back->onlyCurrentPage);

    // A zero gap is allowed, but a zero width is refused, as is any unreadable gap.
    AutoLayoutFields zeroWidth = f;
    zeroWidth.width = QStringLiteral("0");
    EXPECT_FALSE(readAutoLayoutFields(zeroWidth));
    AutoLayoutFields badGap = f;
    badGap.gaps[3] = QStringLiteral("ten");
    EXPECT_FALSE(readAutoLayoutFields(badGap));
}

class AutoLayoutTest : public test::RecordDocument {
protected:
    // Expected positions are computed from the default page size, the size the fixture's document
    // is assumed to have.
    double pageWidth() { return kDefaultPageWidth; }
    double pageHeight() { return kDefaultPageHeight; }
};

TEST_F(AutoLayoutTest, InitialWidthIsTheWidestNoteOrLyricRecord)
{
    // With no records, the width is 0.8 of the page width passed in (8000 of 10000).
    EXPECT_DOUBLE_EQ(initialRecordWidth(cursor, 0, 10000), 8000); // no records: 0.8 × the page
    add(0, 0, 12000, 100, 0);  // a title is not laid out
    add(100, 200, 5100, 300, 1);
    add(100, 400, 7100, 500, 2);
    add(0, 0, 9000, 100, 1, 1); // another page
    // The layer-0 title (12000) and the page-1 record (9000) are ignored; the widest remaining
    // record is the lyric, 7100 - 100 = 7000.
    EXPECT_DOUBLE_EQ(initialRecordWidth(cursor, 0, 10000), 7000);
}

TEST_F(AutoLayoutTest, StacksNoteAndLyricRecordsWithTheirGaps)
{
    const qint64 title = add(100, 100, 900, 300, 0);
    const qint64 second = add(300, 5000, 4000, 6000, 1);  // height 1000
    const qint64 lyric = add(200, 4000, 3000, 4400, 2);   // height 400
    // Added last but highest on the page, so this record leads the stack and keeps its top, 2000.
    const qint64 first = add(1000, 2000, 5000, 3200, 1);  // height 1200
    // A layer-1 record of kind "BC" that the layout leaves where it is.
    const qint64 count = add(0, 0, 0, 0, 1, 0, QStringLiteral("BC"), QStringLiteral("12"));
    const qint64 other = add(1000, 100, 2000, 200, 1, 1);

    const AutoLayoutResult r = autoLayout(cursor, settings(9000, 500, 500, 800, 1000, true), 0, snapshot());
    ASSERT_TRUE(r.status);
    EXPECT_EQ(r.placed, 3);
    EXPECT_EQ(snapshots, 1);
    const double x = (pageWidth() - 9000) / 2;
    struct Expect {
        qint64 key;
        double y, h;
    };
    // Stacking: first 2000–3200, then note→lyric 500 gives the lyric 3700–4100, then lyric→note
    // 800 gives the second note 4900–5900. Each x is centred: (page width - 9000) / 2.
    for (const Expect& e : {Expect{first, 2000, 3200}, Expect{lyric, 3700, 4100}, Expect{second, 4900, 5900}}) {
        const Record rec = record(e.key);
        EXPECT_FLOAT_EQ(rec.x, float(x));
        EXPECT_FLOAT_EQ(rec.w, float(x + 9000));
        EXPECT_FLOAT_EQ(rec.y, float(e.y));
        EXPECT_FLOAT_EQ(rec.h, float(e.h));
        EXPECT_EQ(rec.p, 0);
    }
    EXPECT_FLOAT_EQ(record(title).x, 100); // other layers stay
    EXPECT_FLOAT_EQ(record(count).y, 0);   // the bar count is never laid out
    EXPECT_FLOAT_EQ(record(other).y, 100); // nor another page
}

TEST_F(AutoLayoutTest, WholeDocumentFlowsOntoFollowingPages)
{
    const double ph = pageHeight();
    // A record that starts a new page is placed at this top margin, a twentieth of the page height
    // rounded.
    const double top = std::nearbyint(ph / 20);
    // Page 0: three records of 6000 twips from y 1000; page 1: one of 2000.
    QList<qint64> keys;
    for (int i = 0; i < 3; ++i)
        keys << add(0, 1000 + i * 6000, 8000, 7000 + i * 6000, 1);
    keys << add(0, 500, 8000, 2500, 1, 1);
    // Page 2 holds one lyric; it continues the flow after page 1's record.
    keys << add(0, 300, 8000, 700, 2, 2);

    // Whole-document flow, gaps 300 except note→note 1000.
    const AutoLayoutResult r = autoLayout(cursor, settings(8000, 300, 300, 300, 1000, false), 0, snapshot());
    ASSERT_TRUE(r.status);
    EXPECT_EQ(r.placed, 5);
    EXPECT_TRUE(r.tooTall.isEmpty());
    // 1000-7000, 8000-14000; the third would end at 21000 > 16839.9: the next page.
    EXPECT_EQ(record(keys[0]).p, 0);
    EXPECT_FLOAT_EQ(record(keys[1]).y, 8000);
    EXPECT_EQ(record(keys[1]).p, 0);
    EXPECT_EQ(record(keys[2]).p, 1);
    EXPECT_FLOAT_EQ(record(keys[2]).y, float(top));
    EXPECT_FLOAT_EQ(record(keys[2]).h, float(top + 6000));
    // Page 1's own record follows it on page 1, and page 2's lyric after that.
    EXPECT_EQ(record(keys[3]).p, 1);
    EXPECT_FLOAT_EQ(record(keys[3]).y, float(top + 6000 + 1000));
    EXPECT_EQ(record(keys[4]).p, 1);
    EXPECT_FLOAT_EQ(record(keys[4]).y, float(top + 6000 + 1000 + 2000 + 300));
    // Page 2's only record moved up to page 1, so the flow ends on page 1.
    EXPECT_EQ(r.lastPage, 1);
}

TEST_F(AutoLayoutTest, OnlyTheCurrentPageKeepsRecordsOnItEvenBelowItsEnd)
{
    const qint64 a = add(0, 1000, 8000, 11000, 1);
    const qint64 b = add(0, 12000, 8000, 22000, 1);
    // Only the current page: b is placed at 11000 + 500 = 11500 and keeps its 10000 height, so it
    // ends at 21500. That is past the page, yet b stays on page 0.
    const AutoLayoutResult r = autoLayout(cursor, settings(8000, 0, 0, 0, 500, true), 0, snapshot());
    EXPECT_EQ(r.placed, 2);
    EXPECT_EQ(record(a).p, 0);
    EXPECT_EQ(record(b).p, 0);
    EXPECT_FLOAT_EQ(record(b).y, 11500);
    EXPECT_FLOAT_EQ(record(b).h, 21500);
}

TEST_F(AutoLayoutTest, RecordsTallerThanAPageEndTheFlowWithoutEmptyPages)
{
    const double ph = pageHeight();
    const double top = std::nearbyint(ph / 20);
    // Twice the page height, this record can never fit on a page.
    const qint64 huge = add(0, 500, 8000, 500 + 2 * ph, 1);     // two pages tall, first on its page
    const qint64 small = add(0, 600 + 2 * ph, 8000, 1600 + 2 * ph, 2);
    const qint64 huge2 = add(0, 9e5, 8000, 9e5 + 1.5 * ph, 1);  // tall, after another record

    const AutoLayoutResult r = autoLayout(cursor, settings(8000, 100, 100, 100, 100, false), 0, snapshot());
    ASSERT_TRUE(r.status);
    // Records taller than a page are reported in order, but still placed.
    EXPECT_EQ(r.tooTall, (QList<qint64>{huge, huge2}));
    // This tall record stays on page 0, since moving it would leave page 0 empty.
    EXPECT_EQ(record(huge).p, 0);           // it stays: moving it would leave page 0 empty
    EXPECT_FLOAT_EQ(record(huge).y, 500);
    EXPECT_EQ(record(small).p, 1);          // the next one starts a page
    EXPECT_FLOAT_EQ(record(small).y, float(top));
    // This tall record follows another record, so it starts its own page. The flow then fills
    // exactly three pages.
    EXPECT_EQ(record(huge2).p, 2);          // a tall record after another starts its own page
    EXPECT_FLOAT_EQ(record(huge2).y, float(top));
    EXPECT_EQ(pageCount(cursor), 3);
}

TEST_F(AutoLayoutTest, NothingToLayOutOrAFailedSnapshotChangesNothing)
{
    add(100, 100, 900, 300, 0);
    // Only a title exists, so nothing is placed and no snapshot is taken.
    AutoLayoutResult r = autoLayout(cursor, settings(8000, 0, 0, 0, 0, true), 0, snapshot());
    EXPECT_EQ(r.placed, 0);
    EXPECT_EQ(snapshots, 0);

    const qint64 note = add(100, 100, 900, 300, 1);
    snapshotSucceeds = false;
    // When the snapshot fails, the command cancels before moving any record.
    r = autoLayout(cursor, settings(8000, 0, 0, 0, 0, true), 0, snapshot());
    EXPECT_TRUE(r.cancelled);
    EXPECT_FLOAT_EQ(record(note).x, 100);
}

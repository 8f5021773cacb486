/*
 * Tests the record property commands on a fixture document. RecItemChg applies a '|'-separated
 * list of name=value items to one record. readrecord turns a stored record into panel values in
 * pixels, and panelBoxes and readPanelBoxes turn those values into text boxes and back. lockedSide
 * keeps a side ratio, and chgRecPro writes panel values back to the record. The add helper takes
 * the left, top, right and bottom edges in twips, and the stored w and h keep the right and bottom
 * edges, so a width box of 10 pixels puts the right edge at left + 150.
 */
#include "commands/RecordFixture.h"

#include "commands/RecordProperties.h"
#include "store/PropertyString.h"

#include <cmath>

using namespace kantorel;
using namespace kantorel::commands;

namespace {

using Records = test::RecordDocument;

// Twips per panel pixel: a left edge of 1500 twips reads as 100 pixels, and a typed 10 is written
// back as 150 twips.
constexpr int kTpp = 15;

// Without an item a record reads face "Face", size 12, and false for both flags. fs applies in
// either editor mode. fn applies to note records only in Note mode and to other records only in
// Word mode.
TEST_F(Records, RecItemChgUpdatesFieldsByText)
{
    const struct {
        const char* what;
        int layer; // layer 1 records are note records
        bool editorNoteMode;
        const char* items;
        QString fn;
        double fs;
        bool fb, fi;
    } cases[] = {
        {"one size", 3, false, "fs=20", "Face", 20, false, false},
        {"a face for text in Word mode", 3, false, "fn=Serif", "Serif", 12, false, false},
        {"a face for text in Note mode is not applied", 3, true, "fn=Serif", "Face", 12, false, false},
        {"a face for notes in Note mode", 1, true, "fn=KRNF1", "KRNF1", 12, false, false},
        {"a face for notes in Word mode is not applied", 1, false, "fn=Serif|fs=9", "Face", 9, false, false},
        {"NOT in any case negates", 3, false, "fb=NOT|fi=not", "Face", 12, true, true},
        {"several items and an empty one", 3, false, "fs=7||fb=True|fn=Mono", "Mono", 7, true, false},
    };
    for (const auto& c : cases) {
        // A new record for each case, so no case sees another's changes.
        const qint64 key = add(0, 0, 1000, 300, c.layer);
        ASSERT_TRUE(RecItemChg(cursor, key, QString::fromLatin1(c.items), c.editorNoteMode)) << c.what;
        const Record r = record(key);
        EXPECT_EQ(r.fn, c.fn) << c.what;
        EXPECT_EQ(r.fs, c.fs) << c.what;
        EXPECT_EQ(r.fb, c.fb) << c.what;
        EXPECT_EQ(r.fi, c.fi) << c.what;
    }
}

// "not" flips whatever is stored, so three calls on a record that starts false give true, false,
// true.
TEST_F(Records, RecItemChgNegatesTheStoredValueEachTime)
{
    const qint64 key = add(0, 0, 1000, 300);
    for (const bool expected : {true, false, true}) {
        ASSERT_TRUE(RecItemChg(cursor, key, QStringLiteral("fb=not"), false));
        EXPECT_EQ(record(key).fb, expected);
    }
}

// The lyric (layer 2, top 2100) lies just under the note record (1000 to 2000), so changing the
// lyric must also empty the note record's draw cache.
TEST_F(Records, RecItemChgEmptiesTheCachesAndRefusesUnknownFields)
{
    const qint64 note = add(0, 1000, 9000, 2000, 1, 0, {}, QStringLiteral("1 2"), QStringLiteral("TX;1"));
    const qint64 lyric = add(0, 2100, 9000, 2400, 2, 0, {}, QStringLiteral("la"), QStringLiteral("TX;1"));
    ASSERT_TRUE(RecItemChg(cursor, lyric, QStringLiteral("fs=14"), false));
    EXPECT_TRUE(record(lyric).draw.isEmpty());
    EXPECT_TRUE(record(note).draw.isEmpty()) << "the note record above lays out the lyric";

    // A wrong item changes nothing of the row, not even the items before it.
    EXPECT_FALSE(RecItemChg(cursor, lyric, QStringLiteral("fs=30|nosuch=1"), false));
    // An item without '=' is refused.
    EXPECT_FALSE(RecItemChg(cursor, lyric, QStringLiteral("fs=30|fb"), false));
    // bh is a known column but is not one the items may set.
    EXPECT_FALSE(RecItemChg(cursor, lyric, QStringLiteral("bh=5"), false));
    EXPECT_EQ(record(lyric).fs, 14);
    // A key with no record returns false.
    EXPECT_FALSE(RecItemChg(cursor, 99999, QStringLiteral("fs=30"), false));
}

TEST_F(Records, ReadrecordShowsPixelsAndTheBoxesThatApply)
{
    const qint64 note = add(1500, 3000, 9000, 4500, 1);
    cursor.query(Query::MemByKey, {note});
    cursor.edit();
    // With exp "1,0,2," the first field shows as barsEqual true and the second as countBars false.
    cursor.setField(u"exp", QStringLiteral("1,0,2,"));
    cursor.setField(u"angle", 30);
    ASSERT_TRUE(cursor.update());
    PropertyPanelValues v = readrecord(record(note), kTpp);
    // (1500, 3000)-(9000, 4500) / 15 gives x 100, y 200, width (9000-1500)/15 = 500, height
    // (4500-3000)/15 = 100.
    EXPECT_EQ(v.x, 100);
    EXPECT_EQ(v.y, 200);
    EXPECT_EQ(v.w, 500);
    EXPECT_EQ(v.h, 100);
    EXPECT_EQ(v.angle, 30);
    EXPECT_EQ(v.fontFace, QStringLiteral("Face"));
    EXPECT_EQ(v.fontSize, 12);
    EXPECT_EQ(v.barsEqual, true);
    EXPECT_EQ(v.countBars, false);
    // A note record has no alignment box, so the optional stays empty.
    EXPECT_FALSE(v.alignWithNote);

    const struct {
        const char* kind;
        std::optional<bool> align;
    } pictures[] = {{"", true}, {"DQY", true}, {"DQN", false}, {"dqn", true}};
    for (const auto& p : pictures) {
        const qint64 pic = add(0, 0, 300, 300, 3, 0, QString::fromLatin1(p.kind), QStringLiteral(">img1a.png"));
        v = readrecord(record(pic), kTpp);
        EXPECT_EQ(v.alignWithNote, p.align) << p.kind;
        EXPECT_FALSE(v.barsEqual) << "only note records have bars";
        EXPECT_FALSE(v.countBars);
    }
    // Text records: bar and alignment boxes disabled.
    v = readrecord(record(add(0, 0, 300, 300, 3)), kTpp);
    EXPECT_FALSE(v.barsEqual || v.countBars || v.alignWithNote);
}

TEST(PanelBoxes, ShowAndReadNumbers)
{
    PropertyPanelValues v;
    // A value with no finite decimal form, used to check that the shown text still lands back on
    // the same twip.
    v.x = 1000.0 / 15; // 66.66…
    v.w = 500;
    v.angle = 90;
    const PanelBoxes shown = panelBoxes(v);
    // Unset values give empty boxes. Whole numbers have no decimals, and 66.666… is cut to five
    // decimals.
    EXPECT_EQ(shown, (PanelBoxes{QStringLiteral("66.66667"), QString(), QStringLiteral("500"), QString(),
                                 QStringLiteral("90")}));
    PropertyPanelValues back;
    ASSERT_TRUE(readPanelBoxes(shown, back));
    // 66.66667 × 15 = 1000.00005, inside the 0.001 tolerance.
    EXPECT_NEAR(*back.x * 15, 1000.0, 0.001) << "the shown number lands on the same twip";
    EXPECT_FALSE(back.y);
    EXPECT_EQ(back.w, 500);
    EXPECT_EQ(back.angle, 90);

    const struct {
        PanelBoxes boxes;
        bool ok;
        std::optional<int> angle;
    } cases[] = {
        {{QStringLiteral(" 12 "), {}, {}, {}, QStringLiteral("-90")}, true, 270},
        {{{}, {}, {}, {}, QStringLiteral("720")}, true, 0},
        {{QStringLiteral("-5"), QStringLiteral("-5"), {}, {}, {}}, true, std::nullopt},
        {{QStringLiteral("abc"), {}, {}, {}, {}}, false, std::nullopt},
        {{{}, {}, QStringLiteral("-1"), {}, {}}, false, std::nullopt},
        {{{}, {}, {}, QStringLiteral("-0.5"), {}}, false, std::nullopt},
        {{{}, {}, {}, {}, QStringLiteral("12.5")}, false, std::nullopt},
        {{QStringLiteral("inf"), {}, {}, {}, {}}, false, std::nullopt},
        {{{}, QStringLiteral("nan"), {}, {}, {}}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        PropertyPanelValues read;
        // A refused set of boxes must leave the target as it was, so x keeps this marker.
        read.x = 1; // untouched when the boxes are refused
        // Spaces are trimmed, and angles wrap into 0..359 (-90 → 270, 720 → 0). Negative positions
        // pass. Non-numbers, negative sizes, fractional angles and inf or nan are refused.
        EXPECT_EQ(readPanelBoxes(c.boxes, read), c.ok) << c.boxes.x.toStdString() << c.boxes.angle.toStdString();
        if (c.ok)
            EXPECT_EQ(read.angle, c.angle);
        else
            EXPECT_EQ(read.x, 1);
    }
}

// The other side is typed × otherSide / typedSide, rounded half to even. A zero on either side
// gives no value.
TEST(PanelBoxes, LockedSideKeepsTheRatioRoundingHalvesToEven)
{
    const struct {
        double typed, typedSide, otherSide;
        std::optional<double> other;
    } cases[] = {
        {200, 100, 50, 100},
        {5, 2, 1, 2},   // 2.5 → 2
        {7, 2, 1, 4},   // 3.5 → 4
        {3, 3, 1, 1},
        {10, 3, 1, 3},  // 3.33 → 3
        {10, 0, 50, std::nullopt},
        {10, 50, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lockedSide(c.typed, c.typedSide, c.otherSide), c.other) << c.typed << " " << c.typedSide;
}

TEST_F(Records, ChgRecProWritesTheBoxesBack)
{
    const struct {
        const char* what;
        PanelBoxes boxes;
        float x, y, w, h;
        int angle;
    } cases[] = {
        {"every box", {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
                       QStringLiteral("45")}, 150, 300, 600, 900, 45},
        {"a new left keeps the width", {QStringLiteral("100"), {}, {}, {}, {}}, 1500, 2000, 2500, 2500, 0},
        {"a new width from the old left", {{}, {}, QStringLiteral("10"), {}, {}}, 1000, 2000, 1150, 2500, 0},
        {"nothing empty is written", {{}, {}, {}, {}, {}}, 1000, 2000, 2000, 2500, 0},
    };
    for (const auto& c : cases) {
        // A text record spanning 1000..2000 by 2000..2500, recreated for each case so every case
        // starts from the same box.
        const qint64 key = add(1000, 2000, 2000, 2500, 3, 0, {}, QStringLiteral("abc"), QStringLiteral("TX;1"));
        PropertyPanelValues v;
        ASSERT_TRUE(readPanelBoxes(c.boxes, v)) << c.what;
        // Only boxes that hold a value are written. A new left moves the right edge by the same
        // amount (1500 + 1000 = 2500), and a new width counts from the stored left (1000 + 10 × 15
        // = 1150).
        ASSERT_TRUE(chgRecPro(cursor, key, v, kTpp)) << c.what;
        const Record r = record(key);
        EXPECT_EQ(r.x, c.x) << c.what;
        EXPECT_EQ(r.y, c.y) << c.what;
        EXPECT_EQ(r.w, c.w) << c.what;
        EXPECT_EQ(r.h, c.h) << c.what;
        EXPECT_EQ(r.angle, c.angle) << c.what;
        EXPECT_TRUE(r.draw.isEmpty()) << c.what;
        EXPECT_EQ(r.exp, QStringLiteral("0,")) << "a text record's properties stay as they are";
    }
    // A key with no record returns false.
    EXPECT_FALSE(chgRecPro(cursor, 99999, PropertyPanelValues{}, kTpp));
}

TEST_F(Records, ChgRecProSetsBarFieldsAndPictureAlignment)
{
    const qint64 note = add(0, 1000, 9000, 2000, 1);
    cursor.query(Query::MemByKey, {note});
    cursor.edit();
    // exp with more fields than the bar flags, to show the other fields survive a write.
    cursor.setField(u"exp", QStringLiteral("0,1,2,x;,16|14,,,,JianPu"));
    ASSERT_TRUE(cursor.update());
    PropertyPanelValues v = readrecord(record(note), kTpp);
    v.barsEqual = true;
    v.countBars = false;
    ASSERT_TRUE(chgRecPro(cursor, note, v, kTpp));
    Record r = record(note);
    // Only the first two fields change (to 1 and 0), and a trailing comma is appended.
    EXPECT_EQ(r.exp, QStringLiteral("1,0,2,x;,16|14,,,,JianPu,"));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.w, 9000) << "the box read from the record is written back unchanged";

    cursor.query(Query::MemByKey, {note});
    cursor.edit();
    // The note record gets a cache again so the picture write below can be seen to empty it.
    cursor.setField(u"draw", QStringLiteral("TX;1"));
    ASSERT_TRUE(cursor.update());
    // The picture sits inside the note record's band (1000 to 2000), and the text record below it.
    const qint64 picture = add(100, 1200, 400, 1500, 3, 0, QStringLiteral("DQY"), QStringLiteral(">img1a.png"),
                               QStringLiteral("DI;a.png"));
    const qint64 text = add(100, 2500, 400, 2800, 3, 0, QStringLiteral("XY"));
    for (const bool align : {false, true}) {
        // A cleared panel value, so only the alignment box is written and the boxes stay as
        // stored.
        v = {};
        v.alignWithNote = align;
        ASSERT_TRUE(chgRecPro(cursor, picture, v, kTpp));
        ASSERT_TRUE(chgRecPro(cursor, text, v, kTpp));
        // Alignment is kept in bak: "DQY" when ticked, "DQN" when not.
        EXPECT_EQ(record(picture).bak, align ? QStringLiteral("DQY") : QStringLiteral("DQN"));
        EXPECT_EQ(record(text).bak, QStringLiteral("XY")) << "only pictures align with notes";
    }
    // Writing the picture back emptied the note record around it as well.
    EXPECT_TRUE(record(note).draw.isEmpty());
}

} // namespace

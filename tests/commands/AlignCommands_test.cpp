/*
 * Tests the alignment commands against a record document fixture that provides a cursor, add(),
 * record(), snapshot() and a count of snapshots taken. Each alignment case adds three layer-3
 * records and selects them in a fixed order. It then runs alignSelection and checks both the
 * stored records and the selection's own copies of their boxes. The remaining tests cover the
 * empty selection, a lone record, spacing by DistanceSame with its input parser, and the command
 * table's captions and shortcuts.
 */
#include "commands/RecordFixture.h"

#include "FakeUi.h"
#include "commands/AlignCommands.h"
#include "commands/Selection.h"

using namespace kantorel;
using namespace kantorel::commands;

namespace {

using AlignTest = test::RecordDocument;

// A record's four coordinates as compared here; w and h act as right and bottom edges, since Left
// moves 500–1500 to 300–1300 and keeps the 1000 width.
struct Box {
    float x, y, w, h;
    bool operator==(const Box& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Lets gtest print boxes when an equality check fails.
std::ostream& operator<<(std::ostream& os, const Box& b)
{
    return os << "(" << b.x << ", " << b.y << ")-(" << b.w << ", " << b.h << ")";
}

} // namespace

TEST_F(AlignTest, TheSevenCommandsMoveOrResizeInSelectionOrder)
{
    // Selected in this order; the first is the reference of WidthSame and HeightSame.
    const Box start[] = {{500, 1000, 1500, 1200}, {800, 3000, 2800, 3500}, {300, 2000, 700, 2100}};
    // Expected boxes by selection order. Left takes the smallest x (300), Right the largest right
    // edge (2800), Top the smallest y and Bottom the largest bottom (3500). WidthSame and
    // HeightSame copy the first record's 1000 width or 200 height. Center gives (11907 - 1000) / 2
    // = 5453.5 for the first record.
    const struct {
        AlignCommand command;
        Box expected[3];
    } cases[] = {
        {AlignCommand::Left, {{300, 1000, 1300, 1200}, {300, 3000, 2300, 3500}, {300, 2000, 700, 2100}}},
        // Page width 11907 from the document's header: each record centred on its own.
        {AlignCommand::Center,
         {{5453.5, 1000, 6453.5, 1200}, {4953.5, 3000, 6953.5, 3500}, {5753.5, 2000, 6153.5, 2100}}},
        {AlignCommand::Right, {{1800, 1000, 2800, 1200}, {800, 3000, 2800, 3500}, {2400, 2000, 2800, 2100}}},
        {AlignCommand::Top, {{500, 1000, 1500, 1200}, {800, 1000, 2800, 1500}, {300, 1000, 700, 1100}}},
        {AlignCommand::Bottom, {{500, 3300, 1500, 3500}, {800, 3000, 2800, 3500}, {300, 3400, 700, 3500}}},
        {AlignCommand::WidthSame, {{500, 1000, 1500, 1200}, {800, 3000, 1800, 3500}, {300, 2000, 1300, 2100}}},
        {AlignCommand::HeightSame, {{500, 1000, 1500, 1200}, {800, 3000, 2800, 3200}, {300, 2000, 700, 2200}}},
    };
    for (const auto& c : cases) {
        // Clears the previous case's records, passing the same layer 3 and page 0 that add()
        // receives, so each case starts from the same three boxes.
        cursor.execute(Statement::DeleteLayerOnPage, {3, 0});
        Selection sel;
        QList<qint64> keys;
        for (const Box& b : start) {
            keys << add(b.x, b.y, b.w, b.h, 3, 0, {}, QStringLiteral("x"), QStringLiteral("TX;1"));
            sel.toggle(record(keys.last()));
        }
        // Reset so each command is shown to take exactly one undo snapshot, however many records
        // it changes.
        snapshots = 0;
        const AlignResult r = alignSelection(cursor, sel, c.command, snapshot(), Notifier());
        ASSERT_TRUE(r.status);
        EXPECT_EQ(snapshots, 1);
        for (int i = 0; i < 3; ++i) {
            const Record rec = record(keys[i]);
            EXPECT_EQ((Box{rec.x, rec.y, rec.w, rec.h}), c.expected[i]) << int(c.command) << " record " << i;
            const SelectedRecord s = *sel.find(keys[i]);
            EXPECT_EQ((Box{s.x, s.y, s.w, s.h}), c.expected[i]) << "the selection follows";
            // Only a changed record loses its cached draw text "TX;1". Under Left, the third
            // record already sits at 300 and keeps its cache.
            const bool moved = !(c.expected[i] == start[i]);
            EXPECT_EQ(rec.draw.isEmpty(), moved) << int(c.command) << " record " << i;
        }
    }
}

TEST_F(AlignTest, NothingSelectedOnlyShowsAMessage)
{
    test::FakeUi ui;
    Selection sel;
    // The table has eight entries; DistanceSame is skipped here and called separately below, so
    // seven messages are expected.
    for (const AlignCommandInfo& info : alignCommands()) {
        if (info.command == AlignCommand::DistanceSame)
            continue;
        const AlignResult r = alignSelection(cursor, sel, info.command, snapshot(), Notifier(ui, test::keyAsText));
        EXPECT_TRUE(r.noSelection);
    }
    EXPECT_EQ(ui.messages.size(), 7);
    EXPECT_EQ(ui.messages.first(), QStringLiteral("Msg_Tips|Err_SelectFirst"));
    EXPECT_EQ(snapshots, 0);
    // DistanceSame with nothing selected changes nothing and adds no eighth message.
    EXPECT_EQ(distanceSame(cursor, sel, 1000, snapshot()).changed, 0);
    EXPECT_EQ(ui.messages.size(), 7);
}

// With one record there is nothing to copy a width to, so nothing changes and the draw cache
// survives.
TEST_F(AlignTest, SingleRecordWidthSameChangesNothing)
{
    const qint64 a = add(100, 100, 600, 400, 3, 0, {}, QStringLiteral("x"), QStringLiteral("TX;1"));
    Selection sel;
    sel.toggle(record(a));
    EXPECT_EQ(alignSelection(cursor, sel, AlignCommand::WidthSame, snapshot(), Notifier()).changed, 0);
    EXPECT_EQ(record(a).draw, QStringLiteral("TX;1"));
}

TEST_F(AlignTest, DistanceSameSpacesTopsInSelectionOrder)
{
    // The third record lies highest on the page, but spacing follows selection order, not
    // position.
    const qint64 first = add(0, 2000, 100, 2300);
    const qint64 second = add(0, 9000, 100, 9500);
    const qint64 third = add(0, 500, 100, 700);
    Selection sel;
    sel.toggle(record(first));
    sel.toggle(record(second));
    sel.toggle(record(third));
    // Tops step by 1000 from the first record's top: 2000, 3000, 4000. Each record keeps its
    // height (500 and 200). Only two records move, so changed is 2.
    const AlignResult r = distanceSame(cursor, sel, 1000, snapshot());
    EXPECT_EQ(r.changed, 2);
    EXPECT_EQ(record(first).y, 2000);
    EXPECT_EQ(record(second).y, 3000);
    EXPECT_EQ(record(second).h, 3500);
    EXPECT_EQ(record(third).y, 4000);
    EXPECT_EQ(record(third).h, 4200);

    const struct {
        const char* text;
        std::optional<int> value;
    } inputs[] = {{"1000", 1000}, {" 250.7 ", 250}, {"-300", -300}, {"", std::nullopt},
                  {"abc", std::nullopt}, {"1e9", std::nullopt}, {"nan", std::nullopt}};
    // Surrounding spaces are trimmed, a fraction is dropped (250.7 to 250), and negatives are
    // accepted; empty, non-numeric, "1e9" and "nan" give no value.
    for (const auto& in : inputs)
        EXPECT_EQ(parseDistance(QString::fromUtf8(in.text)), in.value) << in.text;
}

TEST(AlignCommandTable, CaptionsAndShortcuts)
{
    QStringList rows;
    // Rows pair each caption key with its shortcut, in table order.
    for (const AlignCommandInfo& info : alignCommands())
        rows << QStringLiteral("%1 %2").arg(QLatin1String(info.captionKey), QLatin1String(info.shortcut));
    EXPECT_EQ(rows, (QStringList{"LeftAlign F5", "CenterAlign F6", "RightAlign F7", "TopAlign F8", "BottomAlign F9",
                                 "WidthSame Shift+F5", "HeightSame Shift+F6", "DistanceSame... Shift+F7"}));
}

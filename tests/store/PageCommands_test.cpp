/*
 * Checks the page commands of a document session through a fake UI: counting and showing pages,
 * adding, deleting and clearing them, and inserting page-number records. Each test builds a
 * Fixture, whose session starts with an empty command line, adds records with add(), then calls
 * refreshPageCount() so the session sees the pages those records reach. Results are checked
 * through layout() or records(), along with the undo history, the modified flag and the UI
 * messages. Together these show that refused commands leave the document as it was. PageNumberUi
 * answers the page-number dialog from a queue of replies and keeps every options object it was
 * shown.
 */
#include "FakeUi.h"
#include "TestSupport.h"

#include "store/DocumentSession.h"
#include "store/PageCommands.h"
#include "store/Record.h"
#include "measure/TextMeasure.h"

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// Stands in for the page-number dialog; once the replies run out it answers as a cancel would,
// returning false.
class PageNumberUi : public test::FakeUi {
public:
    std::deque<PageNumberOptions> replies; // what the user enters, in turn
    // Every options object the dialog received, stored before the reply overwrites it, so a test
    // can see what a re-shown dialog held.
    QList<PageNumberOptions> shown;
    bool editPageNumbers(PageNumberOptions& o) override
    {
        shown << o;
        if (replies.empty())
            return false;
        // The command receives the entered values by this copy into the same object it passed in.
        o = replies.front();
        replies.pop_front();
        return true;
    }
};

struct Fixture {
    test::TempProgramFolder folder;
    PageNumberUi ui;
    // Declared after folder and ui, so both are constructed before the session that takes them;
    // with test::keyAsText the default page-number text shows up as the key Msg_PageNumTxt.
    DocumentSession session{folder.folder(), ui, test::keyAsText};

    Fixture() { session.startWithCommandLine(QString()); }

    // Adds one record on the given page, with the layer in t and a fixed 100,100 / 900,400 box;
    // bak "YM" is what the page-number tests give the records that the commands treat as page
    // numbers, and draw seeds a draw cache.
    void add(int page, int layer, const QString& text, const QString& bak = {}, const QString& draw = {})
    {
        TableCursor& c = session.cursor();
        // The cursor is positioned by a query before addNew; writeRecordFields fills the new row,
        // and update() stores it.
        c.query(Query::MemTop1);
        c.addNew();
        Record r;
        r.t = layer;
        r.p = page;
        r.datap = text;
        r.bak = bak;
        r.draw = draw;
        r.x = 100;
        r.y = 100;
        r.w = 900;
        r.h = 400;
        writeRecordFields(c, r);
        c.update();
    }
    // "text@page" of every record, in key order.
    QStringList layout()
    {
        QStringList out;
        TableCursor& c = session.cursor();
        for (c.query(Query::MemAll); !c.eof(); c.moveNext())
            out << c.text(u"datap") + QLatin1Char('@') + QString::number(c.integer(u"p"));
        return out;
    }
    // Reads whole records for a query, in the cursor's order, so tests can check fields that
    // layout() leaves out.
    QList<Record> records(Query q)
    {
        QList<Record> out;
        TableCursor& c = session.cursor();
        for (c.query(q); !c.eof(); c.moveNext())
            out << readRecord(c);
        return out;
    }
    // Edits the single template row in place; the add-page commands copy records from this text
    // onto each new page.
    void setTemplate(const QString& text)
    {
        TableCursor& c = session.cursor();
        c.query(Query::TemplateAll);
        c.edit();
        c.setField(u"templatedata", text);
        c.update();
    }
};

} // namespace

TEST(PageCommands, PagesWithoutRecordsStillCount)
{
    Fixture f;
    EXPECT_EQ(f.session.pageCount(), 1);
    f.add(0, 1, QStringLiteral("a"));
    f.add(5, 1, QStringLiteral("b"));
    f.session.refreshPageCount();
    // The page count follows the highest page used: records on pages 0 and 5 give 6 pages, with
    // the empty pages 1 to 4 counted.
    EXPECT_EQ(f.session.pageCount(), 6);
    // goToPage returns whether the shown page changed.
    EXPECT_TRUE(goToPage(f.session, 3));
    EXPECT_EQ(f.session.currentPage(), 3);
    EXPECT_FALSE(goToPage(f.session, 3)); // already shown
}

TEST(PageCommands, TheOnlyPageIsNeverDeleted)
{
    Fixture f;
    f.add(0, 1, QStringLiteral("a"));
    f.session.refreshPageCount();
    // With a single page the delete is refused with the page-remove error, and records, modified
    // flag and undo history stay as they were.
    EXPECT_FALSE(deleteCurrentPage(f.session));
    EXPECT_EQ(f.ui.messages, QStringList{QStringLiteral("Msg_OprTips|Err_PageRemoveError")});
    EXPECT_EQ(f.layout(), QStringList{QStringLiteral("a@0")});
    EXPECT_FALSE(f.session.isModified());
    EXPECT_FALSE(f.session.canUndo());
}

TEST(PageCommands, AddingPagesShiftsTheRecordsAndShowsTheNewPage)
{
    Fixture f;
    f.add(0, 1, QStringLiteral("a"));
    f.add(1, 1, QStringLiteral("b"));
    f.session.refreshPageCount();

    // After the last page, with an empty template: an empty last page, shown.
    ASSERT_TRUE(goToPage(f.session, 1));
    ASSERT_TRUE(addPageAfter(f.session));
    EXPECT_EQ(f.session.pageCount(), 3);
    EXPECT_EQ(f.session.currentPage(), 2);
    // Adding after the last page moves no record; only the count grows, and the new page is the
    // one shown.
    EXPECT_EQ(f.layout(), (QStringList{QStringLiteral("a@0"), QStringLiteral("b@1")}));
    EXPECT_TRUE(f.session.isModified());
    EXPECT_TRUE(f.session.canUndo());

    // Before page 0: everything moves one page on, the new first page is shown.
    ASSERT_TRUE(goToPage(f.session, 0));
    ASSERT_TRUE(addPageBefore(f.session));
    EXPECT_EQ(f.session.pageCount(), 4);
    EXPECT_EQ(f.session.currentPage(), 0);
    EXPECT_EQ(f.layout(), (QStringList{QStringLiteral("a@1"), QStringLiteral("b@2")}));

    // After page 1 (of a b on 1 and 2): b moves on, a stays.
    ASSERT_TRUE(goToPage(f.session, 1));
    ASSERT_TRUE(addPageAfter(f.session));
    EXPECT_EQ(f.session.currentPage(), 2);
    EXPECT_EQ(f.layout(), (QStringList{QStringLiteral("a@1"), QStringLiteral("b@3")}));

    // Each step can be undone.
    ASSERT_TRUE(f.session.undo());
    // One undo reverts only the latest add: b goes back from page 3 to page 2.
    EXPECT_EQ(f.layout(), (QStringList{QStringLiteral("a@1"), QStringLiteral("b@2")}));
}

TEST(PageCommands, NewPagesGetTheTemplateRecordsAboveItsFirstPage)
{
    Fixture f;
    f.add(0, 1, QStringLiteral("a"));
    f.session.refreshPageCount();
    // Template records are "="-separated KEY(value) parts. Only those whose P is above 0 are
    // copied, so the cover on P(0) never appears. Each copy lands on the new page whatever its P
    // was, as the footer's P(4) ends up on page 1.
    f.setTemplate(QStringLiteral("T(0)=X(10)=Y(20)=W(900)=H(300)=P(0)=DATAP(cover)="
                                 "T(2)=X(10)=Y(900)=W(900)=H(1200)=P(1)=DATAP(header line)="
                                 "T(3)=P(4)=DATAP(footer)="));
    ASSERT_TRUE(addPageAfter(f.session));
    EXPECT_EQ(f.layout(),
              (QStringList{QStringLiteral("a@0"), QStringLiteral("header line@1"), QStringLiteral("footer@1")}));
    ASSERT_TRUE(goToPage(f.session, 0));
    ASSERT_TRUE(addPageBefore(f.session));
    // The second add puts fresh copies on the new page 0 and moves the earlier copies to page 2
    // along with a; records are listed in key order, so the newest copies come last.
    EXPECT_EQ(f.layout(), (QStringList{QStringLiteral("a@1"), QStringLiteral("header line@2"), QStringLiteral("footer@2"),
                                       QStringLiteral("header line@0"), QStringLiteral("footer@0")}));
}

TEST(PageCommands, DeletingAPageShowsTheOneThatFollowed)
{
    Fixture f;
    f.add(0, 1, QStringLiteral("a"));
    f.add(1, 1, QStringLiteral("b1"));
    f.add(1, 2, QStringLiteral("b2"));
    f.add(2, 1, QStringLiteral("c"));
    f.session.refreshPageCount();
    ASSERT_TRUE(goToPage(f.session, 1));
    // Deleting page 1 removes both of its layers and pulls c from page 2 to page 1; the shown
    // index stays 1, which is now c's page.
    ASSERT_TRUE(deleteCurrentPage(f.session));
    EXPECT_EQ(f.session.pageCount(), 2);
    EXPECT_EQ(f.session.currentPage(), 1);
    EXPECT_EQ(f.layout(), (QStringList{QStringLiteral("a@0"), QStringLiteral("c@1")}));
    // Deleting the last page shows the one before.
    ASSERT_TRUE(deleteCurrentPage(f.session));
    EXPECT_EQ(f.session.pageCount(), 1);
    EXPECT_EQ(f.session.currentPage(), 0);
    EXPECT_EQ(f.layout(), QStringList{QStringLiteral("a@0")});
}

TEST(PageCommands, ClearDeletesOneLayerOfTheCurrentPage)
{
    Fixture f;
    f.add(0, 1, QStringLiteral("notes0"));
    f.add(0, 2, QStringLiteral("words0"));
    f.add(1, 2, QStringLiteral("words1"));
    f.session.refreshPageCount();
    // Only layer 2 of the current page 0 is cleared; words1 on page 1 and notes0 in layer 1 stay.
    ASSERT_TRUE(clearLayer(f.session, 2));
    EXPECT_EQ(f.layout(), (QStringList{QStringLiteral("notes0@0"), QStringLiteral("words1@1")}));
    EXPECT_TRUE(f.session.canUndo());
    // A layer with no records on the page gives false.
    EXPECT_FALSE(clearLayer(f.session, 7));
}

TEST(PageCommands, GoingToAPageRedrawsItsPageNumbersOnly)
{
    Fixture f;
    // Layer 0 records with bak "YM" and the text %page% act as page numbers, each with its own
    // draw cache.
    f.add(0, 0, QStringLiteral("%page%"), QStringLiteral("YM"), QStringLiteral("cache0"));
    f.add(1, 0, QStringLiteral("%page%"), QStringLiteral("YM"), QStringLiteral("cache1"));
    f.add(1, 1, QStringLiteral("notes"), QString(), QStringLiteral("notecache"));
    f.session.refreshPageCount();
    ASSERT_TRUE(goToPage(f.session, 1));
    QStringList caches;
    for (const Record& r : f.records(Query::MemAll))
        caches << r.draw;
    // Only page 1's page-number record loses its cache; page 0's number and the note record on
    // page 1 keep theirs.
    EXPECT_EQ(caches, (QStringList{QStringLiteral("cache0"), QString(), QStringLiteral("notecache")}));
}

TEST(PageCommands, PageNumbersAreReplacedAndCentredOnTheOddOrEvenPosition)
{
    Fixture f;
    f.add(0, 1, QStringLiteral("a"));
    f.add(2, 1, QStringLiteral("c"));
    // An existing "YM" record on page 1, which insertPageNumbers replaces.
    f.add(1, 0, QStringLiteral("old"), QStringLiteral("YM"));
    f.session.refreshPageCount();
    ASSERT_TRUE(goToPage(f.session, 1));

    // The expected presets equal 10%, 50% and 90% of the width over 15, rounded: 11907 / 15 ≈
    // 793.8 gives 79, 397 and 714; the y presets take 5%, 50% and 95% of the height the same way.
    PageNumberOptions o = defaultPageNumberOptions(f.session, 56.7 * 210, 56.7 * 297);
    EXPECT_EQ(o.xPresets, (QList<int>{79, 397, 714}));
    EXPECT_EQ(o.yPresets, (QList<int>{56, 561, 1067}));
    o.font = QStringLiteral("DejaVu Sans");
    o.size = QStringLiteral("12");
    o.text = QStringLiteral("- %page% -");
    o.firstNumber = QStringLiteral("2"); // page index 0 gets an even number
    o.oddX = QStringLiteral("700");
    o.oddY = QStringLiteral("1100");
    o.evenX = QStringLiteral("80");
    o.evenY = QStringLiteral("60");
    ASSERT_TRUE(insertPageNumbers(f.session, o));
    // Running it again replaces the records instead of adding to them.
    ASSERT_TRUE(insertPageNumbers(f.session, o));
    EXPECT_EQ(f.session.currentPage(), 1);

    // One record for each of the three pages: neither the old record nor the first run's records
    // remain.
    const QList<Record> numbers = f.records(Query::MemPageNumbers);
    ASSERT_EQ(numbers.size(), 3);
    const QFont font = recordFont(o.font, 12, false, false);
    const double line = lineHeightTwips(font);
    // The expected editor width is the text width plus the width of one "a", but never less than
    // 900 twips.
    const double editorWidth = std::max(900.0, textWidthTwips(font, o.text) + textWidthTwips(font, QStringLiteral("a")));
    for (const Record& r : numbers) {
        // With firstNumber 2, page index 0 is numbered 2, so even indexes carry even numbers and
        // use the even position.
        const bool even = r.p % 2 == 0;
        SCOPED_TRACE(r.p);
        EXPECT_EQ(r.t, 0);
        EXPECT_EQ(r.datap, o.text);
        EXPECT_EQ(r.fn, o.font);
        EXPECT_DOUBLE_EQ(r.fs, 12);
        EXPECT_FALSE(r.note);
        // The tests read w and h as right and bottom edges, so (x + w) / 2 is the box centre, set
        // at the entered value times 15: oddX 700 puts page 1's centre at 10500.
        EXPECT_NEAR((r.x + r.w) / 2, (even ? 80 : 700) * 15, 0.01);
        EXPECT_NEAR(r.w - r.x, editorWidth, 0.01);
        // The editor is one line plus 400 twips high; the record one line.
        EXPECT_NEAR(r.y + (line + 400) / 2, (even ? 60 : 1100) * 15, 0.01);
        EXPECT_NEAR(r.h - r.y, line, 0.01);
    }
    EXPECT_EQ(numbers[0].p, 0);
    EXPECT_EQ(numbers[2].p, 2);
    EXPECT_TRUE(f.session.canUndo());
}

TEST(PageCommands, BadPageNumberValuesAreShownAgainAndChangeNothing)
{
    Fixture f;
    f.add(0, 0, QStringLiteral("old"), QStringLiteral("YM"));
    PageNumberOptions bad = defaultPageNumberOptions(f.session, 56.7 * 210, 56.7 * 297);
    bad.size = QStringLiteral("big");
    // Each pass spoils one field with "x1"; each one is refused with the same input-invalid
    // message, and no record is written.
    for (const char* field : {"size", "first", "oddX", "evenY"}) {
        PageNumberOptions o = defaultPageNumberOptions(f.session, 56.7 * 210, 56.7 * 297);
        const QString b = QStringLiteral("x1");
        if (QLatin1String(field) == QLatin1String("size"))
            o.size = b;
        else if (QLatin1String(field) == QLatin1String("first"))
            o.firstNumber = b;
        else if (QLatin1String(field) == QLatin1String("oddX"))
            o.oddX = b;
        else
            o.evenY = b;
        f.ui.messages.clear();
        EXPECT_FALSE(insertPageNumbers(f.session, o)) << field;
        EXPECT_EQ(f.ui.messages, QStringList{QStringLiteral("Msg_Tips|Err_InputInvalid")}) << field;
    }
    EXPECT_EQ(f.layout(), QStringList{QStringLiteral("old@0")});
    EXPECT_FALSE(f.session.isModified());

    // Through the command: the dialog comes back with what was entered.
    PageNumberOptions good = bad;
    good.size = QStringLiteral("10");
    f.ui.replies = {bad, good};
    ASSERT_TRUE(runInsertPageNumbers(f.session, f.ui));
    ASSERT_EQ(f.ui.shown.size(), 2);
    // The first showing holds the defaults: the text key and size 11.
    EXPECT_EQ(f.ui.shown[0].text, QStringLiteral("Msg_PageNumTxt"));
    EXPECT_EQ(f.ui.shown[0].size, QStringLiteral("11"));
    // The second showing holds the refused values as entered, not the defaults.
    EXPECT_EQ(f.ui.shown[1].size, QStringLiteral("big"));
    // The good values replace the old "YM" record with a number on the document's only page.
    EXPECT_EQ(f.layout(), QStringList{QStringLiteral("Msg_PageNumTxt@0")});

    // Cancel changes nothing.
    f.ui.shown.clear();
    // With the reply queue empty, the single showing acts as a cancel.
    EXPECT_FALSE(runInsertPageNumbers(f.session, f.ui));
    EXPECT_EQ(f.ui.shown.size(), 1);
}

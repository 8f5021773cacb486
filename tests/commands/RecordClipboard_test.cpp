/*
 * Tests RecordClipboard. copy writes the selected records as text items of the form NAME(value)=,
 * and paste reads such text back into new records on a chosen page, making the new records the
 * selection. The fixture keeps one clipboard, selection and FakeUi over a RecordDocument.
 * pasteText hands typed text straight to paste, with a Notifier that stores message keys in
 * ui.messages. The cases cover changing pages, stepping copies on the same page, empty columns,
 * damaged and oversized text, snapshots, and the ")=" escape.
 */
#include "commands/RecordFixture.h"

#include "FakeUi.h"
#include "commands/RecordClipboard.h"
#include "commands/Selection.h"

#include <tuple>

using namespace kantorel;
using namespace kantorel::commands;

namespace {

class ClipboardTest : public test::RecordDocument {
protected:
    // Gives every copied column a value other than the defaults in add, so that comparing the copy
    // with the original catches any column that is dropped. The draw cache "LN;1" shows that the
    // cache is not carried over.
    qint64 addStyled()
    {
        Record r;
        r.t = 1;
        r.x = 1200.5f;
        r.y = 800;
        r.w = 9000;
        r.h = 1700;
        r.fn = QStringLiteral("musicsignvtd");
        r.fs = 16;
        r.fc = 255;
        r.fb = true;
        r.fi = false;
        r.datap = QStringLiteral("1 2 3 4\r\n5 6 7 1");
        r.p = 0;
        r.bak = QStringLiteral("JK");
        r.exp = QStringLiteral("1,0,1,,,,,,,");
        r.note = true;
        r.angle = 30;
        r.draw = QStringLiteral("LN;1");
        cursor.query(Query::MemTop1);
        cursor.addNew();
        writeRecordFields(cursor, r);
        EXPECT_TRUE(cursor.update());
        return cursor.database().lastInsertRowId();
    }

    // Clears a column of a record to Null.
    void makeNull(qint64 key, const char16_t* column)
    {
        cursor.query(Query::MemByKey, {key});
        cursor.edit();
        // An empty QVariant writes Null, which differs from an empty string.
        cursor.setField(QStringView(column), QVariant());
        ASSERT_TRUE(cursor.update());
    }

    PasteResult pasteText(const QString& text, int page = 0)
    {
        clipboard.setText(text);
        // keyAsText makes each shown message read as its key texts, as in
        // "Msg_Tips|Err_PasteTooMuch".
        return clipboard.paste(cursor, sel, page, snapshot(), Notifier(ui, test::keyAsText));
    }

    RecordClipboard clipboard;
    Selection sel;
    test::FakeUi ui;
};

} // namespace

TEST_F(ClipboardTest, CopyThenPasteOnAnotherPageKeepsEverythingButThePage)
{
    const qint64 styled = addStyled();
    const qint64 text = add(500, 3000, 2500, 3400, 0, 0, QStringLiteral("JJ0,BT,title"), QStringLiteral("Song"));
    sel.toggle(record(styled));
    sel.toggle(record(text));
    EXPECT_EQ(clipboard.copy(cursor, sel), 2);
    // Items come in the order X, Y, W, H, T, P, FN, and the fraction of x (1200.5) is written out.
    EXPECT_TRUE(clipboard.text().startsWith(QStringLiteral("X(1200.5)=Y(800)=W(9000)=H(1700)=T(1)=P(0)=FN(musicsignvtd)=")));
    // DATAP is the last item of a record: the text record, selected second, ends the clipboard
    // text with it.
    EXPECT_TRUE(clipboard.text().endsWith(QStringLiteral("DATAP(Song)=")));

    // The paste takes one snapshot and its new records replace the selection in the same order as
    // the copied ones.
    const PasteResult r = clipboard.paste(cursor, sel, 3, snapshot(), Notifier());
    ASSERT_TRUE(r.status);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(snapshots, 1);
    ASSERT_EQ(sel.count(), 2);
    const Record original = record(styled);
    const Record copy = record(sel.keys()[0]);
    // The copy gets a new key, and its page is the paste page rather than the original's.
    EXPECT_NE(copy.bh, original.bh);
    EXPECT_EQ(copy.p, 3);
    const auto fields = [](const Record& r) {
        return std::make_tuple(r.t, r.x, r.y, r.w, r.h, r.fn, r.fs, r.fc, r.fb, r.fi, r.datap, r.bak, r.exp, r.note,
                               r.angle);
    };
    EXPECT_EQ(fields(copy), fields(original));
    EXPECT_TRUE(copy.draw.isEmpty());
    EXPECT_EQ(record(sel.keys()[1]).bak, QStringLiteral("JJ0,BT,title"));
    // The selection entry also records the page of the record.
    EXPECT_EQ(sel.find(copy.bh)->page, 3);
}

TEST_F(ClipboardTest, PasteOnTheSamePageStepsCopiesClearOfTheOriginals)
{
    const qint64 a = add(100, 200, 300, 400);
    const qint64 b = add(1000, 200, 1300, 400, 3, 0, QString(), QStringLiteral("other"));
    sel.toggle(record(a));
    sel.toggle(record(b));
    clipboard.copy(cursor, sel);
    clipboard.paste(cursor, sel, 0, snapshot(), Notifier());
    ASSERT_EQ(sel.count(), 2);
    EXPECT_FALSE(sel.contains(a));
    // Both copies move together, a step down and right, keeping their sizes.
    Record copy = record(sel.keys()[0]);
    // Both copies move by the same 200 in x and y. a goes from (100,200)-(300,400) to
    // (300,400)-(500,600), and b goes from 1000 to 1200 even though it is 300 wide. The right and
    // bottom edges move with the box.
    EXPECT_EQ(std::make_tuple(copy.x, copy.y, copy.w, copy.h), std::make_tuple(300.f, 400.f, 500.f, 600.f));
    EXPECT_EQ(record(sel.keys()[1]).x, 1200);
    // A second paste steps past the first copy too.
    clipboard.paste(cursor, sel, 0, snapshot(), Notifier());
    copy = record(sel.keys()[0]);
    // The first copies now sit at 300, so this paste steps again, to 500. The count of 6 is two
    // originals plus two copies from each paste.
    EXPECT_EQ(std::make_tuple(copy.x, copy.y), std::make_tuple(500.f, 600.f));
    EXPECT_EQ(recordCount(), 6);
    // Where the original is gone (or on another page) the copy takes its place.
    sel.clear();
    clipboard.paste(cursor, sel, 2, snapshot(), Notifier());
    EXPECT_EQ(record(sel.keys()[0]).x, 100);
}

TEST_F(ClipboardTest, EmptyColumnsAreLeftOutAndPasteEmpty)
{
    const qint64 first = add(100, 200, 300, 400);   // property string "0,"
    const qint64 second = add(100, 600, 300, 800);
    makeNull(second, u"exp");
    makeNull(second, u"fn");
    sel.toggle(record(first));
    sel.toggle(record(second));
    clipboard.copy(cursor, sel);
    // ")=X(" joins the first record's last item to the second record's X item. Skipping two
    // characters drops the ")=", which leaves only the second record's items.
    const QString secondItems = clipboard.text().mid(clipboard.text().indexOf(QLatin1String(")=X(")) + 2);
    EXPECT_FALSE(secondItems.contains(QLatin1String("EXP(")));
    EXPECT_FALSE(secondItems.contains(QLatin1String("FN(")));

    clipboard.paste(cursor, sel, 1, snapshot(), Notifier());
    ASSERT_EQ(sel.count(), 2);
    cursor.query(Query::MemByKey, {sel.keys()[1]});
    // A column with no item pastes empty. It does not keep the value left on the cursor by the
    // record pasted before it.
    EXPECT_TRUE(cursor.text(u"exp").isEmpty()); // not the previous record's "0,"
    EXPECT_TRUE(cursor.text(u"fn").isEmpty());
    EXPECT_EQ(record(sel.keys()[0]).exp, QStringLiteral("0,"));
}

TEST_F(ClipboardTest, DamagedTextPastesNothingHarmful)
{
    const qint64 existing = add(0, 0, 100, 100);
    const struct {
        const char* text;
        int added;
        float x, y, w, h;
        int layer, angle;
        const char* datap;
    } cases[] = {
        {"plain words, no items at all", 0, 0, 0, 0, 0, 0, 0, ""},
        {"X(100)=Y(200)=W(300)=", 0, 0, 0, 0, 0, 0, 0, ""},                      // no DATAP: no record
        {"X(abc)=Y(1e999)=W(nan)=H(-inf)=T(77)=ANGLE(3600)=DATAP(t)=", 1, 0, 0, 0, 0, 3, 0, "t"},
        {"X(500)=W(100)=Y(900)=H(10)=DATAP(flipped)=", 1, 500, 900, 500, 900, 0, 0, "flipped"}, // edges kept in order
        {"X(1e30)=Y(-1e30)=DATAP(far)=", 1, 1e6f, -1e6f, 1e6f, 0, 0, 0, "far"},
        {"NAME(Song)=SIGN(1|)=P(7)=ZZ(9)=T(-4)=DATAP(x)=", 1, 0, 0, 0, 0, 0, 0, "x"}, // foreign tags passed over
        {"BAK(BC)=DATAP(3,-1,0,)=", 0, 0, 0, 0, 0, 0, 0, ""},                      // never a second bar count
        {"X(5)=DATAP(open value", 1, 5, 0, 5, 0, 0, 0, "open value"},
        {"X(5)DATAP(a)=", 0, 0, 0, 0, 0, 0, 0, ""},                                 // X's value runs to the first ")=" and swallows DATAP
    };
    for (const auto& c : cases) {
        const int before = recordCount();
        // Every case pastes onto page 2, so a P item in the text never sets the page.
        const PasteResult r = pasteText(QString::fromUtf8(c.text), 2);
        EXPECT_TRUE(r.status) << c.text;
        EXPECT_EQ(r.added, c.added) << c.text;
        EXPECT_EQ(recordCount(), before + c.added) << c.text;
        EXPECT_EQ(sel.count(), c.added) << c.text;
        if (c.added == 1) {
            const Record p = record(sel.keys()[0]);
            EXPECT_EQ(p.x, c.x) << c.text;
            EXPECT_EQ(p.y, c.y) << c.text;
            EXPECT_EQ(p.w, c.w) << c.text;
            // The bottom edge is checked as at least the top edge, since paste raises a bottom
            // above the top up to it. The same holds for the right edge: in the "flipped" case
            // W(100) becomes 500. Values it cannot read become 0, T(77) becomes layer 3, T(-4)
            // becomes 0, ANGLE(3600) becomes 0, and ±1e30 is held to ±1e6.
            EXPECT_EQ(p.h, std::max(c.h, c.y)) << c.text;
            EXPECT_EQ(p.t, c.layer) << c.text;
            EXPECT_EQ(p.angle, c.angle) << c.text;
            EXPECT_EQ(p.p, 2) << c.text;
            EXPECT_EQ(p.datap, QString::fromUtf8(c.datap)) << c.text;
        }
    }
    // Damaged text never changes the existing record and never shows a message.
    EXPECT_TRUE(exists(existing));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ClipboardTest, HugeTextsStopWithAMessageAndKeepWhatWasAdded)
{
    // Two megabytes of one record's text paste as one record.
    const QString big = QString(2 * 1024 * 1024, QLatin1Char('5'));
    // A single 2M-character text pastes as one whole record, so the size of one item is not
    // limited.
    PasteResult r = pasteText(QStringLiteral("T(1)=NOTE(True)=DATAP(") + big + QStringLiteral(")="));
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(record(sel.keys()[0]).datap.size(), big.size());

    // Two megabytes of tiny records: the paste stops at its limit.
    QString many;
    const QString one = QStringLiteral("X(1)=DATAP(a)=");
    many.reserve(2 * 1024 * 1024);
    // About 150 thousand tiny records. paste stops at kMaxRecordsPerPaste, keeps and selects the
    // records already added, sets tooMuch and shows exactly one message.
    while (many.size() < 2 * 1024 * 1024)
        many += one;
    const int before = recordCount();
    r = pasteText(many);
    EXPECT_TRUE(r.tooMuch);
    EXPECT_EQ(r.added, RecordClipboard::kMaxRecordsPerPaste);
    EXPECT_EQ(recordCount(), before + RecordClipboard::kMaxRecordsPerPaste);
    EXPECT_EQ(sel.count(), RecordClipboard::kMaxRecordsPerPaste);
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Msg_Tips|Err_PasteTooMuch")});
}

TEST_F(ClipboardTest, AnEmptyClipboardAddsNothingAndTakesNoSnapshot)
{
    const qint64 a = add(0, 0, 10, 10);
    sel.toggle(record(a));
    // An empty clipboard returns before taking a snapshot, and the selection stays as it was.
    const PasteResult r = clipboard.paste(cursor, sel, 0, snapshot(), Notifier());
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(snapshots, 0);
    EXPECT_TRUE(sel.contains(a));
    EXPECT_TRUE(clipboard.isEmpty());

    clipboard.setText(QStringLiteral("DATAP(a)="));
    snapshotSucceeds = false;
    EXPECT_TRUE(clipboard.paste(cursor, sel, 0, snapshot(), Notifier()).cancelled);
    EXPECT_EQ(recordCount(), 1);
}

TEST_F(ClipboardTest, PastedLyricsEmptyTheNoteRecordAbove)
{
    const qint64 note = add(0, 1000, 9000, 2000, 1, 0, {}, QStringLiteral("1"), QStringLiteral("LN;1"));
    // The pasted lyric (layer 2, top 2100) lies under the note record (bottom 2000), so that note
    // record's draw cache is emptied.
    pasteText(QStringLiteral("X(0)=Y(2100)=W(9000)=H(2400)=T(2)=DATAP(la)="));
    EXPECT_TRUE(record(note).draw.isEmpty());
}

TEST_F(ClipboardTest, TextsHoldingTheItemEndPasteWhole)
{
    // Both the kind and the text hold ")=", the item end. copy must write these so that paste
    // neither cuts the item short nor makes extra records; the count of 2 below checks this.
    const qint64 a = add(100, 200, 300, 400, 0, 0, QStringLiteral("JJ)="), QStringLiteral("y = f(x)=2x"));
    sel.toggle(record(a));
    clipboard.copy(cursor, sel);
    clipboard.paste(cursor, sel, 1, snapshot(), Notifier());
    ASSERT_EQ(sel.count(), 1);
    const Record copy = record(sel.keys()[0]);
    EXPECT_EQ(copy.datap, QStringLiteral("y = f(x)=2x"));
    EXPECT_EQ(copy.bak, QStringLiteral("JJ)="));
    EXPECT_EQ(recordCount(), 2);

    // The escape ")==" in a typed clipboard text reads as ")=".
    const PasteResult r = pasteText(QStringLiteral("T(1)=DATAP(a)==b)="), 2);
    ASSERT_EQ(r.added, 1);
    EXPECT_EQ(record(sel.keys()[0]).datap, QStringLiteral("a)=b"));
}

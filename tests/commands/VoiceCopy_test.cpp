/*
 * Exercises copying chosen voices, the lines of a record's notation text, to the clipboard.
 * parseVoiceList reads the line numbers, GetSHengBu joins the chosen lines, and voiceCopyKind
 * keeps the matching per-line characters of a multi-line kind string. voiceCopy writes one
 * clipboard item per selected record from these parts, and RecordClipboard::paste turns the items
 * back into records that replace the selection.
 */
#include "commands/RecordClipboard.h"
#include "commands/Selection.h"
#include "commands/VoiceCopy.h"

#include "RecordFixture.h"

using namespace kantorel;
using namespace kantorel::commands;

TEST(VoiceCopy, VoiceListsAndChosenLines)
{
    EXPECT_EQ(parseVoiceList(QStringLiteral("1,2")), (QList<int>{1, 2}));
    // Commas, semicolons and spaces all separate numbers.
    EXPECT_EQ(parseVoiceList(QStringLiteral(" 3;1 3 ")), (QList<int>{3, 1, 3})); // order and repeats kept
    // Only 1 to 20 are kept. 0, 21 and a number too large for an int are dropped without failing
    // the rest.
    EXPECT_EQ(parseVoiceList(QStringLiteral("0,21,20,99999999999999999999")), (QList<int>{20}));
    EXPECT_TRUE(parseVoiceList(QStringLiteral("abc")).isEmpty());
    EXPECT_TRUE(parseVoiceList(QStringLiteral("\u0661,\u0662")).isEmpty()); // digits of other scripts are no numbers

    // The third line of this text is empty, so choosing it adds nothing.
    const QString text = QStringLiteral("1 2 3\r\n5 6 7\r\n\r\n81 82");
    struct Case {
        const char* voices;
        const char* lines;
    };
    // Chosen lines are joined with CRLF in the order given, repeats included. Empty or missing
    // lines add neither text nor a line break, so a list naming only missing lines gives an empty
    // string.
    const Case cases[] = {
        {"2", "5 6 7"},
        {"3,1", "1 2 3"},                // line 3 is empty: only line 1 comes
        {"4,1", "81 82\r\n1 2 3"},       // reordered
        {"1,9", "1 2 3"},                // a number naming no line adds no line break
        {"9", ""},
        {"2,2", "5 6 7\r\n5 6 7"},
    };
    for (const Case& c : cases) {
        const QString voices = QString::fromLatin1(c.voices);
        EXPECT_EQ(GetSHengBu(text, parseVoiceList(voices)), QString::fromLatin1(c.lines)) << c.voices;
    }
}

TEST(VoiceCopy, MultiLineKindsKeepTheCharactersOfTheChosenLines)
{
    const QString three = QStringLiteral("1\r\n2\r\n3");
    // A "JL" kind keeps one character per chosen line after its two-letter head, in the list's
    // order. A line with no character in the kind, or a number naming no line, adds nothing. Other
    // kinds, and an empty kind, come back unchanged.
    EXPECT_EQ(voiceCopyKind(QStringLiteral("JLabc"), {2}, three), QStringLiteral("JLb"));
    EXPECT_EQ(voiceCopyKind(QStringLiteral("JLabc"), {3, 1}, three), QStringLiteral("JLca"));
    EXPECT_EQ(voiceCopyKind(QStringLiteral("JLab"), {3}, three), QStringLiteral("JL")); // the kind is short
    EXPECT_EQ(voiceCopyKind(QStringLiteral("JLabc"), {5, 2}, three), QStringLiteral("JLb")); // no line 5
    EXPECT_EQ(voiceCopyKind(QStringLiteral("BT"), {2}, three), QStringLiteral("BT"));
    EXPECT_EQ(voiceCopyKind(QString(), {2}, three), QString());
}

class VoiceCopyTest : public test::RecordDocument {};

TEST_F(VoiceCopyTest, CopiesTheChosenVoicesAndPasteGivesThemBack)
{
    const qint64 three = add(500, 1000, 9000, 2500, 1, 0, QStringLiteral("JLabc"),
                             QStringLiteral("1 2 3 /\r\n3 4 5 /\r\n5 6 7 /"));
    cursor.query(Query::MemByKey, {three});
    cursor.edit();
    // The angle of 90 shows that voice copies carry no ANGLE item and paste back unturned.
    cursor.setField(u"angle", 90);
    cursor.update();
    const qint64 single = add(500, 3000, 9000, 3500, 1, 0, QString(), QStringLiteral("1 1 1"));
    Selection sel;
    sel.toggle(record(three));
    sel.toggle(record(single));
    RecordClipboard clipboard;
    // The old clipboard text is replaced, not added to.
    clipboard.setText(QStringLiteral("X(1)=DATAP(old)="));

    const VoiceCopyResult r = voiceCopy(cursor, sel, QStringLiteral("3,1"), clipboard);
    EXPECT_EQ(r.copied, 2);
    EXPECT_FALSE(r.noVoice);
    EXPECT_TRUE(clipboard.text().startsWith(QStringLiteral("X(500)=Y(1000)=W(9000)=H(2500)=T(1)=P(0)=FN(Face)=")));
    // The voices "3,1" reorder both the text and the kind's characters, giving "JLca". The
    // single-line record is copied whole as the last item.
    EXPECT_TRUE(clipboard.text().contains(QStringLiteral("EXP(0,)=NOTE(True)=BAK(JLca)=DATAP(5 6 7 /\r\n1 2 3 /)=")));
    EXPECT_FALSE(clipboard.text().contains(QStringLiteral("ANGLE"))) << "voice copies are not turned";
    EXPECT_TRUE(clipboard.text().endsWith(QStringLiteral("DATAP(1 1 1)=")));

    // The pasted copy has p 1, the value passed to paste, although its item carried P(0).
    const PasteResult pasted = clipboard.paste(cursor, sel, 1, snapshot(), Notifier());
    ASSERT_EQ(pasted.added, 2);
    // After paste the selection holds the new records in clipboard order.
    const QList<SelectedRecord> copies = sel.entries();
    ASSERT_EQ(copies.size(), 2);
    const Record a = record(copies[0].id);
    EXPECT_EQ(a.datap, QStringLiteral("5 6 7 /\r\n1 2 3 /"));
    EXPECT_EQ(a.bak, QStringLiteral("JLca"));
    EXPECT_EQ(a.p, 1);
    EXPECT_EQ(a.angle, 0);
    EXPECT_TRUE(a.note);
    EXPECT_EQ(record(copies[1].id).datap, QStringLiteral("1 1 1"));
}

TEST_F(VoiceCopyTest, NothingChosenLeavesOrEmptiesTheClipboardAsFitting)
{
    const qint64 key = add(0, 0, 100, 100, 1, 0, QString(), QStringLiteral("1 2"));
    Selection sel;
    sel.toggle(record(key));
    RecordClipboard clipboard;
    clipboard.setText(QStringLiteral("DATAP(kept)="));
    // A list without a usable number is refused: the last copy stays.
    EXPECT_TRUE(voiceCopy(cursor, sel, QStringLiteral("x; 0, 42"), clipboard).noVoice);
    EXPECT_EQ(clipboard.text(), QStringLiteral("DATAP(kept)="));
    // A usable list that names no line of the record copies nothing.
    const VoiceCopyResult r = voiceCopy(cursor, sel, QStringLiteral("2"), clipboard);
    EXPECT_EQ(r.copied, 0);
    EXPECT_TRUE(clipboard.isEmpty());
}

TEST_F(VoiceCopyTest, TextsWithTheItemEndSurviveTheRoundTrip)
{
    // The first line contains the ")=" that ends a clipboard item. Copying voice 1 and pasting
    // must give back exactly "a)=b".
    const qint64 key = add(0, 0, 100, 100, 1, 0, QString(), QStringLiteral("a)=b\r\nc"));
    Selection sel;
    sel.toggle(record(key));
    RecordClipboard clipboard;
    ASSERT_EQ(voiceCopy(cursor, sel, QStringLiteral("1"), clipboard).copied, 1);
    ASSERT_EQ(clipboard.paste(cursor, sel, 0, snapshot(), Notifier()).added, 1);
    EXPECT_EQ(record(sel.keys().first()).datap, QStringLiteral("a)=b"));
}

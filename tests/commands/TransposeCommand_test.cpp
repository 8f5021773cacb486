/*
 * Exercises the transposition commands. keyTextSemitone parses key names into semitones above C.
 * transpositionAmount turns the panel's choice (a typed amount, or a from-key and to-key, plus a
 * direction) into a signed shift or an error key. transposeSelection applies the shift to the
 * selected note records in a record fixture and reports what changed, which records would leave
 * the range and which messages were shown. The fixture counts snapshots, so the tests check that
 * one command takes one snapshot when it changes text and none otherwise.
 */
#include "commands/Selection.h"
#include "commands/TransposeCommand.h"

#include "FakeUi.h"
#include "RecordFixture.h"

using namespace kantorel;
using namespace kantorel::commands;

TEST(TransposeCommand, KeyTexts)
{
    struct Case {
        const char16_t* text;
        int semitone; // -1: not a key
    };
    // Results always lie in 0 to 11, so "1=bC" wraps to 11 and "1=#B" wraps to 0. A sign may sit
    // before or after the letter, "-" and "." count like "#" and "b", and case and surrounding
    // spaces are ignored. A bare letter is also accepted. Two signs, two letters, a degree other
    // than 1, a sign with no letter and a trailing sign are all rejected.
    const Case cases[] = {
        {u"1=C", 0},   {u"1=D", 2},   {u"D", 2},      {u"1=#C", 1},  {u"1=bD", 1},  {u"1=F#", 6},
        {u"1=Bb", 10}, {u"1=bB", 10}, {u"1=-C", 1},   {u"1=.B", 10}, {u"1=b", 11},  {u" 1 = e ", 4},
        {u"1=bC", 11}, {u"1=#B", 0},  {u"1=\u266FF", 6},
        {u"1=H", -1},  {u"1=", -1},   {u"", -1},      {u"1=C##", -1}, {u"1=CD", -1}, {u"2=C", -1},
        {u"1=#", -1},  {u"1=C-", -1},
    };
    for (const Case& c : cases) {
        const auto s = keyTextSemitone(QString::fromUtf16(c.text));
        EXPECT_EQ(s.value_or(-1), c.semitone) << QString::fromUtf16(c.text).toStdString();
    }
    // Every key the panel offers is a key.
    for (const QString& key : transpositionKeyTexts())
        EXPECT_TRUE(keyTextSemitone(key)) << key.toStdString();
    EXPECT_EQ(transpositionKeyTexts().first(), QStringLiteral("1=C"));
}

TEST(TransposeCommand, AmountsFromThePanel)
{
    TranspositionChoice c;
    c.amount = QStringLiteral("3");
    c.up = false;
    // A downward move negates the typed amount.
    EXPECT_EQ(transpositionAmount(c).semitones, -3);
    c.amount = QStringLiteral("2.7"); // the whole part
    c.up = true;
    // "2.7" keeps only its whole part, 2.
    EXPECT_EQ(transpositionAmount(c).semitones, 2);
    c.amount = QStringLiteral("two");
    EXPECT_FALSE(transpositionAmount(c).semitones);
    EXPECT_EQ(transpositionAmount(c).errorKey, QStringLiteral("Err_InputInvalid"));

    c.byKey = true;
    c.fromKey = QStringLiteral("1=C");
    c.toKey = QStringLiteral("1=D");
    EXPECT_EQ(transpositionAmount(c).semitones, 2);
    c.up = false;
    // Moving from C to D downward gives 2 - 12 = -10 rather than -2, since the target is the D
    // below.
    EXPECT_EQ(transpositionAmount(c).semitones, -10);
    c.fromKey = QStringLiteral("1=G");
    c.toKey = QStringLiteral("1=G");
    // The same key gives 0 in either direction, not a whole octave.
    EXPECT_EQ(transpositionAmount(c).semitones, 0);
    c.toKey = QStringLiteral("1=H");
    const TranspositionAmount bad = transpositionAmount(c);
    EXPECT_FALSE(bad.semitones);
    EXPECT_EQ(bad.errorKey, QStringLiteral("Err_KeyTextInvalid"));
    // badText names the key text that failed, so the message can show it.
    EXPECT_EQ(bad.badText, QStringLiteral("1=H"));
}

TEST(TransposeCommand, NothingTypedIsLostAndVoicesKeepTheirOwnAccidentals)
{
    struct Case {
        const char16_t* text;
        int semitones;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"1 2 <", 2, u"2 3 <"},           // an accidental with no note after it stays
        {u"1 2 8z", 0, u"1 2 8z"},         // so do octave and length marks
        {u"8", 5, u"8"},                   // a text of marks only is no note out of range
        // The second voice's C is natural: the first voice's sharp ends with its line.
        {u"<1 1\r\n1 1", 0, u"<1 1\r\n1 1"},
        {u"<4 4\r\n4", 2, u"<5 5\r\n5"},
    };
    for (const Case& c : cases) {
        TranspositionState state;
        EXPECT_EQ(ZhuanDiao(QString::fromUtf16(c.text), c.semitones, 0, state), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
    }
}

class TransposeSelectionTest : public test::RecordDocument {
protected:
    test::FakeUi ui;
    // keyAsText turns message keys into text, so each shown message appears in ui.messages as
    // "title|key".
    Notifier notify{ui, test::keyAsText};
};

TEST_F(TransposeSelectionTest, SelectedNoteRecordsAreTransposedOnce)
{
    // The draw text "DT cached" lets the test see that a changed record's draw is cleared for
    // redrawing.
    const qint64 a = add(0, 1000, 8000, 2000, 1, 0, QString(), QStringLiteral("1 2 3 4 /"), QStringLiteral("DT cached"));
    // Each record starts with no accidental: the first one's unfinished bar ends with it.
    const qint64 b = add(0, 3000, 8000, 4000, 1, 0, QString(), QStringLiteral("<1"));
    const qint64 c = add(0, 5000, 8000, 6000, 1, 0, QString(), QStringLiteral("1 1"));
    const qint64 lyric = add(0, 2100, 8000, 2500, 2, 0, QString(), QStringLiteral("la la"), QStringLiteral("DT la"));
    // words is selected and holds digits but keeps its text, and lyric is not selected, so changed
    // counts only a, b and c.
    const qint64 words = add(0, 0, 8000, 500, 0, 0, QString(), QStringLiteral("1 2"));
    const qint64 high = add(0, 7000, 8000, 8000, 1, 0, QString(), QStringLiteral("97"));
    Selection sel;
    for (qint64 k : {a, b, c, words, high})
        sel.toggle(record(k));
    TranspositionState state;
    // With a shift of 2 and sharps, record a's 3 becomes "<4". high already sits at the top and is
    // listed in outOfRange without being changed, which raises one out-of-range message.
    const SelectionTransposition r = transposeSelection(cursor, sel, 2, state, snapshot(), notify);
    // Three records change, but the whole command takes exactly one snapshot.
    EXPECT_EQ(snapshots, 1);
    EXPECT_EQ(r.changed, 3);
    EXPECT_EQ(r.outOfRange, QList<qint64>{high});
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Msg_Tips|Err_NoteOutOfRange")});
    EXPECT_EQ(record(a).datap, QStringLiteral("2 3 <4 5 /"));
    EXPECT_TRUE(record(a).draw.isEmpty());
    EXPECT_EQ(record(b).datap, QStringLiteral("<2"));
    EXPECT_EQ(record(c).datap, QStringLiteral("2 2"));
    EXPECT_TRUE(record(lyric).draw.isEmpty()) << "the lyric under a transposed record is placed anew";
    EXPECT_EQ(record(words).datap, QStringLiteral("1 2"));
    EXPECT_EQ(record(high).datap, QStringLiteral("97"));
}

TEST_F(TransposeSelectionTest, ACommandThatChangesNothingTakesNoSnapshot)
{
    Selection sel;
    TranspositionState state;
    // An empty selection, and a selection holding no note record, both set noNoteRecord and show
    // the same message, once each.
    EXPECT_TRUE(transposeSelection(cursor, sel, 1, state, snapshot(), notify).noNoteRecord);
    sel.toggle(record(add(0, 0, 100, 100, 3)));
    EXPECT_TRUE(transposeSelection(cursor, sel, 1, state, snapshot(), notify).noNoteRecord);
    EXPECT_EQ(ui.messages, QStringList(2, QStringLiteral("Msg_Tips|Err_SelectNoteRecord")));

    // Only a record whose notes would leave the range, or a move by nothing.
    sel.clear();
    const qint64 high = add(0, 0, 100, 100, 1, 0, QString(), QStringLiteral("97"));
    sel.toggle(record(high));
    const SelectionTransposition r = transposeSelection(cursor, sel, 1, state, snapshot(), notify);
    EXPECT_EQ(r.outOfRange, QList<qint64>{high});
    EXPECT_EQ(ui.messages.last(), QStringLiteral("Msg_Tips|Err_NoteOutOfRange"));
    // A shift of 0 changes nothing. Neither this case nor the out-of-range case above takes a
    // snapshot.
    EXPECT_EQ(transposeSelection(cursor, sel, 0, state, snapshot(), notify).changed, 0);
    EXPECT_EQ(snapshots, 0);
}

/*
 * Tests the key-change commands. keyIndexOfText maps a key text to a place in a seventeen-entry
 * key list, and withTitleKey rewrites the key in a title-block line. setDocumentKey changes the
 * key of the whole score, while addKeyChangeMark puts a mark above part of it. The fixture tests
 * read the header's "diao" integer as the document key and count snapshot calls, to check that a
 * change takes one undo step and that a failed snapshot leaves the key as it was.
 */
#include "commands/KeyChange.h"
#include "commands/Selection.h"

#include "RecordFixture.h"

#include "store/DocumentSettings.h"

using namespace kantorel;
using namespace kantorel::commands;

TEST(KeyChange, KeyTextsNameTheirEntryOfTheKeyList)
{
    struct Case {
        const char16_t* text;
        int index; // into C, #C, bD, D, #D, bE, E, F, #F, bG, G, #G, bA, A, #A, bB, B; -1 none
    };
    // Worked readings from the table: "." and "b" both mark a flat ("1=.B" and "1=bB" give 15),
    // and "-" marks a sharp ("1=-F" gives 8, like "#F"). Spellings past the ends wrap round the
    // list, so "1=Cb" is B (16) and "1=#B" is C (0). A bare "D" without "1=" still reads as 3, and
    // "1=b" alone reads as B.
    const Case cases[] = {
        {u"1=C", 0},  {u"1=D", 3},   {u"D", 3},     {u"1=#C", 1}, {u"1=bD", 2},  {u"1=Db", 2}, {u"1=F#", 8},
        {u"1=bB", 15}, {u"1=.B", 15}, {u"1=-F", 8},  {u"1=bE", 5}, {u"1=b", 16}, {u"1=Cb", 16}, {u"1=#B", 0},
        {u"1=H", -1}, {u"", -1},     {u"1=C##", -1},
    };
    // value_or(-1) lets the cases with no key compare against -1, and the streamed text names the
    // case that failed.
    for (const Case& c : cases)
        EXPECT_EQ(keyIndexOfText(QString::fromUtf16(c.text)).value_or(-1), c.index)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(KeyChange, TheTitleBlockKeyLineGetsTheNewKey)
{
    struct Case {
        const char16_t* line;
        int key;
        const char16_t* expected;
    };
    // Only the key name after "1=" is replaced and the rest of the line is kept. A line with "1="
    // but no key name is left as it is.
    const Case cases[] = {
        {u"1=C   fb", 3, u"1=D   fb"},
        {u"1=<F   fb", 15, u"1=>B   fb"}, // the title block writes sharps "<" and flats ">"
        {u"1=>E", 0, u"1=C"},
        {u"1=C", 1, u"1=<C"},
        {u"Title", 3, u"Title"},              // no key: unchanged
        {u"1=   fb", 3, u"1=   fb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withTitleKey(QString::fromUtf16(c.line), c.key), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.line).toStdString();
}

class KeyChangeTest : public test::RecordDocument {
protected:
    // Moves the cursor to the header row. The record() helper queries again before reading, so the
    // two can be mixed freely.
    int headerKey()
    {
        cursor.query(Query::HeaderAll);
        return cursor.integer(u"diao");
    }
};

TEST_F(KeyChangeTest, TheWholeScoreChangesKeyAndKeepsItsDegrees)
{
    // The add arguments are left, top, right, bottom, layer, page, kind, text and draw cache.
    // Layer 1 is a note record and layer 2 is lyrics; the key line is a layer 0 title record.
    const qint64 melody =
        add(1000, 3000, 8000, 4000, 1, 0, QString(), QStringLiteral("1 1 5 5 / 6 6 5 : /"), QStringLiteral("DT old"));
    const qint64 second = add(1000, 5000, 8000, 6000, 1, 1, QString(), QStringLiteral("4 4 3 3"), QStringLiteral("DT"));
    const qint64 keyLine = add(1000, 1000, 3000, 1400, 0, 0, QStringLiteral("JJ0,BT,dpai"), QStringLiteral("1=C   fb"));
    const qint64 words = add(1000, 4100, 8000, 4500, 2, 0, QString(), QStringLiteral("一闪一闪"), QStringLiteral("DT w"));
    DocumentSettings settings;
    ASSERT_EQ(headerKey(), 0);

    // Key 3 is D in the key list.
    const KeyChangeResult r = setDocumentKey(cursor, settings, 3, snapshot());
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(snapshots, 1);
    EXPECT_EQ(headerKey(), 3);
    EXPECT_EQ(settings.keyText, QStringLiteral("1=D")) << "the staff reads the key from here";
    // The degrees in the note text are unchanged after the change to D.
    EXPECT_EQ(record(melody).datap, QStringLiteral("1 1 5 5 / 6 6 5 : /")) << "movable do: the degrees stay";
    EXPECT_EQ(record(second).datap, QStringLiteral("4 4 3 3"));
    EXPECT_EQ(record(keyLine).datap, QStringLiteral("1=D   fb"));
    // An empty draw cache makes the record be drawn again.
    for (qint64 k : {melody, second, words})
        EXPECT_TRUE(record(k).draw.isEmpty()) << "every staff line and lyric is drawn anew";

    // The same key again is no change and no undo step.
    EXPECT_FALSE(setDocumentKey(cursor, settings, 3, snapshot()).changed);
    EXPECT_EQ(snapshots, 1);
    // A failed snapshot changes nothing.
    snapshotSucceeds = false;
    // The snapshot callback returns false, so the change is reported as cancelled and neither the
    // header nor the settings move.
    EXPECT_TRUE(setDocumentKey(cursor, settings, 5, snapshot()).cancelled);
    EXPECT_EQ(headerKey(), 3);
    EXPECT_EQ(settings.keyText, QStringLiteral("1=D"));
}

TEST_F(KeyChangeTest, PartOfTheScoreGetsAKeyChangeMarkAboveIt)
{
    const qint64 first = add(1000, 3000, 8000, 4000, 1, 0, QString(), QStringLiteral("1 2 3"));
    const qint64 later = add(1500, 6000, 8000, 7000, 1, 0, QString(), QStringLiteral("5 6 7"));
    const qint64 text = add(0, 0, 100, 100, 3);
    Selection sel;
    // These checks show that only note records count: text records in the selection are ignored,
    // and a selection counts as the whole score when it is empty or holds every note record.
    EXPECT_TRUE(selectionIsWholeScore(cursor, sel)) << "nothing selected";
    sel.toggle(record(text));
    EXPECT_TRUE(selectionIsWholeScore(cursor, sel)) << "no note record selected";
    sel.toggle(record(later));
    EXPECT_FALSE(selectionIsWholeScore(cursor, sel));
    sel.toggle(record(first));
    EXPECT_TRUE(selectionIsWholeScore(cursor, sel)) << "every note record selected";
    // Toggling first off leaves only the later note record selected, so the mark goes above part
    // of the score.
    sel.toggle(record(first));

    // Key 7 is F. The mark takes the left edge (1500) of the selected note record and sits on
    // layer 0 of page 0, with its bottom edge no lower than that record's top (6000).
    const KeyChangeResult r = addKeyChangeMark(cursor, sel, 7, snapshot());
    ASSERT_TRUE(r.changed);
    EXPECT_EQ(snapshots, 1);
    const Record mark = record(r.markKey);
    EXPECT_EQ(mark.datap, QStringLiteral("1=F"));
    EXPECT_EQ(mark.t, 0);
    EXPECT_EQ(mark.p, 0);
    EXPECT_FLOAT_EQ(mark.x, 1500);
    EXPECT_LE(mark.h, 6000) << "above the record it changes";
    EXPECT_EQ(record(later).datap, QStringLiteral("5 6 7"));
    EXPECT_EQ(headerKey(), 0) << "the document keeps its key";
}

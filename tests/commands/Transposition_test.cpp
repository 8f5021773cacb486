/*
 * Exercises pitch spelling and transposition of notation text. ZhuanDiao rewrites a text by a
 * semitone shift and a length change, using a TranspositionState whose NoteSpeller remembers
 * accidentals within a bar and whose keyboardOctaveBase follows the octave last written.
 * PitchToCode writes one pitch as code, and notation::GetDiao reads code back into a pitch for the
 * round-trip check. The file also covers caret note edits, the spelling toggle, key-signature
 * texts and transposeRecords over a document bound through TableCursor.
 */
#include "commands/KeySignature.h"
#include "commands/PitchSpeller.h"
#include "commands/Transposition.h"
#include "notation/code/Pitch.h"
#include "store/Record.h"
#include "store/TableCursor.h"

#include "TestSupport.h"

#include "playback/QtPrinting.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::commands;

TEST(Transposition, ZhuanDiaoTable)
{
    struct Case {
        const char16_t* text;
        int semitones;
        int lengthChange;
        Spelling spelling;
        const char16_t* expected; // empty: out of range
    };
    // An empty expected text means the call returned an empty string because a note left the
    // writable range. Even a shift of 0 re-spells each note under the chosen spelling. A length
    // change moves a note's length mark one step and stops at either end: "x0" plus 1 gives "z0",
    // while "1" plus 1 and "c1" minus 1 stay as they are.
    const Case cases[] = {
        {u"1", 1, 0, Spelling::Sharps, u"<1"},
        {u"1", 1, 0, Spelling::Flats, u">2"},
        {u"<1", 0, 0, Spelling::Flats, u">2"},          // re-spelled, not carried over
        {u"<1 1", 0, 0, Spelling::Sharps, u"<1 1"},     // still sharp: no repeated sign
        {u"<1 |1", 0, 0, Spelling::Sharps, u"<1 |1"},   // the natural comes back
        {u"<1 / 1", 0, 0, Spelling::Sharps, u"<1 / 1"}, // the bar line ends the sharp
        {u"*1", -12, 0, Spelling::Sharps, u"(1"},
        {u"(1", -12, 0, Spelling::Sharps, u""},         // 24 is below the range
        {u"97", 1, 0, Spelling::Sharps, u""},           // 96 is above it
        {u"z1z2", 2, 0, Spelling::Sharps, u"z2z3"},     // beam letters stay
        {u"x0", 5, 0, Spelling::Sharps, u"x0"},
        {u"x0", 0, 1, Spelling::Sharps, u"z0"},
        {u"c1", 0, 1, Spelling::Sharps, u"x1"},
        {u"1", 0, 1, Spelling::Sharps, u"1"},
        {u"1", 0, -1, Spelling::Sharps, u"z1"},
        {u"c1", 0, -1, Spelling::Sharps, u"c1"},
        {u"5 6 7 81", 7, 0, Spelling::Sharps, u"82 83 <84 85"},
        {u"1 3 5", -1, 0, Spelling::Sharps, u"*7 <2 <4"},
        {u"1 3 5", -1, 0, Spelling::Flats, u"*7 >3 >5"},
        {u"v5m3", 12, 0, Spelling::Sharps, u"z5v3"},   // combined marks keep their lengths
        {u"Z1V1", 2, 0, Spelling::Sharps, u"Z2V2"},     // slur marks stay with their notes
        {u"8zT1z2zV3", -12, 0, Spelling::Sharps, u"zT1v2vV3"},
        {u"q135w", 2, 0, Spelling::Sharps, u"q2<46w"},
        {u"1:: 2;", 0, 0, Spelling::Sharps, u"1:: 2;"},
        {u"r1 2 y/3", 0, 0, Spelling::Sharps, u"r1 2 y/3"}, // an ending closing at the bar stays there
    };
    for (const Case& c : cases) {
        // A fresh state for each case keeps one case's bar memories out of the next.
        TranspositionState state;
        state.speller.setPreference(c.spelling);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(ZhuanDiao(text, c.semitones, c.lengthChange, state), QString::fromUtf16(c.expected))
            << text.toStdString() << " by " << c.semitones << " / " << c.lengthChange;
    }
}

TEST(Transposition, PitchToCodeTable)
{
    struct Case {
        int pitch;
        int length;
        const char* accidental;
        const char* prefix;
        const char16_t* expected;
    };
    // Pitch 60 at length 8 writes "1", and 72 writes "81". Empty accidental and prefix let the
    // speller choose, while ">" forces the flat spelling ">2" for 61.
    const Case cases[] = {
        {60, 8, "", "", u"1"},      {72, 8, "", "", u"81"},   {84, 4, "", "", u"9z1"},
        {59, 8, "", "", u"*7"},     {47, 2, "", "", u",7"},   {36, 1, "", "", u".1"},
        {36, 4, "", "", u"m1"},     {61, 8, "", "", u"<1"},   {61, 8, ">", "", u">2"},
        {70, 4, "", "Z", u"<zZ6"},  // accidental, mark, prefix, digit
        {70, 4, "", "Z", u"zZ6"},   // A sharp already written in this speller's bar
        {-1, 4, "", "Z", u"z0"},    // a rest keeps no prefix
        {30, 8, "", "", u"o"},      // no octave mark reaches it
        {100, 4, "", "V", u"zVo"},
        {64, 3, "", "", u"3"},      // a length outside the table gives no mark
    };
    // The speller is shared across cases, so it remembers the sharp written for the first 70 case.
    // That is why the second 70 case expects no "<".
    NoteSpeller speller;
    for (const Case& c : cases) {
        EXPECT_EQ(speller.PitchToCode(c.pitch, c.length, QString::fromLatin1(c.accidental),
                                      QString::fromLatin1(c.prefix)),
                  QString::fromUtf16(c.expected))
            << c.pitch << "/" << c.length;
    }
}

// Every pitch notation code can write, in both spellings and every length, is
// spelled so that playback reads the same pitch back. A speller that picked a
// wrong degree (a wrong table entry, a bad index) fails here on whole octaves.
TEST(Transposition, EverySpelledPitchReadsBackAsItself)
{
    for (const Spelling spelling : {Spelling::Sharps, Spelling::Flats}) {
        NoteSpeller speller(spelling);
        // clearMemories before each pitch ensures every code carries its own accidental, and a
        // fresh AccidentalState reads it without earlier context. Any mismatch between writing and
        // reading then shows as a wrong pitch.
        for (int pitch = LowestWritablePitch; pitch <= HighestWritablePitch; ++pitch) {
            for (const int length : {8, 4, 2, 1}) {
                speller.clearMemories();
                const QString code = speller.PitchToCode(pitch, length);
                notation::AccidentalState accidentals;
                EXPECT_EQ(notation::GetDiao(code, 0, accidentals).code, pitch)
                    << code.toStdString() << " for " << pitch << "/" << length
                    << (spelling == Spelling::Flats ? " flats" : " sharps");
            }
        }
    }
}

TEST(Transposition, NoteBeforeCaret)
{
    struct Case {
        const char16_t* text;
        int caret;
        NoteChange change;
        const char16_t* expected;
        int caretAfter;
    };
    // The note edited is the one ending at the caret. The caret moves by the change in text
    // length: "1 z2" at caret 4 loses its "z" on LengthUp and ends at caret 3. A change that would
    // leave the range returns the text and caret unchanged. Semitone steps rewrite the note,
    // dropping its accidental and length marker, while octave steps keep the accidental. The
    // search stops at a line break, and a caret at 0 changes nothing.
    const Case cases[] = {
        {u"1 2", 3, NoteChange::OctaveUp, u"1 82", 4},
        {u"1 82", 4, NoteChange::OctaveUp, u"1 92", 4},
        {u"1 92", 4, NoteChange::OctaveUp, u"1 92", 4},       // out of range: unchanged
        {u"1 z2", 4, NoteChange::LengthUp, u"1 2", 3},
        {u"1 2", 3, NoteChange::LengthDown, u"1 z2", 4},
        {u"1 B<2", 5, NoteChange::SemitoneUp, u"1 3", 3},     // accidental and its length marker go
        {u"1 <2", 4, NoteChange::SemitoneDown, u"1 2", 3},
        {u"1 <2", 4, NoteChange::OctaveUp, u"1 <82", 5},      // octave steps leave the accidental
        {u"3\r\nz1", 5, NoteChange::OctaveDown, u"3\r\nv1", 5}, // stops at the line break
        {u"1", 0, NoteChange::OctaveUp, u"1", 0},             // caret at the start: nothing
    };
    for (const Case& c : cases) {
        TranspositionState state;
        const EditedText e = changeNoteBeforeCaret(QString::fromUtf16(c.text), c.caret, c.change, state);
        EXPECT_EQ(e.text, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(e.caret, c.caretAfter) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(Transposition, KeyboardOctaveFollowsMarksAndWholeOctaves)
{
    TranspositionState state;
    // The base follows the octave of the notes written: 59 for an unmarked note, 71 for "81", and
    // 35 for "m1". Shifting "1" down 12 sets 59 because the rewritten note is read, not the
    // original.
    ZhuanDiao(QStringLiteral("81"), 0, 0, state);
    EXPECT_EQ(state.keyboardOctaveBase, 71);
    ZhuanDiao(QStringLiteral("1"), -12, 0, state);
    EXPECT_EQ(state.keyboardOctaveBase, 59);
    ZhuanDiao(QStringLiteral("m1"), 0, 0, state);
    EXPECT_EQ(state.keyboardOctaveBase, 35);
}

TEST(Transposition, SpellingToggleAndAmounts)
{
    TranspositionState state;
    // The state starts with sharps, so the first toggle switches to flats. Each toggle returns a
    // key naming the new mode.
    EXPECT_EQ(toggleSpelling(state), QStringLiteral("IncreaseSemitone"));
    EXPECT_EQ(state.speller.preference(), Spelling::Flats);
    EXPECT_EQ(toggleSpelling(state), QStringLiteral("ReduceSemitone"));
    EXPECT_EQ(parseSemitoneAmount(QStringLiteral("3")), 3);
    // Spaces are trimmed and the fraction dropped, as in the panel amounts.
    EXPECT_EQ(parseSemitoneAmount(QStringLiteral(" 2.7 ")), 2);
    EXPECT_FALSE(parseSemitoneAmount(QStringLiteral("two")).has_value());
}

TEST(Transposition, KeySignatureTexts)
{
    EXPECT_EQ(keySignatureText(0), QStringLiteral("1=C"));
    // Key indices step through the same "1=" texts that keyTextSemitone parses, with index 15
    // reaching "1=.B".
    EXPECT_EQ(keySignatureText(1), QStringLiteral("1=-C"));
    EXPECT_EQ(keySignatureText(15), QStringLiteral("1=.B"));
    PivotNote front;
    front.degree = u'5';
    PivotNote back;
    EXPECT_EQ(keyChangeText(10, front, back), QStringLiteral(";1=GK?5=@1L"));
    PivotNote marked;
    marked.degree = u'3';
    marked.up = true;
    marked.octaveDown = true;
    EXPECT_EQ(keyChangeText(0, marked, back), QStringLiteral(";1=CK?-:3=@1L"));
    // Unlike keyTextSemitone, keySemitones takes a bare key name and reports failure as -1.
    EXPECT_EQ(keySemitones(QStringLiteral("bE")), 3);
    EXPECT_EQ(keySemitones(QStringLiteral("H")), -1);
}

TEST(Transposition, RecordsInTheDocument)
{
    test::TempProgramFolder folder;
    const QString doc = folder.newDocument(QStringLiteral("t.krm"));
    TableCursor c;
    ASSERT_TRUE(c.bind(doc));
    // Each record is added after a MemTop1 query, written and updated. The cursor then re-queries
    // everything and moves to the last row to read the new record's key. The draw text "cached"
    // marks records whose draw is not cleared.
    auto add = [&](const QString& text, bool note) {
        Record r;
        r.t = 1;
        r.note = note;
        r.datap = text;
        r.draw = QStringLiteral("cached");
        c.query(Query::MemTop1);
        c.addNew();
        writeRecordFields(c, r);
        c.update();
        c.query(Query::MemAll);
        c.moveLast();
        return c.key();
    };
    const qint64 a = add(QStringLiteral("1 2 3"), true);
    const qint64 b = add(QStringLiteral("97"), true);
    const qint64 t = add(QStringLiteral("words 1"), false);
    TranspositionState state;
    // Only the note record within range changes. The out-of-range note keeps both its text and its
    // draw, and the non-note record is skipped without being reported.
    const RecordTransposition r = transposeRecords(c, {a, b, t}, 2, state);
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(r.outOfRange, QList<qint64>{b});
    auto textOf = [&](qint64 key) {
        // Each lookup re-queries by key, so the cursor's current row moves with every call.
        c.query(Query::MemByKey, {key});
        return std::make_pair(c.text(u"datap"), c.text(u"draw"));
    };
    EXPECT_EQ(textOf(a), std::make_pair(QStringLiteral("2 3 <4"), QString()));
    EXPECT_EQ(textOf(b), std::make_pair(QStringLiteral("97"), QStringLiteral("cached")));
    EXPECT_EQ(textOf(t), std::make_pair(QStringLiteral("words 1"), QStringLiteral("cached")));
}

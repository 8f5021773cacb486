/*
 * Checks what notation text looks like after it goes into a document, out to a Standard MIDI File
 * through the playback engine, and back in through the MIDI importer. roundTrip builds a throwaway
 * document whose header key is set to diao, with one record per text. It exports that document,
 * reads the file back with the given transposition, and returns the text of each track that has
 * any. One test expects melodies back exactly as written; the other lists the changes the trip
 * makes, each case naming its reason so that a failure says which rule broke.
 */
#include "midiimport/MidiFileReader.h"
#include "playback/PlayRun.h"

#include "TestSupport.h"
#include "playback/DocumentSupport.h"

#include "playback/QtPrinting.h"

#include <gtest/gtest.h>

using namespace kantorel;

namespace {

// Writes the record texts as one page of a document, exports it and reads it back:
// one notation text per track that has notes.
QStringList roundTrip(const QStringList& records, int diao = 0, int transposition = 0)
{
    test::TempProgramFolder folder;
    TableCursor c;
    c.bind(folder.newDocument(QStringLiteral("r.krm")));
    c.database().exec("update header set diao = ?", {diao});
    // Records are stacked 1000 apart from y 1000, so they keep the order given; the "records
    // follow one another" case needs that order to get one continuous track.
    float y = 1000;
    for (const QString& text : records) {
        test::addRecord(c, text, 0, y);
        y += 1000;
    }
    playback::PlayEngine engine(c);
    engine.loadPlayKey();
    const QString midi = folder.path(QStringLiteral("r.mid"));
    engine.exportMidi(midi);
    midiimport::ImportSettings settings;
    settings.transposition = transposition;
    const midiimport::MidiReadResult r = midiimport::ReadMidiFile(midi, settings);
    // EXPECT rather than ASSERT, so a failed read still returns whatever tracks r holds, and the
    // caller's comparison reports the difference as well.
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    QStringList out;
    for (const midiimport::MidiTrack& t : r.tracks) {
        // Tracks with empty text are dropped, so the list counts only tracks with notes; a record
        // with two voices gives two entries.
        if (!t.text.isEmpty())
            out << t.text;
    }
    return out;
}

} // namespace

TEST(MidiRoundTrip, PlainMelodiesComeBackAsWritten)
{
    const char16_t* melodies[] = {
        u"1 2 3 4/5 6 7 81/",
        u"z1z2 z3z4 5:/6 0 z5z4 3/",
        u"1B;z2 3 4/5:::/",
        u"*5 *6 *7 1/(1 m3m5 0 91/",
        u"<4 4 5 |4/",
        u"q135w 2 3 4/",
        u"x1x2x3x4 z5z6 0 7/",
    };
    for (const char16_t* m : melodies) {
        const QString text = QString::fromUtf16(m);
        // Each melody is already spelled the way the importer writes it, so the one text must come
        // back as a one-element list equal to it.
        EXPECT_EQ(roundTrip({text}), QStringList({text})) << text.toStdString();
    }
}

TEST(MidiRoundTrip, WhatChangesOnTheWay)
{
    struct Case {
        const char* why;
        QStringList records;
        QStringList expected;
    };
    const Case cases[] = {
        {"rests in a row become one rest", {"1 0 0 1/"}, {"1 0:1/"}},
        {"a rest at the end is not in the file", {"1 2 3 0/"}, {"1 2 3"}},
        {"black keys are spelled by the spelling preference", {">7 7 6 5/"}, {"<6 6 |6 5/"}},
        {"a note across a beat is split and tied", {"z1 2 z3 4 5/"}, {"z1zZ2 zV2z3 4 5/"}},
        {"a slur over equal pitches becomes a dash", {"Z1V1 2 3/"}, {"1:2 3/"}},
        {"slur, tuplet and ending marks are not played", {"zT1zX2zV3 2 3 4/"}, {"Tz1z2Vz3 2 3 4/"}},
        {"grace notes, marks above and repeat signs are not played", {"!5@1 K2 3 4]"}, {"1 2 3 4/"}},
        {"bar lines come from the metre", {"1 2/3 4 5 6 7 1/"}, {"1 2 3 4/5 6 7 1/"}},
        {"two voices become two tracks", {"1 2 3 4/\r\n5 5 5 5/"}, {"1 2 3 4/", "5 5 5 5/"}},
        {"records follow one another without a gap", {"1 2 3 4/", "5 6 7 81/"},
         {"1 2 3 4/5 6 7 81/"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundTrip(c.records), c.expected) << c.why;
    // The document's key plays into the file; importing with the opposite transposition restores it.
    EXPECT_EQ(roundTrip({"1 2 3 4/"}, 3), QStringList({"2 3 <4 5/"}));
    // A transposition of -2 on import cancels the shift that key 3 put into the file, giving back
    // the written degrees.
    EXPECT_EQ(roundTrip({"1 2 3 4/"}, 3, -2), QStringList({"1 2 3 4/"}));
}

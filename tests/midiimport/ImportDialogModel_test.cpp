/*
 * Tests the MIDI import dialog's plain helpers: the text of a track-list line, which track is
 * checked first, and the sign of the transposition.
 */
#include "midiimport/ImportDialogModel.h"

#include "playback/QtPrinting.h"

#include <gtest/gtest.h>

using namespace kantorel::midiimport;

TEST(ImportDialogModel, TrackListAndFirstChoice)
{
    const MidiTrack t{QStringLiteral("A rather long track name [V3]"), QStringLiteral("1 2 3"), false};
    // Index 2 shows as 3, the name is cut to its first 15 characters, and 5 is the length of the
    // track text "1 2 3".
    EXPECT_EQ(trackListText(QStringLiteral("[V1]. [V2] ([V3])"), 2, t), QStringLiteral("3. A rather long t (5)"));

    struct Case {
        QStringList names;
        int expected;
    };
    const Case cases[] = {
        {{}, -1},
        {{"Piano", "Bass"}, 0},
        {{"Melody", "Piano", "MELODY 2", "Bass"}, 2}, // the last one, in any letter case
    };
    for (const Case& c : cases) {
        std::vector<MidiTrack> tracks;
        for (const QString& n : c.names)
            tracks.push_back({n, {}, false});
        EXPECT_EQ(initialTrack(tracks), c.expected);
    }
    // Lowering gives the negated semitones, raising keeps them as they are.
    EXPECT_EQ(importTransposition(7, false), -7);
    EXPECT_EQ(importTransposition(7, true), 7);
}

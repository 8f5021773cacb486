#include "playback/LayoutCursor.h"

#include "notation/FixedMeasurer.h"
#include "notation/layout/NoteRenderer.h"
#include "store/Record.h"

#include <gtest/gtest.h>

using namespace kantorel;
using namespace kantorel::playback;

TEST(LayoutCursor, CursorStandsOverTheNoteThatSounds)
{
    notation::test::FixedMeasurer measurer;
    DocumentSettings settings;
    LayoutCursorLayout cursor(settings, [&](const Record&) -> const notation::TextMeasurer& { return measurer; });

    const char16_t* texts[] = {u"1 2 3 4 /", u"1 z2z3 <4;z5 /\r\nq135w 0 ::/", u"1111/\u250C/"};
    for (const char16_t* text : texts) {
        Record r;
        r.t = 1;
        r.note = true;
        r.datap = QString::fromUtf16(text);
        r.x = 1000;
        r.w = 9000;
        r.y = 500;
        r.fs = 16;
        const notation::NoteLayout layout = notation::layoutNoteRecord(r, settings, 15, 15, &measurer);
        const int length = layout.lines.front().grouped.roundedEnd();
        const std::vector<double> xs = cursor.slotPositions(r, length + 200);
        ASSERT_EQ(xs.size(), size_t(length + 201));
        EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end())) << r.datap.toStdString();
        EXPECT_EQ(xs.front(), layout.lineStartX);
        // Past the layout the cursor stays at its last place.
        EXPECT_EQ(xs.back(), xs[size_t(layout.recordLength)]);
        for (const notation::LineLayout& line : layout.lines) {
            for (size_t k = 0; k < line.places.size(); ++k) {
                const notation::TokenPlace& place = line.places[k];
                // Where the note starts the cursor stands at or before its glyph, and
                // while it sounds the cursor does not reach the next note's glyph.
                EXPECT_LE(xs[size_t(place.startColumn)], place.noteX) << r.datap.toStdString() << " token " << k;
                if (k + 1 < line.places.size()) {
                    EXPECT_LT(xs[size_t(line.places[k + 1].startColumn - 1)], line.places[k + 1].noteX)
                        << r.datap.toStdString() << " token " << k;
                }
            }
        }
    }
}

// A run hands the cursor record after record, grouped by the collector, and the
// cursor reuses its memory: every record's places are still its own layout's.
TEST(LayoutCursor, RecordAfterRecordEachFollowsItsOwnLayout)
{
    notation::test::FixedMeasurer measurer;
    DocumentSettings settings;
    LayoutCursorLayout cursor(settings, [&](const Record&) -> const notation::TextMeasurer& { return measurer; });

    struct Case {
        const char16_t* text;
        int length; // slots asked for
    };
    const Case cases[] = {
        {u"1 2 3 4 /z5z6 z7z8 <1 1/\r\n*5 *6 *7 1/z3z4 z5z6 >7 7/", 720},
        {u"1", 100},
        {u"1/2/\r\n1/2/3\r\n1/2/3/", 0},
        {u"q135w 0 ::/1111/\u250C/", 2000},
        {u"", 80},
    };
    std::vector<double> xs;
    for (const Case& k : cases) {
        Record r;
        r.t = 1;
        r.note = true;
        r.datap = QString::fromUtf16(k.text);
        r.x = 1000;
        r.w = 9000;
        r.y = 500;
        r.fs = 16;
        const notation::NoteLayout layout = notation::layoutNoteRecord(r, settings, 15, 15, &measurer);
        std::vector<notation::NotationLine> grouped = notation::groupRecord(r.datap);
        cursor.slotPositions(r, k.length, grouped, xs);
        ASSERT_EQ(xs.size(), size_t(k.length + 1)) << r.datap.toStdString();
        for (int s = 0; s <= k.length; ++s)
            ASSERT_EQ(xs[size_t(s)], layout.x(s)) << r.datap.toStdString() << " slot " << s;
    }
}

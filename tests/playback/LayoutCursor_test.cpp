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

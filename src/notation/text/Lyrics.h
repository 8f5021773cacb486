#pragma once

// Lyrics aligned to notes. A note record of the note layer leaves lyric anchors
// (the x of every note on each of its lines); a lyric record below it puts one
// word under each anchor of its note line, one text line per verse. The other
// way round, the note layout asks for the widths of the lyric words under a line
// (`JiSuanGeCiKuanDu`) and widens notes whose word is wider than the note.

#include "notation/text/LyricAnchors.h"

#include <QString>

#include <vector>

namespace kantorel {
class Primitives;
struct Record;
} // namespace kantorel

namespace kantorel::notation {

class TextMeasurer;

// The note line a record at y belongs to: the first whose band ends below y, the
// last when none does; −1 without lines.
int lyricLineFor(const LyricAnchors& anchors, double y);

struct LyricResult {
    double x = 0, w = 0; // the record's new left and right edge: its note line's first and last note
    bool hasEdges = false; // false when the note line holds no note
    double h = 0;        // its new bottom edge
    // Syllables left over after the line's last note (summed over the verses):
    // they stay in the record, undrawn, and the window says so.
    int unplaced = 0;
};

// Draws a lyric record's verses under the anchors of its note line. With
// skipHeld the syllables pass over the notes that take none (dashes, rests,
// the second note of a tie); a "/" still leaves any note without one.
LyricResult layLyrics(Primitives& p, const TextMeasurer& m, const Record& record, const LyricAnchors& anchors,
                      bool skipHeld = false);

// The widths of the lyric words of these records (each in its own font), per
// word index: each text line restarts at index 0 and the widest word of an index
// wins. Trailing punctuation counts nothing, a "/" one and a half widths of "/",
// an opening mark adds 0.3 of its width to the word before it; spaces, "<H>" and
// "<S>" take no index.
std::vector<double> lyricWordWidths(const std::vector<const Record*>& lyrics, const TextMeasurer& m,
                                    double twipsPerPixelY = 15);

} // namespace kantorel::notation

#pragma once

// What a note record of the note layer leaves for the lyric records below it:
// where each of its lines stands and the x of every note drawn on each line.
// The lyric layout places one word under each anchor.

#include <limits>
#include <vector>

namespace kantorel::notation {

struct LyricAnchor {
    double x = 0;     // where the note glyph was drawn
    double width = 0; // the width of "1" at the line's size
    // False for a dash, a rest or the second note of a tie: lyrics that skip
    // held notes pass over it.
    bool syllable = true;
};

struct LyricAnchorLine {
    double top = 0;    // the line's top
    double bottom = 0; // top + text height + the line's gap: lyrics from here on belong to the next line
    std::vector<LyricAnchor> anchors;
    // Where the line's words may start: right of a system's bracket (the lowest
    // value when the line has none).
    double left = std::numeric_limits<double>::lowest();
};

struct LyricAnchors {
    // Empty until a note record of the note layer has been drawn on the page.
    std::vector<LyricAnchorLine> lines;
    bool empty() const { return lines.empty(); }
};

} // namespace kantorel::notation

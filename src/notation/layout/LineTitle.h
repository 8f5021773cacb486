#pragma once

// Line titles: the text drawn at the left of a line of a note record (a part
// name, a verse number), one entry per line in property sub-field 6.

#include <QString>

namespace kantorel {
class Primitives;
}

namespace kantorel::notation {

class TextMeasurer;

struct LineTitleRequest {
    double x = 0;          // the title ends here (the line's start)
    double y = 0;          // top of the band it is centred on
    double lineHeight = 0; // height of that band
    QString entry;         // the title entry, fields split at "\"
    int row = 1;           // the line's number, for "%RN%"
    int colour = 0;
    bool showRowNumber = false; // "ShowRowNum": the number in red left of x
    bool spaced = false;   // the title ends a space (of its own font) left of x, apart from a word at x
};

// `ShowLineTitle`. Fields: 0 text, 1 font name, 2 size, 3 "TTShow" when shown,
// 4 "1" bold, 5 "1" italic. The text's rows (CR LF) are centred as a block on the
// band; each row is split at "+" into pieces drawn right to left, each ending at
// the start of the one after it; a piece may end in "?" and flags: B bold,
// I italic, U/D half a text height up/down, L/R half the width of "1" left/right.
// Returns the left end of the title drawn (x when nothing was drawn).
double ShowLineTitle(Primitives& p, const TextMeasurer& m, const LineTitleRequest& r);

} // namespace kantorel::notation

#pragma once

// Bar numbers: which bars show their number and what number they show.

#include <optional>

namespace kantorel {
struct DocumentSettings;
}

namespace kantorel::notation {

struct NotePaintContext;

// The number shown for bar index b of a record whose first bar is number
// firstBar (the page loop's running count), or nothing when that bar shows no
// number: before the counting start, not the record's first bar, not every k-th
// bar and not the counting start itself, or listed in "BNHideTXT".
std::optional<int> barNumberShown(const DocumentSettings& s, int barIndex, int firstBar);

// `PrintText`: the number of bar index b, drawn at (x, y) in the bar-number face.
// centred: x is the middle the number stands over, not its left end. Visible only
// while bar numbers are shown, but always recorded in the display list.
void PrintText(NotePaintContext& ctx, double x, double y, int barIndex, bool centred);

} // namespace kantorel::notation

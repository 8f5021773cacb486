#pragma once

// `txttopic`: lays out and paints one note record. The record's lines are grouped
// into tokens and laid out on one time grid (NoteLayout.h); then each line gets
// its title and its cells are painted from left to right, numbered lines by
// `JianPuShow`, staff lines by the staff painter; slurs and endings still open
// are finished at each line's end; the record's first bar number and the bracket
// of a multi-line system are drawn last. Everything goes through the primitives,
// so a recording primitives object collects the record's display list.
//
// The caller (the page loop) stores the returned bottom as the record's `h`, and
// in the note layer keeps the lyric anchors for the lyric records below.

#include "notation/text/LyricAnchors.h"
#include "notation/layout/NoteLayout.h"
#include "notation/jianpu/NotePaint.h"

#include <optional>

namespace kantorel {
class Primitives;
struct DocumentSettings;
struct Record;
} // namespace kantorel

namespace kantorel::notation {

class CellPainter;
class SpanHooks;
class TextMeasurer;

struct NoteRenderOptions {
    // The number of the record's first bar (the page's running count); none when
    // the record has no bars. Only with it are bar numbers drawn.
    std::optional<int> firstBarNumber;
    BarNumberStyle barNumbers;      // the bar-number face, size and border of the page
    bool showRowNumbers = false;    // "ShowRowNum" (the caller leaves it off in exports)
    // Measuring; null measures the record's own font as the text primitive draws it.
    const TextMeasurer* measurer = nullptr;
    // Slurs and lyric widths; null draws no slurs and widens no note for lyrics.
    SpanHooks* hooks = nullptr;
    // The painter of staff lines (property sub-field 8 "WuXianPu"); null paints
    // them as numbered notation.
    CellPainter* staffPainter = nullptr;
};

struct NoteRenderResult {
    NoteLayout layout;     // columns, x positions, line tops: the play cursor's widths
    double bottom = 0;     // the record's new `h`
    LyricAnchors anchors;  // filled for records of the note layer (t = 1)
};

// Whether a record whose first bar has this number is the score's first system.
inline bool isFirstSystem(std::optional<int> firstBarNumber) { return firstBarNumber && *firstBarNumber == 1; }

NoteRenderResult txttopic(Primitives& primitives, const Record& record, const DocumentSettings& settings,
                          const NoteRenderOptions& options = {});

// The layout input txttopic builds for a record: its box, text, font size, kind,
// property string, layer, the equal-bar option and the note-width table.
LayoutInput noteLayoutInput(const Record& record, const DocumentSettings& settings, double twipsPerPixelX,
                            double twipsPerPixelY);

// The columns and x positions txttopic gives a record, without drawing it: what
// the play cursor follows. Lyric widths only come in with hooks.
NoteLayout layoutNoteRecord(const Record& record, const DocumentSettings& settings, double twipsPerPixelX = 15,
                            double twipsPerPixelY = 15, const TextMeasurer* measurer = nullptr,
                            SpanHooks* hooks = nullptr);

} // namespace kantorel::notation

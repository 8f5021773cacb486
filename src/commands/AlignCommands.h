#pragma once

// The align and distribute commands of the Edit menu: they move or resize the
// selected records by rewriting their boxes (unzoomed page twips), in
// selection order, the first selected record being the reference.

#include "commands/RecordEdits.h"

#include <QString>

#include <array>
#include <optional>

namespace kantorel {
class TableCursor;
}

namespace kantorel::commands {

class Selection;

enum class AlignCommand {
    Left,         // every x becomes the smallest x
    Center,       // each record centred across the page on its own
    Right,        // every right edge becomes the largest right edge
    Top,          // every y becomes the smallest y
    Bottom,       // every bottom edge becomes the largest bottom edge
    WidthSame,    // every record but the first gets the first one's width
    HeightSame,   // every record but the first gets the first one's height
    DistanceSame, // record i's top becomes the first one's top + i × distance
};

struct AlignCommandInfo {
    AlignCommand command;
    const char* captionKey; // the menu caption's language key
    const char* shortcut;   // in QKeySequence's portable form
};

// The eight commands with their menu captions and shortcuts, in menu order.
const std::array<AlignCommandInfo, 8>& alignCommands();

struct AlignResult {
    Status status;
    int changed = 0;
    bool noSelection = false; // "Err_SelectFirst" was shown
    bool cancelled = false;   // the snapshot failed; nothing changed
};

// Runs one of the first seven commands (not DistanceSame) on the selection:
// an empty selection only shows "Err_SelectFirst"; otherwise the snapshot is
// taken, each record's box is rewritten (caches emptied around it before and
// after) and the selection's boxes follow. Center reads the page width from
// the document's header. The window redraws the page afterwards.
AlignResult alignSelection(TableCursor& c, Selection& selection, AlignCommand command, const Snapshot& snapshot,
                           const Notifier& notify);

// "DistanceSame...": the window asks the distance first (title and prompt
// "Msg_InputDistance", initial value 1000) and reads it with parseDistance;
// the records after the first get y = first y + i × distance, keeping their
// heights. An empty selection does nothing.
AlignResult distanceSame(TableCursor& c, Selection& selection, int distance, const Snapshot& snapshot);

// The typed distance as a whole number of twips (the whole part of a number).
// Empty for a text that is not a number or is beyond a million twips; the
// window then shows "Err_InputInvalid" and keeps the dialog open.
std::optional<int> parseDistance(const QString& text);

} // namespace kantorel::commands

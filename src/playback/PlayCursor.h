#pragma once

// Where the play cursor stands for each time slot of a note record. The play bar
// draws its red line at these places while the music plays, so they should follow
// the notes as the page shows them.

#include "notation/code/Token.h"

#include <vector>

namespace kantorel {
struct Record;
}

namespace kantorel::playback {

class PlayCursorLayout {
public:
    virtual ~PlayCursorLayout() = default;
    // The x, in page twips, of slots 0 … length of a note record (length + 1 values).
    std::vector<double> slotPositions(const Record& record, int length) const;
    // The same for a record whose text the caller has grouped already (groupRecord
    // of its text): a layout that needs the grouping takes the lines over (moves
    // from them) instead of grouping the text again.
    virtual std::vector<double> slotPositions(const Record& record, int length,
                                              std::vector<notation::NotationLine>& grouped) const = 0;
};

// Spreads the slots evenly from the record's line start to its right edge. It needs
// no fonts, so it serves where no page is drawn (export, the command-line tool).
class EvenCursorLayout : public PlayCursorLayout {
public:
    using PlayCursorLayout::slotPositions;
    std::vector<double> slotPositions(const Record& record, int length,
                                      std::vector<notation::NotationLine>& grouped) const override;
};

// The line start of a note record: its `x`, plus room for the system bracket when it
// has several lines and its kind does not begin with "JL".
double lineStartX(const Record& record);

} // namespace kantorel::playback

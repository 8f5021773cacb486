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
    // The same into xs, for a caller that goes through record after record: the
    // memory xs holds is used again. `grouped` is the record's text as groupRecord
    // groups it; a layout that needs the grouping takes the lines over (moves from
    // them) instead of grouping the text a second time.
    virtual void slotPositions(const Record& record, int length, std::vector<notation::NotationLine>& grouped,
                               std::vector<double>& xs) const = 0;
};

// Spreads the slots evenly from the record's line start to its right edge. It needs
// no fonts, so it serves where no page is drawn (export, the command-line tool).
class EvenCursorLayout : public PlayCursorLayout {
public:
    using PlayCursorLayout::slotPositions;
    void slotPositions(const Record& record, int length, std::vector<notation::NotationLine>& grouped,
                       std::vector<double>& xs) const override;
};

// The line start of a note record: its `x`, plus room for the system bracket when it
// has several lines and its kind does not begin with "JL".
double lineStartX(const Record& record);

} // namespace kantorel::playback

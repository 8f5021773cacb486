#pragma once

// Automatic layout: the note records (layer 1) and lyric records (layer 2) of a
// page, or of the whole document, are stacked one under the other with set
// gaps, given one width centred on the page, and for the whole document flowed
// onto following pages where a page is full.

#include "commands/RecordEdits.h"
#include "store/TransformChoices.h"

#include <QString>

#include <array>
#include <optional>

namespace kantorel {
class TableCursor;
}

namespace kantorel::commands {

enum AutoLayoutGap {
    NoteToLyric = 0,  // "S-WDistance"
    LyricToLyric = 1, // "W-WDistance"
    LyricToNote = 2,  // "W-SDistance"
    NoteToNote = 3,   // "S-SDistance"
};

// Kept for the run of the program; the dialog shows and takes them in hundreds of twips.
struct AutoLayoutSettings {
    double width = 0;             // every laid-out record's width (twips)
    std::array<int, 4> gaps{};    // twips, from one record's bottom to the next one's top
    bool onlyCurrentPage = true;  // "OnlyCurPage"
};

// The fields the dialog opens with: the width and gaps divided by 100.
AutoLayoutFields autoLayoutFields(const AutoLayoutSettings& s);

// A field's value in twips: the number typed times 100, rounded to whole twips.
// Empty for a text that is no number, a negative one, or one beyond a hundred
// pages (the dialog then says "Err_InputInvalid" and stays open).
std::optional<int> parseHundreds(const QString& text);

// The settings the fields stand for; empty when a field cannot be read (the
// width must be more than 0).
std::optional<AutoLayoutSettings> readAutoLayoutFields(const AutoLayoutFields& f);

// The width the dialog proposes: the widest note or lyric record of the page,
// or 0.8 × the page width when it has none.
double initialRecordWidth(TableCursor& c, int page, double pageWidth);

struct AutoLayoutResult {
    Status status;
    int placed = 0;           // records laid out
    int lastPage = 0;         // the last page a record was placed on
    QList<qint64> tooTall;    // records that do not fit on a page even at its top
    bool cancelled = false;   // the snapshot failed; nothing changed
};

// `mnueditauto` after its dialog: takes the snapshot, then lays out the note and
// lyric records (never bar-count records) of `currentPage`, or of every page
// from the first, each page's records in ascending y. The first record keeps its
// top; every further one starts its gap (by the layers of the previous record
// and its own) below the previous one's bottom, rounded to whole twips. Each
// gets x = (page width − width) / 2 and the set width, keeps its height, and
// loses its drawing cache. For the whole document a record that would end
// below the page starts the next page at page height / 20, and the records
// after it follow there. A record taller than a page is reported in tooTall;
// when it stands first on its page it stays there, since moving it on would
// only leave an empty page behind and overflow the next one just the same.
// One store transaction.
AutoLayoutResult autoLayout(TableCursor& c, const AutoLayoutSettings& settings, int currentPage,
                            const Snapshot& snapshot);

} // namespace kantorel::commands

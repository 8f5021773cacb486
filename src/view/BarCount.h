#pragma once

#include "store/Database.h"

#include <QString>

#include <functional>
#include <optional>

namespace kantorel {

class TableCursor;

// The bar numbers' font and border, kept between drawings of a page: loaded
// from a page's bar-count record and written into every bar-count record.
struct BarNumberFont {
    QString font;       // empty: the system font
    double size = 8;
    bool border = false;
};

// Bars of one note record from its text and property string.
using RecordBarCounter = std::function<int(const QString& text, const QString& properties)>;

// Every page keeps a hidden bar-count record (kind "BC", layer 1) whose text is
// three fields each followed by ",": the page's number of bars, a number
// written as -1 and kept, and "1" when bar numbers have a border. The first bar
// of a page is the sum of the counts of the pages before it plus one, so a page
// can be drawn on its own.

// Number of bars of a page: the sum over its note records.
int GetPageBar(TableCursor& c, int page, const RecordBarCounter& count);
// Number of bars on all pages before `page`; loads `font` from the page's own
// bar-count record when it has one.
int GetCurBars(TableCursor& c, int page, BarNumberFont& font);
// The note record that opens the music (its first bar is bar 1), as the page
// drawing finds it: the first record in drawing order that has bars, on a
// page with no counted bars before it. Nothing when no record has bars.
std::optional<qint64> firstSystemRecord(TableCursor& c, int pageCount, const RecordBarCounter& count);
// Empties the drawing caches of the note records on the pages after `page`:
// their bar numbers follow from the counts of the pages before them.
Status clearNoteCachesAfter(TableCursor& c, int page);
// The count the page's bar-count records store (0 when it has none).
int storedPageBars(TableCursor& c, int page);
// Creates or updates the page's bar-count record; a count of -1 keeps the
// stored count. An empty font name becomes sysFont, a size of 0 or less 8.
Status UpdatePageBar(TableCursor& c, int page, int count, const BarNumberFont& font, const QString& sysFont);
// Brings the stored bar counts of pages 0 … lastPage up to date with their note
// records (a page with bars and no bar-count record gets one in `font`). The bar
// numbers in a note record's drawing cache follow from the counts of the pages
// before its own, so when a page's count changed the caches of the note records
// of every later page are emptied. `firstChanged`, when given, gets the first
// page whose count changed, or -1.
Status keepBarCountsCurrent(TableCursor& c, int lastPage, const RecordBarCounter& count, const BarNumberFont& font,
                            const QString& sysFont, int* firstChanged = nullptr);
// Rebuilds every page's bar-count record from its note records (on loading).
Status CountBar(TableCursor& c, int pageCount, const RecordBarCounter& count, const BarNumberFont& font,
                const QString& sysFont);

} // namespace kantorel

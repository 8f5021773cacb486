#pragma once

// The time-grid layout of a note record: every line of the record is grouped into
// tokens (groupLine) and every token stands at its column, ten columns per
// duration unit, so that notes sounding together stand one above the other. The
// columns get widths from what stands in them, and the widths are stretched to the
// record's box. The result is plain data: the cell painters draw from it, and the
// play cursor reads the x of every token from it.

#include "notation/code/Token.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace kantorel {
class PropertyString;
}

namespace kantorel::notation {

class TextMeasurer;

// Columns 0 … 10000 are laid out, the same time grid playback plays; a record
// reaching further is cut there.
inline constexpr int LastLayoutColumn = 10000;
// Lines 0 … 20 are laid out, as playback plays at most 21 voices.
inline constexpr int MaxLayoutLines = 21;
// The columns a line end takes (a quarter note's worth).
inline constexpr int LineEndColumns = 80;
// Room left of a multi-line system for its bracket, twips.
inline constexpr double SystemBracketRoom = 130;

// Note-width table: the advance of a quarter, an eighth, a sixteenth and any other
// duration in unit widths ("Note4Width" … "Note32Width"; 0 when not set).
using NoteWidthTable = std::array<double, 4>;
double noteWidthFactor(const NoteWidthTable& table, double units);
// NW(units) rounded to a whole number.
int Beat2NoteWidth(const NoteWidthTable& table, double units);

struct LayoutInput {
    QString text;             // the record's notation code, lines separated by CR LF
    double x = 0, y = 0, w = 0; // the record's left, top and right edge (twips)
    double fontSize = 16;     // the record's `fs`
    QString kind;             // `bak`
    QString properties;       // `exp`
    int layer = 1;
    bool allBarsEqual = false; // the document option "AllBarEquallySpilt"
    NoteWidthTable noteWidths{0, 0, 0, 0};
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
    // The document's staff in key: staff lines start with a heading (clef, key
    // signature of keyText, and on the first system the time signature), whose
    // room every line of the record leaves before its first column.
    bool staffInKey = false;
    QString keyText;
    int metreBeats = 0;
    int metreUnit = 0;
    bool firstSystem = false;
    // Lyric word widths under line `line` (index = token index within the line),
    // asked once per line in the note layer with the band the line takes.
    std::function<std::vector<double>(int line, double top, double bottom)> lyricWidths;
};

// Per-column values shared by all lines of a record (twips).
struct ColumnValues {
    double width = 0;    // the drawn width of the column (after fitting)
    double measured = 0; // the column's share of the widths of the tokens standing over it
    double leadIn = 0;   // widest prefix (bar line, spaces, accidentals) of a token starting here, whole twips
    double noteWidth = 0; // widest unit width of a token starting here
    double barWidth = 0; // widest bar line drawn here
    double preBarWidth = 0; // widest text standing before a bar character here
};

struct LayoutCell {
    int column = 0;
    QString text; // the cell text: the token with the layout's markers
    int token = -1; // index into the line's tokens; -1 for the closing cell
};

// Where a token stands, for the painters and the play cursor.
struct TokenPlace {
    int startColumn = 0;
    int nextColumn = 0;
    double x = 0;     // x of its first column
    double noteX = 0; // x at which its note glyph is drawn (after its lead-in, centred in the note width)
    double endX = 0;  // x of the column after it
};

struct LineLayout {
    NotationLine grouped;
    double size = 0;        // the line's font size as given
    int wholeSize = 0;      // the size the metric tables and the canvas use
    double textHeight = 0;  // text height of "1" at that size
    double gap = 0;         // extra space below the line, twips
    double top = 0;         // top of the line's glyphs
    bool staff = false;     // drawn as a staff
    bool breakBarLines = false; // its bar lines are not joined to the line above
    QString clef;           // a staff line's own clef in key ("G", "F"; empty: from its notes)
    QString title;          // title entry (sub-field 6)
    std::vector<LayoutCell> cells; // non-empty cells in column order
    std::vector<TokenPlace> places; // one per token of grouped
    int barCount = 0;
};

struct NoteLayout {
    double lineStartX = 0;
    double leadRoom = 0;    // room before the first column (a staff heading), twips
    double rightEdge = 0;
    double recordY = 0;
    int recordLength = 0;   // columns of the longest line, its line end included
    int closingColumn = 0;  // recordLength − 80: where every line's closing cell stands
    std::vector<ColumnValues> columns; // indices 0 … recordLength
    std::vector<double> columnX;       // x of each column, indices 0 … recordLength
    std::vector<LineLayout> lines;
    int maxBarCount = 0;
    int maxBarLine = 0;     // the first line with maxBarCount bars
    double bottom = 0;      // the record's new `h`
    bool columnsCut = false; // something stood beyond column 1000
    bool linesDropped = false; // the text had more than 21 lines
    // How the fitting shares out the room left over, per column (empty: evenly,
    // so time stays strictly proportional). A record of staves alone gives long
    // notes less than their time's share.
    std::vector<double> spreadWeights;

    // Where the first column starts: after the staff headings' room.
    double notesStartX() const { return lineStartX + leadRoom; }
    double x(int column) const;
    double widthOf(int column) const;
    const ColumnValues& at(int column) const;
};

// Groups, measures and fits a note record. Nothing is drawn.
NoteLayout layoutNoteRecord(const LayoutInput& input, const TextMeasurer& measurer);

// The same into `out`, for a caller that lays out record after record (the play
// cursor): the memory `out` holds from the previous record is used again, and
// `grouped`, when given, is input.text as groupRecord groups it, taken over
// (moved from) instead of grouping the text a second time.
void layoutNoteRecord(const LayoutInput& input, const TextMeasurer& measurer, NoteLayout& out,
                      std::vector<NotationLine>* grouped = nullptr);

} // namespace kantorel::notation

#pragma once

// The running state the cell painters of a note record share: what the record
// knows (its layout, settings, font, ending texts, bar numbering) and what each
// line carries from cell to cell (the current x, open slurs, the duration-line
// join, the open ending, the chord being drawn, the bar count). The numbered
// painter and the staff painter both work on it.

#include "notation/text/LyricAnchors.h"
#include "notation/layout/NoteLayout.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace kantorel {
class Primitives;
struct DocumentSettings;
} // namespace kantorel

namespace kantorel::notation {

class SpanHooks;
class TextMeasurer;

// The bar numbers' face, size and border.
struct BarNumberStyle {
    QString font; // empty: the system font
    double size = 8;
    bool border = false;
};

// Size-dependent values of a line (or of a chord drawn at its own size).
struct LineMetrics {
    int size = 16;          // whole font size
    double drawSize = 16;   // the size glyphs are drawn and measured at (at least 1)
    double H = 0, B = 0, W = 0; // metric tables, pixels
    double u = 0;           // unit width W × TPPX
    double r = 1;           // H / H(16)
    double v = 0;           // half note height H × TPPY × 0.45
    double one = 0;         // width of "1"
    double textHeight = 0;  // text height of "1"
};

struct SlurState {
    double start = -1;      // −1 none; −(x + 1) entering from the previous line
    QString label;
    double upperExtent = 0; // pixels, negative upwards
    bool isOpen() const { return start != -1; }
};

struct EndingState {
    double start = -1;
    double end = -1;        // −1 while open
    bool openedByR = false; // opened by "r" (with its text), not by "t" alone
    int index = -1;         // which of the record's endings
};

struct ChordState {
    int state = 0;          // 0 none, 1 opened, 2 inside, 3 closed
    double scale = 1;
    double x = 0;           // where its notes stand
    double nextY = 0;       // y of the next chord note
    std::vector<double> noteYs;
    QString accidentals;    // collected for the next chord note
    QString grace;          // a "!" group kept for the next chord note
    QString params;         // the 21 chord-parameter digits
    int noteIndex = 0;
    bool noteAbove = false; // another note follows the one just drawn
    LineMetrics metrics;    // the chord's own size
};

struct LinePaintState {
    int line = 0;
    double y0 = 0;          // top of the line's glyphs
    double lineStartX = 0;
    LineMetrics m;
    double offsetM = 0;     // the cell's offset for marks above (pixels)

    int column = 0;
    double columnX = 0;
    double currentX = 0;
    double canvasX = 0, canvasY = 0; // where the next glyph goes

    int drawingSwitch = 1;  // 0 hidden, 1 shown, 2 shown without numbered lines
    QString marksAbove;     // waiting for the next note or bar line
    double marksN = 0;      // their stacking offset, pixels
    QString betweenMarks;   // waiting for the next note
    double previousEnd = 0; // where the previous note or bar glyph ended
    double graceBefore = 0; // width of a grace group drawn just before the note
    bool plainGroupOpen = false; // a "!" or "#" group without notes: drawn as plain characters

    SlurState slur[2];
    double slurBaseline = 0;
    double chordSlurOffset = 0; // pixels

    int joinLevel = 0;      // duration-line join: lines of the previous note
    double joinX = 0;       // where they ended (0 none)
    bool cellDrewLines = false;
    int cellLineLevel = 0;

    int octaveDots = 0;     // −1, −2 above; 1, 2 below
    ChordState chord;
    EndingState ending;

    int barCount = 0;
    int barsNumbered = 0;    // the last bar this line starts with a bar line that may carry its number
    bool noteSinceBar = false;
    double barRight = -1;    // right edge of the last bar line's ink, while no note has followed it (−1 none)
    double barInkRight = -1; // where that ink ends exactly (at or left of barRight)
    double barWidthSum = 0;
    double lastBarCentre = -1; // where a slur running to the line end stops
    QString preBarText;      // drawn right-aligned against the cell's bar line
    bool cellHasNote = false;
    // The pitch of the last note when a slur opens at it: the next note, if
    // it closes that slur at the same pitch, is the tie's continuation.
    QString tieFrom;
};

// Everything of the record the painters read, and the state kept across lines.
struct NotePaintContext {
    NotePaintContext(Primitives& p, const DocumentSettings& s, const NoteLayout& l, const TextMeasurer& m,
                     SpanHooks& h)
        : primitives(p), settings(s), layout(l), measurer(m), hooks(h)
    {
    }

    Primitives& primitives;
    const DocumentSettings& settings;
    const NoteLayout& layout;
    const TextMeasurer& measurer;
    SpanHooks& hooks;

    QString fontName;
    int colour = 0;
    int layer = 1;
    double tppx = 15, tppy = 15;
    bool barNumbersCounted = true;   // property sub-field 1 is not "0"
    std::optional<int> firstBarNumber;
    BarNumberStyle barNumberStyle;
    QStringList endingTexts;         // property sub-field 3, one entry per ending

    // Across lines.
    int endingCount = 0;             // endings opened so far in the record
    int barsNumberedAbove = 0;       // the last bar the lines drawn so far start where a number may stand
    std::map<int, double> joinedBarBottoms; // per bar number, the bottom of that bar line on the line above
    LyricAnchors anchors;

    // The ending text for an ending, empty when the record has none for it.
    QString endingText(int index) const;
};

// The values of a line at a whole font size.
LineMetrics lineMetrics(int wholeSize, const TextMeasurer& m, double tppx, double tppy);

// A painter of the cells of one line style. The layout calls beginLine once per
// line, paintCell for every non-empty cell from left to right, endLine after the
// last column.
class CellPainter {
public:
    virtual ~CellPainter() = default;
    virtual void beginLine(NotePaintContext&, LinePaintState&) {}
    virtual void paintCell(NotePaintContext& ctx, LinePaintState& line, const QString& cell) = 0;
    virtual void endLine(NotePaintContext&, LinePaintState&) {}
};

// Leaves the lyric anchor of the note character cell[i] drawn at x (numbered
// and staff lines alike), unless the line is no note line of the note layer.
// Dashes, rests and the second note of a tie are marked as taking no syllable:
// they continue what was sung.
void addLyricAnchor(NotePaintContext& ctx, LinePaintState& st, double x, const QString& cell, qsizetype i);
// Whether the note character cell[i] starts a sung note (see addLyricAnchor);
// keeps the tie state of the line.
bool takesSyllable(LinePaintState& st, const QString& cell, qsizetype i);

// Steps every cell painter shares.
// "齐": the note part is centred in the column's note width, its prefix standing
// in the lead-in before it. Scans on from i to the token's note, summing the
// widths of what stands before it, and sets the line's current x.
void alignNote(const NotePaintContext& ctx, LinePaintState& st, const QString& cell, qsizetype i);
// At a bar line, before it is counted: whether the number of the bar it starts
// is drawn there. Each bar is numbered over the first line that starts it; a
// line's closing bar line, standing at the record's end with every other line's,
// starts no bar of its own line and carries no number, so a shorter line leaves
// the bar after its end to the longer lines below it.
bool barNumberDue(NotePaintContext& ctx, LinePaintState& st);
// A drawing switch of the notation code: the line and the primitives follow it.
void setDrawingSwitch(NotePaintContext& ctx, LinePaintState& st, int state);
// How far a mark starting at `left` must move right to stand a pixel clear of
// the bar line drawn just before it (0 when there is none or it is clear).
inline double clearOfBarLine(const NotePaintContext& ctx, const LinePaintState& st, double left)
{
    if (st.noteSinceBar || st.barRight < 0)
        return 0;
    const double needed = st.barRight + ctx.tppx - left;
    return needed > 0 ? needed : 0;
}

} // namespace kantorel::notation

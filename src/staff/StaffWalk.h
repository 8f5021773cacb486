#pragma once

// The steps of the staff cell walk, one concern per file: notes, rests and dots
// (StaffCellNotes.cpp), bar lines (StaffBars.cpp), the walk itself and the
// painter (WuXianPuShow.cpp, WuXianPuPainter.cpp).

#include "notation/jianpu/NotePaint.h"
#include "staff/StaffState.h"

namespace kantorel::staff::walk {

// A degree "1" … "7" or a rest "0" at the current x: into the group string (and
// the slur string), drawn at once unless beamed or in a chord.
void takeNote(notation::NotePaintContext& ctx, notation::LinePaintState& st, StaffState& s, QChar c);
// ";": the augmentation dot after the last note or rest.
void augmentationDot(notation::NotePaintContext& ctx, notation::LinePaintState& st, StaffState& s);
// A bar character: the pending group, the bar number, the bar line over the staff.
void staffBarLine(notation::NotePaintContext& ctx, notation::LinePaintState& st, StaffState& s, QChar b);

// Ending brackets ("r", "t", "y") over a staff: drawn when they close, over
// the notes under them; the label glyph after "r" waits for the bracket.
void startEnding(notation::NotePaintContext& ctx, notation::LinePaintState& st, StaffState& s);
// Whether c is the label of the ending just opened (then kept, not drawn).
bool takeEndingLabel(StaffState& s, const notation::LinePaintState& st, QChar c);
void closeEnding(notation::NotePaintContext& ctx, notation::LinePaintState& st, StaffState& s, QChar next);
// An ending still open at the line's end.
void finishEnding(notation::NotePaintContext& ctx, notation::LinePaintState& st, StaffState& s);

// How deep an ending's label reaches below the y the bracket is drawn from, in
// text heights of the line.
inline constexpr double EndingLabelDepth = 0.26;

// How many of the cells after `column` in the line are dash cells (hold ":"),
// counting until the first that is not.
int dashCellsAfter(const notation::LineLayout& line, int column);
// Whether the next cell after `column` in the line is a bar line's.
bool barCellFollows(const notation::LineLayout& line, int column);

} // namespace kantorel::staff::walk

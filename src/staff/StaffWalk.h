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

// How many of the cells after `column` in the line are dash cells (hold ":"),
// counting until the first that is not.
int dashCellsAfter(const notation::LineLayout& line, int column);
// Whether the next cell after `column` in the line is a bar line's.
bool barCellFollows(const notation::LineLayout& line, int column);

} // namespace kantorel::staff::walk

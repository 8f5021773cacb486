#pragma once

namespace kantorel::notation {

struct NotePaintContext;
struct LinePaintState;

// `JianShiXian`: the first `level` duration lines of the line between two x.
void JianShiXian(NotePaintContext& ctx, const LinePaintState& st, int level, double fromX, double toX);

// The distance between two duration lines of a note, twips.
double durationLineStep(const NotePaintContext& ctx, const LinePaintState& st);

// The duration lines of a note with a duration letter of the given level (1 "z",
// 2 "x", 3 "c") standing at the current x: joined to the previous note's lines
// while the join runs, its own lines under its unit width (a pixel clear of a
// bar line just before it), and the join updated.
void noteDurationLines(NotePaintContext& ctx, LinePaintState& st, int level);

} // namespace kantorel::notation

#pragma once

// The steps of the numbered cell walk, one concern per file: ordinary characters
// and marks (JianPuGlyphs.cpp), bar lines (JianPuBars.cpp), chords and grace
// groups (JianPuChord.cpp), slurs and endings (JianPuSpans.cpp).

#include "notation/jianpu/NotePaint.h"

#include <optional>

namespace kantorel::notation::jianpu {

// A glyph of the record's font at (x, y) at the line's (or the chord's) size.
void glyph(NotePaintContext& ctx, const LinePaintState& st, const QString& text, double x, double y,
           double vScale = 1);
double glyphWidth(const NotePaintContext& ctx, const LinePaintState& st, const QString& text);

// Algorithm of the ordinary characters: marks above, bar lines, notes, dots,
// between-note marks and every other glyph. Sets stay when the canvas position
// must not return to the current x and line top after this character.
void drawOrdinary(NotePaintContext& ctx, LinePaintState& st, const QString& cell, qsizetype i, bool& stay);
// The marks above waiting for the next note or bar line, drawn with offset o (pixels).
void drawMarksAbove(NotePaintContext& ctx, LinePaintState& st, double o);

// A bar line with its number, its join to the line above and its pending marks.
void drawBarLine(NotePaintContext& ctx, LinePaintState& st, QChar b);

// Chords.
void openChord(NotePaintContext& ctx, LinePaintState& st, const QString& cell, qsizetype& i);
void closeChord(NotePaintContext& ctx, LinePaintState& st);
bool inChord(const LinePaintState& st);
// Grace groups "!" … "@" and "#" … "$" starting at i; i is left on the group's last character.
void graceGroup(NotePaintContext& ctx, LinePaintState& st, const QString& cell, qsizetype& i);

// Slurs and numbered lines.
void openSlur(LinePaintState& st, int kind, const QString& label);
void continueSlur(LinePaintState& st, int kind);
void closeSlur(NotePaintContext& ctx, LinePaintState& st, int kind);
// Endings.
void startEnding(NotePaintContext& ctx, LinePaintState& st);
void continueEnding(LinePaintState& st);
// `top` is the y the bracket is drawn from (its top line a tenth of the text
// height below it): the line's top unless a staff lifts it over its notes.
void closeEnding(NotePaintContext& ctx, LinePaintState& st, QChar next, std::optional<double> top = {});
// An ending still open at the line's end, drawn open to the right.
void finishEnding(NotePaintContext& ctx, LinePaintState& st, std::optional<double> top = {});
// Whether the record has a text for the ending being drawn (its label glyph is then not drawn).
bool currentEndingHasText(const NotePaintContext& ctx, const LinePaintState& st);

} // namespace kantorel::notation::jianpu

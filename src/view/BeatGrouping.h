#pragma once

// Beat groups as notes are typed. Notes shorter than a quarter are joined by
// one underline up to the next space, so four eighths typed in a row would
// stand under one line across two beats. Keyboard entry therefore separates the
// groups where a beat of the metre in force ends: the metre of the last
// time-signature mark before the caret, else the score's.

#include <QString>

namespace kantorel::view {

struct Metre {
    int beats = 4;
    int unit = 4; // 2, 4, 8, 16
};

// The length of one beat group in duration units (a quarter is 8): the beat
// unit's length, and in compound metres (6/8, 9/8, 12/8, 6/16 …) three of them.
int beatGroupUnits(const Metre& metre);

// The metre in force at `position`: the last time-signature mark (numerator
// glyph and denominator glyph) written before it, else `score`.
Metre metreAt(const QString& text, int position, const Metre& score);

// Whether a group separation (a space) belongs at `position`, just after a
// note or dot that was typed: the last note before it is shorter than a beat
// group and the notes since the bar line (or the line's start) end exactly on
// a beat. Nothing when a space or bar line already stands there.
bool beatEndsAt(const QString& text, int position, const Metre& score);

} // namespace kantorel::view

#pragma once

// The chord setting ("ChordNote..."): one number for how chord notes are drawn.
// Below 10 it is a scale of the chord's notes (0.5 … 1.0); from 10 on it holds a
// font size s as (s + 100) / 10, so that (value × 10) mod 100 gives s back.

namespace kantorel::notation {

struct ChordLook {
    bool ownSize = false; // drawn at fontSize instead of scaled
    double scale = 1;     // vertical scale of the notes (1 with ownSize)
    int fontSize = 0;     // with ownSize
};

ChordLook chordLook(double setting);

// The setting for a chosen scale ("ChordCom") or font size 6 … 60 ("ChordFont").
double chordSettingForScale(double scale);
double chordSettingForFontSize(int size);

} // namespace kantorel::notation

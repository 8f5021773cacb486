#pragma once

// The part of a MusicXML score that travels to and from notation code: parts of
// measures of notes, with the bar lines, repeats, endings, tuplets, ties, slurs,
// grace notes and lyrics that notation code can say. Durations are counted in
// divisions of a quarter note (Divisions per quarter, so that tuplets of 3, 5, 6
// and 7 come out whole).

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace kantorel::musicxml {

// 840 = 8 × 3 × 5 × 7: a thirty-second note is 105 divisions, and the notes of
// triplets, quintuplets and septuplets last whole numbers of divisions.
inline constexpr int Divisions = 840;
inline constexpr int DivisionsPerUnit = Divisions / 8;

struct SpelledPitch {
    int midi = 60;
    int step = 0;   // 0 C … 6 B
    int alter = 0;  // -2 … +2
    int octave = 4; // scientific octave: middle C is C4
};

struct Tuplet {
    int actual = 0; // n notes …
    int normal = 0; // … in the time of p
    bool start = false;
    bool stop = false;
};

struct Note {
    bool rest = false;
    bool hidden = false;        // an invisible placeholder
    bool measureRest = false;   // a whole-bar rest
    std::vector<SpelledPitch> pitches; // a chord when more than one
    int duration = 0;            // divisions (0 for grace notes)
    int units = 8;               // written length in thirty-seconds, dots included, before tuplet scaling
    bool grace = false;
    bool graceAfter = false;     // a grace note that follows its main note
    Tuplet tuplet;
    bool inTuplet = false;
    bool tieStart = false, tieStop = false;
    QList<int> slurStarts, slurStops; // slur numbers 1, 2
    QStringList lyrics;          // per verse; empty text: no syllable in that verse
};

enum class BarStyle { Regular, LightLight, LightHeavy, HeavyLight, Dashed };

struct Barline {
    BarStyle style = BarStyle::Regular;
    bool repeat = false;     // forward on the left, backward on the right
    int ending = 0;          // 1 or 2: an ending starts (left) or stops (right) here
    bool endingStop = true;  // right: "stop" (with its hook) or "discontinue"
    bool present() const { return style != BarStyle::Regular || repeat || ending != 0; }
};

struct Measure {
    std::vector<Note> notes;
    Barline left, right;
    int beats = 0, beatType = 0; // a time signature that starts here (0: none)
};

// One line of music: a part, or one staff and voice of a part that has several.
struct Part {
    QString name;
    int source = 1;   // the score's part it comes from, 1-based
    int staff = 1;
    QString voice;
    std::vector<Measure> measures;
};

struct Score {
    QString title, subtitle, credits; // credits: lyricist, composer… one a line
    int keyIndex = 0;  // the 17 keys C, #C, bD … B of the document header
    int beats = 4, beatType = 4;
    int tempo = 120;
    std::vector<Part> parts;
    // What the source held that the code cannot say, one short phrase each.
    QStringList unsupported;
};

// The header's key list: fifths of the key signature written for key index 0 … 16
// (#D, #G and #A are written as their flat neighbours, which staff editors know).
int keyFifths(int keyIndex);
// The key index of a key signature of so many fifths (major keys; -7 … 7).
int keyIndexOfFifths(int fifths);
// The tonic of key index 0 … 16 as a step (0 C … 6 B) and alter.
void keyTonic(int keyIndex, int& step, int& alter);
// The pitch spelled on a degree 1 … 7 of the key: the letter comes from the
// degree, the alter from the pitch.
SpelledPitch spellDegree(int midi, int degree, int keyIndex);
// A pitch spelled without a degree: the key's own degree when it is diatonic,
// else the sharp (or in flat keys the flat) of a neighbour.
SpelledPitch spellPitch(int midi, int keyIndex);

// The note type name and dots of a written length in thirty-seconds; false when
// no single note has that length.
bool noteType(int units, QString& type, int& dots);
// The thirty-seconds of a note type with dots (0 for an unknown type).
int typeUnits(const QString& type, int dots);

} // namespace kantorel::musicxml

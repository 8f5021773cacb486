#pragma once

// A staff shown in the score's key: notation code is written in degrees of the
// key "1=X", so degree 1 is the key's tonic (1=F: F above middle C). Such a staff
// starts with a clef, the key signature and (on the first system) the time
// signature, and every note stands at its concert pitch, with the accidentals
// the key signature and the bar do not already give it.
//
// Steps here are counted as on a treble staff: step 1 is middle C, odd steps
// lie on lines. A bass clef moves every note up twelve steps on the staff.

#include <QChar>
#include <QHash>
#include <QString>

#include <optional>

namespace kantorel::staff {

// The key of "1=X": its tonic's letter (C 0, D 1, … B 6), the tonic's semitones
// above C and the key signature (sharps positive, flats negative). Keys with
// more than seven accidentals ("1=#D", "1=#G", "1=#A") are written in the flat
// key of the same sound.
struct StaffKey {
    int letter = 0;
    int semitones = 0;
    int fifths = 0;

    // What the key signature does to a letter: +1, −1 or 0.
    int alterationOf(int letter) const;
};

// Reads "1=F", "1=bE", "1=#F", also with the title's "<" / ">" and the symbol
// font's "-" / "." for sharp and flat; text after a space is ignored. Nothing
// for a text that names no key of the list ("1=", "1=H", "1=#b4").
std::optional<StaffKey> readKeyText(const QString& text);
// The key of a text, C major when it names none.
StaffKey keyOfText(const QString& text);

enum class Clef { Treble, Bass };

// How far up the staff a clef moves notes: 0 treble, 12 bass.
int clefShift(Clef c);

// A note as the staff shows it: its step (treble counting) and how it is altered
// (−1 flat, 0, +1 sharp).
struct SpelledNote {
    int step = 1;
    int alteration = 0;
};

// The concert pitch of a degree in a key: 60 is middle C; octave code as on
// the staff (−1 one octave up … +2 two down); alteration −1, 0, +1.
int concertPitch(const StaffKey& key, int degree, int octaveCode, int alteration);

// Spells a degree of the key: the key's own letter for it, so that accidentals
// follow the key signature; where that would need a double sharp or flat (a
// sharpened degree whose letter is sharp already) the transposition speller
// writes the pitch instead.
SpelledNote spellDegree(const StaffKey& key, int degree, int octaveCode, int alteration);

// The step of a degree without its accidentals, for choosing a clef.
int plainStep(const StaffKey& key, int degree, int octaveCode);

// The accidentals of one staff line within a bar: the written ones of the
// notation code (they hold for their degree and octave until the bar line, as
// playback hears them) and the ones shown on the staff (they hold for their
// staff step). Bar lines clear both.
class BarAccidentals {
public:
    void clear()
    {
        m_written.clear();
        m_shown.clear();
    }
    // The alteration of a written note: the accidental written before it
    // ("!" sharp, double quote flat, "#" natural in the staff face's letters),
    // else the one written earlier in the bar on the same degree and octave.
    int writtenAlteration(int degree, int octaveCode, const QString& written);
    // The accidental glyph a spelled note needs in front of it on the staff,
    // empty when the key signature or an earlier note of the bar gives it already.
    QString shownAccidental(const StaffKey& key, const SpelledNote& n);

private:
    QHash<int, int> m_written; // by degree − 7 × octave code
    QHash<int, int> m_shown;   // by step
};

// The staff step np (the step on the staff as drawn, clef included) at which
// accidental `index` of the key signature stands; the signature is written in
// the order sharps F C G D A E B, flats B E A D G C F.
int keySignatureStep(const StaffKey& key, int index, Clef clef);
// The glyph of the key signature's accidentals in the staff face.
QString keySignatureGlyph(const StaffKey& key);

// The clef a staff line takes from its notes: bass when their steps lie below
// middle C on average, treble otherwise (and for a line without notes). Steps
// are those of plainStep.
Clef clefForSteps(long long stepSum, int noteCount);

// The steps (plainStep) of the notes of a line's text, for clefForSteps: grace
// notes, tuplet numbers and chord parameters are not notes.
struct StepRange {
    long long sum = 0;
    int count = 0;
};
StepRange lineSteps(const StaffKey& key, const QString& lineText);

// A time signature from the header or the notation code; drawn when both
// numbers are from 1 to 99.
struct Metre {
    int beats = 4;
    int unit = 4;
    bool drawable() const { return beats >= 1 && beats <= 99 && unit >= 1 && unit <= 99; }
};

// A time signature written in the notation code: a numerator glyph
// ("ΖΗΙΚΜΝΟΡΥΧΨΩ", 1 … 12) followed by a denominator glyph ("ΑΒΔΕ", 2 … 16).
int metreNumerator(QChar c);
int metreDenominator(QChar c);

} // namespace kantorel::staff

#pragma once

// Writing the timed elements of one MIDI track (a note, a rest, or a note with
// chord companions) as notation code: each element is cut into notes, dots and
// dashes of written lengths, bar lines go where the bars fill up, spaces between
// beat groups, and the pieces of a note split at a bar line or beat boundary, or
// held on past its dashes, are joined by a tie so that it sounds once. Lengths are in thirty-second notes (8 = quarter).

#include "midiimport/ImportSettings.h"

#include <QString>

namespace kantorel::commands {
class NoteSpeller;
}

namespace kantorel::midiimport {

class NotationWriter {
public:
    // Past this many characters a track is cut off: no real piece comes near it.
    static constexpr qsizetype MaxTrackText = 4'000'000;
    // A track is cut off after this many bars. The longest real movements run to
    // a few hundred bars (1,500 at most); without the limit a few hundred bytes of
    // notes held for millions of ticks become tens of thousands of pages. Every
    // record of an import holds at least one bar of each track, so this also
    // bounds the records and pages an import makes.
    static constexpr int MaxTrackBars = 3000;
    // An element longer than this (4096 bars of 4/4) is held to it.
    static constexpr int MaxElementLength = 32 * 4096;

    NotationWriter(const ImportSettings& settings, commands::NoteSpeller& speller);

    // A new track: empty text, bar and group positions 0, no open triplet, no chord,
    // no open tie, a new bar for the speller's accidentals.
    void startTrack();

    // A note struck together with the element being timed: spelled now, as a quarter.
    void addCompanion(int midiPitch);
    bool hasCompanions() const { return !m_chord.isEmpty(); }

    // SplitElement: writes one element (pitch -1: a rest) of `length` thirty-seconds.
    void SplitElement(int pitch, double length);

    const QString& text() const { return m_text; }
    bool cutOff() const { return m_cutOff; }

    // Thirty-seconds written so far in the current bar and beat group.
    int barPosition() const { return m_bar; }
    int groupPosition() const { return m_group; }

private:
    enum class Step { Note, Dot, Dash };
    // PutElement: writes one step; returns the length that did not fit (0 none, -1
    // when the step exactly completed a bar).
    // `continues`: the step goes on sounding the note of the step before it.
    int PutElement(Step step, int pitch, int length, bool continues = false);
    void closeBar();
    void writeTripletNote(int pitch, double length);
    void dropOpenTriplet();

    const ImportSettings& m_settings;
    commands::NoteSpeller& m_speller;
    QString m_text;
    QString m_chord;
    int m_bar = 0;
    int m_bars = 0; // bars closed in this track
    int m_group = 0;
    int m_triplets = 0;
    qsizetype m_tripletStart = -1; // where the open triplet's "T" stands
    int m_tie = 0;                 // -1 ties off, 0 none, 2 waiting for the next note step
    qsizetype m_lastNoteAt = -1;   // where the last note step's degree stands: a tie opener goes before it
    double m_carry = 0;            // thirty-seconds the rounding of earlier elements left over
    bool m_cutOff = false;
};

} // namespace kantorel::midiimport

#include "midiimport/NotationWriter.h"

#include "commands/PitchSpeller.h"

#include <algorithm>
#include <cmath>

namespace kantorel::midiimport {

namespace {

enum Tie { TiesOff = -1, TieNone = 0, TieWaiting = 2 };

// Rounds to the nearest whole number, halves to even, held inside the int range.
int cint(double v)
{
    return int(std::clamp(std::nearbyint(v), -2.0e9, 2.0e9));
}

// The longest written length that fits in `fit` thirty-seconds.
int fittingLength(int fit)
{
    if (fit >= 8 && fit <= 32)
        return 8;
    if (fit >= 4 && fit <= 7)
        return 4;
    if (fit >= 2 && fit <= 3)
        return 2;
    if (fit == 1)
        return 1;
    return 0;
}

QString dotLetter(int length)
{
    switch (length) {
    case 4: return QStringLiteral("B");
    case 2: return QStringLiteral("N");
    case 1: return QStringLiteral("M");
    default: return {};
    }
}

} // namespace

NotationWriter::NotationWriter(const ImportSettings& settings, commands::NoteSpeller& speller)
    : m_settings(settings), m_speller(speller)
{
}

void NotationWriter::startTrack()
{
    m_text.clear();
    m_chord.clear();
    m_bar = 0;
    m_bars = 0;
    m_group = 0;
    m_triplets = 0;
    m_tripletStart = -1;
    m_tie = m_settings.ties ? TieNone : TiesOff;
    m_lastNoteAt = -1;
    m_carry = 0;
    m_cutOff = false;
    m_speller.clearMemories();
}

void NotationWriter::addCompanion(int midiPitch)
{
    m_chord += m_speller.PitchToCode(midiPitch + m_settings.transposition, 8);
}

void NotationWriter::closeBar()
{
    m_text += QLatin1Char('/');
    m_bar = 0;
    m_group = 0;
    m_speller.clearMemories();
    ++m_bars;
}

int NotationWriter::PutElement(Step step, int pitch, int length, bool continues)
{
    const int barLength = m_settings.barLength();
    const int beat = m_settings.beatGroup();
    // A bar overfilled by a triplet is closed before anything else goes into it.
    if (m_bar >= barLength)
        closeBar();

    const int original = length;
    if (pitch != -1)
        pitch += m_settings.transposition;
    int rest = 0;
    const bool ties = m_tie != TiesOff && pitch != -1 && step == Step::Note;
    // A note that goes on sounding in a new step (after a bar line its step filled
    // exactly, or after its dashes) is tied to its earlier step: struck again, it
    // would be two notes. The earlier step opens the tie, or carries it on when it
    // closed one itself.
    if (ties && continues && m_tie == TieNone && m_lastNoteAt >= 0 && m_lastNoteAt < m_text.size()) {
        if (m_lastNoteAt > 0 && m_text.at(m_lastNoteAt - 1) == u'V')
            m_text[m_lastNoteAt - 1] = u'X';
        else
            m_text.insert(m_lastNoteAt, QLatin1Char('Z'));
        m_tie = TieWaiting;
    }
    bool opens = false;

    if (m_bar + length > barLength) {
        const int over = m_bar + length - barLength;
        length = fittingLength(length - over);
        rest = original - length;
        opens = ties;
    }

    switch (step) {
    case Step::Dot:
        m_text += dotLetter(length) + QLatin1Char(';');
        m_group += length;
        break;
    case Step::Note: {
        if (m_group >= 2 * beat || m_group == beat) {
            m_text += QLatin1Char(' ');
            m_group = 0;
        }
        const bool closes = ties && m_tie == TieWaiting;
        const bool chord = !m_chord.isEmpty();
        if (chord)
            m_text += QLatin1Char('q');
        if (m_group < beat && beat < m_group + length) {
            const int fit = length - (m_group + length - beat);
            if (fit >= 1 && fit <= 32)
                length = fittingLength(fit);
            rest = original - length;
            opens = ties;
        }
        // A piece both ends one tie and starts the next: the span goes on over it.
        const QString tieMark = closes && opens ? QStringLiteral("X")
                                : closes        ? QStringLiteral("V")
                                : opens         ? QStringLiteral("Z")
                                                : QString();
        const QString code = m_speller.PitchToCode(pitch, length, {}, tieMark);
        // The degree is the code's last character, and a tie mark goes just before it.
        m_lastNoteAt = pitch == -1 ? -1 : m_text.size() + code.size() - 1;
        m_text += code;
        if (chord)
            m_text += m_chord + QLatin1Char('w');
        if (ties)
            m_tie = opens ? TieWaiting : TieNone;
        m_group += length;
        break;
    }
    case Step::Dash:
        m_text += QLatin1Char(':');
        m_group = 0;
        break;
    }

    m_bar += length;
    if (m_bar == barLength) {
        closeBar();
        return rest == 0 ? -1 : rest;
    }
    return rest;
}

void NotationWriter::dropOpenTriplet()
{
    // A triplet that never got its third note: its opener would leave a numbered
    // line open to the end of the line, so it goes and the notes stay as written.
    if (m_triplets > 0 && m_tripletStart >= 0 && m_tripletStart < m_text.size() && m_text.at(m_tripletStart) == u'T')
        m_text.remove(m_tripletStart, 1);
    m_triplets = 0;
    m_tripletStart = -1;
}

void NotationWriter::writeTripletNote(int pitch, double length)
{
    const int three = cint(3 * length); // 8 or 16: the triplet's whole length
    bool complete = false;
    if (m_triplets == 0) {
        m_tripletStart = m_text.size();
        m_text += QLatin1Char('T');
        m_triplets = 1;
    } else if (m_triplets == 2) {
        m_text += QLatin1Char('V');
        m_triplets = 0;
        m_tripletStart = -1;
        m_bar += three;
        m_group += three;
        complete = true;
    } else {
        ++m_triplets;
    }
    const int written = pitch == -1 ? -1 : pitch + m_settings.transposition;
    m_text += m_speller.PitchToCode(written, cint(three / 2.0));
    // The bar line goes after the triplet's last note, not in front of it.
    if (complete && m_bar == m_settings.barLength())
        closeBar();
}

void NotationWriter::SplitElement(int pitch, double length)
{
    if (m_cutOff)
        return;
    if (m_text.size() > MaxTrackText) {
        m_cutOff = true;
        return;
    }
    if (!(length > 0))
        length = 0; // also a NaN
    if (m_bars >= MaxTrackBars) {
        // The track is full: anything more that takes time is what gets cut off.
        if (length > 0)
            m_cutOff = true;
        m_chord.clear();
        return;
    }
    // Lengths are single-precision values (ticks × 8 / division): compared as such,
    // 156 ticks at 480 per quarter (a triplet eighth written as 26 time slots) is 2.6.
    const float single = float(length);
    if ((single >= 2.6f && single <= 2.8f) || (single >= 5.3f && single <= 5.4f)) {
        m_carry += length - cint(3 * length) / 3.0;
        writeTripletNote(pitch, length);
        return;
    }
    // What rounding each element to whole thirty-seconds leaves over is carried to
    // the next element, so that a track of lengths that are no whole thirty-seconds
    // (rolled chords, played music) does not drift against the other tracks.
    length = std::min(length, double(MaxElementLength)) + m_carry;
    const int whole = std::max(0, cint(length));
    m_carry = std::clamp(length - whole, -0.5, 0.5);
    // A gap too short to write (a player's or a staff editor's release a tick early)
    // is nothing: it must not end the triplet that is being written.
    if (whole > 0)
        dropOpenTriplet();

    const int denominator = m_settings.denominator;
    int c = whole;
    auto add = [&c](int leftover) {
        if (leftover > 0)
            c += leftover;
    };
    bool started = false; // a step of this element is written: later note steps continue it
    auto note = [&](int l) {
        const int r = PutElement(Step::Note, pitch, l, started);
        started = true;
        return r;
    };
    while (c > 0 && m_bars < MaxTrackBars && m_text.size() <= MaxTrackText) {
        if (c >= 8) {
            int r = note(8);
            c -= 8;
            add(r);
            if (r != 0)
                continue;
            if (c >= 8) {
                // Dashes prolong the note by quarters; one that would cross the bar
                // line is written as a tied note instead.
                while (c >= 8 && denominator <= 4 && m_bar + 8 <= m_settings.barLength()) {
                    r = PutElement(Step::Dash, pitch, 8);
                    c -= 8;
                    add(r);
                    if (r != 0)
                        break;
                }
                continue;
            }
            if (c >= 4) {
                c -= 4;
                add(PutElement(Step::Dot, pitch, 4));
            }
        } else if (c >= 4) {
            const int r = note(4);
            c -= 4;
            add(r);
            if (r != 0 || c < 2)
                continue;
            c -= 2;
            add(PutElement(Step::Dot, pitch, 2));
        } else if (c >= 2) {
            const int r = note(2);
            c -= 2;
            add(r);
            if (r != 0 || c < 1)
                continue;
            c -= 1;
            add(PutElement(Step::Dot, pitch, 1));
        } else {
            c -= 1;
            note(1);
        }
    }
    if (m_text.size() > MaxTrackText || c > 0)
        m_cutOff = true;
    m_chord.clear();
}

} // namespace kantorel::midiimport

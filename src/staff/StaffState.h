#pragma once

// The running state of a staff line, beside the line state shared with the
// numbered painter (current x, slurs' starts, endings, bar count, marks): the
// note group being collected, the slur string, and what waits for the next note.

#include "staff/StaffGeometry.h"
#include "staff/StaffKey.h"
#include "staff/StaffSkyline.h"
#include "staff/StaffSlurs.h"

#include <vector>

#include <QString>

namespace kantorel::staff {

struct StaffState {
    StaffMetrics metrics;   // of the line

    // Per cell.
    int octaveCode = 0;     // pending octave mark
    bool beamed = false;    // a beam letter stood in the cell

    // Per line.
    QString group;          // the group string
    int groupHigh = 0;      // its notes above the middle line (step > 6)
    int groupLow = 0;       // … on or below it
    QString slurString;
    QString slurLabel;      // the open numbered line's number
    bool slurCollecting = false; // a slur or numbered line is open: notes go into the slur string
    bool slurClosing = false;    // closed since the last note: drawn at the next one
    int slurSide = -1;      // 1 below, 2 above, −1 until the first group after the slur opened fixes it
    QString accidentals;    // staff glyphs for the next note
    int barNotes = 0;       // notes and rests so far in the bar
    int lastNp = 0;         // step of the last note or rest (for its dot)
    bool lastRest = false;  // … and whether it was a rest
    int chordState = 0;     // 0 none, 1 opened, 2 inside, 3 closed
    QString chordGrace;     // a "!" group inside a chord, drawn after the chord
    bool plainGroup = false; // a "!" or "#" group without notes: its characters are drawn
    int slurStemsUp = 0;    // notes under the open slur drawn with stems up
    int slurStemsDown = 0;  // … with stems down
    // Numbered lines closed while the group holding their notes was still being
    // collected: their numbers are drawn once that group (and its beam) is.
    struct PendingTuplet {
        QString slurString;
        SlurSides sides;
    };
    std::vector<PendingTuplet> pendingTuplets;
    DrawnBeam lastBeam;     // of the group drawn last
    Skyline skyline;        // how high the line's ink reaches, for ending brackets
    // An ending's label ("1.", "2." written after "r") waits for its bracket,
    // whose height the notes under it decide.
    bool endingLabelNext = false;
    QString endingLabel;
    double endingLabelX = 0;

    // The staff in the score's key (the document's setting): the key, the line's
    // clef, and the accidentals of the bar so far.
    bool inKey = false;
    StaffKey key;
    Clef clef = Clef::Treble;
    BarAccidentals barAccidentals;
};

} // namespace kantorel::staff

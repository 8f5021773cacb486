#pragma once

// What the transposition panel and the automatic layout dialog hand back: the
// fields as the user left them, read and checked by the commands.

#include <QString>

#include <array>

namespace kantorel {

// The transposition panel: an amount of semitones and a direction ("InsPitch"
// raises, "RdcPitch" lowers), or a move from one key to another ("1=C" to "1=D").
struct TranspositionChoice {
    bool byKey = false;
    QString amount = QStringLiteral("1"); // the amount box: 1 … 12, free text allowed
    bool up = true;
    QString fromKey = QStringLiteral("1=C");
    QString toKey = QStringLiteral("1=C");
    // With a move between keys: change the key and keep the degrees (movable
    // do, what a jianpu reader expects), or move the notes and rewrite them.
    bool keepDegrees = true;
};

// The automatic layout dialog's fields as typed, in hundreds of twips.
struct AutoLayoutFields {
    QString width;                // "AllRecordWidth"
    std::array<QString, 4> gaps;  // "S-WDistance", "W-WDistance", "W-SDistance", "S-SDistance"
    bool onlyCurrentPage = true;  // "OnlyCurPage"
};

} // namespace kantorel

#pragma once

// Tokens: a line of notation code grouped into notes with everything that belongs
// to them. The line layout and playback both group lines with groupLine, so that
// every token starts at the same column on the page and in the play time grid.
//
// Time is counted in columns, ten per duration unit (a thirty-second note), so a
// quarter note (8 units) spans 80 columns; playback's time slots are the same.

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kantorel::notation {

enum class TokenKind {
    Note,         // a degree "1" … "7"
    Rest,         // "0"
    Dash,         // ":" prolongs the note before it
    Silent,       // "o", "←", "↑", "→": drawn, silent
    Placeholder,  // "l" (also written as "Σ"): takes time and room, not drawn
    WholeBar,     // "┌": lasts as long as the previous bar
    MultiBarRest, // "ν": 32 units
    Chord,        // "q" … "w"
    Closing,      // what is left after a line's last note (often its closing bar line)
};

enum class PartKind {
    Space,           // " " in front of the note
    Switch,          // drawing switch "\\", "P", "e"
    TupletOpen,      // numbered-line opener with its number: "T3Y", "θ5Y"
    TupletClose,     // "V" / "R" closing the open numbered line
    BarLine,         // one bar character
    Accidental,      // "<", ">", "|"
    Spacer,          // "L"
    Mark,            // any other character in front of the note (marks above, octave marks, glyphs, slur marks …)
    GraceBefore,     // "!" … "@": grace notes before the note, not played
    GraceAfter,      // "#" … "$": grace notes after a note, not played
    DurationLetters, // the kept duration letters, directly in front of the note ("z", "z*", "xc(" …)
    Note,            // the note-set character ("Σ" already turned into "l")
    Chord,           // "q" … "w", duration marks inside reduced to their octave parts
    Dot,             // ";" augmentation dot
    SuffixGlyph,     // " ", "D", "F", "p", "O" after the note
    Passed,          // other characters standing between the note and a later suffix character
};

struct TokenPart {
    PartKind kind = PartKind::Mark;
    QString text;
    // Whether the layout gives this part its text width. A mark in front of a note
    // takes room only at the start of a line or after a bar character with no note
    // between; accidentals, "L", spaces, grace groups and suffix glyphs always do.
    // Bar lines are measured with GetBarWidth instead.
    bool takesRoom = false;
    // BarLine: a note stood between this bar character and the previous one, so it
    // closes a bar that counts ("线" in the cell).
    bool closesBar = false;
    // Dot: the units this dot adds (0 on a whole-bar sign, whose length is fixed).
    int units = 0;
};

// One note of a chord, with the octave dots written before it.
struct ChordNote {
    QChar note;
    int highDots = 0; // "8" one, "9" two
    int lowDots = 0;  // "*" (or a one-dot mark) one, "(" (or a two-dot mark) two
};

struct Token {
    TokenKind kind = TokenKind::Closing;
    std::vector<TokenPart> parts;

    // The token as grouped, and the same with the layout's markers: "齐" in front of
    // the note part (or after each bar character, "线齐" when it closes a bar with
    // notes), and "qY" with 21 chord-parameter digits at the start of a chord.
    QString text;
    QString cellText;

    QChar noteChar;       // the note-set character, "q" for a chord, null for Closing
    int markUnits = 8;    // length written by the duration mark (or the sign's own length)
    int units = 8;        // markUnits plus its dots, before tuplet scaling

    bool inTuplet = false; // inside a numbered line
    int tupletNumber = 0;  // its n (0 when the sum fitted no number: durations kept)
    int factorNum = 1;     // units are scaled by factorNum / factorDen
    int factorDen = 1;

    int startColumn = 0;   // where the token stands on the time grid
    int columns = 0;       // whole part of scaledUnits() × 10
    int nextColumn = 0;    // the column after the token; raised after a numbered line's last note
    bool endsTuplet = false;

    // "┌" and "ν": the sign's part of the cell starts at this index of cellText and
    // is placed signColumnOffset columns after startColumn (the middle of its length).
    qsizetype signCellIndex = -1;
    int signColumnOffset = 0;

    std::vector<ChordNote> chordNotes; // Chord only, in the order written

    double scaledUnits() const { return double(units) * factorNum / factorDen; }
    bool isTimed() const { return kind != TokenKind::Closing; }
    // The two cells of a "┌" or "ν" token (the whole cell and "" otherwise).
    QString cellBeforeSign() const;
    QString cellFromSign() const;
};

struct NotationLine {
    std::vector<Token> tokens;     // timed tokens, in order
    std::optional<Token> closing;  // characters after the last note, at endColumn
    int endColumn = 0;             // the column after the last token
    int barCount = 0;              // bars holding notes, the unfinished last one included

    // endColumn, where 80k + 79 (a tuplet's rounding) counts as 80k + 80.
    int roundedEnd() const { return endColumn % 80 == 79 ? endColumn + 1 : endColumn; }
};

// Groups one line of notation code into tokens. Reading stops at a line break, so
// only the first line of a longer text is read. Layout markers found in the text
// ("东", "齐", "线", "始") are ignored.
NotationLine groupLine(const QString& line);

// Splits a note record's text into lines and groups each.
std::vector<NotationLine> groupRecord(const QString& text);

} // namespace kantorel::notation

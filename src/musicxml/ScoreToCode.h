#pragma once

// From a score's parts to notation code, bar by bar: notes become degrees of the
// key through the speller, lengths become duration letters, dots and dashes, and
// ties, slurs, tuplets, grace notes, chords, bar lines, repeats and endings become
// their marks. Every note-set character written keeps its syllables, so that the
// lyrics can be laid under the same notes.

#include "musicxml/Score.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kantorel::musicxml {

struct CodeBar {
    QString code;                      // ends with its bar character (the last bar may have none)
    std::vector<QStringList> anchors;  // per note-set character: its syllable in each verse
};

struct CodePart {
    QString name;
    std::vector<CodeBar> bars;
    int verses = 0;
};

struct CodeOptions {
    int transposition = 0; // semitones added to every note
    bool flats = false;    // black keys outside the key written as flats
};

// `unsupported` receives what the code cannot say, one phrase each, once.
CodePart partToCode(const Score& score, const Part& part, const CodeOptions& options, QStringList& unsupported);

// The lyric text of one verse line from anchors: a syllable per note, "/" for a
// note without one; a syllable that would not read back as one word is put between bars.
QString verseText(const std::vector<QStringList>& anchors, int verse);

} // namespace kantorel::musicxml

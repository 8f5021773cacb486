#pragma once

// `TxtToPic2`: draws every record that is not a note record — titles, remarks,
// lyrics, pictures and the line objects. Text is cut into words; in the lyrics
// layer, with "W-SAutoAlign" on and a note record above, the words go one under
// each note (Lyrics.h); otherwise they are drawn line by line, optionally spread
// over the record's width. A text beginning with ">" is an object: a picture
// (Pictures.h) or a line object (LineObjects.h), and the record draws only that.

#include "notation/text/LyricAnchors.h"

#include <QString>

#include <optional>

namespace kantorel {
class Primitives;
struct DocumentSettings;
struct Record;
} // namespace kantorel

namespace kantorel::notation {

class TextMeasurer;

struct TextRecordInput {
    const Record& record;
    const DocumentSettings& settings;
    // What the note record above left; empty when no note record of the note
    // layer has been drawn on the page yet.
    const LyricAnchors& anchors;
    QString wmfFolder; // the program folder's "wmf" folder (pictures of kind 3)
    QString picFolder; // its "pic" folder (kind 2)
    // Measuring; null measures with the installed fonts as the text primitive draws.
    const TextMeasurer* measurer = nullptr;
};

// The record's edges as drawing decided them, for the caller to store.
struct TextRecordResult {
    std::optional<double> x, w, h;
    // False when the drawing must not be kept as the record's cache: it shows the
    // page number, or a picture whose file is missing (drawn once it appears).
    bool cacheable = true;
    // Lyric syllables that found no note (they stay in the record).
    int unplacedSyllables = 0;
};

TextRecordResult TxtToPic2(Primitives& p, const TextRecordInput& in);

} // namespace kantorel::notation

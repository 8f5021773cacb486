#pragma once

// Slurs and numbered lines: arcs between two notes, flat slurs (with the gap for
// a tuplet number), the parts of a slur that runs over a line break, and the
// slur objects that records draw in their boxes. Every shape goes through the
// primitives (curve, flat slur, text), so it is recorded in the display list and
// written to metafiles like everything else.

#include <QString>

namespace kantorel {
class Primitives;
struct DocumentSettings;
} // namespace kantorel

namespace kantorel::notation {

class TextMeasurer;
struct CodeSlur;
struct OpenSlurAtLineEnd;

// The document settings that decide between an arc and a flat slur and how a
// flat slur is built.
struct SlurSettings {
    bool arcToFlat = true;           // "Arc2Flat": long plain slurs are drawn flat
    double arcToFlatThreshold = 900; // "Arc2FlatTxt", twips: the length above which they are
    int flatSlurType = 1;            // "FLLType": 1 drawn shapes, otherwise glyphs of KRss_A

    static SlurSettings from(const DocumentSettings& s);
};

// What a slur is measured by: the canvas font it belongs to.
struct SlurFont {
    double oneWidth = 0;  // width of "1" in that font (twips)
    double fontSize = 16; // its size; a label is drawn at half of it
    int colour = 0;
};

enum class SlurStyle {
    Complete = 1,  // both ends
    LeftPart = 2,  // rises at the left, open to the right (runs on into the next line)
    RightPart = 3, // open to the left, falls at the right (came from the previous line)
};

// The face of tuplet labels, drawn in italic; they are measured in the notation face.
inline constexpr const char* SlurLabelFace = "Times New Roman";
inline constexpr const char* SlurLabelMeasureFace = "musicsignvtd";
// The face of glyph-built flat slurs ("FLLType" other than 1), always at size 16.
inline constexpr const char* FlatSlurGlyphFace = "KRss_A";
// Width of one "|" piece of a glyph-built flat slur: 6 × 16 twips.
inline constexpr double FlatSlurGlyphSegment = 96;

// `lianyinxian`: an arc over the box x … x + w whose feet stand at y + h, or a
// flat slur when it has a label, is forced flat, or is longer than the
// "Arc2FlatTxt" threshold with "Arc2Flat" on (never while writing a metafile:
// there long slurs stay arcs).
void lianyinxian(Primitives& p, const TextMeasurer& m, const SlurSettings& s, const SlurFont& f, double x, double y,
                 double w, double h, const QString& label, SlurStyle style, bool forceFlat);

// `lianyinxian2`: a flat slur whose line lies 7 pixels below y, from
// x + 0.05 × width of "1" over w; a label stands in the gap above its middle.
void lianyinxian2(Primitives& p, const TextMeasurer& m, const SlurSettings& s, const SlurFont& f, double x, double y,
                  double w, double h, const QString& label, SlurStyle style);

// `coreLYX`: a slur or numbered line closed on its line. One that came in from
// the previous line is drawn flat and open to the left; one of no length is
// skipped.
void coreLYX(Primitives& p, const TextMeasurer& m, const SlurSettings& s, const CodeSlur& slur, int colour);

// A slur opened on this line and still open at its end: flat and open to the
// right, from its start to the last bar line drawn (or the record's right edge).
void slurAtLineEnd(Primitives& p, const TextMeasurer& m, const SlurSettings& s, const OpenSlurAtLineEnd& slur,
                   int colour);

} // namespace kantorel::notation

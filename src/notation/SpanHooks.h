#pragma once

// The calls the note renderer makes into the drawing of slurs, numbered lines and
// lyric widths. Those drawings are a module of their own; the renderer keeps their
// running state (where a slur opened, its label, its height) and hands them the
// finished requests here. The defaults draw nothing and measure no lyrics, so a
// record is laid out and painted without slurs until that module supplies its
// implementation.

#include <QString>

#include <vector>

namespace kantorel {
class Primitives;
}

namespace kantorel::notation {

// A slur or numbered line between two notes of a line (`coreLYX`).
struct CodeSlur {
    double lineStartX = 0; // the line's start x (for a slur entering from the previous line)
    double startX = 0;     // where it opened plus half the width of "1"; negative −(x + 1) when it enters from the previous line
    double endX = 0;       // the current x at its closing mark
    double feetY = 0;      // the y its feet stand on
    QString label;         // the tuplet number of a numbered line; empty for a plain slur
    double oneWidth = 0;   // width of "1" at the line's size
    double textHeight = 0; // text height of "1" at the line's size
    int kind = 1;          // 1 or 2
};

// A slur of either kind still open when its line ends: drawn open to the right,
// flat, to the centre of the last bar line drawn (or the right edge).
struct OpenSlurAtLineEnd {
    double startX = 0;     // where it opened plus half the width of "1" (never negative here)
    double endX = 0;       // the centre of the most recent bar line, or the record's right edge
    double currentX = 0;   // the x reached at the end of the line
    double lineTop = 0;
    double feetOffset = 0; // (H + chord offset + upper extent − slur height × r) × TPPY, added to lineTop
    QString label;
    double oneWidth = 0;
    double textHeight = 0;
    int kind = 1;
};

class SpanHooks {
public:
    virtual ~SpanHooks() = default;
    // `coreLYX`: draw a closed slur or numbered line.
    virtual void coreLYX(Primitives& primitives, const CodeSlur& slur, int colour);
    // A slur still open at its line's end (one that entered from the previous line is not passed).
    virtual void slurAtLineEnd(Primitives& primitives, const OpenSlurAtLineEnd& slur, int colour);
    // `JiSuanGeCiKuanDu`: the widths of the lyric words under a note line (index =
    // word index under the line), for the line band from top to bottom.
    virtual std::vector<double> JiSuanGeCiKuanDu(int line, double top, double bottom);
};

} // namespace kantorel::notation

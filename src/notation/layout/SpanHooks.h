#pragma once

// The calls the note renderer makes into the drawing of slurs, numbered lines and
// lyric widths. The renderer keeps their running state (where a slur opened, its
// label, its height) and hands the finished requests here. The base class draws
// nothing and measures no lyrics (a record laid out on its own, for the play
// cursor); DrawingSpanHooks draws the slurs (Slurs.h) and measures the lyric
// records lying under each note line (Lyrics.h).

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace kantorel {
class Primitives;
struct DocumentSettings;
struct Record;
} // namespace kantorel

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
    double fontSize = 16;  // the line's font size: a label is drawn at half of it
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
    double fontSize = 16;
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

class TextMeasurer;

// The hooks a page is drawn with: slurs through Slurs.h with the document's
// settings, and the lyric words of the records below the note record.
class DrawingSpanHooks : public SpanHooks {
public:
    DrawingSpanHooks(const DocumentSettings& settings, const TextMeasurer& measurer);

    // The page's records in drawing order and the note record being laid out
    // among them. The lyric records lying under each of its lines are measured
    // when "WordAutoWidth" is on; their caches are emptied (in the list and,
    // through clearCache, in the store) since their words follow the notes.
    // A null clearCache leaves every cache alone (a layout repeated only to find
    // the notes' positions).
    void setLyricSource(QList<Record>* pageRecords, qsizetype noteIndex, std::function<void(qint64)> clearCache);

    void coreLYX(Primitives& primitives, const CodeSlur& slur, int colour) override;
    void slurAtLineEnd(Primitives& primitives, const OpenSlurAtLineEnd& slur, int colour) override;
    std::vector<double> JiSuanGeCiKuanDu(int line, double top, double bottom) override;

private:
    const DocumentSettings& m_settings;
    const TextMeasurer& m_measurer;
    QList<Record>* m_records = nullptr;
    qsizetype m_noteIndex = -1;
    std::function<void(qint64)> m_clearCache;
};

} // namespace kantorel::notation

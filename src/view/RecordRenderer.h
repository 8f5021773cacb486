#pragma once

#include "view/BarCount.h"

#include <QList>
#include <QString>

namespace kantorel {

class DrawingSurface;
class Primitives;
class TableCursor;
struct DocumentSettings;
struct Record;

// What the page loop hands a renderer for one record.
struct RenderContext {
    static constexpr int kNoBar = -1;

    DrawingSurface& canvas;        // the off-screen page (`Piczoom`), for measuring and the pen position
    Primitives& primitives;        // every mark goes through these
    TableCursor& cursor;           // standing on the record's row; the renderer may write sizes back
    const Record& record;
    const DocumentSettings& settings;
    int page = 0;
    // Note records: the number of the record's first bar, or kNoBar when it has no bars.
    int firstBar = kNoBar;
    BarNumberFont barNumbers;      // the bar numbers' face, size and border of the page
    int outputMode = 0;            // 1 while a page is written to a metafile
    bool showRowNumbers = false;   // "ShowRowNum" (never in an export)
    // The page's records in drawing order and this record's place among them:
    // a note record measures the lyric records below it (and empties their
    // caches, here and in the store), a text record finds the note record above.
    QList<Record>* pageRecords = nullptr;
    qsizetype recordIndex = -1;
    // Set by the renderer: lyric syllables of the record that found no note.
    int unplacedSyllables = 0;
};

// The renderers the page loop calls: `txttopic` for note records, `TxtToPic2`
// for all others, and the bar count of a note record (`GetStrBar`). Whatever a
// renderer draws while the primitives record becomes the record's drawing
// cache; a renderer that must not be cached stops the recording itself.
class RecordRenderer {
public:
    virtual ~RecordRenderer() = default;
    virtual void renderNote(RenderContext& context) = 0;
    virtual void renderText(RenderContext& context) = 0;
    // Bars of a note record's text (0 when its property string takes it out of bar counting).
    virtual int barCount(const QString& text, const QString& properties) const = 0;
};

} // namespace kantorel

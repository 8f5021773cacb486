#pragma once

#include "store/Schema.h"

namespace kantorel {

// Every question the program asks of a document, as a fixed SQL text with
// parameters. Values are always bound, never pasted into the text.
enum class Query {
    MemAll,              // every record
    MemTop1,             // a cheap cursor used only to append records
    MemForAppend,        // no rows, every column: appending many records without reading any
    MemByKey,            // bh = ?1
    MemPlaceByKey,       // bh = ?1: only the layer, page, box, note flag, kind and angle (no text, no cache)
    MemByPage,           // p = ?1, in ascending y (drawing order)
    MemOrderByY,         // all records in ascending y (text score order)
    MemOrderByPageDesc,  // the highest page first (page count)
    MemTitles,           // title records: bak contains "BT"
    MemByLayerAndPage,   // t = ?1 and p = ?2
    MemPageNumbersOnPage,// page-number records (bak "YM") of page ?1
    MemPageNumbers,      // every page-number record
    MemBarCountOnPage,   // the hidden bar-count record (bak "BC") of page ?1
    MemNotes,            // note records
    MemNotesOnPage,      // note records of page ?1, in ascending y
    MemCentreInBox,      // records of page ?5 whose centre lies in x ?1..?2, y ?3..?4
    MemCentreInBoxByY,   // the same, in ascending y (box selection)
    MemCentreInBoxAnyPage, // records of every page whose centre lies in x ?1..?2, y ?3..?4, ascending y
    HeaderAll,
    TractAll,
    TractOrderByT,
    PlaylistAll,
    TemplateAll,
};

// Statements that change many rows at once.
enum class Statement {
    ClearAllCaches,       // draw = '' in every record
    ClearPageCaches,      // draw = '' in the records of page ?1
    ClearRecordCache,     // draw = '' in record ?1
    ShiftPagesAfter,      // p = p + 1 where p > ?1
    ShiftPagesFrom,       // p = p + 1 where p >= ?1
    DeletePage,           // delete records of page ?1
    PullPagesAfter,       // p = p - 1 where p > ?1
    DeleteLayerOnPage,    // delete records where t = ?1 and p = ?2
    DeleteAllTracks,
    DeletePageNumbers,    // delete every page-number record
    ClearPageNumberCaches,// draw = '' in the page-number records of page ?1
    DeleteTitles,         // delete every title record (bak contains "BT")
    ClearPicturesWithin,  // draw = '' in records of page ?1 with ?2 < y < ?3 whose cache begins "DI"
    ClearNoteAbove,       // draw = '' in the nearest note record (t = 1) of page ?1 above y ?2
    ClearLyricsBelow,     // draw = '' in lyric records (t = 2) of page ?1 below y ?2, up to the next note record
};

struct QueryDef {
    Table table;
    const char* sql;
    int parameterCount;
};

const QueryDef& queryDef(Query q);
const char* statementSql(Statement s);
int statementParameterCount(Statement s);

} // namespace kantorel

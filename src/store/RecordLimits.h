#pragma once

// How much one record may hold. The in-place editor stops typing note code at
// kMaxNoteText characters and no import makes a longer note record; a title or
// a text of words may be longer (a page of lyrics), but not without end. A
// document with a longer record was made by something else: it is refused when
// opened, with the record and its length named, instead of taking gigabytes or
// minutes to lay out.

namespace kantorel {

// Characters of one note record's code.
inline constexpr int kMaxNoteText = 65535;
// Characters of any other record's text (titles, words, lyrics).
inline constexpr int kMaxRecordText = 2 * 1024 * 1024;

} // namespace kantorel

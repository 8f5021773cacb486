#pragma once

// How much one record may hold. The in-place editor stops typing at this
// length and no import makes a longer record, so a document with a longer one
// was made by something else: it is refused when opened, with the record and
// its length named, instead of taking gigabytes or minutes to lay out.

namespace kantorel {

// Characters of one record's text (note code, words, a picture's reference).
inline constexpr int kMaxRecordText = 65535;

} // namespace kantorel

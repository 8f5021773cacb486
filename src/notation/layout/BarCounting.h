#pragma once

#include <QString>

namespace kantorel::notation {

// `GetStrBar`: the number of bars of a note record's text. 0 when sub-field 1 of
// the property string is "0"; otherwise, in each line, a bar character counts when
// a note came after the last bar character counted (a note at the end of one line
// carries on into the next), and the largest line count is the result.
int GetStrBar(const QString& text, const QString& properties);

} // namespace kantorel::notation

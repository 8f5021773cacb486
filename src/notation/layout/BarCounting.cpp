/*
 * Counts the bars of a note record's text unless the property string turns counting off, and keeps
 * the largest count any one line reaches.
 */
#include "notation/layout/BarCounting.h"

#include "notation/code/NotationCode.h"
#include "store/PropertyString.h"

#include <algorithm>

namespace kantorel::notation {

int GetStrBar(const QString& text, const QString& properties)
{
    if (!PropertyString(properties).countsBars())
        return 0;
    int largest = 0;
    bool noteSince = false;
    for (const QString& line : splitNoteLines(text)) {
        int count = 0;
        for (QChar c : line) {
            if (isNoteChar(c)) {
                noteSince = true;
            } else if (isBarChar(c) && noteSince) {
                ++count;
                noteSince = false;
            }
        }
        largest = std::max(largest, count);
    }
    return largest;
}

} // namespace kantorel::notation

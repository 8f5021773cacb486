#pragma once

#include <QByteArray>

namespace kantorel::midiimport {

// A variable-length quantity of a track at `at` (at most four bytes, none
// read past `end`); false when it runs past the end or a fourth byte still
// says that more follow.
inline bool readVarLen(const QByteArray& file, qsizetype& at, qsizetype end, quint32& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= end)
            return false;
        const quint8 b = quint8(file.at(at++));
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return true;
    }
    return false;
}

} // namespace kantorel::midiimport

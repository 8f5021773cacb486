#include "notation/code/Tuplet.h"

#include "notation/code/NotationCode.h"

#include <algorithm>

namespace kantorel::notation {

namespace {

// Where a group opened by open ends: the index of its closer, or the end of the
// line when it has none.
qsizetype groupEnd(const QString& text, qsizetype open, QChar closer)
{
    qsizetype i = open + 1;
    while (i < text.size() && text.at(i) != closer && !isLineBreak(text.at(i)))
        ++i;
    return i;
}

int exponentBound(double u)
{
    if (u == 32)
        return 8;
    if (u == 16)
        return 4;
    if (u == 8)
        return 3;
    if (u == 4)
        return 2;
    if (u == 2)
        return 1;
    return 0;
}

} // namespace

int jsuandly(qsizetype pos, const QString& text, QChar closer)
{
    if (pos < 0 || pos >= text.size())
        return 0;

    // A duration mark written before the opener belongs to its first note, so the
    // sum starts right after the note or chord that precedes the opener.
    qsizetype start = pos;
    while (start > 0) {
        const QChar c = text.at(start - 1);
        if (isLineBreak(c) || isNoteChar(c) || c == u'w')
            break;
        --start;
    }

    double sum = 0;
    double u = 0;
    double last = 0;
    int pending = 8;
    bool closerSeen = false;
    enum { NoDashYet, InFirstDashRun, FirstDashRunOver } dashRun = NoDashYet;

    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isLineBreak(c))
            break;
        if (c == u'!' || c == u'#') {
            // Grace groups count nothing and leave the pending value alone.
            i = groupEnd(text, i, c == u'!' ? u'@' : u'$');
            continue;
        }
        if (isDurationLetter(c)) {
            pending = durationLetterUnits(c);
            continue;
        }
        if (c == u';') {
            last /= 2;
            sum += last;
            u = std::max(u, last);
            continue;
        }
        if (c == closer && i > pos) {
            closerSeen = true;
            continue;
        }
        const bool chord = c == u'q';
        if (!chord && !isNoteChar(c))
            continue;

        double value = pending;
        if (chord) {
            const qsizetype end = groupEnd(text, i, u'w');
            for (qsizetype k = i + 1; k < end; ++k) {
                if (isDurationLetter(text.at(k))) {
                    value = durationLetterUnits(text.at(k));
                    break;
                }
            }
            i = end;
        }
        if (c == u':' && dashRun != FirstDashRunOver) {
            // The first run of dashes lengthens the note it prolongs.
            dashRun = InFirstDashRun;
            u += value;
        } else {
            if (dashRun == InFirstDashRun)
                dashRun = FirstDashRunOver;
            u = std::max(u, value);
        }
        sum += value;
        last = value;
        pending = 8;
        if (closerSeen)
            break;
    }

    const int bound = exponentBound(u);
    for (int n = 2; n <= 50; ++n) {
        for (int k = 0; k <= bound; ++k) {
            if (sum == double(n) * double(1 << k))
                return n;
        }
    }
    return 0;
}

int defaultTupletP(int n)
{
    switch (n) {
    case 2:
        return 3;
    case 4:
        return 3;
    case 8:
        return 6;
    default:
        break;
    }
    if (n < 1)
        return 0;
    int p = 1;
    while (p * 2 <= n)
        p *= 2;
    return p;
}

TupletScale tupletScale(int n, int writtenRatio)
{
    TupletScale s;
    if (n <= 0)
        return s;
    if (writtenRatio > 0 && n == 2) {
        s.num = 2;
        s.den = 3;
        s.snapColumns = 60;
        return s;
    }
    const int p = writtenRatio > 0 ? writtenRatio : defaultTupletP(n);
    s.num = p;
    s.den = n;
    s.snapColumns = 10 * p;
    return s;
}

} // namespace kantorel::notation

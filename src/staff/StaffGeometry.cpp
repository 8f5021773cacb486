#include "staff/StaffGeometry.h"

#include "notation/fonts/FontMetrics.h"

#include <algorithm>

namespace kantorel::staff {

StaffMetrics staffMetrics(int fs, double drawSize, double tppx, double tppy)
{
    StaffMetrics m;
    m.fs = fs;
    m.size = drawSize;
    m.S = notation::fontH(fs) * tppy * 0.24;
    m.stemLength = 3.3 * m.S;
    m.A = notation::fontW(fs) * tppx * 0.83;
    return m;
}

int octaveCodeOf(QChar mark)
{
    switch (mark.unicode()) {
    case u'8':
        return -1;
    case u'9':
        return -2;
    case u'*':
        return 1;
    case u'(':
        return 2;
    default:
        return 0;
    }
}

int staffStep(int digit, int octaveCode) { return digit - 7 * octaveCode; }

double noteGlyphY(double y0, int np, double S) { return y0 + (12 - np) * S / 2 - S; }

double restGlyphY(double y0, double S) { return y0 + 1.5 * S; }

int floorHalf(int np) { return np >= 0 ? np / 2 : -((-np + 1) / 2); }

LedgerRange ledgerLines(int np)
{
    LedgerRange r;
    if (np > 6) {
        // Step 13 is the first one that needs a line above the staff (k = 2).
        r.from = 2;
        r.to = 9 - floorHalf(np) - (np % 2);
    } else {
        // Steps 1 and 0 hang on the first line below (k = 8); −1 and −2 on the second.
        r.from = 8 - floorHalf(np);
        r.to = 8;
    }
    return r;
}

} // namespace kantorel::staff

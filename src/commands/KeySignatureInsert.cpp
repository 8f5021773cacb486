/*
 * Builds the text of a key-signature record from a request: the key index is clamped into the
 * key-name list, and a key change adds pivot notes built from the request's front and back sides.
 */
#include "commands/KeySignatureInsert.h"

#include "commands/KeySignature.h"

#include <algorithm>

namespace kantorel::commands {

namespace {

PivotNote pivot(const KeySignatureRequest::Side& side)
{
    PivotNote p;
    p.degree = QChar(u'0' + std::clamp(side.degree, 1, 7));
    p.up = side.up;
    // A side marked both up and down keeps only up; octaveUp likewise wins over octaveDown.
    p.down = side.down && !side.up;
    p.octaveUp = side.octaveUp;
    p.octaveDown = side.octaveDown && !side.octaveUp;
    return p;
}

} // namespace

QString keySignatureRecordText(const KeySignatureRequest& request)
{
    const int key = std::clamp(request.keyIndex, 0, int(keyNames().size()) - 1);
    if (!request.keyChange)
        return keySignatureText(key);
    return keyChangeText(key, pivot(request.front), pivot(request.back));
}

} // namespace kantorel::commands

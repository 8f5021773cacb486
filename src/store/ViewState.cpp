/*
 * Turns a document's view state to and from its comma-separated text and keeps the modified flag
 * and the clean position in step; parse accepts short text, and format writes every field back in
 * the same order.
 */
#include "store/ViewState.h"

#include <QStringList>

#include <algorithm>

namespace kantorel {

ViewState ViewState::parse(const QString& text)
{
    // Seven extra commas make f[0] to f[6] exist even for short text: fresh() leaves f[5] empty
    // (page -1) and f[6] empty (clean position taken from the undo position, 0).
    const QStringList f = (text + QStringLiteral(",,,,,,,")).split(QLatin1Char(','));
    ViewState v;
    v.undoPosition = f[0].toInt();
    v.undoCount = f[1].toInt();
    v.redoEnabled = f[2] == QLatin1String("True");
    v.undoEnabled = f[3] == QLatin1String("True");
    v.modified = f[4] == QLatin1String("1");
    bool ok = false;
    const int page = f[5].toInt(&ok);
    v.page = ok ? page : -1;
    // A state written without a clean position (a fresh entry) is clean where
    // it stands unless it is marked modified.
    const int clean = f[6].toInt(&ok);
    // A stored clean position below -1 reads as -1.
    v.cleanPosition = ok ? std::max(-1, clean) : (v.modified ? -1 : v.undoPosition);
    if (v.modified && v.cleanPosition == v.undoPosition)
        v.cleanPosition = -1;
    return v;
}

QString ViewState::format() const
{
    auto tf = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    QString s = QStringLiteral("%1,%2,%3,%4,%5,")
                    .arg(undoPosition)
                    .arg(undoCount)
                    .arg(tf(redoEnabled), tf(undoEnabled))
                    .arg(modified ? 1 : 0);
    s += (page >= 0 ? QString::number(page) : QString()) + QLatin1Char(',');
    s += QString::number(cleanPosition) + QLatin1Char(',');
    return s;
}

void ViewState::markChanged()
{
    modified = true;
    if (cleanPosition == undoPosition)
        cleanPosition = -1;
}

void ViewState::markClean()
{
    modified = false;
    cleanPosition = undoPosition;
}

} // namespace kantorel

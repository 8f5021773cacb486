#include "store/ViewState.h"

#include <QStringList>

namespace kantorel {

ViewState ViewState::parse(const QString& text)
{
    const QStringList f = (text + QStringLiteral(",,,,,,")).split(QLatin1Char(','));
    ViewState v;
    v.undoPosition = f[0].toInt();
    v.undoCount = f[1].toInt();
    v.redoEnabled = f[2] == QLatin1String("True");
    v.undoEnabled = f[3] == QLatin1String("True");
    v.modified = f[4] == QLatin1String("1");
    bool ok = false;
    const int page = f[5].toInt(&ok);
    v.page = ok ? page : -1;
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
    if (page >= 0)
        s += QString::number(page) + QLatin1Char(',');
    return s;
}

} // namespace kantorel

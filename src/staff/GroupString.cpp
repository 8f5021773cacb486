#include "staff/GroupString.h"

#include "notation/draw/DisplayList.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kantorel::staff {

using displaylist::number;
using displaylist::toNumber;

namespace {

// Entries are padded before they are split, so a short entry reads its missing
// fields as empty.
QStringList fieldsOf(const QString& entry)
{
    return (entry + QStringLiteral(",,,,,")).split(u',');
}

// Steps far outside any staff only come from damaged lists; they are kept in a
// range that the ledger-line loops can still walk.
int stepOf(const QString& field)
{
    const double v = toNumber(field);
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(v, -1000.0, 1000.0));
}

double coordinateOf(const QString& field)
{
    const double v = toNumber(field);
    return std::isfinite(v) ? v : 0;
}

} // namespace

QString entryFields(int np, double x, double y, QChar digit, const QString& accidentals)
{
    return u',' + QString::number(np) + u',' + number(x) + u',' + number(y) + u',' + QString(digit) + u','
           + accidentals + u';';
}

QString slurEntry(const QString& label, int np, double x, double y, QChar digit)
{
    return label + u',' + QString::number(np) + u',' + number(x) + u',' + number(y) + u',' + QString(digit)
           + u';';
}

QString entryText(const StaffEntry& e)
{
    return e.type + u',' + QString::number(e.np) + u',' + number(e.x) + u',' + number(e.y) + u',' + e.digit + u','
           + e.accidentals + u';';
}

std::vector<StaffEntry> readGroupString(const QString& list)
{
    std::vector<StaffEntry> out;
    QString previousType = QStringLiteral("1");
    const QStringList entries = list.split(u';');
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& text = entries[i];
        if (text.isEmpty())
            continue;
        // The last piece without its ";" is a type still waiting for its note.
        if (i == entries.size() - 1 && !text.contains(u','))
            continue;
        const QStringList f = fieldsOf(text);
        StaffEntry e;
        e.type = f[0].isEmpty() ? previousType : f[0];
        previousType = e.type;
        e.np = stepOf(f[1]);
        e.x = coordinateOf(f[2]);
        e.y = coordinateOf(f[3]);
        e.digit = f[4].isEmpty() ? QStringLiteral("0") : f[4];
        e.accidentals = f[5];
        out.push_back(e);
    }
    return out;
}

std::vector<SlurEntry> readSlurString(const QString& list)
{
    std::vector<SlurEntry> out;
    for (const QString& text : list.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = fieldsOf(text);
        SlurEntry e;
        e.label = f[0];
        e.np = stepOf(f[1]);
        e.x = coordinateOf(f[2]);
        e.y = coordinateOf(f[3]);
        e.digit = f[4].isEmpty() ? QStringLiteral("0") : f[4];
        out.push_back(e);
    }
    return out;
}

} // namespace kantorel::staff

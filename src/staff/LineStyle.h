#pragma once

// The display style of each line of a note record: property sub-field 8 holds
// one entry per line, separated by "|"; "WuXianPu" shows the line as a staff,
// anything else ("JianPu", or nothing) as numbered notation.

#include <QString>

namespace kantorel::staff {

inline const QString StaffStyle = QStringLiteral("WuXianPu");
inline const QString NumberedStyle = QStringLiteral("JianPu");

// The property string with the style of line `line` (counted from 0) set and
// every other field and entry left exactly as it was. Missing fields and entries
// before it are added empty.
QString withLineStyle(const QString& exp, int line, bool staff);

} // namespace kantorel::staff

#pragma once

#include <QString>
#include <QStringList>

namespace kantorel {

// The interface fonts named by the language file ("SysFont", "TitleFont",
// "StyleFont"). A name the machine does not have would leave controls in an
// arbitrary substitute, so it is replaced by the system's message font.
namespace InterfaceFont {

// The face used when the message font is unknown.
inline constexpr char kLastResortFamily[] = "Times New Roman";

// `name` when it is non-empty and occurs in `installedFamilies` (the installed
// family names joined by "|", searched as plain text, case-sensitive);
// otherwise `messageFont`, or "Times New Roman" when that is empty too.
QString check(const QString& name, const QString& installedFamilies, const QString& messageFont);

// The same check against this machine's font database and its general font.
QString checkInstalled(const QString& name);

QString joinFamilies(const QStringList& families);

} // namespace InterfaceFont

} // namespace kantorel

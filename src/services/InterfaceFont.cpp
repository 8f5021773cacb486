/*
 * Picks an interface font that exists on the machine. check is a pure function over strings.
 * checkInstalled feeds it the system font database's families and general font.
 */
#include "services/InterfaceFont.h"

#include <QFontDatabase>

namespace kantorel {

namespace InterfaceFont {

QString check(const QString& name, const QString& installedFamilies, const QString& messageFont)
{
    // The search is plain substring matching. For example, "Sans" is accepted when "DejaVu Sans"
    // is installed, and a name spanning a "|" would also match.
    if (!name.isEmpty() && installedFamilies.contains(name, Qt::CaseSensitive))
        return name;
    return messageFont.isEmpty() ? QString::fromLatin1(kLastResortFamily) : messageFont;
}

QString checkInstalled(const QString& name)
{
    const QString messageFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return check(name, joinFamilies(QFontDatabase::families()), messageFont);
}

QString joinFamilies(const QStringList& families)
{
    return families.join(u'|');
}

} // namespace InterfaceFont

} // namespace kantorel

/*
 * Registers each .ttf or .TTF file in a folder as an application font. Successful paths are
 * remembered in a process-wide set, so later calls count them again without adding them twice;
 * files that fail to load are not counted.
 */
#include "view/ProgramFonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QSet>

namespace kantorel {

int registerFontFolder(const QString& folder)
{
    static QSet<QString> registered;
    int count = 0;
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.TTF")}, QDir::Files);
    for (const QString& name : files) {
        const QString path = dir.absoluteFilePath(name);
        if (registered.contains(path) || QFontDatabase::addApplicationFont(path) >= 0) {
            registered.insert(path);
            ++count;
        }
    }
    return count;
}

} // namespace kantorel

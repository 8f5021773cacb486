#pragma once

#include <QList>
#include <QString>

namespace kantorel {

// The languages the user can switch to: every subfolder of the program
// folder's "lang" folder that holds a language.ini. Choosing one copies its
// file over the program folder's language.ini, which is the only copy the
// program ever reads.
namespace LanguageFolders {

// Longer subfolder names are cut to this many characters before use.
inline constexpr int kMaxFolderNameLength = 256;

struct Choice
{
    QString folderName;   // shown when there is no picture
    QString languageFile; // lang/<folder>/language.ini
    QString picture;      // lang/<folder>/name.gif, or empty when absent
};

// The choices under `langDir`, ordered by folder name.
QList<Choice> list(const QString& langDir);

// Copies lang/<folderName>/language.ini over `targetFile`. The target is
// replaced atomically, so a failed copy leaves the old language in place. A
// name that is empty, "." or "..", or holds a path separator is refused, so
// the copy never reads from outside `langDir`.
bool choose(const QString& langDir, const QString& folderName, const QString& targetFile,
            QString* error = nullptr);

} // namespace LanguageFolders

} // namespace kantorel

#pragma once

#include "services/LanguageFolders.h"

#include <QList>
#include <QString>

namespace kantorel {

class Language;
class ProgramFolder;
class UiPort;

// Switching the program's language: the chosen language's file is copied over
// the program's language file (the only copy ever read) and read again.
namespace LanguageSwitch {

// The language taken when none was chosen.
inline constexpr char kDefaultLanguage[] = "zh_CN";

// True when the program's language file is missing or holds only blanks: the
// chooser is shown at start-up.
bool needsChoice(const ProgramFolder& folder);

// The languages offered: the "lang" folder's subfolders with a language file.
QList<LanguageFolders::Choice> available(const ProgramFolder& folder);

// The language whose file equals the program's language file, or an empty
// text when none does (a file edited by hand, or none at all).
QString current(const ProgramFolder& folder);

// Makes `folderName` the program's language. The name must be one of
// available() exactly as listed, so no text from outside picks a path.
// Reloads `language` and Qt's own texts. False, with the language file and
// `language` unchanged, when the name is not offered or the copy fails.
bool switchTo(const ProgramFolder& folder, const QString& folderName, Language& language,
              QString* error = nullptr);

// The "Language" menu: the chooser through `ui`, then switchTo(). True when
// the language changed (the window then translates itself again).
bool choose(const ProgramFolder& folder, UiPort& ui, Language& language);

// Start-up: when the language file is missing or empty, the chooser is shown
// (when `ui` is given); without a choice the default language is taken, or the
// first one offered. Then the file is read and Qt's texts follow. Never
// fails: with no language at all every text shows as its key.
void prepare(const ProgramFolder& folder, UiPort* ui, Language& language);

} // namespace LanguageSwitch

// Loads Qt's own translation for a language code such as "zh_CN" (so the
// buttons of Qt's dialogs follow the program's language) and replaces the one
// installed before. English, an empty code, or a code without Qt translation
// leaves Qt's built-in English texts; false in the last case.
bool installQtTranslation(const QString& languageCode);

} // namespace kantorel

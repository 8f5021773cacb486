#pragma once

// The texts of the Help menu: the quick start (from the language file, so it
// reads in the user's language), the list of shortcut keys, and About with the
// version and the licences of the music faces and the libraries. Pages are
// small HTML documents for a text browser; language texts are escaped.

#include <QList>
#include <QString>

#include <functional>

namespace kantorel::help {

using Translate = std::function<QString(const QString& key)>;

// A language text as HTML: escaped, "[R]" a line break.
QString languageHtml(const QString& text);

// "Help_QuickStartText" under the title "Help_QuickStart".
QString quickStartHtml(const Translate& tr);

struct ShortcutEntry {
    QString command; // the caption as the menu shows it, without "&"
    QString keys;    // the key sequence as the platform writes it
};

// The commands that have keys, in menu order, then the keys of note entry
// ("Help_NoteKeys", one "key: action" per "[R]").
QString shortcutListHtml(const QList<ShortcutEntry>& commands, const Translate& tr);

// The program's version ("5.2.0").
QString programVersion();

// The program, its version and the licences of what it ships and links.
QString aboutHtml(const QString& version, const Translate& tr);

} // namespace kantorel::help

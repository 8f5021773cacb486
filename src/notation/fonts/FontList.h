#pragma once

#include "store/ProgramFolder.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kantorel::notation {

// The list of the music faces the program ships (`fontfile`): the file
// "Fonts/info.ini", one "face=file" line per face. The file names are names
// inside the program's own "Fonts" folder and nothing else.
class FontList {
public:
    struct Entry {
        QString face;
        QString file;
    };

    // The lines a missing list file is created with.
    static const QStringList& defaultLines();

    // Reads the list file, creating it with the default lines when it is missing.
    // Lines that are empty, have no "=", or name a file outside the "Fonts"
    // folder (a path separator or "..") are left out.
    static FontList load(const ProgramFolder& folder);
    // Reads list text; the same rules as load.
    static FontList parse(const QString& text);

    // The file of a face, or empty when the face is not listed. Face names are
    // compared without regard to case ("KRss2" finds "KRSS2").
    QString fileFor(const QString& face) const;
    const QList<Entry>& entries() const { return m_entries; }

    // True when a list file name can only mean a file directly in "Fonts".
    static bool isPlainFileName(const QString& file);

private:
    QList<Entry> m_entries;
};

// True when a family of that name is installed (registered with the font
// database or present on the system); compared without regard to case.
bool isFontInstalled(const QString& face);
// The installed family names, lower-cased, for repeated lookups.
QStringList installedFontNamesLower();

// Makes a face from the program's "Fonts" folder drawable by this process: its
// file is looked up in the list and registered with the font database. True
// when the face is then found among the installed fonts.
bool installFace(const QString& face, const FontList& list, const ProgramFolder& folder);

// Registers every face the program ships, at start-up: the listed ones and
// every other font file in the "Fonts" folder (the staff face KRWX has no line
// of its own in the list). Creates the list file when it is missing. Returns
// the families registered.
QStringList registerShippedFaces(const ProgramFolder& folder);
// Registers every face file of a folder (once per run) without touching its
// list file; returns the families registered. For tools that only draw.
QStringList registerFontFolder(const QString& folder);

// Whether text can be drawn with a face: a space is drawn with it, and the
// face fails when it is unavailable, that is when drawing falls back to
// another family.
bool canDrawFont(const QString& face);

} // namespace kantorel::notation

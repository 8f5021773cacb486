#pragma once

#include <QString>

namespace kantorel {

// The one place that decides where the program's files live. The program
// folder holds the shipped defaults (blank document, fonts, language files,
// picture folders). When it is writable (a copy on a removable drive, a build
// tree) it also holds the writable files ("portable"); otherwise they live in
// the user's data folder, seeded from the program folder on first start.
class ProgramFolder {
public:
    ProgramFolder() = default;
    ProgramFolder(QString programDir, QString dataDir);
    // Decides for the folder of the running executable.
    static ProgramFolder detect(const QString& programDir);

    QString programDir() const { return m_programDir; }
    QString dataDir() const { return m_dataDir; }
    bool isPortable() const { return m_programDir == m_dataDir; }

    QString blankDocument() const;     // data.dat
    QString workFolder() const;        // doc
    QString languageFile() const;      // language.ini
    QString languagesFolder() const;   // lang
    QString recentFile() const;        // 0003.ini
    QString shortcutFile() const;      // keys.cfg
    QString midiInputFile() const;     // midiin.ini: the MIDI keyboard port chosen
    QString fontsFolder() const;       // Fonts (shipped faces)
    QString fontList() const;          // Fonts/info.ini
    QString wmfFolder() const;
    QString picFolder() const;
    QString conversionSource() const;  // changSrcdb.tmp
    QString conversionTarget() const;  // changTardb.tmp

    // Creates the writable folders and seeds the language file. Returns false
    // when the data folder cannot be made.
    bool prepare() const;

private:
    QString m_programDir;
    QString m_dataDir;
};

} // namespace kantorel

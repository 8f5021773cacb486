#pragma once

// The MIDI import dialog's flow: the file chosen, the track list read from it, and
// "Apply", which reads the file again with the dialog's settings and lays the
// checked tracks out in a new untitled document. The settings and the track table
// stay as last used while the program runs. The dialog itself only shows the
// controls and calls the host; a test answers it through the UI port.

#include "midiimport/ImportDialogModel.h"
#include "midiimport/MidiFileReader.h"
#include "midiimport/MidiLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kantorel {
class UiPort;
}

namespace kantorel::midiimport {

// The dialog's controls.
struct ImportForm {
    int numerator = 4;      // "Beat": 1 … 12
    int denominator = 4;    // 2, 4, 8 or 16
    int key = 0;            // `cbodiao2`: an entry of importKeyNames()
    int semitones = 0;      // `cboDiao`: 0 … 12
    bool raise = true;      // "InsPitch" (otherwise "RdcPitch")
    bool fixBars = false;   // "FixBars"
    int barsPerLine = 4;    // `cboxiaojie`: 3 … 8
    bool ignoreChords = false;
    bool ignoreRests = false;
    bool ties = true;       // "UseNoteLine"
    QList<int> checked;     // the tracks whose items are checked
    int current = -1;       // the list's current item; -1 none
};

// The key list: "C", "#C", "bD", "D", … "B".
const QStringList& importKeyNames();
// The semitones of a key of that list (C 0 … B 11).
int importKeySemitones(int key);
// The settings the controls stand for.
ImportSettings settingsFromForm(const ImportForm& form, ImportSettings settings);

// What the dialog asks of the program while it is open.
class ImportDialogHost {
public:
    virtual ~ImportDialogHost() = default;
    // The controls as they stand when the dialog opens.
    virtual ImportForm openingForm() const = 0;
    virtual QString fileName() const = 0;
    // One item per track of the last reading (empty when it failed).
    virtual QStringList trackItems() const = 0;
    // The item selected at first; -1 with no tracks.
    virtual int initialItem() const = 0;
    // "OpenMIDIFile": asks for a file and reads it with the metre reset to 4/4.
    // False when no file was chosen (then nothing changed).
    virtual bool openFile() = 0;
    // "Apply" (and "OK"): reads the file again with the form's settings and imports
    // the checked tracks. False when nothing was imported.
    virtual bool apply(const ImportForm& form) = 0;
};

class MidiImportFlow : public ImportDialogHost {
public:
    // Makes the new untitled document and lays the tracks into it (LoadMidiData).
    using CreateDocument = std::function<MidiLayoutResult(const std::vector<MidiTrack>& tracks, const ImportSettings&)>;

    MidiImportFlow(UiPort& ui, std::function<QString(const QString&)> translate, CreateDocument create);

    ImportForm openingForm() const override;
    QString fileName() const override { return m_file; }
    QStringList trackItems() const override;
    int initialItem() const override { return initialTrack(m_tracks); }
    bool openFile() override;
    bool apply(const ImportForm& form) override;

    // Reads a file chosen some other way, as "OpenMIDIFile" does.
    bool readFile(const QString& path);

    const ImportSettings& settings() const { return m_settings; }
    const std::vector<MidiTrack>& tracks() const { return m_tracks; }
    // The spelling of black keys for the next reading.
    void setSpelling(commands::Spelling spelling) { m_settings.spelling = spelling; }

private:
    // Reads m_file with m_settings; a failure shows "Err_MIDILoad" with the reason
    // and empties the list.
    bool read(bool reportFailure);
    QString tr(const QString& key) const { return m_tr(key); }

    UiPort& m_ui;
    std::function<QString(const QString&)> m_tr;
    CreateDocument m_create;
    ImportSettings m_settings;
    QString m_file;
    std::vector<MidiTrack> m_tracks;
};

} // namespace kantorel::midiimport

#pragma once

#include "app/dialogs/DialogText.h"
#include "midiimport/ImportFlow.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace kantorel {

// The MIDI import dialog ("MIDILoad"): the file, its tracks as a check list with
// their names and lengths, the metre, the transposition, bars per line and the
// options. Its buttons call the import host, which reads and imports.
class MidiImportDialog : public QDialog {
    Q_OBJECT
public:
    MidiImportDialog(midiimport::ImportDialogHost& host, DialogTranslate tr, QWidget* parent = nullptr);

    // The controls as they stand.
    midiimport::ImportForm form() const;

private:
    void showForm(const midiimport::ImportForm& form);
    void fillTracks(const QList<int>& checked, int current);
    void openFile();
    bool apply();

    midiimport::ImportDialogHost& m_host;
    QLineEdit* m_file = nullptr;
    QListWidget* m_tracks = nullptr;
    QComboBox* m_numerator = nullptr;
    QComboBox* m_denominator = nullptr;
    QComboBox* m_key = nullptr;
    QComboBox* m_semitones = nullptr;
    QRadioButton* m_raise = nullptr;
    QRadioButton* m_lower = nullptr;
    QCheckBox* m_fixBars = nullptr;
    QComboBox* m_bars = nullptr;
    QCheckBox* m_ignoreChords = nullptr;
    QCheckBox* m_ignoreRests = nullptr;
    QCheckBox* m_ties = nullptr;
};

} // namespace kantorel

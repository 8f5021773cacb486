#pragma once

#include "app/dialogs/DialogText.h"

#include <QDialog>

class QComboBox;
class QListWidget;

namespace kantorel {

namespace playback {
class InstrumentSettings;
}

// The instrument dialog ("InstrumentSet"): the tracks that have an instrument, a
// track chooser and the General MIDI programs. Clicking a program gives it to the
// selected track line; Add gives the chosen track the chosen program; Remove takes
// the selected line's instrument away. Every change is made at once.
class InstrumentDialog : public QDialog {
    Q_OBJECT
public:
    InstrumentDialog(playback::InstrumentSettings& settings, DialogTranslate tr, QWidget* parent = nullptr);

private:
    void refill(int select);

    playback::InstrumentSettings& m_settings;
    QListWidget* m_tracks = nullptr;
    QComboBox* m_track = nullptr;
    QListWidget* m_programs = nullptr;
};

} // namespace kantorel

#pragma once

#include "app/dialogs/DialogText.h"
#include "playback/MidiKeyboard.h"

#include <QDialog>

class QComboBox;

namespace kantorel {

// The MIDI keyboard's port: the first port there is, one port by name, or off.
class MidiInputDialog : public QDialog {
    Q_OBJECT
public:
    MidiInputDialog(const QStringList& ports, const playback::MidiInputChoice& choice, DialogTranslate tr,
                    QWidget* parent = nullptr);

    playback::MidiInputChoice choice() const;

private:
    QComboBox* m_ports = nullptr;
};

} // namespace kantorel

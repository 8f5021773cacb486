/*
 * Offers the MIDI input ports, plus one entry for the first port and one for off, and turns the
 * selection back into a MidiInputChoice. choice() reads each entry's item data, which is a port
 * name or one of the two markers.
 */
#include "app/dialogs/MidiInputDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

namespace kantorel {

namespace {
// The item data of the two entries that are not port names.
const QString kFirst = QStringLiteral("\x01first");
const QString kOff = QStringLiteral("\x01off");
} // namespace

MidiInputDialog::MidiInputDialog(const QStringList& ports, const playback::MidiInputChoice& choice,
                                 DialogTranslate tr, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMidiInput"));
    setWindowTitle(dialogText(tr, QStringLiteral("Dlg_MidiInput")));
    auto* form = new QFormLayout(this);
    m_ports = new QComboBox(this);
    m_ports->setObjectName(QStringLiteral("cboMidiPort"));
    m_ports->setToolTip(dialogText(tr, QStringLiteral("Dlg_MidiInputPort")));
    m_ports->addItem(dialogText(tr, QStringLiteral("Dlg_MidiInputFirst")), kFirst);
    for (const QString& p : ports)
        m_ports->addItem(p, p);
    // A chosen keyboard that is unplugged now stays the choice until the user changes it.
    if (!choice.port.isEmpty() && !ports.contains(choice.port))
        m_ports->addItem(choice.port, choice.port);
    m_ports->addItem(dialogText(tr, QStringLiteral("Dlg_MidiInputOff")), kOff);
    // E.g. enabled with an empty port selects the first-port entry; enabled with a named port
    // selects that port; disabled selects off, whatever the port.
    const QString current = !choice.enabled ? kOff : choice.port.isEmpty() ? kFirst : choice.port;
    m_ports->setCurrentIndex(m_ports->findData(current));
    form->addRow(dialogText(tr, QStringLiteral("Dlg_MidiInputPort")), m_ports);
    if (ports.isEmpty()) {
        auto* none = new QLabel(dialogText(tr, QStringLiteral("Msg_MidiInNoPort")), this);
        none->setObjectName(QStringLiteral("labNoPort"));
        none->setWordWrap(true);
        form->addRow(none);
    }
    form->addRow(okCancelButtons(this, tr));
}

playback::MidiInputChoice MidiInputDialog::choice() const
{
    const QString data = m_ports->currentData().toString();
    playback::MidiInputChoice c;
    c.enabled = data != kOff;
    // Both marker entries give an empty port, so first port and off differ only in enabled.
    c.port = data == kFirst || data == kOff ? QString() : data;
    return c;
}

} // namespace kantorel

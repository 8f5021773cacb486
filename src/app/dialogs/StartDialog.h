#pragma once

#include "app/dialogs/DialogText.h"
#include "store/DialogChoices.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QPushButton;

namespace kantorel {

// "MyRecentDoc": up to ten recent documents as links ("recent0" …), each
// captioned with its file name without the extension and with the full path as
// tooltip, and five commands ("command0" new, "command1" open, "command2"
// history, "command3" MIDI import, "command4" nothing). Commands 2 and 3 are
// offered only once the main window is shown. Pointing at a command makes it
// the pending choice that Enter or Space confirms.
class StartDialog : public QDialog {
public:
    StartDialog(const QStringList& recent, bool windowShown, DialogTranslate tr, QWidget* parent = nullptr);
    StartChoice choice() const { return m_choice; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(const StartChoice& choice);

    StartChoice m_choice;
    StartChoice m_pending;
    QList<QPushButton*> m_commands;
};

} // namespace kantorel

#pragma once

#include "app/dialogs/DialogText.h"
#include "store/TransformChoices.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace kantorel {

// The transposition panel ("Transpose"): an amount of 1 to 12 semitones raised
// ("InsPitch") or lowered ("RdcPitch"), or a move from one key to another: either
// the key changes and the degrees stay ("OK"), or the notes move and their
// degrees are rewritten (raised or lowered to the new key). The key lists are
// editable, so a key can be typed; the command reads it.
class TranspositionDialog : public QDialog {
    Q_OBJECT
public:
    TranspositionDialog(const TranspositionChoice& initial, const QStringList& keys, DialogTranslate tr,
                        QWidget* parent = nullptr);
    TranspositionChoice choice() const;

private:
    void finish(bool up);
    void showMode();

    QRadioButton* m_bySemitones = nullptr;
    QRadioButton* m_byKey = nullptr;
    QRadioButton* m_keepDegrees = nullptr;
    QRadioButton* m_moveNotes = nullptr;
    QPushButton* m_raise = nullptr;
    QPushButton* m_lower = nullptr;
    QPushButton* m_changeKey = nullptr;
    QComboBox* m_amount = nullptr;
    QComboBox* m_from = nullptr;
    QComboBox* m_to = nullptr;
    bool m_up = true;
};

} // namespace kantorel

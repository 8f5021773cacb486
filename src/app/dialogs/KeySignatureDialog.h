#pragma once

#include "app/dialogs/DialogText.h"
#include "store/TransformChoices.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;

namespace kantorel {

// The key signature dialog (`frmInsetDiao`, "InsertNewKey"): the key, and with
// "KeyChgSign" the pivot note on each side of the change, each a degree with a
// sharp or flat and an octave up or down. Checking one box of a pair clears the other.
class KeySignatureDialog : public QDialog {
    Q_OBJECT
public:
    KeySignatureDialog(const QStringList& keys, DialogTranslate tr, QWidget* parent = nullptr);
    KeySignatureChoice choice() const;

private:
    struct Side {
        QGroupBox* box = nullptr;
        QComboBox* degree = nullptr;
        QCheckBox* up = nullptr;
        QCheckBox* down = nullptr;
        QCheckBox* octaveUp = nullptr;
        QCheckBox* octaveDown = nullptr;
    };
    QGroupBox* sideBox(Side& side, const QString& titleKey, const QString& name, const DialogTranslate& tr);
    static KeySignatureChoice::Side read(const Side& side);

    QComboBox* m_key = nullptr;
    QCheckBox* m_change = nullptr;
    Side m_front;
    Side m_back;
};

} // namespace kantorel

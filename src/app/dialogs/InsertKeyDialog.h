#pragma once

#include "app/dialogs/DialogText.h"
#include "store/InsertChoices.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace kantorel {

// "InsertNewKey" (`frmInsetDiao`): the key list `cbodiao`, "KeyChgSign" for a
// key change, and for the preceding and following key a degree list with the
// pairs "UpSign" / "DownSign" and "OctHigher" / "OctLower", of which at most
// one box is ticked.
class InsertKeyDialog : public QDialog {
public:
    explicit InsertKeyDialog(DialogTranslate tr, QWidget* parent = nullptr);
    KeySignatureRequest request() const;

private:
    struct SideControls {
        QComboBox* degree = nullptr;
        QCheckBox* up = nullptr;
        QCheckBox* down = nullptr;
        QCheckBox* octaveUp = nullptr;
        QCheckBox* octaveDown = nullptr;
    };
    QWidget* buildSide(const QString& suffix, const QString& titleKey, SideControls& side, const DialogTranslate& tr);
    static KeySignatureRequest::Side readSide(const SideControls& side);

    QComboBox* m_key = nullptr;
    QCheckBox* m_change = nullptr;
    SideControls m_front;
    SideControls m_back;
};

} // namespace kantorel

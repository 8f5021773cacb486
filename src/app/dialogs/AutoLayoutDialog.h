#pragma once

#include "app/dialogs/DialogText.h"
#include "store/TransformChoices.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;

namespace kantorel {

// The automatic layout dialog ("AutoAlignSettings"): the record width and the
// four gaps in hundreds of twips, and whether only the current page is laid out.
// OK stays refused while a field is not a number of 0 or more (the width more
// than 0); the message says so and the field keeps what was typed.
class AutoLayoutDialog : public QDialog {
    Q_OBJECT
public:
    AutoLayoutDialog(const AutoLayoutFields& fields, DialogTranslate tr, QWidget* parent = nullptr);
    AutoLayoutFields fields() const;

    void accept() override;

private:
    DialogTranslate m_tr;
    QLineEdit* m_width = nullptr;
    std::array<QLineEdit*, 4> m_gaps{};
    QCheckBox* m_onlyCurrentPage = nullptr;
};

} // namespace kantorel

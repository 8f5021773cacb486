/*
 * Builds the OK/Cancel row that every dialog shares. The captions come from the language lookup,
 * the object names are fixed, and the buttons are wired to the dialog's accept and reject. The
 * button box is parented to the dialog, which owns it; the caller only places it in a layout.
 */
#include "app/dialogs/DialogText.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace kantorel {

QDialogButtonBox* okCancelButtons(QDialog* dialog, const DialogTranslate& tr)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    box->setObjectName(QStringLiteral("buttons"));
    QPushButton* ok = box->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setText(dialogText(tr, QStringLiteral("OK")));
    QPushButton* cancel = box->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setText(dialogText(tr, QStringLiteral("Cancel")));
    // A pointer to the virtual QDialog::accept dispatches virtually, so a subclass override such
    // as a validating accept() still runs.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

} // namespace kantorel

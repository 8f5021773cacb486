/*
 * Builds a form of line edits filled from AutoLayoutFields. fields() reads them back as raw text.
 * accept() validates that text with commands::readAutoLayoutFields and keeps the dialog open with
 * a warning when the check fails. Because okCancelButtons wires OK to the virtual accept(), exec()
 * returns Accepted only after valid input.
 */
#include "app/dialogs/AutoLayoutDialog.h"

#include "commands/AutoLayout.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace kantorel {

AutoLayoutDialog::AutoLayoutDialog(const AutoLayoutFields& fields, DialogTranslate tr, QWidget* parent)
    : QDialog(parent), m_tr(std::move(tr))
{
    setObjectName(QStringLiteral("frmautoPB"));
    setWindowTitle(dialogText(m_tr, QStringLiteral("AutoAlignSettings")));
    auto* col = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_width = new QLineEdit(fields.width, this);
    m_width->setObjectName(QStringLiteral("txtWidth"));
    form->addRow(dialogText(m_tr, QStringLiteral("AllRecordWidth")), m_width);
    // The label order follows the gaps index; the object names txtGap0 to txtGap3 use the same
    // index.
    const char* const labels[4] = {"S-WDistance", "W-WDistance", "W-SDistance", "S-SDistance"};
    for (size_t i = 0; i < m_gaps.size(); ++i) {
        m_gaps[i] = new QLineEdit(fields.gaps[i], this);
        m_gaps[i]->setObjectName(QStringLiteral("txtGap%1").arg(i));
        form->addRow(dialogText(m_tr, QString::fromLatin1(labels[i])), m_gaps[i]);
    }
    col->addLayout(form);
    m_onlyCurrentPage = new QCheckBox(dialogText(m_tr, QStringLiteral("OnlyCurPage")), this);
    m_onlyCurrentPage->setObjectName(QStringLiteral("chkOnlyCurPage"));
    m_onlyCurrentPage->setChecked(fields.onlyCurrentPage);
    col->addWidget(m_onlyCurrentPage);
    col->addWidget(okCancelButtons(this, m_tr));
}

// Returns text exactly as typed; parsing is left to the commands layer.
AutoLayoutFields AutoLayoutDialog::fields() const
{
    AutoLayoutFields f;
    f.width = m_width->text();
    for (size_t i = 0; i < m_gaps.size(); ++i)
        f.gaps[i] = m_gaps[i]->text();
    f.onlyCurrentPage = m_onlyCurrentPage->isChecked();
    return f;
}

void AutoLayoutDialog::accept()
{
    // The text is not corrected; on a failed read the warning is shown and the dialog stays open
    // with the fields as they were.
    if (!commands::readAutoLayoutFields(fields())) {
        QMessageBox::warning(this, dialogText(m_tr, QStringLiteral("Msg_Tips")),
                             dialogText(m_tr, QStringLiteral("Err_InputInvalid")));
        return;
    }
    // Only input that passed the check reaches QDialog::accept.
    QDialog::accept();
}

} // namespace kantorel

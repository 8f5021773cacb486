/*
 * Shows a fixed HTML page with a single Close button. The caller supplies the object name, title,
 * page and Close caption, so one class serves every Help page. html() returns the browser's
 * regenerated HTML, not the string that was passed in.
 */
#include "app/dialogs/HelpDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kantorel {

HelpDialog::HelpDialog(const QString& objectName, const QString& title, const QString& html,
                       const QString& closeText, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    auto* col = new QVBoxLayout(this);
    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("txtHelp"));
    // Pages hold no links of their own; none is followed inside the program.
    m_text->setOpenLinks(false);
    m_text->setHtml(html);
    col->addWidget(m_text);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(closeText, QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("cmdClose"));
    // Close has the reject role, so exec() returns Rejected; there is no accept path.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    col->addWidget(buttons);
    resize(620, 520);
}

QString HelpDialog::html() const
{
    return m_text->toHtml();
}

} // namespace kantorel

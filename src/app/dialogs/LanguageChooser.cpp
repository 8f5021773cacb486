/*
 * Lists the language choices, one row each in the order given, and reports the folder name of the
 * selected row. Rows and m_languages share indices, which chosen() relies on.
 */
#include "app/dialogs/LanguageChooser.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>

namespace kantorel {

LanguageChooser::LanguageChooser(const QList<LanguageFolders::Choice>& languages, DialogTranslate tr, QWidget* parent)
    : QDialog(parent), m_languages(languages)
{
    setObjectName(QStringLiteral("LanguageChooser"));
    setWindowTitle(dialogText(tr, QStringLiteral("Language")));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("languages"));
    for (const LanguageFolders::Choice& c : languages) {
        auto* item = new QListWidgetItem(m_list);
        const QPixmap picture(c.picture);
        // A picture that fails to load falls back to the folder name as text. When it loads, the
        // folder name moves to the tooltip and the list's icon size grows to fit the largest
        // picture so far.
        if (!c.picture.isEmpty() && !picture.isNull()) {
            item->setIcon(QIcon(picture));
            m_list->setIconSize(m_list->iconSize().expandedTo(picture.size()));
            item->setToolTip(c.folderName);
        } else {
            item->setText(c.folderName);
        }
    }
    if (!languages.isEmpty())
        m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
    layout->addWidget(m_list);
    layout->addWidget(okCancelButtons(this, tr));
}

std::optional<QString> LanguageChooser::chosen() const
{
    const int row = m_list->currentRow();
    // Also covers an empty list, where the current row is -1.
    if (row < 0 || row >= m_languages.size())
        return std::nullopt;
    return m_languages[row].folderName;
}

} // namespace kantorel

/*
 * Lists undo snapshot entries in one of two orders given by the caller, switched by radio buttons.
 * Each row shows a reformatted text from shown() and keeps the raw entry in Qt::UserRole. A click
 * passes the raw entry to the Load callback, whose bool result is ignored, and the dialog stays
 * open. tr is called directly, unlike dialogText, so it must not be empty; an empty std::function
 * throws bad_function_call when called.
 */
#include "app/dialogs/HistoryDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kantorel {

HistoryDialog::HistoryDialog(QStringList byName, QStringList byTime, Load load, Translate tr, QWidget* parent)
    : QDialog(parent), m_byName(std::move(byName)), m_byTime(std::move(byTime)), m_load(std::move(load))
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(tr(QStringLiteral("HistoryRecord")));
    auto* column = new QVBoxLayout(this);
    auto* orders = new QHBoxLayout;
    m_sortByName = new QRadioButton(tr(QStringLiteral("SortByName")), this);
    m_sortByName->setObjectName(QStringLiteral("SortByName"));
    m_sortByTime = new QRadioButton(tr(QStringLiteral("SortByTime")), this);
    m_sortByTime->setObjectName(QStringLiteral("SortByTime"));
    m_sortByName->setChecked(true);
    orders->addWidget(m_sortByName);
    orders->addWidget(m_sortByTime);
    orders->addStretch();
    column->addLayout(orders);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstHistory"));
    // Entries are padded with spaces to line up the times.
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_list->setMinimumWidth(420);
    column->addWidget(m_list, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->addButton(tr(QStringLiteral("Tip_Close")), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cmdClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);

    // Only the name button is connected: the two buttons are exclusive, so toggling either one
    // toggles this one, and showOrder checks which is on.
    connect(m_sortByName, &QRadioButton::toggled, this, &HistoryDialog::showOrder);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item && m_load)
            m_load(item->data(Qt::UserRole).toString());
    });
    // m_before is set before the first showOrder because shown() uses it.
    m_before = tr(QStringLiteral("Step_Before"));
    showOrder();
}

QString HistoryDialog::shown(const QString& entry) const
{
    // "file | time | step": the time and what the step after this state did
    // come first; the file stays for who looks for it.
    const QStringList parts = entry.split(QStringLiteral(" | "));
    if (parts.size() < 3)
        return entry;
    return parts[1] + QStringLiteral("   ") + QString(m_before).replace(QStringLiteral("[VAL]"), parts[2])
           + QStringLiteral("   (") + parts[0].trimmed() + QLatin1Char(')');
}

void HistoryDialog::showOrder()
{
    // The list is rebuilt from scratch on each order change, so the selection is not kept.
    m_list->clear();
    for (const QString& entry : m_sortByTime->isChecked() ? m_byTime : m_byName) {
        auto* item = new QListWidgetItem(shown(entry), m_list);
        // The raw entry is stored so the loader receives the exact text, not the display form.
        item->setData(Qt::UserRole, entry);
    }
}

} // namespace kantorel

/*
 * Lets the user pick layers from a check list or with two radio shortcuts, and returns the picks
 * with two options as a LayerDialogChoice. The radio buttons act through checkOnly and checkAll,
 * which rewrite every item's check state. The user can still tick items by hand afterwards.
 * choice() reads only the items, not which radio button is set.
 */
#include "app/dialogs/LayerChoiceDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kantorel {

LayerChoiceDialog::LayerChoiceDialog(const QStringList& layerNames, int current, Translate tr, QWidget* parent)
    : QDialog(parent), m_current(current)
{
    setObjectName(QStringLiteral("frmSellayer"));
    setWindowTitle(tr(QStringLiteral("SelLayer")));
    auto* layout = new QVBoxLayout(this);
    m_layers = new QListWidget(this);
    m_layers->setObjectName(QStringLiteral("lstLayers"));
    m_layers->setAccessibleName(tr(QStringLiteral("SelLayer")));
    for (const QString& name : layerNames) {
        auto* item = new QListWidgetItem(name, m_layers);
        // Each item starts checked, matching the every-layer radio button set below.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    layout->addWidget(m_layers);
    m_currentOnly = new QRadioButton(tr(QStringLiteral("SelCurLayer")), this);
    m_currentOnly->setObjectName(QStringLiteral("optCurLayer"));
    m_all = new QRadioButton(tr(QStringLiteral("SelAllLayer")), this);
    m_all->setObjectName(QStringLiteral("optAllLayer"));
    m_all->setChecked(true);
    layout->addWidget(m_currentOnly);
    layout->addWidget(m_all);
    m_allPages = new QCheckBox(tr(QStringLiteral("SelEffOnAllpages")), this);
    m_allPages->setObjectName(QStringLiteral("chkAllPages"));
    m_clipboard = new QCheckBox(tr(QStringLiteral("Sel2Clipboard")), this);
    m_clipboard->setObjectName(QStringLiteral("chkToClipboard"));
    layout->addWidget(m_allPages);
    layout->addWidget(m_clipboard);
    // clicked, unlike toggled, fires only on a user click, so setChecked(true) below runs no
    // handler; the starting state comes from the checkAll() call at the end.
    connect(m_currentOnly, &QRadioButton::clicked, this, [this] { checkOnly(m_current); });
    connect(m_all, &QRadioButton::clicked, this, [this] { checkAll(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr(QStringLiteral("OK")));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr(QStringLiteral("Cancel")));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    checkAll();
}

void LayerChoiceDialog::checkOnly(int layer)
{
    // E.g. with four layers and layer 2, items 0, 1 and 3 are unchecked, and item 2 is checked and
    // made the current row.
    for (int i = 0; i < m_layers->count(); ++i)
        m_layers->item(i)->setCheckState(i == layer ? Qt::Checked : Qt::Unchecked);
    m_layers->setCurrentRow(layer);
}

void LayerChoiceDialog::checkAll()
{
    for (int i = 0; i < m_layers->count(); ++i)
        m_layers->item(i)->setCheckState(Qt::Checked);
    m_layers->setCurrentRow(m_current);
}

LayerDialogChoice LayerChoiceDialog::choice() const
{
    LayerDialogChoice c;
    // Walks the fixed size of c.layers, not the list. A slot beyond the listed layers is false,
    // and listed layers beyond that size are not reported.
    for (int i = 0; i < int(c.layers.size()); ++i)
        c.layers[i] = i < m_layers->count() && m_layers->item(i)->checkState() == Qt::Checked;
    c.allPages = m_allPages->isChecked();
    c.toClipboard = m_clipboard->isChecked();
    return c;
}

} // namespace kantorel

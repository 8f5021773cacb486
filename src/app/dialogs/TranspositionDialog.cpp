/*
 * A transposition dialog with two modes, a number of semitones or a move from one key to another.
 * A key move is done either by keeping the degrees or by moving the notes. showMode() enables the
 * controls of the current mode and shows either OK or the raise and lower buttons. Every closing
 * button except Cancel goes through finish(), which records the direction before accepting.
 * choice() then reads the mode, the texts, the direction and the way of a key move.
 */
#include "app/dialogs/TranspositionDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kantorel {

namespace {

// NoInsert leaves the list unchanged when a value is typed, and the typed text is still returned
// by currentText(). A current text that is not in the list stays as edit text.
QComboBox* editableList(QWidget* parent, const QString& name, const QStringList& items, const QString& current)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setCurrentText(current);
    return c;
}

} // namespace

TranspositionDialog::TranspositionDialog(const TranspositionChoice& initial, const QStringList& keys,
                                         DialogTranslate tr, QWidget* parent)
    : QDialog(parent), m_up(initial.up)
{
    setObjectName(QStringLiteral("picZhuanDiao"));
    setWindowTitle(dialogText(tr, QStringLiteral("TransposeWin")));
    auto* col = new QVBoxLayout(this);

    m_bySemitones = new QRadioButton(dialogText(tr, QStringLiteral("TransposeBySemitones")), this);
    m_bySemitones->setObjectName(QStringLiteral("optSemitones"));
    m_byKey = new QRadioButton(dialogText(tr, QStringLiteral("TransposeByKey")), this);
    m_byKey->setObjectName(QStringLiteral("optKeys"));

    QStringList amounts;
    for (int i = 1; i <= 12; ++i)
        amounts << QString::number(i);
    m_amount = editableList(this, QStringLiteral("cboZhuanDiao"), amounts, initial.amount);
    m_from = editableList(this, QStringLiteral("cboFromKey"), keys, initial.fromKey);
    m_to = editableList(this, QStringLiteral("cboToKey"), keys, initial.toKey);

    col->addWidget(m_bySemitones);
    auto* semitones = new QFormLayout;
    semitones->addRow(dialogText(tr, QStringLiteral("Semitones")), m_amount);
    col->addLayout(semitones);
    col->addWidget(m_byKey);
    auto* byKey = new QFormLayout;
    byKey->addRow(dialogText(tr, QStringLiteral("FromKey")), m_from);
    byKey->addRow(dialogText(tr, QStringLiteral("ToKey")), m_to);
    m_keepDegrees = new QRadioButton(dialogText(tr, QStringLiteral("TransposeKeepDegrees")), this);
    m_keepDegrees->setObjectName(QStringLiteral("optKeepDegrees"));
    m_keepDegrees->setToolTip(dialogText(tr, QStringLiteral("Tip_TransposeKeepDegrees")));
    m_moveNotes = new QRadioButton(dialogText(tr, QStringLiteral("TransposeMoveNotes")), this);
    m_moveNotes->setObjectName(QStringLiteral("optMoveNotes"));
    m_moveNotes->setToolTip(dialogText(tr, QStringLiteral("Tip_TransposeMoveNotes")));
    // Their own group: the two ways of a key move are not the panel's two modes.
    auto* keyWays = new QButtonGroup(this);
    keyWays->addButton(m_keepDegrees);
    keyWays->addButton(m_moveNotes);
    (initial.keepDegrees ? m_keepDegrees : m_moveNotes)->setChecked(true);
    byKey->addRow(m_keepDegrees);
    byKey->addRow(m_moveNotes);
    col->addLayout(byKey);

    // Raise and lower close the panel with their direction; a key move has its own.
    auto* buttons = new QDialogButtonBox(this);
    m_changeKey = buttons->addButton(dialogText(tr, QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
    m_changeKey->setObjectName(QStringLiteral("cmdChangeKey"));
    auto* raise = buttons->addButton(dialogText(tr, QStringLiteral("InsPitch")), QDialogButtonBox::AcceptRole);
    raise->setObjectName(QStringLiteral("cmdZengDiao"));
    auto* lower = buttons->addButton(dialogText(tr, QStringLiteral("RdcPitch")), QDialogButtonBox::AcceptRole);
    lower->setObjectName(QStringLiteral("cmdJianDiao"));
    m_raise = raise;
    m_lower = lower;
    auto* cancel = buttons->addButton(dialogText(tr, QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(raise, &QPushButton::clicked, this, [this] { finish(true); });
    connect(lower, &QPushButton::clicked, this, [this] { finish(false); });
    // A key change counts as upward. choice() still reports that direction.
    connect(m_changeKey, &QPushButton::clicked, this, [this] { finish(true); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    col->addWidget(buttons);

    (initial.byKey ? m_byKey : m_bySemitones)->setChecked(true);
    // Switching modes toggles both buttons of the pair, so watching one of each pair is enough to
    // catch every change.
    connect(m_bySemitones, &QRadioButton::toggled, this, [this] { showMode(); });
    connect(m_keepDegrees, &QRadioButton::toggled, this, [this] { showMode(); });
    showMode();
}

// Key-only controls are disabled in semitone mode. Keeping the degrees disables the from-key list
// as well, because the line below sets it again. Then only OK is visible. Otherwise raise and
// lower show and OK is hidden.
void TranspositionDialog::showMode()
{
    const bool byKey = m_byKey->isChecked();
    m_amount->setEnabled(!byKey);
    m_from->setEnabled(byKey);
    m_to->setEnabled(byKey);
    m_keepDegrees->setEnabled(byKey);
    m_moveNotes->setEnabled(byKey);
    // A key change has no direction: the degrees stay where they are.
    const bool keyChange = byKey && m_keepDegrees->isChecked();
    m_from->setEnabled(byKey && !keyChange);
    m_changeKey->setVisible(keyChange);
    m_raise->setVisible(!keyChange);
    m_lower->setVisible(!keyChange);
}

void TranspositionDialog::finish(bool up)
{
    // Cancel never reaches here, so after a rejection m_up still holds the initial direction.
    m_up = up;
    accept();
}

TranspositionChoice TranspositionDialog::choice() const
{
    TranspositionChoice c;
    c.byKey = m_byKey->isChecked();
    c.amount = m_amount->currentText();
    c.up = m_up;
    c.fromKey = m_from->currentText();
    c.toKey = m_to->currentText();
    c.keepDegrees = m_keepDegrees->isChecked();
    return c;
}

} // namespace kantorel

/*
 * Builds a key-signature form: a key list, a key-change box, and two identical side groups. In
 * each group the sharp/flat boxes and the octave boxes are paired so that at most one box of a
 * pair is ticked. buildSide fills the SideControls it is given by reference, and request() later
 * reads them through readSide. The sides are enabled only while key change is ticked, but
 * request() reads every control whatever its enabled state.
 */
#include "app/dialogs/InsertKeyDialog.h"

#include "commands/KeySignature.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kantorel {

namespace {

// Ticking one box of a pair clears the other.
void pair(QCheckBox* a, QCheckBox* b)
{
    // Unticking does nothing, so both boxes of a pair may be clear. Ticking b clears a, and the
    // resulting toggled(false) from a is ignored, so the two handlers never loop.
    QObject::connect(a, &QCheckBox::toggled, b, [b](bool on) {
        if (on)
            b->setChecked(false);
    });
    QObject::connect(b, &QCheckBox::toggled, a, [a](bool on) {
        if (on)
            a->setChecked(false);
    });
}

} // namespace

InsertKeyDialog::InsertKeyDialog(DialogTranslate tr, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInsetDiao"));
    setWindowTitle(dialogText(tr, QStringLiteral("InsertNewKey")));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_key = new QComboBox(this);
    m_key->setObjectName(QStringLiteral("cbodiao"));
    m_key->addItems(commands::keyNames());
    m_key->setCurrentIndex(0);
    // The "1 =" label is used as is, without the language lookup.
    form->addRow(QStringLiteral("1 ="), m_key);
    layout->addLayout(form);

    m_change = new QCheckBox(dialogText(tr, QStringLiteral("KeyChgSign")), this);
    m_change->setObjectName(QStringLiteral("Check1"));
    layout->addWidget(m_change);
    auto* sides = new QHBoxLayout;
    QWidget* front = buildSide(QStringLiteral("Front"), QStringLiteral("FrontKey"), m_front, tr);
    QWidget* back = buildSide(QStringLiteral("Back"), QStringLiteral("BackKey"), m_back, tr);
    sides->addWidget(front);
    sides->addWidget(back);
    layout->addLayout(sides);
    // The pivot matters only for a key change.
    front->setEnabled(false);
    back->setEnabled(false);
    connect(m_change, &QCheckBox::toggled, front, &QWidget::setEnabled);
    connect(m_change, &QCheckBox::toggled, back, &QWidget::setEnabled);
    layout->addWidget(okCancelButtons(this, tr));
}

QWidget* InsertKeyDialog::buildSide(const QString& suffix, const QString& titleKey, SideControls& side,
                                    const DialogTranslate& tr)
{
    auto* box = new QGroupBox(dialogText(tr, titleKey), this);
    box->setObjectName(QStringLiteral("fra") + suffix);
    auto* col = new QVBoxLayout(box);
    side.degree = new QComboBox(box);
    // The suffix keeps names unique across the two groups, e.g. "Combo1Front" and "Check3UpBack".
    side.degree->setObjectName(QStringLiteral("Combo1") + suffix);
    // The items are 1 to 7, so readSide turns an index into a degree by adding 1.
    for (int d = 1; d <= 7; ++d)
        side.degree->addItem(QString::number(d));
    col->addWidget(side.degree);
    // The lambda captures tr, box, col and suffix by reference, which holds because it runs only
    // inside buildSide.
    auto check = [&](const char* key, const QString& name) {
        auto* c = new QCheckBox(dialogText(tr, QString::fromLatin1(key)), box);
        c->setObjectName(name + suffix);
        col->addWidget(c);
        return c;
    };
    side.up = check("UpSign", QStringLiteral("Check3Up"));
    side.down = check("DownSign", QStringLiteral("Check3Down"));
    side.octaveUp = check("OctHigher", QStringLiteral("Check2Up"));
    side.octaveDown = check("OctLower", QStringLiteral("Check2Down"));
    pair(side.up, side.down);
    pair(side.octaveUp, side.octaveDown);
    return box;
}

KeySignatureRequest::Side InsertKeyDialog::readSide(const SideControls& side)
{
    KeySignatureRequest::Side s;
    // Adding the first item selects it, so the index is 0 to 6 and the degree 1 to 7.
    s.degree = side.degree->currentIndex() + 1;
    s.up = side.up->isChecked();
    s.down = side.down->isChecked();
    s.octaveUp = side.octaveUp->isChecked();
    s.octaveDown = side.octaveDown->isChecked();
    return s;
}

KeySignatureRequest InsertKeyDialog::request() const
{
    KeySignatureRequest r;
    // An empty key list gives index -1, which is clamped to 0.
    r.keyIndex = std::max(0, m_key->currentIndex());
    r.keyChange = m_change->isChecked();
    // Both sides are read even without a key change; a disabled group keeps whatever it last
    // showed.
    r.front = readSide(m_front);
    r.back = readSide(m_back);
    return r;
}

} // namespace kantorel

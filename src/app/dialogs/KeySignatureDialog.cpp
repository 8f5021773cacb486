/*
 * Builds the key signature form and reads it back as a KeySignatureChoice. The constructor fills
 * the key list and builds two matching side groups through sideBox. Those groups stay disabled
 * until the key change box is checked. choice() then copies the key index, that box and each side
 * through read. Disabled groups can still be read, so choice() returns their values whether or not
 * a key change is asked for.
 */
#include "app/dialogs/KeySignatureDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kantorel {

namespace {

// Two boxes of which at most one is checked.
void exclusivePair(QCheckBox* a, QCheckBox* b)
{
    // Only a check clears the partner. Clearing emits toggled(false), which the other handler
    // ignores, so the pair cannot bounce back and forth.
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

KeySignatureDialog::KeySignatureDialog(const QStringList& keys, DialogTranslate tr, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInsetDiao"));
    setWindowTitle(dialogText(tr, QStringLiteral("InsertNewKey")));
    auto* col = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_key = new QComboBox(this);
    m_key->setObjectName(QStringLiteral("cbodiao"));
    m_key->addItems(keys);
    // When keys is empty the index stays -1, and choice() reports that.
    m_key->setCurrentIndex(0);
    form->addRow(QStringLiteral("1="), m_key);
    col->addLayout(form);

    m_change = new QCheckBox(dialogText(tr, QStringLiteral("KeyChgSign")), this);
    m_change->setObjectName(QStringLiteral("Check1"));
    col->addWidget(m_change);
    auto* sides = new QHBoxLayout;
    sides->addWidget(sideBox(m_front, QStringLiteral("FrontKey"), QStringLiteral("Front"), tr));
    sides->addWidget(sideBox(m_back, QStringLiteral("BackKey"), QStringLiteral("Back"), tr));
    col->addLayout(sides);
    auto enableSides = [this](bool on) {
        m_front.box->setEnabled(on);
        m_back.box->setEnabled(on);
    };
    connect(m_change, &QCheckBox::toggled, this, enableSides);
    // toggled fires only on a change, so the starting disabled state is set by hand to match the
    // unchecked box.
    enableSides(false);
    col->addWidget(okCancelButtons(this, tr));
}

QGroupBox* KeySignatureDialog::sideBox(Side& side, const QString& titleKey, const QString& name,
                                       const DialogTranslate& tr)
{
    side.box = new QGroupBox(dialogText(tr, titleKey), this);
    side.box->setObjectName(QStringLiteral("fra") + name);
    auto* col = new QVBoxLayout(side.box);
    side.degree = new QComboBox(side.box);
    side.degree->setObjectName(QStringLiteral("Combo1") + name);
    // Degrees 1 to 7 as text; read() takes back only the first character of the chosen entry.
    for (int d = 1; d <= 7; ++d)
        side.degree->addItem(QString::number(d));
    col->addWidget(side.degree);
    // Builds one checkbox of the group; its object name gets the side's name appended, e.g.
    // "chkUp" plus "Front".
    auto check = [&](const char* key, const QString& objectName) {
        auto* b = new QCheckBox(dialogText(tr, QString::fromLatin1(key)), side.box);
        b->setObjectName(objectName + name);
        col->addWidget(b);
        return b;
    };
    side.up = check("UpSign", QStringLiteral("chkUp"));
    side.down = check("DownSign", QStringLiteral("chkDown"));
    side.octaveUp = check("OctHigher", QStringLiteral("chkOctUp"));
    side.octaveDown = check("OctLower", QStringLiteral("chkOctDown"));
    exclusivePair(side.up, side.down);
    exclusivePair(side.octaveUp, side.octaveDown);
    return side.box;
}

KeySignatureChoice::Side KeySignatureDialog::read(const Side& side)
{
    KeySignatureChoice::Side s;
    const QString d = side.degree->currentText();
    // An empty text falls back to degree '1'.
    s.degree = d.isEmpty() ? QChar(u'1') : d.at(0);
    s.up = side.up->isChecked();
    s.down = side.down->isChecked();
    s.octaveUp = side.octaveUp->isChecked();
    s.octaveDown = side.octaveDown->isChecked();
    return s;
}

KeySignatureChoice KeySignatureDialog::choice() const
{
    KeySignatureChoice c;
    c.keyIndex = m_key->currentIndex();
    c.keyChange = m_change->isChecked();
    c.front = read(m_front);
    c.back = read(m_back);
    return c;
}

} // namespace kantorel

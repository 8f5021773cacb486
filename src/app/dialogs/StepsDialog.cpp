/*
 * A dialog that edits two distances, across and down, for the grid or the ruler. The distances are
 * stored in twips and shown in millimetres at 56.7 twips per millimetre. The constructor converts
 * each stored value into a spin box, and values() converts back with rounding.
 */
#include "app/dialogs/StepsDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

#include <cmath>

namespace kantorel {

namespace {

// At this rate 567 twips are 10.0 mm.
constexpr double kTwipsPerMillimetre = 56.7;

QDoubleSpinBox* millimetres(QWidget* parent, const QString& name, int twips)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    // From half a millimetre, finer than any printed grid, to a whole page.
    box->setRange(0.5, 300);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    // A value outside the range is clamped by the spin box: 0 twips shows 0.5 mm and so comes back
    // as lround(28.35) = 28 twips.
    box->setValue(twips / kTwipsPerMillimetre);
    return box;
}

} // namespace

StepsDialog::StepsDialog(StepsKind kind, const StepsValues& values, Translate tr, QWidget* parent) : QDialog(parent)
{
    const bool grid = kind == StepsKind::Grid;
    setObjectName(grid ? QStringLiteral("frmGridSettings") : QStringLiteral("frmRulerSettings"));
    setWindowTitle(tr(grid ? QStringLiteral("GridSettings...") : QStringLiteral("RulerSettings...")));
    auto* form = new QFormLayout(this);
    m_across = millimetres(this, QStringLiteral("txtAcross"), values.across);
    m_down = millimetres(this, QStringLiteral("txtDown"), values.down);
    form->addRow(tr(QStringLiteral("Cap_StepAcross")), m_across);
    form->addRow(tr(QStringLiteral("Cap_StepDown")), m_down);
    m_across->setAccessibleName(tr(QStringLiteral("Cap_StepAcross")));
    m_down->setAccessibleName(tr(QStringLiteral("Cap_StepDown")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr(QStringLiteral("OK")));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr(QStringLiteral("Cancel")));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

StepsValues StepsDialog::values() const
{
    // Rounding to the nearest twip makes an unchanged value return as it was given: 10.0 mm gives
    // 567 twips again.
    return StepsValues{int(std::lround(m_across->value() * kTwipsPerMillimetre)),
                       int(std::lround(m_down->value() * kTwipsPerMillimetre))};
}

} // namespace kantorel

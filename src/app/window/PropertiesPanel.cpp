/*
 * Builds the dockable properties panel: five text boxes for position, size and angle, four check
 * boxes, a font line and a Change button. showValues fills the boxes and checks from record
 * values. boxes and readChecks give the typed state back, and changeRequested tells the window to
 * apply it. The reference box stored by setReferenceBox lets the ratio lock fill one side while
 * the other is typed.
 */
#include "app/window/PropertiesPanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kantorel {

namespace {

QLineEdit* numberBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaximumWidth(90);
    return box;
}

QCheckBox* checkBox(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A missing value disables the box and shows it unchecked; readChecks later turns a disabled box
// back into "no value".
void setCheck(QCheckBox* box, const std::optional<bool>& value)
{
    box->setEnabled(value.has_value());
    box->setChecked(value.value_or(false));
}

} // namespace

PropertiesPanel::PropertiesPanel(QWidget* parent) : QDockWidget(parent)
{
    setObjectName(QStringLiteral("picProperty"));
    // The panel can be moved and floated but not closed.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    auto* grid = new QGridLayout;
    m_x = numberBox(body, "txtX");
    m_y = numberBox(body, "txtY");
    m_w = numberBox(body, "txtW");
    m_h = numberBox(body, "txtH");
    m_angle = numberBox(body, "txtAngle");
    QLabel** labels[] = {&m_xLabel, &m_yLabel, &m_wLabel, &m_hLabel, &m_angleLabel};
    QLineEdit* boxes[] = {m_x, m_y, m_w, m_h, m_angle};
    // Each label gets its box's name with "lab" in place of the first three letters, so "txtX"
    // gives "labX". The label is made the box's buddy, in a grid row per box.
    for (int i = 0; i < 5; ++i) {
        *labels[i] = new QLabel(body);
        (*labels[i])->setObjectName(QStringLiteral("lab") + boxes[i]->objectName().mid(3));
        (*labels[i])->setBuddy(boxes[i]);
        grid->addWidget(*labels[i], i, 0);
        grid->addWidget(boxes[i], i, 1);
    }
    column->addLayout(grid);
    m_lock = checkBox(body, "chkLockWHR");
    m_barsEqual = checkBox(body, "chkBarEquSpilt");
    m_countBars = checkBox(body, "chkAllowBarCount");
    m_align = checkBox(body, "chkAlignWithNote");
    for (QCheckBox* b : {m_lock, m_barsEqual, m_countBars, m_align})
        column->addWidget(b);
    // These three stay disabled until showValues gives them a value.
    m_barsEqual->setEnabled(false);
    m_countBars->setEnabled(false);
    m_align->setEnabled(false);
    m_font = new QLabel(body);
    m_font->setObjectName(QStringLiteral("labFont"));
    column->addWidget(m_font);
    m_change = new QPushButton(body);
    m_change->setObjectName(QStringLiteral("btnChange"));
    column->addWidget(m_change);
    column->addStretch(1);
    setWidget(body);

    connect(m_change, &QPushButton::clicked, this, &PropertiesPanel::changeRequested);
    // Typing a width or height keeps the ratio while the lock is ticked.
    connect(m_w, &QLineEdit::textEdited, this, [this] { keepRatio(true); });
    connect(m_h, &QLineEdit::textEdited, this, [this] { keepRatio(false); });
}

void PropertiesPanel::retranslate(const Translate& tr)
{
    setWindowTitle(tr(QStringLiteral("Cap_Properties")));
    const QString width = tr(QStringLiteral("Cap_Width")).trimmed();
    const QString height = tr(QStringLiteral("Cap_Height")).trimmed();
    m_xLabel->setText(tr(QStringLiteral("Cap_PosX")));
    m_yLabel->setText(tr(QStringLiteral("Cap_PosY")));
    m_wLabel->setText(width);
    m_hLabel->setText(height);
    m_angleLabel->setText(tr(QStringLiteral("Cap_Angle")));
    m_x->setToolTip(tr(QStringLiteral("Cap_PosX")));
    m_y->setToolTip(tr(QStringLiteral("Cap_PosY")));
    m_w->setToolTip(width);
    m_h->setToolTip(height);
    m_angle->setToolTip(tr(QStringLiteral("Cap_Angle")));
    m_lock->setText(tr(QStringLiteral("LockW-H-R")));
    m_barsEqual->setText(tr(QStringLiteral("Cap_BarEquSpilt")));
    m_countBars->setText(tr(QStringLiteral("AllowBarCount")));
    m_align->setText(tr(QStringLiteral("AlignWithNote")));
    m_font->setToolTip(tr(QStringLiteral("Font")));
    m_change->setText(tr(QStringLiteral("Change")));
    // Every widget in this list is a button, so the cast is valid; each button's tooltip repeats
    // its caption.
    for (QWidget* w : std::initializer_list<QWidget*>{m_lock, m_barsEqual, m_countBars, m_align, m_change})
        w->setToolTip(static_cast<QAbstractButton*>(w)->text());
}

void PropertiesPanel::showValues(const commands::PropertyPanelValues& values)
{
    const commands::PanelBoxes shown = commands::panelBoxes(values);
    m_x->setText(shown.x);
    m_y->setText(shown.y);
    m_w->setText(shown.w);
    m_h->setText(shown.h);
    m_angle->setText(shown.angle);
    setCheck(m_barsEqual, values.barsEqual);
    setCheck(m_countBars, values.countBars);
    setCheck(m_align, values.alignWithNote);
    // An empty font face leaves the font line blank; otherwise the face is followed by its size.
    m_font->setText(values.fontFace.isEmpty() ? QString()
                                              : QStringLiteral("%1 %2").arg(values.fontFace).arg(values.fontSize));
}

void PropertiesPanel::clearBoxes()
{
    for (QLineEdit* box : {m_x, m_y, m_w, m_h, m_angle})
        box->clear();
}

void PropertiesPanel::setReferenceBox(double width, double height)
{
    m_refWidth = width;
    m_refHeight = height;
}

commands::PanelBoxes PropertiesPanel::boxes() const
{
    return commands::PanelBoxes{m_x->text(), m_y->text(), m_w->text(), m_h->text(), m_angle->text()};
}

void PropertiesPanel::readChecks(commands::PropertyPanelValues& values) const
{
    // A disabled box gives no value, so that property is left out of the change.
    const auto state = [](const QCheckBox* b) { return b->isEnabled() ? std::optional<bool>(b->isChecked()) : std::nullopt; };
    values.barsEqual = state(m_barsEqual);
    values.countBars = state(m_countBars);
    values.alignWithNote = state(m_align);
}

void PropertiesPanel::keepRatio(bool widthTyped)
{
    if (!m_lock->isChecked())
        return;
    bool ok = false;
    // The text is trimmed first, so " 120 " still counts as a number; a text that does not parse
    // leaves the other box alone.
    const double typed = (widthTyped ? m_w : m_h)->text().trimmed().toDouble(&ok);
    if (!ok)
        return;
    // The typed value and the two reference sides are passed with the typed side first. When
    // lockedSide gives no value, the other box is kept as it is.
    const std::optional<double> other = widthTyped ? commands::lockedSide(typed, m_refWidth, m_refHeight)
                                                   : commands::lockedSide(typed, m_refHeight, m_refWidth);
    if (other)
        (widthTyped ? m_h : m_w)->setText(QString::number(*other));
}

} // namespace kantorel

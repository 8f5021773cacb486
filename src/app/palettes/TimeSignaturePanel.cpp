/*
 * Two combo boxes choose the numerator and denominator from lists that the commands layer
 * supplies. Two bold labels with a line between them preview the choice, and they refresh whenever
 * either combo changes. The add button emits addRequested with both values read from the combo
 * texts at the moment of the click. retranslate only sets texts and tooltips, so the add button is
 * blank until it is called.
 */
#include "app/palettes/TimeSignaturePanel.h"

#include "commands/BarCommands.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kantorel {

TimeSignaturePanel::TimeSignaturePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picJiePai"));
    auto* grid = new QGridLayout(this);
    m_numerator = new QComboBox(this);
    m_numerator->setObjectName(QStringLiteral("cbojiepai"));
    m_numerator->addItems(commands::timeSignatureNumerators());
    // The starting choices are positions in the supplied lists.
    m_numerator->setCurrentIndex(3);
    m_denominator = new QComboBox(this);
    m_denominator->setObjectName(QStringLiteral("cbojiepai2"));
    m_denominator->addItems(commands::timeSignatureDenominators());
    m_denominator->setCurrentIndex(1);

    // The preview: the numerator over a line over the denominator.
    QFont big = font();
    // Six points larger than the widget's font and bold; a pixel-sized font reports a point size
    // of -1 here, giving 5 points.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_top = new QLabel(this);
    m_top->setObjectName(QStringLiteral("LabJiePai"));
    m_top->setAlignment(Qt::AlignCenter);
    m_top->setFont(big);
    m_bottom = new QLabel(this);
    m_bottom->setObjectName(QStringLiteral("LabJiePai2"));
    m_bottom->setAlignment(Qt::AlignCenter);
    m_bottom->setFont(big);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto* preview = new QVBoxLayout;
    preview->setSpacing(0);
    preview->addWidget(m_top);
    preview->addWidget(line);
    preview->addWidget(m_bottom);

    grid->addWidget(m_numerator, 0, 0);
    grid->addWidget(m_denominator, 1, 0);
    // The preview spans rows 0 and 1 beside both combos; the add button spans the full width
    // below.
    grid->addLayout(preview, 0, 1, 2, 1);
    m_add = new QPushButton(this);
    m_add->setObjectName(QStringLiteral("cmdaddJiePai"));
    m_add->setFocusPolicy(Qt::NoFocus); // the editor keeps the focus
    grid->addWidget(m_add, 2, 0, 1, 2);

    connect(m_numerator, &QComboBox::currentIndexChanged, this, &TimeSignaturePanel::refreshPreview);
    connect(m_denominator, &QComboBox::currentIndexChanged, this, &TimeSignaturePanel::refreshPreview);
    // The values are read when the button is clicked, not when the combos change.
    connect(m_add, &QPushButton::clicked, this, [this] { Q_EMIT addRequested(numerator(), denominator()); });
    // The indexes were set before the connections were made, so no change signal filled the
    // preview; this call does.
    refreshPreview();
}

void TimeSignaturePanel::retranslate(const std::function<QString(const QString&)>& tr)
{
    m_add->setText(tr(QStringLiteral("AddTo")));
    m_add->setToolTip(tr(QStringLiteral("Tip_AddTimeSignature")));
    m_numerator->setToolTip(tr(QStringLiteral("Tip_Numerator")));
    m_denominator->setToolTip(tr(QStringLiteral("Tip_Denominator")));
}

int TimeSignaturePanel::numerator() const
{
    // The combo text is parsed; text that is not a number gives 0.
    return m_numerator->currentText().toInt();
}

int TimeSignaturePanel::denominator() const
{
    return m_denominator->currentText().toInt();
}

void TimeSignaturePanel::refreshPreview()
{
    // The preview shows the combo texts exactly as listed.
    m_top->setText(m_numerator->currentText());
    m_bottom->setText(m_denominator->currentText());
}

} // namespace kantorel

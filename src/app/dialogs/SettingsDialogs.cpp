/*
 * Three modal settings dialogs that each copy the values they are given, show them in named
 * controls, and give back a changed copy when asked. Each dialog builds one control per setting,
 * keeps pointers to those controls, and reads them back in settings() or values() on top of the
 * stored copy, so fields it does not show pass through untouched. The notation dialog takes its
 * rows from notationSpacingNumbers() and notationSpacingFlags(). The chord dialog converts through
 * chordChoiceOf and chordSettingOf. The bar number dialog checks its values with settingsProblem
 * before it lets OK close it.
 */
#include "app/dialogs/SettingsDialogs.h"

#include "commands/SettingsCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLineEdit>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kantorel {

namespace {

QString key(const char* k) { return QString::fromLatin1(k); }

// The range is widened to take in the current value, so a stored value outside the usual bounds is
// shown as it is and is not clamped: minimum 6, maximum 60 and value 72 give a range of 6 to 72.
QSpinBox* spinBox(QWidget* parent, const QString& name, int minimum, int maximum, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(std::min(minimum, value), std::max(maximum, value));
    box->setValue(value);
    return box;
}

// The caption is the translated text of the control's own name, so the name is both its object
// name and its language key.
QCheckBox* checkBox(QWidget* parent, const QString& name, const DialogTranslate& tr, bool on)
{
    auto* box = new QCheckBox(dialogText(tr, name), parent);
    box->setObjectName(name);
    box->setChecked(on);
    return box;
}

} // namespace

// ---- notation spacing --------------------------------------------------------

NotationSpacingDialog::NotationSpacingDialog(const DocumentSettings& settings, DialogTranslate tr, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("CTLPPSetting"));
    setWindowTitle(dialogText(tr, QStringLiteral("CTLPPSetting")));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Each spin box is appended in the order of notationSpacingNumbers(). settings() relies on
    // that order, because it matches the boxes to the descriptors by index.
    for (const SettingNumber& n : notationSpacingNumbers()) {
        const int value = n.get(settings);
        const auto [lo, hi] = offeredRange(n, value);
        QSpinBox* box = spinBox(this, key(n.key), lo, hi, value);
        form->addRow(dialogText(tr, key(n.key)), box);
        m_numbers.append(box);
    }
    layout->addLayout(form);
    for (const SettingFlag& f : notationSpacingFlags()) {
        QCheckBox* box = checkBox(this, key(f.key), tr, f.get(settings));
        layout->addWidget(box);
        m_flags.append(box);
    }
    layout->addWidget(okCancelButtons(this, tr));
}

// Starts from the copy taken at construction, then writes each control back through the descriptor
// at the same index, numbers first and then flags.
DocumentSettings NotationSpacingDialog::settings() const
{
    DocumentSettings s = m_settings;
    const auto numbers = notationSpacingNumbers();
    for (qsizetype i = 0; i < m_numbers.size(); ++i)
        numbers[size_t(i)].set(s, m_numbers[i]->value());
    const auto flags = notationSpacingFlags();
    for (qsizetype i = 0; i < m_flags.size(); ++i)
        flags[size_t(i)].set(s, m_flags[i]->isChecked());
    return s;
}

// ---- chord ---------------------------------------------------------------------

ChordSettingDialog::ChordSettingDialog(const DocumentSettings& settings, DialogTranslate tr, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("ChordSet"));
    setWindowTitle(dialogText(tr, QStringLiteral("ChordSet")));
    // The stored spacing is split into a mode, a scale index and a font size, so each control can
    // show its part.
    const ChordChoice choice = chordChoiceOf(settings.chordSpacing);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    m_byScale = new QRadioButton(dialogText(tr, QStringLiteral("ChordCom")), this);
    m_byScale->setObjectName(QStringLiteral("ChordCom"));
    m_scale = new QComboBox(this);
    m_scale->setObjectName(QStringLiteral("ChordComValue"));
    // One entry per scale step with one decimal, so the index of the current entry is the scale
    // index that chordSettingOf expects.
    for (int i = 0; i < kChordScaleSteps; ++i)
        m_scale->addItem(QString::number(chordScaleChoice(i), 'f', 1));
    m_scale->setCurrentIndex(choice.scaleIndex);
    form->addRow(m_byScale, m_scale);

    m_bySize = new QRadioButton(dialogText(tr, QStringLiteral("ChordFont")), this);
    m_bySize->setObjectName(QStringLiteral("ChordFont"));
    // A stored size outside 6 to 60 widens the range, as spinBox does.
    m_size = spinBox(this, QStringLiteral("ChordFontValue"), 6, 60, choice.fontSize);
    form->addRow(m_bySize, m_size);

    (choice.bySize ? m_bySize : m_byScale)->setChecked(true);
    // Only the control of the chosen mode is enabled. The lambda below keeps this true, because
    // toggling one radio button of the pair also toggles the other.
    m_scale->setEnabled(!choice.bySize);
    m_size->setEnabled(choice.bySize);
    connect(m_byScale, &QRadioButton::toggled, this, [this](bool on) {
        m_scale->setEnabled(on);
        m_size->setEnabled(!on);
    });
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(this, tr));
}

DocumentSettings ChordSettingDialog::settings() const
{
    DocumentSettings s = m_settings;
    // The choice is decoded again from the stored value so the comparison below uses the same
    // terms the dialog showed.
    const ChordChoice before = chordChoiceOf(m_settings.chordSpacing);
    ChordChoice now;
    now.bySize = m_bySize->isChecked();
    now.scaleIndex = m_scale->currentIndex();
    now.fontSize = m_size->value();
    // A value the dialog shows unchanged is kept as stored.
    const bool same = now.bySize == before.bySize
        && (now.bySize ? now.fontSize == before.fontSize : now.scaleIndex == before.scaleIndex);
    if (!same)
        s.chordSpacing = chordSettingOf(now);
    return s;
}

// ---- bar numbers -------------------------------------------------------------

BarNumberDialog::BarNumberDialog(const SettingsValues& values, DialogTranslate tr, QWidget* parent)
    : QDialog(parent), m_values(values), m_tr(tr)
{
    setObjectName(QStringLiteral("BarNumSetting"));
    setWindowTitle(dialogText(tr, QStringLiteral("BarNumSetting")));
    const DocumentSettings& s = values.settings;
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    // Only the value 1 shows as checked; values() writes this field back only when the box no
    // longer matches that test.
    m_atLineStart = checkBox(this, QStringLiteral("BNShowInLineStart"), tr, s.barNumbersAtLineStart == 1);
    form->addRow(m_atLineStart);
    m_text = new QLineEdit(s.barNumberText, this);
    m_text->setObjectName(QStringLiteral("BarNumText"));
    form->addRow(dialogText(tr, QStringLiteral("BarNumText")), m_text);
    m_interval = spinBox(this, QStringLiteral("BNShowInbars"), 0, 9999, s.barNumberInterval);
    form->addRow(dialogText(tr, QStringLiteral("BNShowInbars")), m_interval);
    m_countFrom = spinBox(this, QStringLiteral("BNCountFrom"), -9999, 9999, s.barNumberCountFrom);
    form->addRow(dialogText(tr, QStringLiteral("BNCountFrom")), m_countFrom);
    m_startFrom = spinBox(this, QStringLiteral("BNStartFrom"), -9999, 9999, s.barNumberStartFrom);
    form->addRow(dialogText(tr, QStringLiteral("BNStartFrom")), m_startFrom);
    m_hidden = new QLineEdit(s.barNumberHideText, this);
    m_hidden->setObjectName(QStringLiteral("BNHideTXT"));
    form->addRow(dialogText(tr, QStringLiteral("BNHideTXT")), m_hidden);

    // An empty face stands for the interface font.
    m_font = new QComboBox(this);
    m_font->setObjectName(QStringLiteral("BarNumFont"));
    m_font->setEditable(true);
    // The empty first entry lets the interface font be chosen from the list as well as by clearing
    // the text.
    m_font->addItem(QString());
    m_font->addItems(QFontDatabase::families());
    m_font->setEditText(s.barNumberFont);
    form->addRow(dialogText(tr, QStringLiteral("Font")), m_font);
    // A size of 0 or less is drawn at 8, and the dialog offers that.
    m_fontSize = spinBox(this, QStringLiteral("BarNumFontSize"), 1, 999, s.barNumberFontSize > 0 ? s.barNumberFontSize : 8);
    form->addRow(dialogText(tr, QStringLiteral("lineFontSize")), m_fontSize);
    m_border = checkBox(this, QStringLiteral("BarShowBorder"), tr, values.barNumberBorder);
    form->addRow(m_border);

    layout->addLayout(form);
    // The label stays hidden until accept() refuses the values, and then it shows the reason.
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    layout->addWidget(m_problem);
    layout->addWidget(okCancelButtons(this, tr));
}

SettingsValues BarNumberDialog::values() const
{
    SettingsValues v = m_values;
    DocumentSettings& s = v.settings;
    // A stored value such as 2 shows unchecked and stays 2 if the box is left unchecked. Only a
    // real toggle rewrites it as 1 or 0.
    if ((s.barNumbersAtLineStart == 1) != m_atLineStart->isChecked())
        s.barNumbersAtLineStart = m_atLineStart->isChecked() ? 1 : 0;
    s.barNumberText = m_text->text();
    s.barNumberInterval = m_interval->value();
    s.barNumberCountFrom = m_countFrom->value();
    s.barNumberStartFrom = m_startFrom->value();
    s.barNumberHideText = m_hidden->text();
    // Spaces around a typed face are dropped, so text of spaces alone becomes the empty face.
    s.barNumberFont = m_font->currentText().trimmed();
    // A stored size of 0 or less was shown as 8, so saving writes 8 even if the field was left
    // alone.
    s.barNumberFontSize = m_fontSize->value();
    v.barNumberBorder = m_border->isChecked();
    return v;
}

void BarNumberDialog::accept()
{
    // values() is read again at the moment OK is pressed. A non-empty problem is treated as a
    // language key and shown translated, and the dialog stays open.
    const QString problem = settingsProblem(values());
    if (!problem.isEmpty()) {
        m_problem->setText(dialogText(m_tr, problem));
        m_problem->show();
        return;
    }
    QDialog::accept();
}

} // namespace kantorel

/*
 * Shows page setup values as line edits, combo boxes, a credits box, paper controls and check
 * boxes, and hands them back through values(). A copy of the values is kept in m_values. When the
 * user picks a paper or an orientation, the current width and height fields are copied into that
 * copy, passed through choosePaper or setLandscape, and the results are written back to the
 * fields. values() starts from that copy and overwrites each shown field with its control's
 * current state.
 */
#include "app/dialogs/PageSetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kantorel {

namespace {

// Sets the object name and returns the same widget, so creating and naming fit in one expression.
template <typename W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& entries, int index)
{
    auto* c = named(new QComboBox(parent), name);
    c->addItems(entries);
    // An index out of range goes to the nearest entry: with five entries, -1 selects the first and
    // 9 the last.
    c->setCurrentIndex(std::clamp(index, 0, int(entries.size()) - 1));
    return c;
}

} // namespace

PageSetupDialog::PageSetupDialog(const PageSetupValues& values, Translate tr, QWidget* parent)
    : QDialog(parent), m_values(values)
{
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(tr(QStringLiteral("Properties")));
    auto* form = new QFormLayout;

    m_title = named(new QLineEdit(values.title, this), "txtname");
    m_subtitle = named(new QLineEdit(values.subtitle, this), "txtsubname");
    m_style = named(new QLineEdit(values.style, this), "txtstyle");
    m_subtitle->setPlaceholderText(values.subtitleHint);
    m_style->setPlaceholderText(values.styleHint);
    form->addRow(tr(QStringLiteral("Dlg_Title")), m_title);
    form->addRow(tr(QStringLiteral("Dlg_Subtitle")), m_subtitle);
    form->addRow(tr(QStringLiteral("Dlg_Style")), m_style);

    auto* beatRow = new QHBoxLayout;
    // These combo boxes hold positions in the PageSetupLists lists, and values() returns
    // positions, not texts.
    m_beats = combo(this, "cbojiepai", PageSetupLists::beats(), values.beatsIndex);
    m_unit = combo(this, "cbojiepai2", PageSetupLists::beatUnits(), values.beatUnitIndex);
    beatRow->addWidget(m_beats);
    beatRow->addWidget(m_unit);
    beatRow->addStretch();
    form->addRow(tr(QStringLiteral("Beat")), beatRow);
    m_key = combo(this, "cbodiao", PageSetupLists::keys(), values.keyIndex);
    form->addRow(tr(QStringLiteral("Dlg_Key")), m_key);

    auto* tempoRow = new QHBoxLayout;
    m_tempoMark = combo(this, "Combo1", PageSetupLists::tempoMarks(), values.tempoMarkIndex);
    // The entries are note symbols of the music face.
    QFont markFont(QString::fromLatin1(PageSetupLists::kTempoMarkFace));
    // The tempo mark font is four points larger than the dialog's own font.
    markFont.setPointSize(font().pointSize() + 4);
    m_tempoMark->setFont(markFont);
    m_tempo = named(new QLineEdit(values.tempo, this), "txtspeed");
    tempoRow->addWidget(m_tempoMark);
    tempoRow->addWidget(m_tempo);
    form->addRow(tr(QStringLiteral("Dlg_TempoMark")), tempoRow);
    m_tempoWords = named(new QLineEdit(values.tempoWords, this), "Txtspeedstr");
    m_tempoWords->setPlaceholderText(values.tempoWordsHint);
    form->addRow(tr(QStringLiteral("Dlg_TempoWords")), m_tempoWords);

    m_credits = named(new QPlainTextEdit(this), "copy");
    // The stored credits use CRLF line breaks; they are shown with plain newlines and turned back
    // in values(), so "A\r\nB" shows as two lines and returns as "A\r\nB".
    m_credits->setPlainText(QString(values.credits).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    m_credits->setMaximumHeight(90);
    form->addRow(tr(QStringLiteral("Dlg_Credits")), m_credits);

    m_paper = named(new QComboBox(this), "cmbpaper");
    for (const Paper& p : values.papers)
        m_paper->addItem(p.name);
    // The custom-size entry follows the named papers, at index papers.size().
    m_paper->addItem(values.customPaperText);
    // The upper bound is papers.size(), not size minus one, so the custom entry can be chosen:
    // with three papers, any index of 3 or more selects it.
    m_paper->setCurrentIndex(std::clamp(values.paperIndex, 0, int(values.papers.size())));
    form->addRow(tr(QStringLiteral("Dlg_Paper")), m_paper);
    m_width = named(new QLineEdit(values.width, this), "txtwidth");
    m_height = named(new QLineEdit(values.height, this), "txtheight");
    form->addRow(tr(QStringLiteral("Cap_Width")).trimmed(), m_width);
    form->addRow(tr(QStringLiteral("Cap_Height")).trimmed(), m_height);
    auto* orientation = new QHBoxLayout;
    m_portrait = named(new QRadioButton(tr(QStringLiteral("VerDir")), this), "VerDir");
    m_landscape = named(new QRadioButton(tr(QStringLiteral("HorDir")), this), "HorDir");
    (values.landscape ? m_landscape : m_portrait)->setChecked(true);
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    orientation->addStretch();
    form->addRow(QString(), orientation);

    m_autoBraces = named(new QCheckBox(tr(QStringLiteral("AutoBraces")), this), "AutoBraces");
    m_autoBraces->setChecked(values.autoBraces);
    m_applyToTitles = named(new QCheckBox(tr(QStringLiteral("Apply2Title")), this), "Apply2Title");
    m_applyToTitles->setChecked(values.applyToTitles);
    form->addRow(QString(), m_autoBraces);
    form->addRow(QString(), m_applyToTitles);

    auto* buttons = named(new QDialogButtonBox(this), "buttons");
    auto* ok = named(buttons->addButton(tr(QStringLiteral("OK")), QDialogButtonBox::AcceptRole), "cmdOK");
    named(buttons->addButton(tr(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole), "cmdCancel");
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // activated fires only for the user's picks, so the index set above does not rewrite the
    // stored width and height.
    connect(m_paper, &QComboBox::activated, this, &PageSetupDialog::paperChosen);
    // Only the landscape button is watched; with the pair exclusive, its toggled signal covers a
    // switch in either direction.
    connect(m_landscape, &QRadioButton::toggled, this, &PageSetupDialog::orientationChosen);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);
}

void PageSetupDialog::paperChosen(int index)
{
    // The fields are copied into m_values first, so choosePaper works from what the user has typed
    // rather than the values at construction.
    m_values.width = m_width->text();
    m_values.height = m_height->text();
    m_values.landscape = m_landscape->isChecked();
    choosePaper(m_values, index);
    // Only width and height are written back; the other controls keep their state.
    m_width->setText(m_values.width);
    m_height->setText(m_values.height);
}

void PageSetupDialog::orientationChosen(bool landscape)
{
    m_values.width = m_width->text();
    m_values.height = m_height->text();
    // The toggle has already happened, so the orientation before it is the opposite of the new
    // one; storing that gives setLandscape the values as they stood before the switch.
    m_values.landscape = !landscape;
    setLandscape(m_values, landscape);
    m_width->setText(m_values.width);
    m_height->setText(m_values.height);
}

PageSetupValues PageSetupDialog::values() const
{
    // Starting from m_values keeps the paper sizes from the last paper or orientation change and
    // every field without a control.
    PageSetupValues v = m_values;
    v.title = m_title->text();
    v.subtitle = m_subtitle->text();
    v.style = m_style->text();
    v.beatsIndex = m_beats->currentIndex();
    v.beatUnitIndex = m_unit->currentIndex();
    v.keyIndex = m_key->currentIndex();
    v.tempoMarkIndex = m_tempoMark->currentIndex();
    v.tempo = m_tempo->text();
    v.tempoWords = m_tempoWords->text();
    // Newlines go back to CRLF, the form the credits came in.
    v.credits = m_credits->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // The custom entry comes back as papers.size().
    v.paperIndex = m_paper->currentIndex();
    v.width = m_width->text();
    v.height = m_height->text();
    v.landscape = m_landscape->isChecked();
    v.autoBraces = m_autoBraces->isChecked();
    v.applyToTitles = m_applyToTitles->isChecked();
    return v;
}

} // namespace kantorel

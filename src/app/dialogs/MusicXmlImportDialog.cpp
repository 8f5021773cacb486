/*
 * Builds a dialog that turns a MusicXML import choice into a part check list, a transposition spin
 * box and an optional bars-per-line count, and reads them back through choice(). The constructor
 * fills the controls from the initial choice, and choice() rebuilds a fresh choice from the
 * controls alone, so the widgets are the only state shared between the two.
 */
#include "app/dialogs/MusicXmlImportDialog.h"

#include "midiimport/MidiLayout.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kantorel {

namespace {

// The number of bars offered when the user first fixes them.
constexpr int DefaultBarsPerLine = 4;

} // namespace

MusicXmlImportDialog::MusicXmlImportDialog(const QStringList& parts, const MusicXmlImportChoice& initial,
                                           DialogTranslate tr, QWidget* parent)
    : QDialog(parent)
{
    const auto t = [&tr](const char* key) { return dialogText(tr, QString::fromLatin1(key)); };
    setObjectName(QStringLiteral("frmMusicXmlLoad"));
    setWindowTitle(t("Dlg_MusicXmlImport"));
    auto* column = new QVBoxLayout(this);

    auto* partsBox = new QGroupBox(t("Dlg_MusicXmlParts"), this);
    partsBox->setObjectName(QStringLiteral("grpParts"));
    auto* partsLayout = new QVBoxLayout(partsBox);
    m_parts = new QListWidget(partsBox);
    m_parts->setObjectName(QStringLiteral("lstParts"));
    m_parts->setToolTip(t("Dlg_MusicXmlPartsTip"));
    m_parts->setMinimumHeight(140);
    // Rows are zero-based while part numbers in the choice are one-based: row 0 is part 1, so an
    // initial choice listing 1 and 3 checks rows 0 and 2.
    for (int i = 0; i < parts.size(); ++i) {
        auto* item = new QListWidgetItem(parts[i], m_parts);
        Qt::ItemFlags flags = item->flags() | Qt::ItemIsUserCheckable;
        // Only the first parts fit the note records' lines.
        if (i >= midiimport::MaxImportedTracks)
            flags &= ~Qt::ItemIsEnabled;
        // Rows from MaxImportedTracks on stay visible but greyed out, and choice() skips them even
        // when their check state says checked.
        item->setFlags(flags);
        item->setCheckState(initial.parts.contains(i + 1) ? Qt::Checked : Qt::Unchecked);
    }
    partsLayout->addWidget(m_parts);
    column->addWidget(partsBox, 1);

    auto* settings = new QFormLayout;
    m_semitones = new QSpinBox(this);
    m_semitones->setObjectName(QStringLiteral("spnSemitones"));
    // Two octaves either way; the spin box holds an initial transposition outside that range to
    // the nearer end.
    m_semitones->setRange(-24, 24);
    m_semitones->setValue(initial.transposition);
    m_semitones->setToolTip(t("Dlg_MusicXmlSemitones"));
    settings->addRow(t("Dlg_Transpose"), m_semitones);

    auto* barsRow = new QHBoxLayout;
    m_fixBars = new QCheckBox(t("FixBars"), this);
    m_fixBars->setObjectName(QStringLiteral("chkFixBars"));
    m_bars = new QSpinBox(this);
    m_bars->setObjectName(QStringLiteral("spnBars"));
    m_bars->setRange(1, 64);
    m_bars->setToolTip(t("FixBars"));
    // A barsPerLine of zero or less means not fixed; the count then shows 4, so ticking the box
    // offers a starting value.
    const bool fixed = initial.barsPerLine > 0;
    m_fixBars->setChecked(fixed);
    m_bars->setValue(fixed ? initial.barsPerLine : DefaultBarsPerLine);
    m_bars->setEnabled(fixed);
    // The number counts only while bars per line are fixed.
    connect(m_fixBars, &QCheckBox::toggled, m_bars, &QWidget::setEnabled);
    barsRow->addWidget(m_fixBars);
    barsRow->addWidget(m_bars);
    barsRow->addStretch(1);
    settings->addRow(QString(), barsRow);
    column->addLayout(settings);

    column->addWidget(okCancelButtons(this, tr));
}

MusicXmlImportChoice MusicXmlImportDialog::choice() const
{
    MusicXmlImportChoice c;
    for (int i = 0; i < m_parts->count(); ++i)
        if (m_parts->item(i)->checkState() == Qt::Checked && (m_parts->item(i)->flags() & Qt::ItemIsEnabled))
            c.parts << i + 1;
    c.transposition = m_semitones->value();
    // -1 marks bars per line as not fixed, whatever the disabled spin box still shows.
    c.barsPerLine = m_fixBars->isChecked() ? m_bars->value() : -1;
    return c;
}

} // namespace kantorel

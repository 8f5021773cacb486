/*
 * Shows an import form and hands it to the import host, which opens files, lists tracks and
 * performs the import. The constructor builds the controls and fills them from the host's opening
 * form. showForm() and form() convert between an ImportForm and the controls. Open asks the host
 * for a file and refills the track list, and Apply and OK pass form() to the host. Track rows are
 * indices into the host's trackItems(), and ImportForm.checked and current hold those indices.
 */
#include "app/dialogs/MidiImportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kantorel {

namespace {

// Each entry carries its number as item data, so choose() and form() work with the value, not the
// shown text.
QComboBox* numberList(QWidget* parent, const QString& name, const QList<int>& values)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (int v : values)
        c->addItem(QString::number(v), v);
    return c;
}

// A value not in the list leaves the current entry unchanged; e.g. choosing 5 in the denominator
// list (2, 4, 8, 16) does nothing.
void choose(QComboBox* c, int value)
{
    const int at = c->findData(value);
    if (at >= 0)
        c->setCurrentIndex(at);
}

} // namespace

MidiImportDialog::MidiImportDialog(midiimport::ImportDialogHost& host, DialogTranslate tr, QWidget* parent)
    : QDialog(parent), m_host(host)
{
    // Shorthand that looks up the translated text for a Latin-1 key.
    const auto t = [&tr](const char* key) { return dialogText(tr, QString::fromLatin1(key)); };
    setObjectName(QStringLiteral("frmMidiLoad"));
    setWindowTitle(t("MIDILoad"));
    auto* column = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("txtFile"));
    // Read-only: the path changes only through the host, after Open.
    m_file->setReadOnly(true);
    m_file->setMinimumWidth(320);
    fileRow->addWidget(m_file, 1);
    auto* open = new QPushButton(t("OpenMIDIFile"), this);
    open->setObjectName(QStringLiteral("cmdOpen"));
    open->setToolTip(open->text());
    fileRow->addWidget(open);
    column->addLayout(fileRow);

    auto* tracksBox = new QGroupBox(t("Dlg_MidiTracks"), this);
    tracksBox->setObjectName(QStringLiteral("grpTracks"));
    auto* tracksLayout = new QVBoxLayout(tracksBox);
    m_tracks = new QListWidget(tracksBox);
    m_tracks->setObjectName(QStringLiteral("lstTracks"));
    m_tracks->setToolTip(t("Dlg_MidiTracksTip"));
    m_tracks->setMinimumHeight(140);
    tracksLayout->addWidget(m_tracks);
    column->addWidget(tracksBox, 1);

    auto* settings = new QFormLayout;
    auto* metreRow = new QHBoxLayout;
    m_numerator = numberList(this, QStringLiteral("cboBeat1"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    m_denominator = numberList(this, QStringLiteral("cboBeat2"), {2, 4, 8, 16});
    m_numerator->setToolTip(t("Beat"));
    m_denominator->setToolTip(t("Beat"));
    metreRow->addWidget(m_numerator);
    metreRow->addWidget(new QLabel(QStringLiteral("/"), this));
    metreRow->addWidget(m_denominator);
    metreRow->addStretch(1);
    settings->addRow(t("Beat"), metreRow);

    auto* keyRow = new QHBoxLayout;
    m_key = new QComboBox(this);
    m_key->setObjectName(QStringLiteral("cbodiao2"));
    m_key->addItems(midiimport::importKeyNames());
    m_key->setToolTip(t("Dlg_MidiKey"));
    // 0 to 12 semitones; the direction comes from the raise and lower radio buttons.
    m_semitones = numberList(this, QStringLiteral("cboDiao"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    m_semitones->setToolTip(t("Dlg_MidiSemitones"));
    m_raise = new QRadioButton(t("InsPitch"), this);
    m_raise->setObjectName(QStringLiteral("optInsPitch"));
    m_lower = new QRadioButton(t("RdcPitch"), this);
    m_lower->setObjectName(QStringLiteral("optRdcPitch"));
    keyRow->addWidget(m_key);
    keyRow->addWidget(m_semitones);
    keyRow->addWidget(m_raise);
    keyRow->addWidget(m_lower);
    keyRow->addStretch(1);
    settings->addRow(t("Dlg_Transpose"), keyRow);
    // Choosing a key puts its semitones in the semitone list.
    connect(m_key, &QComboBox::currentIndexChanged, this,
            [this](int i) { choose(m_semitones, midiimport::importKeySemitones(i)); });

    auto* barsRow = new QHBoxLayout;
    m_fixBars = new QCheckBox(t("FixBars"), this);
    m_fixBars->setObjectName(QStringLiteral("chkFixBars"));
    m_bars = numberList(this, QStringLiteral("cboxiaojie"), {3, 4, 5, 6, 7, 8});
    m_bars->setToolTip(t("FixBars"));
    barsRow->addWidget(m_fixBars);
    barsRow->addWidget(m_bars);
    // The number counts only while bars per line are fixed.
    connect(m_fixBars, &QCheckBox::toggled, m_bars, &QWidget::setEnabled);
    barsRow->addStretch(1);
    // An empty label, so the bars row sits in the field column under the rows above.
    settings->addRow(QString(), barsRow);
    column->addLayout(settings);

    auto* options = new QHBoxLayout;
    m_ignoreChords = new QCheckBox(t("IgnoreChords"), this);
    m_ignoreChords->setObjectName(QStringLiteral("chkIgnoreChords"));
    m_ignoreRests = new QCheckBox(t("IgnorePause"), this);
    m_ignoreRests->setObjectName(QStringLiteral("chkIgnorePause"));
    m_ties = new QCheckBox(t("UseNoteLine"), this);
    m_ties->setObjectName(QStringLiteral("chkUseNoteLine"));
    options->addWidget(m_ignoreChords);
    options->addWidget(m_ignoreRests);
    options->addWidget(m_ties);
    options->addStretch(1);
    column->addLayout(options);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("buttons"));
    // Buttons are added one by one so each gets its own object name and translated text. Their
    // clicked signals are wired below, not the box's accepted or rejected.
    auto* ok = buttons->addButton(t("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* applyButton = buttons->addButton(t("Apply"), QDialogButtonBox::ApplyRole);
    applyButton->setObjectName(QStringLiteral("cmdApply"));
    auto* cancel = buttons->addButton(t("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    column->addWidget(buttons);

    connect(open, &QPushButton::clicked, this, &MidiImportDialog::openFile);
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    connect(ok, &QPushButton::clicked, this, [this] {
        // OK imports as Apply does, then closes; with no track listed it just closes.
        apply();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Runs after every connection is made, so the filled controls start in the host's opening
    // state, track list included.
    showForm(m_host.openingForm());
}

void MidiImportDialog::showForm(const midiimport::ImportForm& form)
{
    choose(m_numerator, form.numerator);
    choose(m_denominator, form.denominator);
    {
        // Blocked so the key handler does not overwrite the semitones with the key's own; the
        // form's semitones are set right after.
        QSignalBlocker b(m_key);
        m_key->setCurrentIndex(form.key);
    }
    choose(m_semitones, form.semitones);
    m_raise->setChecked(form.raise);
    // Both radio buttons are set, so exactly one is checked even on the first fill.
    m_lower->setChecked(!form.raise);
    m_fixBars->setChecked(form.fixBars);
    // toggled fires only on a change, so the enabled state is set directly to match the checkbox.
    m_bars->setEnabled(form.fixBars);
    choose(m_bars, form.barsPerLine);
    m_ignoreChords->setChecked(form.ignoreChords);
    m_ignoreRests->setChecked(form.ignoreRests);
    m_ties->setChecked(form.ties);
    m_file->setText(m_host.fileName());
    m_file->setToolTip(m_file->text());
    fillTracks(form.checked, form.current);
}

void MidiImportDialog::fillTracks(const QList<int>& checked, int current)
{
    // Rebuilds from the host's current items. checked and current are indices into that list, and
    // an index with no item has no effect.
    m_tracks->clear();
    const QStringList items = m_host.trackItems();
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QListWidgetItem(items[i], m_tracks);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked.contains(i) ? Qt::Checked : Qt::Unchecked);
    }
    if (current >= 0 && current < items.size())
        m_tracks->setCurrentRow(current);
}

void MidiImportDialog::openFile()
{
    if (!m_host.openFile())
        return;
    m_file->setText(m_host.fileName());
    m_file->setToolTip(m_file->text());
    // A newly opened file resets the metre to 4/4; the other settings keep their values.
    choose(m_numerator, 4);
    choose(m_denominator, 4);
    const int first = m_host.initialItem();
    // Only the host's initial item is checked and current; a negative index leaves nothing checked
    // and no current row.
    fillTracks(first >= 0 ? QList<int>{first} : QList<int>{}, first);
}

midiimport::ImportForm MidiImportDialog::form() const
{
    midiimport::ImportForm f;
    f.numerator = m_numerator->currentData().toInt();
    f.denominator = m_denominator->currentData().toInt();
    f.key = m_key->currentIndex();
    f.semitones = m_semitones->currentData().toInt();
    f.raise = m_raise->isChecked();
    f.fixBars = m_fixBars->isChecked();
    f.barsPerLine = m_bars->currentData().toInt();
    f.ignoreChords = m_ignoreChords->isChecked();
    f.ignoreRests = m_ignoreRests->isChecked();
    f.ties = m_ties->isChecked();
    for (int i = 0; i < m_tracks->count(); ++i) {
        if (m_tracks->item(i)->checkState() == Qt::Checked)
            f.checked << i;
    }
    // -1 when no row is current.
    f.current = m_tracks->currentRow();
    return f;
}

bool MidiImportDialog::apply()
{
    // The host imports from the controls as they stand and reports the outcome.
    return m_host.apply(form());
}

} // namespace kantorel

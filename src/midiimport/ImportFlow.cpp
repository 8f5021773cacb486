/*
 * Drives the MIDI import. openFile or readFile reads a file into tracks, and openingForm and
 * trackItems build the dialog from the last settings. apply turns the filled form into settings,
 * reads the file again with them, marks the checked tracks and hands tracks and settings to the
 * create callback. m_file, m_settings and m_tracks are shared by these steps, so apply needs a
 * chosen file.
 */
#include "midiimport/ImportFlow.h"

#include "midiimport/ImportDialogModel.h"
#include "store/UiPort.h"

#include <algorithm>

namespace kantorel::midiimport {

const QStringList& importKeyNames()
{
    static const QStringList names = {
        QStringLiteral("C"),  QStringLiteral("#C"), QStringLiteral("bD"), QStringLiteral("D"),  QStringLiteral("#D"),
        QStringLiteral("bE"), QStringLiteral("E"),  QStringLiteral("F"),  QStringLiteral("#F"), QStringLiteral("bG"),
        QStringLiteral("G"),  QStringLiteral("#G"), QStringLiteral("bA"), QStringLiteral("A"),  QStringLiteral("#A"),
        QStringLiteral("bB"), QStringLiteral("B")};
    return names;
}

int importKeySemitones(int key)
{
    // There is one entry per name in importKeyNames, so sharp and flat spellings of one pitch
    // share a count: key 2, "bD", gives 1, like key 1, "#C". An index outside 0 to 16 gives 0.
    static constexpr int semitones[] = {0, 1, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 8, 9, 10, 10, 11};
    return key >= 0 && key < int(std::size(semitones)) ? semitones[key] : 0;
}

ImportSettings settingsFromForm(const ImportForm& form, ImportSettings settings)
{
    // Out-of-range form values are pulled back rather than refused: numerator 20 becomes 12, a
    // denominator of 3 becomes 4, and bars per line become -1 when not fixed.
    settings.numerator = std::clamp(form.numerator, 1, 12);
    settings.denominator = QList<int>({2, 4, 8, 16}).contains(form.denominator) ? form.denominator : 4;
    settings.transposition = importTransposition(std::clamp(form.semitones, 0, 12), form.raise);
    settings.barsPerLine = form.fixBars ? std::clamp(form.barsPerLine, 3, 8) : -1;
    settings.ignoreChords = form.ignoreChords;
    settings.ignoreRests = form.ignoreRests;
    settings.ties = form.ties;
    return settings;
}

MidiImportFlow::MidiImportFlow(UiPort& ui, std::function<QString(const QString&)> translate, CreateDocument create)
    : m_ui(ui), m_tr(std::move(translate)), m_create(std::move(create))
{
}

ImportForm MidiImportFlow::openingForm() const
{
    // The metre, key and bar count start afresh; the check boxes show the last import.
    ImportForm form;
    form.fixBars = m_settings.barsPerLine > 0;
    form.ties = m_settings.ties;
    form.ignoreChords = m_settings.ignoreChords;
    form.ignoreRests = m_settings.ignoreRests;
    form.current = initialItem();
    if (form.current >= 0)
        form.checked = {form.current};
    return form;
}

QStringList MidiImportFlow::trackItems() const
{
    QStringList items;
    const QString pattern = tr(QStringLiteral("Msg_MIDIOpenTxt"));
    for (size_t i = 0; i < m_tracks.size(); ++i)
        items << trackListText(pattern, int(i), m_tracks[i]);
    return items;
}

bool MidiImportFlow::read(bool reportFailure)
{
    MidiReadResult r = ReadMidiFile(m_file, m_settings, tr(QStringLiteral("Msg_TrackName")));
    if (!r.ok) {
        // A failed read empties the list, so tracks of an earlier file cannot be imported.
        m_tracks.clear();
        if (reportFailure)
            m_ui.message(tr(QStringLiteral("Err_MIDILoad")) + QStringLiteral("\r\n") + r.error,
                         tr(QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
        return false;
    }
    m_tracks = std::move(r.tracks);
    // A damaged file is read as far as it goes; the status line says what was skipped.
    m_ui.status(r.warnings.join(QStringLiteral("; ")));
    return true;
}

bool MidiImportFlow::openFile()
{
    const auto chosen = m_ui.chooseOpenFile(tr(QStringLiteral("OpenMIDIFile")), QStringLiteral(" (*.mid)|*.mid"));
    if (!chosen || chosen->isEmpty())
        return false;
    // The list is refilled (or emptied, with a message) either way.
    readFile(*chosen);
    return true;
}

bool MidiImportFlow::readFile(const QString& path)
{
    m_file = path;
    // A new file is read at 4/4 whatever the last import used, because the metre in m_settings
    // goes into the reading.
    m_settings.numerator = 4;
    m_settings.denominator = 4;
    return read(true);
}

bool MidiImportFlow::apply(const ImportForm& form)
{
    if (form.current < 0 || m_file.isEmpty())
        return false;
    // Settings come from the form before the reread, so the new metre and options shape the
    // imported tracks.
    m_settings = settingsFromForm(form, m_settings);
    for (MidiTrack& t : m_tracks)
        t.selected = false;
    // The file was read when it was chosen; should it have changed since, the user
    // is told rather than left wondering why nothing was imported.
    if (!read(true))
        return false;
    // Checked indices are matched against the reread list; any beyond its end are skipped.
    for (const int i : form.checked) {
        if (i >= 0 && i < int(m_tracks.size()))
            m_tracks[size_t(i)].selected = true;
    }
    if (!m_create)
        return false;
    const MidiLayoutResult laid = m_create(m_tracks, m_settings);
    // A layout problem is shown but does not decide the result; success means at least one record
    // was laid.
    if (!laid.status)
        m_ui.message(laid.status.message, tr(QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
    return laid.records > 0;
}

} // namespace kantorel::midiimport

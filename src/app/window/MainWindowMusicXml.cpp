// The main window's MusicXML commands: export of the document for staff notation
// editors, and import of a MusicXML score into a new document.
#include "app/MainWindow.h"

#include "app/PageView.h"
#include "midiimport/MidiLayout.h"
#include "musicxml/MusicXmlImport.h"
#include "musicxml/MusicXmlReader.h"
#include "musicxml/MusicXmlWriter.h"
#include "notation/draw/TextMeasurer.h"

#include <QAction>
#include <QFileInfo>

namespace kantorel {

// Connects the export and import actions, found by name in m_actions, to the two commands below.
void MainWindow::setupMusicXml()
{
    connect(m_actions.value(QStringLiteral("actExportMusicXml")), &QAction::triggered, this, [this] { exportMusicXml(); });
    connect(m_actions.value(QStringLiteral("actImportMusicXml")), &QAction::triggered, this, [this] { importMusicXml(); });
}

// Export needs a bound cursor and a settled edit; it then asks for a target file, confirms any
// overwrite, writes the file and reports either in the status line or in a warning box.
void MainWindow::exportMusicXml()
{
    // Because of the short circuit, settleEdit runs only when the cursor is bound, so an unbound
    // document returns without touching the in-place editor.
    if (!m_session->cursor().isBound() || !settleEdit())
        return;
    const auto choice = m_ui->chooseSaveFile(text(QStringLiteral("Msg_Save")),
                                             QStringLiteral("MusicXML(*.musicxml)|*.musicxml"),
                                             DocumentSession::proposedFileName(m_session->documentName()),
                                             QStringLiteral("*.musicxml"), 0);
    // A cancelled dialog and an empty path both end the command without a message.
    if (!choice || choice->path.isEmpty())
        return;
    // An existing file is replaced only on an explicit Yes; any other answer keeps the file and
    // stops.
    if (QFileInfo::exists(choice->path)
        && m_ui->ask(text(QStringLiteral("Msg_OverwriteFiles")) + choice->path, text(QStringLiteral("Msg_Tips")),
                     UiPort::Buttons::YesNo, UiPort::Icon::Warning)
            != UiPort::Answer::Yes)
        return;
    // On failure r.error fills the [V1] slot of the warning text.
    const musicxml::ExportResult r = musicxml::exportMusicXml(m_session->cursor(), choice->path);
    if (r.ok)
        m_ui->status(Language::fillPlaceholders(text(QStringLiteral("Msg_Exported")), {{QStringLiteral("[VAL]"), choice->path}}));
    else
        m_ui->message(Language::fillPlaceholders(text(QStringLiteral("Err_MusicXmlWrite")), {{QStringLiteral("[V1]"), r.error}}),
                      text(QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
    // The export read the records through the store cursor.
    refreshPage();
}

// Import settles the edit, picks a file, reads it, lets the user choose parts and settings, fills
// a new document from them and reports counts plus anything that could not be imported.
void MainWindow::importMusicXml()
{
    if (!settleEdit())
        return;
    // The filter accepts .musicxml, .xml and compressed .mxl files.
    const auto path = m_ui->chooseOpenFile(text(QStringLiteral("Dlg_MusicXmlImport")),
                                           QStringLiteral("MusicXML(*.musicxml *.xml *.mxl)|*.musicxml *.xml *.mxl"));
    if (!path || path->isEmpty())
        return;
    // Shows a warning with value put into [V1]; used both for a failed read and for a failed
    // import status.
    const auto fail = [this](const QString& key, const QString& value) {
        m_ui->message(Language::fillPlaceholders(text(key), {{QStringLiteral("[V1]"), value}}),
                      text(QStringLiteral("Msg_Tips")), UiPort::Icon::Warning);
    };
    const musicxml::ReadResult read = musicxml::readMusicXmlFile(*path);
    if (!read.ok) {
        fail(QStringLiteral("Err_MusicXmlRead"), read.error);
        return;
    }

    // Each part gets a 1-based number, its name and its bar count: a second part "Alto" with 32
    // measures gives [V1]=2, [V2]=Alto, [V3]=32.
    QStringList parts;
    for (size_t i = 0; i < read.score.parts.size(); ++i) {
        const musicxml::Part& part = read.score.parts[i];
        parts << Language::fillPlaceholders(text(QStringLiteral("Dlg_MusicXmlPart")),
                                            {{QStringLiteral("[V1]"), QString::number(i + 1)},
                                             {QStringLiteral("[V2]"), part.name},
                                             {QStringLiteral("[V3]"), QString::number(part.measures.size())}});
    }
    // Every part that fits is offered checked; the transposition and the bars per
    // line are those last chosen.
    MusicXmlImportChoice initial = m_musicXmlChoice;
    initial.parts.clear();
    // Preselects parts 1 up to the smaller of the part count and MaxImportedTracks; with 3 parts
    // and a limit of at least 3, the list is 1, 2, 3.
    for (int i = 1; i <= parts.size() && i <= midiimport::MaxImportedTracks; ++i)
        initial.parts << i;
    const auto choice = m_ui->chooseMusicXmlImport(parts, initial);
    if (!choice)
        return;
    // Saved before the empty check, so even a choice with no parts keeps its transposition and
    // bars per line for next time.
    m_musicXmlChoice = *choice;
    if (choice->parts.isEmpty()) {
        m_ui->message(text(QStringLiteral("Err_MusicXmlNoPart")), text(QStringLiteral("Msg_Tips")), UiPort::Icon::Information);
        return;
    }

    // The note font comes from layer slot 1, the lyric font and size from slot 2, and the text
    // colour from the in-place editor.
    musicxml::ImportOptions options;
    options.parts = choice->parts;
    options.transposition = choice->transposition;
    options.barsPerLine = choice->barsPerLine;
    options.noteFont = m_layerFonts[1];
    options.lyricFont = m_layerFonts[2];
    options.lyricSize = m_layerSizes[2];
    options.textColour = m_editor->font().colour;
    // The measurer is built from the note font that the layout uses for widths.
    const auto measurer = notation::makeFontMeasurer(options.noteFont, false, false);
    rememberView();
    const musicxml::ImportResult r = musicxml::importIntoNewDocument(*m_session, read.score, *measurer, options);
    // The imported music exists only in the working copy: closing asks to save it.
    if (r.records > 0)
        m_session->setModified(true);
    // The view is refreshed even when the import failed, so whatever it did create is shown before
    // the error.
    refresh();
    if (!r.status) {
        fail(QStringLiteral("Err_MusicXmlRead"), r.status.message);
        return;
    }
    // The page count is shown as at least 1, so a result reporting 0 pages reads as 1.
    m_ui->status(Language::fillPlaceholders(text(QStringLiteral("Msg_MusicXmlImported")),
                                            {{QStringLiteral("[V1]"), QString::number(r.records)},
                                             {QStringLiteral("[V2]"), QString::number(r.lyricRecords)},
                                             {QStringLiteral("[V3]"), QString::number(std::max(r.pages, 1))}}));
    // What the notation code cannot say is told once, in one line.
    if (!r.unsupported.isEmpty())
        m_ui->message(Language::fillPlaceholders(text(QStringLiteral("Msg_MusicXmlNotImported")),
                                                 {{QStringLiteral("[V1]"), r.unsupported.join(QStringLiteral("; "))}}),
                      text(QStringLiteral("Msg_Tips")), UiPort::Icon::Information);
}

} // namespace kantorel

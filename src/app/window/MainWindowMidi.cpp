// The main window's MIDI commands: export of the document as a MIDI file,
// import of a MIDI file into a new document, and the MIDI keyboard typing into
// the in-place editor.
#include "app/MainWindow.h"
#include "view/BeatGrouping.h"

#include "app/PageView.h"
#include "app/editor/EditorWidget.h"
#include "notation/draw/TextMeasurer.h"
#include "playback/ExportCommand.h"
#include "playback/RtMidiInputPort.h"

#include <QAction>
#include <QTimer>

namespace kantorel {

namespace {

// How often the MIDI keyboard's port is looked for: often enough that a keyboard
// plugged back in is taken up while the user reaches for it.
constexpr int kMidiWatchMs = 2000;

// Export shows its busy message in the status line.
class StatusPlayHost : public playback::PlayHost {
public:
    StatusPlayHost(UiPort& ui, std::function<QString(const QString&)> tr) : m_ui(ui), m_tr(std::move(tr)) {}
    void busyMessage(const QString& key) override { m_ui.status(key.isEmpty() ? QString() : m_tr(key)); }

private:
    UiPort& m_ui;
    std::function<QString(const QString&)> m_tr;
};

} // namespace

void MainWindow::setupMidi()
{
    const auto tr = [this](const QString& key) { return m_language.lookup(key); };
    m_midiImport = std::make_unique<midiimport::MidiImportFlow>(
        *m_ui, tr, [this](const std::vector<midiimport::MidiTrack>& tracks, const midiimport::ImportSettings& s) {
            midiimport::MidiLayoutOptions options;
            options.noteFont = m_layerFonts[1];
            options.textColour = m_editor->font().colour;
            options.barsPerLine = s.barsPerLine;
            const auto measurer = notation::makeFontMeasurer(options.noteFont, false, false);
            rememberView();
            const midiimport::MidiLayoutResult r = midiimport::LoadMidiData(*m_session, tracks, *measurer, options);
            // The imported music exists only in the working copy: closing asks to save it.
            if (r.records > 0)
                m_session->setModified(true);
            refresh();
            return r;
        });
    connect(m_actions.value(QStringLiteral("actExportMidi")), &QAction::triggered, this, [this] { exportMidi(); });
    connect(m_actions.value(QStringLiteral("actImportMidi")), &QAction::triggered, this, [this] { importMidi(); });
    connect(m_actions.value(QStringLiteral("actMidiInput")), &QAction::triggered, this, [this] { chooseMidiInput(); });

    m_midiWatch = new QTimer(this);
    m_midiWatch->setObjectName(QStringLiteral("tmrMidiWatch"));
    m_midiWatch->setInterval(kMidiWatchMs);
    connect(m_midiWatch, &QTimer::timeout, this, [this] {
        if (m_midiKeyboard && m_midiKeyboard->checkPort())
            reportMidiInput();
    });
    setMidiInputPort(std::make_unique<playback::RtMidiInputPort>());
}

void MainWindow::exportMidi()
{
    if (!m_session->cursor().isBound())
        return;
    const auto tr = [this](const QString& key) { return m_language.lookup(key); };
    StatusPlayHost host(*m_ui, tr);
    playback::PlayEngine engine(m_session->cursor(), nullptr, &host);
    engine.loadPlayKey();
    playback::ExportRequest request;
    request.documentTitle = m_session->documentName();
    request.translate = tr;
    request.settleEdit = [this] { return settleEdit(); };
    const playback::PlayRunResult r = playback::exportMidiCommand(engine, *m_ui, request);
    if (r.ran && r.midiError.isEmpty())
        m_ui->status(r.midiPath);
    // The walk moved the store cursor over every page.
    refreshPage();
}

void MainWindow::importMidi()
{
    if (!settleEdit())
        return;
    m_midiImport->setSpelling(m_entry.flatMode ? commands::Spelling::Flats : commands::Spelling::Sharps);
    m_ui->importMidiDialog(*m_midiImport);
}

void MainWindow::setMidiInputPort(std::unique_ptr<playback::MidiInputPort> port)
{
    m_midiKeyboard = std::make_unique<playback::MidiKeyboard>(std::move(port));
    m_midiKeyboard->setNoteHandler([this](int pitch) { typeMidiNote(pitch); });
    m_midiReported = -1;
    m_midiKeyboard->start(playback::readMidiInputChoice(m_folder.midiInputFile()));
    reportMidiInput();
    m_midiWatch->start();
}

void MainWindow::typeMidiNote(int pitch)
{
    // Notes type only into an open note record, as the computer keys would.
    if (!m_editor->isVisible() || !m_editor->noteMode())
        return;
    view::EditorText t = editorText();
    if (auto edit = view::insertPitch(t, pitch, m_entry)) {
        // A note from the keyboard groups beats exactly as a typed one does.
        const view::Metre metre{m_session->settings().metreBeats, m_session->settings().metreUnit};
        if (m_entry.style != view::KeyboardStyle::FreeInput && view::beatEndsAt(t.text, t.cursor, metre)) {
            t.text.insert(t.cursor, u' ');
            t.setCursor(t.cursor + 1);
            edit->text += u' ';
        }
        applyEditorEdit(*edit, t);
    }
    refreshEntryStatus();
}

void MainWindow::chooseMidiInput()
{
    playback::MidiInputChoice choice = m_midiKeyboard->choice();
    if (!m_ui->chooseMidiInput(m_midiKeyboard->ports(), choice))
        return;
    if (!playback::writeMidiInputChoice(m_folder.midiInputFile(), choice))
        m_ui->message(text(QStringLiteral("Err_MidiInChoiceNotSaved")), text(QStringLiteral("Msg_Tips")),
                      UiPort::Icon::Warning);
    m_midiReported = -1;
    m_midiKeyboard->start(choice);
    reportMidiInput();
}

void MainWindow::reportMidiInput()
{
    using State = playback::MidiKeyboard::State;
    const State state = m_midiKeyboard->state();
    refreshEntryStatus();
    // Each state is told once, in the status line; the rest of the program goes on.
    if (int(state) == m_midiReported)
        return;
    m_midiReported = int(state);
    const QString name = m_midiKeyboard->portName();
    switch (state) {
    case State::Off:
        break;
    case State::NoSystem:
        m_ui->status(text(QStringLiteral("Msg_MidiInNoSystem")));
        break;
    case State::NoPort:
        m_ui->status(text(QStringLiteral("Msg_MidiInNoPort")));
        break;
    case State::Open:
        m_ui->status(Language::fillPlaceholders(text(QStringLiteral("Msg_MidiInOpen")), {{QStringLiteral("[V]"), name}}));
        break;
    case State::Lost:
        m_ui->status(Language::fillPlaceholders(text(QStringLiteral("Msg_MidiInLost")), {{QStringLiteral("[V]"), name}}));
        break;
    }
}

} // namespace kantorel

/*
 * Runs the main window's play commands. A play run draws every page off-screen into a work folder,
 * producing a MIDI file, a positions file and page snapshots. The positions data and MIDI file
 * feed a PlayControl, which a PlayBar then drives. One Sequencer is created lazily and kept for
 * the life of this object. The control and the bar exist only while music plays. Closing the bar,
 * or failing to open the music, removes the run's play data and position files and returns the
 * window to page 0. The instrument dialog shares the same guards as play.
 */
#include "app/playbar/PlayCommands.h"
#include "view/BarCount.h"

#include "app/PageView.h"
#include "app/playbar/PlayBar.h"
#include "notation/draw/Primitives.h"
#include "playback/InstrumentSettings.h"
#include "playback/LayoutCursor.h"
#include "playback/PagePlayHost.h"
#include "playback/PlayChecks.h"
#include "playback/PlayControl.h"
#include "playback/PlayRun.h"
#include "store/DocumentSession.h"
#include "view/DefaultRecordRenderer.h"
#include "view/DrawingSurface.h"
#include "view/PageDrawing.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace kantorel {

namespace {

// The run's page host, with the busy message in the main window's message strip.
class WindowPlayHost : public playback::PagePlayHost {
public:
    // The host uses the session's record cursor and settings. Only the busy message differs from
    // the base host.
    WindowPlayHost(DocumentSession& session, PageDrawing& drawing, DrawingSurface& surface)
        : PagePlayHost(session.cursor(), drawing, surface, session.settings()), m_session(session)
    {
    }
    void busyMessage(const QString& key) override
    {
        // An empty key clears the message strip; any other key is translated first.
        m_session.ui().status(key.isEmpty() ? QString() : m_session.tr(key));
    }

private:
    DocumentSession& m_session;
};

} // namespace

PlayCommands::PlayCommands(DocumentSession& session, PageView& view, Hooks hooks, QWidget* window)
    : QObject(window), m_session(session), m_view(view), m_hooks(std::move(hooks)), m_window(window)
{
}

// A destructor body runs before members are destroyed, so the bar goes before m_control, which it
// holds by reference, and before the sequencer. data() is null once the bar has been deleted, and
// deleting null does nothing.
PlayCommands::~PlayCommands()
{
    // The bar plays through the sequencer and the control kept here.
    delete m_bar.data();
}

PlayBar* PlayCommands::playBar() const { return m_bar.data(); }

QString PlayCommands::tr(const QString& key) const { return m_session.tr(key); }

playback::Sequencer& PlayCommands::ensureSequencer()
{
    // The sequencer is created on first use and kept. A factory set before that first use replaces
    // the default, as tests need.
    if (!m_sequencer)
        m_sequencer = m_factory ? m_factory() : std::make_unique<playback::Sequencer>();
    return *m_sequencer;
}

void PlayCommands::say(const QStringList& notes)
{
    if (!notes.isEmpty())
        m_session.ui().status(notes.join(QStringLiteral("  ")));
}

void PlayCommands::playAll() { play(Run::All); }

void PlayCommands::playSelection() { play(Run::Selection); }

void PlayCommands::play(Run run)
{
    // Only one run at a time, and only with a bound document. An empty selection also ends the
    // command quietly.
    if (m_bar || !m_session.cursor().isBound())
        return;
    if (m_hooks.settleEdit && !m_hooks.settleEdit())
        return;
    QList<qint64> keys;
    if (run == Run::Selection) {
        keys = m_hooks.selection ? m_hooks.selection() : QList<qint64>();
        if (keys.isEmpty())
            return;
    }
    // The cursor positions are page twips at zoom 1.
    m_view.setZoom(1);
    const QString work = m_session.folder().workFolder();
    // The work folder is created if absent; the run's files are written there.
    QDir().mkpath(work);

    DrawingSurface surface;
    Primitives primitives;
    DefaultRecordRenderer renderer;
    PageDrawing drawing(m_session.cursor(), surface, primitives, renderer, m_session.settings());
    drawing.setSystemFont(m_view.font().family());
    WindowPlayHost host(m_session, drawing, surface);
    host.setCurrentPage(m_session.currentPage());
    playback::LayoutCursorLayout layout(m_session.settings());
    // Where the music starts is read from the counts of every page.
    drawing.keepBarCountsCurrent(m_session.pageCount() - 1);
    layout.setFirstSystem(firstSystemRecord(m_session.cursor(), m_session.pageCount(),
                                            [&renderer](const QString& text, const QString& properties) {
                                                return renderer.barCount(text, properties);
                                            }));
    playback::PlayEngine engine(m_session.cursor(), &layout, &host);
    engine.loadPlayKey();
    const playback::PlayRunResult result =
        run == Run::All ? engine.playAll(work) : engine.playSelection(keys, work);
    // A run that did not happen returns without notes or messages.
    if (!result.ran)
        return;

    QStringList notes;
    if (const auto tempo = playback::tempoNote(m_session.cursor()))
        notes << playback::fillValues(tr(tempo->key), tempo->values);
    for (const playback::PlayNote& n : playback::instrumentNotes(m_session.cursor()))
        notes << playback::fillValues(tr(n.key), n.values);

    // A reported problem ends the command before any bar opens. The half-made play files are
    // removed, and the tempo and instrument notes still reach the strip.
    if (const auto problem = playback::playRunProblem(result)) {
        QFile::remove(playback::PlayEngine::playDataFile(work));
        QFile::remove(playback::PlayEngine::positionFile(work));
        say(notes);
        m_session.ui().message(playback::fillValues(tr(problem->key), problem->values), tr(QStringLiteral("Msg_Tips")),
                               UiPort::Icon::Information);
        return;
    }
    openBar(result, work, notes);
}

bool PlayCommands::openBar(const playback::PlayRunResult& result, const QString& work, const QStringList& notesIn)
{
    QStringList notes = notesIn;
    QFile positions(result.positionsPath);
    QByteArray data;
    if (positions.open(QIODevice::ReadOnly))
        data = positions.readAll();
    playback::Sequencer& sequencer = ensureSequencer();
    // Each opening builds a new control over the shared sequencer with this run's position data.
    // An unreadable positions file leaves the data empty.
    m_control = std::make_unique<playback::PlayControl>(sequencer, data);
    const Status st = m_control->open(result.midiPath);
    if (!m_outputTold) {
        // Said once for the whole run of the program, in the message strip.
        m_outputTold = true;
        // Only the first matching case is said: no audio, then no soundfont, then a soundfont that
        // failed to load.
        if (!sequencer.hasAudio())
            notes.prepend(tr(QStringLiteral("Msg_PlaySilent")));
        else if (sequencer.soundFont().isEmpty())
            notes.prepend(tr(QStringLiteral("Msg_NoSoundFont")));
        else if (!sequencer.soundFontError().isEmpty())
            notes.prepend(playback::fillValues(tr(QStringLiteral("Msg_SoundFontFailed")), {sequencer.soundFont()}));
    }
    say(notes);
    // On failure nothing plays: the control goes, barClosed removes the files and shows page 0,
    // and the message is shown as given or translated when it is a "Msg_" key.
    if (!st) {
        m_control.reset();
        barClosed(work);
        const QString text = st.message.startsWith(QLatin1String("Msg_")) ? tr(st.message) : st.message;
        m_session.ui().message(text, tr(QStringLiteral("Msg_Tips")), UiPort::Icon::Information);
        return false;
    }
    // Loads the run's BMP snapshot of a page. A missing file gives a null image, which makes the
    // bar fall back to showPage.
    auto picture = [work](int page) { return QImage(playback::PlayEngine::snapshotFile(work, page), "BMP"); };
    auto showPage = [this](int page) {
        if (m_hooks.showPage)
            m_hooks.showPage(page);
    };
    m_bar = new PlayBar(*m_control, m_view, picture, showPage, [this](const QString& k) { return tr(k); }, m_window);
    // Deletion is left to the finished handler below, which uses deleteLater and also clears m_bar
    // and cleans up the run.
    m_bar->setAttribute(Qt::WA_DeleteOnClose, false);
    // The strip's message goes when the mouse passes over a command; the bar keeps it.
    m_bar->setNotice(notes.join(QLatin1Char('\n')));
    connect(m_bar, &QDialog::finished, this, [this, work] {
        if (m_bar)
            m_bar->deleteLater();
        m_bar = nullptr;
        barClosed(work);
        if (m_hooks.playing)
            m_hooks.playing(false);
    });
    m_bar->show();
    if (m_hooks.playing)
        m_hooks.playing(true);
    // Over the page, near the bottom of the window, where it hides the least music.
    if (m_window) {
        const QRect w = m_window->frameGeometry();
        // Centres the bar horizontally and sets it 60 pixels above the window's lower edge. For
        // example, a frame centred at x 800 with bottom 900 and a bar 420×120 gives the position
        // (590, 720).
        m_bar->move(w.center().x() - m_bar->width() / 2, w.bottom() - m_bar->height() - 60);
    }
    // Started after show(), so the first update can already end and close the bar.
    m_bar->start();
    return true;
}

void PlayCommands::barClosed(const QString& work)
{
    // Closes the music before the control is dropped. Afterwards the cursor line and the run's
    // play data and position files are gone.
    if (m_control)
        m_control->close();
    m_control.reset();
    m_view.setPlayCursor(QLineF());
    QFile::remove(playback::PlayEngine::playDataFile(work));
    QFile::remove(playback::PlayEngine::positionFile(work));
    // The window shows the first page, drawn again from the records.
    if (m_hooks.showPage)
        m_hooks.showPage(0);
}

void PlayCommands::stop()
{
    // Does nothing when no bar is open.
    if (m_bar)
        m_bar->stop();
}

void PlayCommands::instruments()
{
    if (m_bar || !m_session.cursor().isBound())
        return;
    if (m_hooks.settleEdit && !m_hooks.settleEdit())
        return;
    // The snapshot callback reports success when no snapshot hook is set.
    playback::InstrumentSettings settings(m_session.cursor(), m_session.ui(), m_session.translate(), [this] {
        return !m_hooks.snapshot || m_hooks.snapshot();
    });
    m_session.ui().editInstruments(settings);
    // The window hears of a change only when the dialog actually changed the instruments.
    if (settings.changed() && m_hooks.changed)
        m_hooks.changed();
}

} // namespace kantorel

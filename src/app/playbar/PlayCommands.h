#pragma once

#include "playback/Sequencer.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace kantorel {

class DocumentSession;
class PageView;
class PlayBar;

namespace playback {
class PlayControl;
struct PlayRunResult;
}

// The play commands of the main window: play all, play selection and the
// instrument dialog. A play run collects the music (the page view at zoom 1),
// then the play bar plays it with the cursor moving over the page; the window
// is told when the bar opens and closes, so that it can hold its commands but
// the tool bar's stop. One sequencer
// serves the whole run of the program, so that the sound device and soundfont
// are opened once and the silent-playing notice is given once.
class PlayCommands : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> settleEdit;         // false: the user kept the editor open
        std::function<bool()> snapshot;           // the undo snapshot before a change
        std::function<QList<qint64>()> selection; // the selected records, in order
        std::function<void(int page)> showPage;   // goes to a page and draws it
        std::function<void()> changed;            // the document changed (instruments)
        std::function<void(bool playing)> playing; // the play bar opened (true) or closed
    };
    using SequencerFactory = std::function<std::unique_ptr<playback::Sequencer>()>;

    PlayCommands(DocumentSession& session, PageView& view, Hooks hooks, QWidget* window);
    ~PlayCommands() override;

    // Tests hand in a sequencer on a clock they step.
    void setSequencerFactory(SequencerFactory factory) { m_factory = std::move(factory); }

    void playAll();
    void playSelection();
    void instruments();
    // Stops the music the play bar plays, as its own stop button does, and the bar
    // closes; nothing when nothing plays.
    void stop();

    // The open play bar, null when none is open.
    PlayBar* playBar() const;
    bool isPlaying() const { return playBar() != nullptr; }
    playback::Sequencer* sequencer() const { return m_sequencer.get(); }

private:
    enum class Run { All, Selection };
    void play(Run run);
    bool openBar(const playback::PlayRunResult& result, const QString& workFolder, const QStringList& notes);
    void barClosed(const QString& workFolder);
    QString tr(const QString& key) const;
    playback::Sequencer& ensureSequencer();
    void say(const QStringList& notes);

    DocumentSession& m_session;
    PageView& m_view;
    Hooks m_hooks;
    QWidget* m_window;
    SequencerFactory m_factory;
    std::unique_ptr<playback::Sequencer> m_sequencer;
    std::unique_ptr<playback::PlayControl> m_control;
    QPointer<PlayBar> m_bar;
    bool m_outputTold = false; // the silent-playing notice is given once
};

} // namespace kantorel

/*
 * Shows the start dialog with at most ten recent paths and carries out the choice on the session:
 * a new document gets the new-score defaults, the open dialog and a recent path go to the session,
 * and the history and MIDI-import hooks run only once the window is shown.
 */
#include "commands/StartCommands.h"

#include "store/DocumentSession.h"
#include "store/NewScore.h"
#include "store/UiPort.h"

namespace kantorel {

StartChoice runStartDialog(DocumentSession& session, UiPort& ui, const QStringList& recent, bool windowShown,
                           const StartHooks& hooks)
{
    // Empty paths are skipped and do not use up one of the ten places, so ["", a, b] offers [a,
    // b]; every path after the tenth is dropped.
    constexpr int kShown = 10;
    QStringList links;
    for (const QString& path : recent)
        if (!path.isEmpty() && links.size() < kShown)
            links.append(path);
    const StartChoice choice = ui.startDialog(links, windowShown);
    switch (choice.kind) {
    case StartChoice::Kind::NewDocument:
        // The defaults are set only when the session reports that it made the new document.
        if (session.newDocument())
            setNewScoreDefaults(session);
        break;
    case StartChoice::Kind::OpenDocument: session.openDocument(); break;
    case StartChoice::Kind::History:
        // An unset hook, or a window not yet shown, does nothing; the choice is still returned.
        if (windowShown && hooks.openHistory)
            hooks.openHistory();
        break;
    case StartChoice::Kind::ImportMidi:
        if (windowShown && hooks.importMidi)
            hooks.importMidi();
        break;
    case StartChoice::Kind::OpenRecent:
        // Only a document the dialog offered is opened.
        if (links.contains(choice.path))
            session.openPath(choice.path);
        break;
    case StartChoice::Kind::None:
    case StartChoice::Kind::Nothing: break;
    }
    return choice;
}

} // namespace kantorel

/*
 * Runs the MIDI export: settles any in-place edit, asks for a .mid path proposed from the document
 * title, confirms replacing an existing file, then has the engine write it. Each refusal or cancel
 * returns a default result.
 */
#include "playback/ExportCommand.h"

#include "store/DocumentSession.h"
#include "store/UiPort.h"

#include <QFileInfo>

namespace kantorel::playback {

PlayRunResult exportMidiCommand(PlayEngine& engine, UiPort& ui, const ExportRequest& request)
{
    const auto& tr = request.translate;
    if (!request.settleEdit())
        return {};
    const auto choice = ui.chooseSaveFile(tr(QStringLiteral("Msg_Save")),
                                          tr(QStringLiteral("Msg_AllFile")) + QStringLiteral("(*.mid)|*.mid"),
                                          DocumentSession::proposedFileName(request.documentTitle),
                                          QStringLiteral("*.mid"), 0);
    if (!choice || choice->path.isEmpty())
        return {};
    if (QFileInfo::exists(choice->path)
        && ui.ask(tr(QStringLiteral("Msg_OverwriteFiles")) + choice->path, tr(QStringLiteral("Msg_Tips")),
                  UiPort::Buttons::YesNo, UiPort::Icon::Warning)
            != UiPort::Answer::Yes)
        return {};
    PlayRunResult result = engine.exportMidi(choice->path);
    // Any write error is shown with one fixed message whatever its cause; the result, error
    // included, still goes back to the caller.
    if (!result.midiError.isEmpty())
        ui.message(tr(QStringLiteral("Err_MIDFileIsOpened")), tr(QStringLiteral("Msg_Tips")), UiPort::Icon::Information);
    return result;
}

} // namespace kantorel::playback

#pragma once

#include "store/DialogChoices.h"

#include <QStringList>

#include <functional>

namespace kantorel {

class DocumentSession;
class UiPort;

struct StartHooks {
    std::function<void()> openHistory; // the history dialog
    std::function<void()> importMidi;  // MIDI import
};

// The start dialog ("RecentDocs..." and once at the first activation of the
// window) with up to ten recent documents, then what was chosen: a new
// document, the open dialog, the history dialog or MIDI import (those two only
// once the window is shown), or a recent document opened as an additional
// document. Returns the choice.
StartChoice runStartDialog(DocumentSession& session, UiPort& ui, const QStringList& recent, bool windowShown,
                           const StartHooks& hooks = {});

} // namespace kantorel

#pragma once

namespace kantorel {

class DocumentSession;
class UiPort;

// The "History ..." command: the history window lists the undo snapshots of
// the work folder; each entry picked is loaded into the current document and
// shown. When the window closes every drawing cache is emptied; the window
// then redraws the page. False when a pending edit was not settled.
bool runHistory(DocumentSession& session, UiPort& ui);

} // namespace kantorel

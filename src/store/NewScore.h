#pragma once

namespace kantorel {

class DocumentSession;

// A score the user begins (New, the start dialog's New, the untitled score at
// start) aligns its lyrics to the notes and lets them pass over dashes, rests
// and tied notes: what a choir musician typing a song expects. Documents made
// otherwise (opened, imported, converted) keep the settings they bring. Only an
// untitled document without records is changed; true when it was.
bool setNewScoreDefaults(DocumentSession& session);

} // namespace kantorel

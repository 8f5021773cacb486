/*
 * Gives a fresh untitled score the lyric alignment defaults, refusing any document that holds a
 * record other than the hidden bar-count ones.
 */
#include "store/NewScore.h"

#include "store/DocumentSession.h"
#include "store/DocumentSettings.h"
#include "store/TableCursor.h"

namespace kantorel {

bool setNewScoreDefaults(DocumentSession& session)
{
    TableCursor& c = session.cursor();
    if (!c.isBound() || !session.isUntitled() || !c.query(Query::MemAll))
        return false;
    // The hidden bar-count records are no material of the user's.
    for (c.moveFirst(); !c.eof(); c.moveNext())
        if (c.text(u"bak") != QLatin1String("BC"))
            return false;
    DocumentSettings& s = session.settings();
    // Both are already set, so there is nothing to save, and false tells the caller that nothing
    // changed.
    if (s.lyricsAutoAlign && s.lyricsSkipHeld)
        return false;
    s.lyricsAutoAlign = true;
    s.lyricsSkipHeld = true;
    // True only when the settings reached the store.
    return bool(saveSettings(c, s));
}

} // namespace kantorel

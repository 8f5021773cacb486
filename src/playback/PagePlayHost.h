#pragma once

// A play run's page host on the page drawing loop: every page the walk reaches is
// drawn on the off-screen page at zoom 1, and its picture is saved as the page
// snapshot the play bar shows while the music crosses that page.

#include "playback/PlayRun.h"

namespace kantorel {
class DrawingSurface;
class PageDrawing;
class TableCursor;
struct DocumentSettings;
}

namespace kantorel::playback {

class PagePlayHost : public PlayHost {
public:
    PagePlayHost(TableCursor& cursor, PageDrawing& drawing, DrawingSurface& surface, const DocumentSettings& settings);

    void showPage(int page) override;
    bool savePageSnapshot(int page, const QString& path) override;
    int currentPage() const override { return m_shown; }

    // The page shown before the run, for play selection's snapshot.
    void setCurrentPage(int page) { m_shown = page; }

private:
    TableCursor& m_cursor;
    PageDrawing& m_drawing;
    DrawingSurface& m_surface;
    const DocumentSettings& m_settings;
    int m_shown = 0;
    int m_drawn = -1;
};

} // namespace kantorel::playback

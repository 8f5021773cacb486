/*
 * Draws a run's pages on the off-screen surface and saves the surface's picture as a page
 * snapshot, drawing a page only when the surface does not already hold it.
 */
#include "playback/PagePlayHost.h"

#include "view/DrawingSurface.h"
#include "view/PageDrawing.h"

namespace kantorel::playback {

PagePlayHost::PagePlayHost(TableCursor& cursor, PageDrawing& drawing, DrawingSurface& surface,
                           const DocumentSettings& settings)
    : m_cursor(cursor), m_drawing(drawing), m_surface(surface), m_settings(settings)
{
}

void PagePlayHost::showPage(int page)
{
    PageDrawOptions options = PageDrawOptions::forDocument(m_cursor, m_settings, page);
    options.zoom = 1; // the cursor positions are page twips at zoom 1
    options.cutOversizedPage = true; // the window has said so already
    m_drawing.printdata(options);
    m_shown = page;
    m_drawn = page;
}

bool PagePlayHost::savePageSnapshot(int page, const QString& path)
{
    // m_drawn starts at −1, so the first snapshot always draws; a page just shown is saved without
    // drawing it again.
    if (m_drawn != page)
        showPage(page);
    return m_surface.image().save(path, "BMP");
}

} // namespace kantorel::playback

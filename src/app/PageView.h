#pragma once

#include "notation/Primitives.h"
#include "view/DefaultRecordRenderer.h"
#include "view/DrawingSurface.h"
#include "view/PageDrawing.h"

#include <QScrollArea>

#include <functional>
#include <memory>

class QAction;

namespace kantorel {

class DocumentSession;

// The page canvas `pic` inside its scrolling work area: shows the off-screen
// page as the drawing loop left it, and offers the zoom commands. All drawing
// and zoom rules are in the core; this only shows the picture and asks.
class PageView : public QScrollArea {
    Q_OBJECT
public:
    using Translate = std::function<QString(const QString& key)>;

    PageView(DocumentSession& session, Translate tr, QWidget* parent = nullptr);
    ~PageView() override;

    double zoom() const { return m_zoom; }
    const PageDrawResult& lastDrawing() const { return m_last; }

    QAction* zoomInAction() const { return m_zoomIn; }
    QAction* zoomOutAction() const { return m_zoomOut; }
    QAction* actualSizeAction() const { return m_actualSize; }

public Q_SLOTS:
    // Draws the current page of the current document again (`printdata`).
    void redraw();
    void zoomIn();
    void zoomOut();
    void actualSize();

Q_SIGNALS:
    // A record was clicked: its key, or -1 where there is none.
    void recordClicked(qint64 key);

private:
    class Canvas;
    void applyZoom(double zoom, QPointF canvasPoint);
    QPointF viewportCentreOnCanvas() const;
    void clicked(QPointF canvasPixels, Qt::KeyboardModifiers modifiers);

    DocumentSession& m_session;
    Translate m_tr;
    Canvas* m_canvas = nullptr;
    DrawingSurface m_piczoom;
    Primitives m_primitives;
    DefaultRecordRenderer m_renderer;
    std::unique_ptr<PageDrawing> m_drawing;
    PageDrawResult m_last;
    double m_zoom = 1;

    QAction* m_zoomIn = nullptr;
    QAction* m_zoomOut = nullptr;
    QAction* m_actualSize = nullptr;
};

} // namespace kantorel

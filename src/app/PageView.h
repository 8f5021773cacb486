#pragma once

#include "notation/draw/Primitives.h"
#include "view/DefaultRecordRenderer.h"
#include "view/DrawingSurface.h"
#include "view/PageDrawing.h"
#include "store/DialogChoices.h"

#include <QScrollArea>

#include <functional>
#include <memory>

namespace kantorel {

class DocumentSession;
class EditorWidget;
class Ruler;

// The page canvas `pic` inside its scrolling work area: shows the off-screen
// page as the drawing loop left it, the selection marks and the rubber band,
// and reports mouse and key events in page twips. All drawing and zoom rules
// are in the core; this only shows the picture and asks.
class PageView : public QScrollArea {
    Q_OBJECT
public:
    using Translate = std::function<QString(const QString& key)>;

    PageView(DocumentSession& session, Translate tr, QWidget* parent = nullptr);
    ~PageView() override;

    double zoom() const { return m_zoom; }
    const PageDrawResult& lastDrawing() const { return m_last; }
    PageDrawOptions& options() { return m_options; }
    EditorWidget* editor() const { return m_editor; }
    QWidget* canvas() const;

    // Conversions between page twips and canvas pixels at the current zoom.
    QPointF toTwips(QPointF canvasPixels) const;
    QRect toCanvas(const QRectF& pageTwips) const;

    // Selection marks and the rubber band, in page twips (an empty band hides it).
    void setSelectionMarks(const QList<QRectF>& boxes);
    // The boxes marked, in page twips, as last given.
    const QList<QRectF>& selectionMarks() const { return m_marks; }
    void setBand(const QRectF& band);
    QPoint scrollPosition() const;
    void setScrollPosition(QPoint p);
    // Rulers along the top and the left, with the tick step in twips.
    void setRulersShown(bool on);
    bool rulersShown() const { return m_rulersShown; }
    // The top ruler ticks every `across`, the left one every `down` twips.
    void setRulerSteps(const StepsValues& steps);
    StepsValues rulerSteps() const { return m_rulerSteps; }
    // The play cursor, a red line given in page twips (a null line hides it). Only
    // the bands it leaves and enters are painted again.
    void setPlayCursor(const QLineF& twips);
    QLineF playCursor() const { return m_playCursor; }
    // Shows a picture of the page drawn at zoom 1 (a play run's page snapshot)
    // until the page is drawn again.
    void showPicture(const QImage& page);
    // Scrolls so that page height `y` (twips) is at the top of the view.
    void scrollToPageY(double y);

public Q_SLOTS:
    // Draws the current page of the current document again (`printdata`).
    void redraw();
    void zoomIn();
    void zoomOut();
    void actualSize();
    void zoomToFit();
    void setZoom(double zoom);
    // Zooms in or out keeping the page point (twips) under the pointer.
    void zoomAt(QPointF twips, bool in);

Q_SIGNALS:
    void mousePressed(QPointF twips, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseMoved(QPointF twips, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void mouseReleased(QPointF twips, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint globalPos);
    void canvasKey(int key, Qt::KeyboardModifiers modifiers, bool release);
    void zoomChanged(double zoom);
    // A press on the grey work area around the page.
    void workAreaPressed();

protected:
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    class Canvas;
    friend class Canvas;
    void applyZoom(double zoom, QPointF canvasPoint);
    // One zoom step in or out keeping the canvas point in place; at the end of
    // the range nothing changes, and `tell` says so.
    bool stepZoom(bool in, QPointF canvasPoint, bool tell);
    QPointF viewportCentreOnCanvas() const;
    void warn(const QString& key);
    void placeRulers();

    DocumentSession& m_session;
    Translate m_tr;
    Canvas* m_canvas = nullptr;
    EditorWidget* m_editor = nullptr;
    DrawingSurface m_piczoom;
    Primitives m_primitives;
    DefaultRecordRenderer m_renderer;
    std::unique_ptr<PageDrawing> m_drawing;
    PageDrawResult m_last;
    PageDrawOptions m_options;
    double m_zoom = 1;
    Ruler* m_top = nullptr;
    Ruler* m_left = nullptr;
    bool m_rulersShown = true;
    StepsValues m_rulerSteps{113, 113};
    QList<QRectF> m_marks;
    QLineF m_playCursor;
    QSizeF m_cutPageTold; // the page size last said to be drawn cut, so it is said once
};

} // namespace kantorel

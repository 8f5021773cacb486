/*
 * Shows one page of the document as a picture inside a scroll area, with rulers along the top and
 * left viewport margins. Page positions are in twips and become canvas pixels through
 * `m_piczoom`'s twips per pixel and the screen zoom `m_zoom`. `redraw` has `PageDrawing` draw the
 * bound page at the zoom times the device pixel ratio, then hands `m_piczoom`'s image to the inner
 * `Canvas`. The canvas paints that image with the marks, band and play cursor over it, and reports
 * mouse and keys back through the view's signals in page twips. Every zoom change goes through
 * `applyZoom`, and the rulers are placed again after each resize, scroll and new picture.
 */
#include "app/PageView.h"

#include "app/canvas/Ruler.h"
#include "app/editor/EditorWidget.h"
#include "measure/TextMeasure.h"
#include "store/DocumentSession.h"
#include "view/Zoom.h"

#include <QMessageBox>
#include <QTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace kantorel {

// The canvas `pic`: a copy of the off-screen page, shown in one step, with the
// selection marks and the rubber band drawn over it.
class PageView::Canvas : public QWidget {
public:
    explicit Canvas(PageView* view) : QWidget(view), m_view(view)
    {
        setObjectName(QStringLiteral("pic"));
        // The paint event covers its whole update rectangle with the page picture, so Qt need not
        // clear the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        // Moves are reported even with no button held.
        setMouseTracking(true);
    }

    // The page arrives drawn at the screen's device pixel ratio, so that it is
    // crisp on high-density screens; the canvas keeps its size in logical pixels.
    void show(const QImage& page, double ratio)
    {
        // Example: a 2000×2800 image at ratio 2 gives a canvas of 1000×1400 logical pixels.
        m_page = page;
        m_page.setDevicePixelRatio(ratio);
        setFixedSize((QSizeF(page.size()) / ratio).toSize());
        update();
    }
    // Canvas pixels at the current zoom, filled by `setSelectionMarks`.
    QList<QRect> marks;
    QRect band;
    QLine playCursor; // null: hidden
    static constexpr int CursorWidth = 2;
    // The line's bounding box grown by the pen width on every side, so a repaint of it also clears
    // the thick pen; empty while the cursor is hidden.
    QRect cursorBand() const
    {
        return playCursor.isNull() ? QRect()
                                   : QRect(playCursor.p1(), playCursor.p2()).normalized().adjusted(-CursorWidth, -CursorWidth,
                                                                                                     CursorWidth, CursorWidth);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        const double r = m_page.devicePixelRatio();
        // The logical update rectangle scaled into image pixels; at ratio 2, (10,10,100×50) reads
        // (20,20,200×100) of the image, rounded outward.
        const QRect source(QRectF(QRectF(e->rect()).topLeft() * r, QRectF(e->rect()).size() * r).toAlignedRect());
        p.drawImage(QRectF(e->rect()), m_page, source);
        // Selection marks: a dashed box with eight handles, as the tools expect.
        p.setRenderHint(QPainter::Antialiasing, false);
        for (const QRect& r : marks) {
            p.setPen(QPen(QColor(0, 0, 192), 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            p.setPen(QColor(0, 0, 192));
            p.setBrush(Qt::white);
            const int s = 3;
            // Clockwise from the top-left corner, alternating corners and edge midpoints; each
            // handle is a 6×6 box centred on its point.
            const QList<QPoint> handles = {r.topLeft(), QPoint(r.center().x(), r.top()), r.topRight(),
                                           QPoint(r.right(), r.center().y()), r.bottomRight(),
                                           QPoint(r.center().x(), r.bottom()), r.bottomLeft(),
                                           QPoint(r.left(), r.center().y())};
            for (const QPoint& h : handles)
                p.drawRect(QRect(h - QPoint(s, s), QSize(2 * s, 2 * s)));
        }
        if (!band.isNull()) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.setBrush(QColor(0, 0, 192, 24));
            // Normalized so that a band dragged up or left is drawn too.
            p.drawRect(band.normalized());
        }
        if (!playCursor.isNull()) {
            p.setPen(QPen(Qt::red, CursorWidth));
            p.drawLine(playCursor);
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Taking the focus on a press sends the keys that follow to this canvas.
        setFocus(Qt::MouseFocusReason);
        // The view's signals carry page twips, so listeners need not know the zoom.
        Q_EMIT m_view->mousePressed(m_view->toTwips(e->position()), e->button(), e->modifiers());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        Q_EMIT m_view->mouseMoved(m_view->toTwips(e->position()), e->buttons(), e->modifiers());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        Q_EMIT m_view->mouseReleased(m_view->toTwips(e->position()), e->button(), e->modifiers(),
                                     e->globalPosition().toPoint());
    }
    void keyPressEvent(QKeyEvent* e) override { Q_EMIT m_view->canvasKey(e->key(), e->modifiers(), false); }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        // Auto-repeated presses still pass through; only the single real release is reported.
        if (!e->isAutoRepeat())
            Q_EMIT m_view->canvasKey(e->key(), e->modifiers(), true);
    }

private:
    PageView* m_view;
    QImage m_page;
};

PageView::PageView(DocumentSession& session, Translate tr, QWidget* parent)
    : QScrollArea(parent), m_session(session), m_tr(std::move(tr))
{
    setObjectName(QStringLiteral("Picture3"));
    // The view does not resize the canvas; `show` fixes its size, and the scroll bars appear when
    // it exceeds the viewport.
    m_canvas = new Canvas(this);
    setWidget(m_canvas);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    // The editor is a child of the canvas, so it scrolls with the page.
    m_editor = new EditorWidget(m_canvas);
    m_top = new Ruler(Qt::Horizontal, this);
    m_left = new Ruler(Qt::Vertical, this);
    // Gives the new rulers their step and tooltips from the current steps before they are shown.
    setRulerSteps(m_rulerSteps);
    setRulersShown(true);
    // `redraw` later reads the drawn page from `m_piczoom.image()`.
    m_drawing = std::make_unique<PageDrawing>(m_session.cursor(), m_piczoom, m_primitives, m_renderer,
                                              m_session.settings());
    m_drawing->setSystemFont(font().family());
}

PageView::~PageView() = default;

QWidget* PageView::canvas() const { return m_canvas; }

QPointF PageView::toTwips(QPointF px) const
{
    // Pixels times twips per pixel, divided by the zoom: at 15 twips per pixel and zoom 2, 100 px
    // is 750 twips.
    return QPointF(px.x() * m_piczoom.twipsPerPixelX() / m_zoom, px.y() * m_piczoom.twipsPerPixelY() / m_zoom);
}

QRect PageView::toCanvas(const QRectF& r) const
{
    // The inverse of `toTwips`: 750 twips at zoom 2 and 15 twips per pixel is 100 px; the
    // rectangle is rounded outward.
    const double sx = m_zoom / m_piczoom.twipsPerPixelX();
    const double sy = m_zoom / m_piczoom.twipsPerPixelY();
    return QRectF(r.left() * sx, r.top() * sy, r.width() * sx, r.height() * sy).toAlignedRect();
}

void PageView::setSelectionMarks(const QList<QRectF>& boxes)
{
    // The boxes are kept in twips, while the canvas gets them in pixels at the present zoom.
    m_marks = boxes;
    m_canvas->marks.clear();
    for (const QRectF& b : boxes)
        m_canvas->marks.append(toCanvas(b.normalized()));
    m_canvas->update();
}

void PageView::setBand(const QRectF& band)
{
    m_canvas->band = band.isNull() ? QRect() : toCanvas(band);
    m_canvas->update();
}

QPoint PageView::scrollPosition() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void PageView::setScrollPosition(QPoint p)
{
    horizontalScrollBar()->setValue(p.x());
    verticalScrollBar()->setValue(p.y());
}

void PageView::setPlayCursor(const QLineF& twips)
{
    m_playCursor = twips;
    // The old area is taken before the change, so that both the old and the new cursor get
    // repainted.
    const QRect before = m_canvas->cursorBand();
    if (twips.isNull()) {
        m_canvas->playCursor = QLine();
    } else {
        const QRect a = toCanvas(QRectF(twips.p1(), QSizeF(0, 0)));
        const QRect b = toCanvas(QRectF(twips.p2(), QSizeF(0, 0)));
        m_canvas->playCursor = QLine(a.topLeft(), b.topLeft());
    }
    const QRect after = m_canvas->cursorBand();
    // Nothing is repainted when the cursor has not moved.
    if (before != after) {
        m_canvas->update(before);
        m_canvas->update(after);
    }
}

void PageView::showPicture(const QImage& page)
{
    // A picture given from outside is taken as already in logical pixels.
    m_canvas->show(page, 1.0);
    placeRulers();
}

void PageView::scrollToPageY(double y)
{
    verticalScrollBar()->setValue(toCanvas(QRectF(0, y, 0, 0)).top());
}

void PageView::setRulersShown(bool on)
{
    m_rulersShown = on;
    // The ruler thickness is given in twips and becomes whole pixels; margins only on the left and
    // top make room for the two rulers.
    const int t = on ? Ruler::kThicknessTwips / twipsPerPixelY() : 0;
    setViewportMargins(t, t, 0, 0);
    m_top->setVisible(on);
    m_left->setVisible(on);
    placeRulers();
}

void PageView::setRulerSteps(const StepsValues& steps)
{
    m_rulerSteps = steps;
    m_top->setStepTwips(steps.across, twipsPerPixelX());
    m_left->setStepTwips(steps.down, twipsPerPixelY());
    const auto tip = [this](int twips) {
        // 56.7 twips make a millimetre, so a step of 567 twips shows as 10 in place of "[VAL]".
        return m_tr(QStringLiteral("Cap_RulerTips")).replace(QStringLiteral("[VAL]"), QString::number(std::lround(twips / 56.7)));
    };
    m_top->setToolTip(tip(steps.across));
    m_left->setToolTip(tip(steps.down));
    m_top->setAccessibleName(m_top->toolTip());
    m_left->setAccessibleName(m_left->toolTip());
}

void PageView::placeRulers()
{
    // The rulers sit in the margins just outside the viewport's own rectangle.
    const QRect vp = viewport()->geometry();
    const int t = Ruler::kThicknessTwips / twipsPerPixelY();
    m_top->setGeometry(vp.left(), vp.top() - t, vp.width(), t);
    m_left->setGeometry(vp.left() - t, vp.top(), t, vp.height());
    // Ticks start at the canvas's edge.
    m_top->setOrigin(m_canvas->x());
    m_left->setOrigin(m_canvas->y());
}

void PageView::resizeEvent(QResizeEvent* e)
{
    // The base class runs first so the viewport geometry is current when the rulers are placed.
    QScrollArea::resizeEvent(e);
    placeRulers();
}

void PageView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    placeRulers();
}

void PageView::redraw()
{
    // Nothing is drawn while the session's cursor is not bound to a document.
    if (!m_session.cursor().isBound())
        return;
    // These view-only options survive the rebuild from the document just below.
    const auto layers = m_options.layerShown;
    const bool thick = m_options.thickSlurs, grid = m_options.showGrid, rows = m_options.showRowNumbers;
    const int gridX = m_options.gridX, gridY = m_options.gridY;
    m_options = PageDrawOptions::forDocument(m_session.cursor(), m_session.settings(), m_session.currentPage());
    // The grid's steps are the view's, set by the grid settings, not the document's.
    m_options.gridX = gridX;
    m_options.gridY = gridY;
    m_options.layerShown = layers;
    m_options.thickSlurs = thick;
    m_options.showGrid = grid;
    m_options.showRowNumbers = rows;
    // Drawn at the screen zoom times the pixel ratio, at least 1: zoom 1.5 on a ratio-2 screen
    // draws at 3.
    const double ratio = std::max(1.0, devicePixelRatioF());
    m_options.zoom = m_zoom * ratio;
    // A page too large to draw is shown cut to the largest size, said once per page size.
    m_options.cutOversizedPage = true;
    m_last = m_drawing->printdata(m_options);
    // The kept options hold the screen zoom again once drawing is done.
    m_options.zoom = m_zoom;
    const QSizeF pageSize(m_options.pageWidth, m_options.pageHeight);
    // Only a page size not yet warned about brings a message.
    if (m_last.pageCut && pageSize != m_cutPageTold) {
        m_cutPageTold = pageSize;
        // Deferred so that the modal message does not open in the middle of a redraw or zoom.
        QTimer::singleShot(0, this, [this] { warn(QStringLiteral("Msg_PageTooLarge")); });
    }
    m_canvas->show(m_piczoom.image(), ratio);
    placeRulers();
}

QPointF PageView::viewportCentreOnCanvas() const
{
    return QPointF(horizontalScrollBar()->value() + viewport()->width() / 2.0,
                   verticalScrollBar()->value() + viewport()->height() / 2.0);
}

void PageView::applyZoom(double zoom, QPointF point)
{
    // The point of the page under `point` (canvas pixels) stays where it is on screen.
    const QPointF onScreen = point - QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const double factor = zoom / m_zoom;
    m_zoom = zoom;
    // The editor stood at the old zoom's place.
    m_editor->hideAll();
    // No paint between the new picture and the new scroll position, so the page does not jump.
    m_canvas->setUpdatesEnabled(false);
    redraw();
    // The scroll ranges must fit the new canvas size before the values are set, or the values
    // would be clamped to the old range.
    widget()->adjustSize();
    const QPointF moved = point * factor - onScreen;
    horizontalScrollBar()->setValue(int(std::lround(moved.x())));
    verticalScrollBar()->setValue(int(std::lround(moved.y())));
    m_canvas->setUpdatesEnabled(true);
    Q_EMIT zoomChanged(m_zoom);
}

void PageView::warn(const QString& key)
{
    QMessageBox::warning(this, m_tr(QStringLiteral("Msg_OprTips")), m_tr(key));
}

bool PageView::stepZoom(bool in, QPointF canvasPoint, bool tell)
{
    // The canvas size in twips, with the horizontal factor for both sides.
    const QSizeF canvas = m_canvas->size() * double(m_piczoom.twipsPerPixelX());
    const zoom::Step s = in ? zoom::zoomIn(m_zoom, canvas) : zoom::zoomOut(m_zoom, canvas);
    // At the end of the zoom range nothing changes; the step's own message is shown only when
    // `tell` is set.
    if (!s.changed) {
        if (tell)
            warn(s.messageKey);
        return false;
    }
    applyZoom(s.zoom, canvasPoint);
    return true;
}

void PageView::zoomIn() { stepZoom(true, viewportCentreOnCanvas(), true); }

void PageView::zoomOut() { stepZoom(false, viewportCentreOnCanvas(), true); }

void PageView::actualSize() { applyZoom(zoom::kActualSize, viewportCentreOnCanvas()); }

void PageView::zoomToFit()
{
    // The viewport width in twips; the zoom fits the page width, anchored at the page's top left.
    const double available = viewport()->width() * double(m_piczoom.twipsPerPixelX());
    applyZoom(zoom::automatic(available, m_options.pageWidth), QPointF(0, 0));
    setScrollPosition(QPoint(0, 0));
}

void PageView::zoomAt(QPointF twips, bool in)
{
    // Page twips to canvas pixels at the present zoom, the anchor `applyZoom` keeps in place.
    stepZoom(in, QPointF(twips.x() * m_zoom / m_piczoom.twipsPerPixelX(), twips.y() * m_zoom / m_piczoom.twipsPerPixelY()),
             true);
}

void PageView::setZoom(double zoom)
{
    // The same zoom does nothing, keeping the scroll position.
    if (zoom != m_zoom)
        applyZoom(zoom, QPointF(0, 0));
}

void PageView::mousePressEvent(QMouseEvent* e)
{
    // The canvas takes presses on the page; what reaches here lies beside it.
    Q_EMIT workAreaPressed();
    QScrollArea::mousePressEvent(e);
}

void PageView::wheelEvent(QWheelEvent* e)
{
    const QPoint delta = e->angleDelta();
    if (e->modifiers() & Qt::ControlModifier) {
        // Ctrl+wheel zooms at the mouse, as in every viewer.
        // At the ends of the zoom range the wheel just stops, without a message.
        stepZoom(delta.y() > 0, m_canvas->mapFrom(this, e->position()), false);
        e->accept();
        return;
    }
    if (e->modifiers() & Qt::ShiftModifier) {
        // Shift+wheel scrolls sideways.
        QScrollBar* h = horizontalScrollBar();
        // A vertical turn is used when there is one, else a horizontal one; a 120 delta with a
        // single step of 20 moves 60 px, and turning up moves left.
        h->setValue(h->value() - (delta.y() != 0 ? delta.y() : delta.x()) * h->singleStep() / 40);
        e->accept();
        return;
    }
    // A plain wheel scrolls as the scroll area does.
    QScrollArea::wheelEvent(e);
}

} // namespace kantorel

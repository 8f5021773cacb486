#include "app/PageView.h"

#include "store/DocumentSession.h"
#include "view/HitTest.h"
#include "view/Zoom.h"

#include <QAction>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace kantorel {

// The canvas `pic`: a copy of the off-screen page, shown in one step.
class PageView::Canvas : public QWidget {
public:
    explicit Canvas(PageView* view) : QWidget(view), m_view(view) { setAttribute(Qt::WA_OpaquePaintEvent); }

    void show(const QImage& page)
    {
        m_page = page;
        setFixedSize(page.size());
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        p.drawImage(e->rect(), m_page, e->rect());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            m_view->clicked(e->position(), e->modifiers());
    }

private:
    PageView* m_view;
    QImage m_page;
};

PageView::PageView(DocumentSession& session, Translate tr, QWidget* parent)
    : QScrollArea(parent), m_session(session), m_tr(std::move(tr))
{
    m_canvas = new Canvas(this);
    setWidget(m_canvas);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    m_drawing = std::make_unique<PageDrawing>(m_session.cursor(), m_piczoom, m_primitives, m_renderer,
                                              m_session.settings());
    m_drawing->setSystemFont(font().family());

    m_zoomIn = new QAction(m_tr(QStringLiteral("Tip_ZoomIn")), this);
    m_zoomIn->setShortcut(QKeySequence::ZoomIn);
    m_zoomOut = new QAction(m_tr(QStringLiteral("Tip_ZoomOut")), this);
    m_zoomOut->setShortcut(QKeySequence::ZoomOut);
    m_actualSize = new QAction(m_tr(QStringLiteral("Tip_ZoomOrg")), this);
    m_actualSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(m_zoomIn, &QAction::triggered, this, &PageView::zoomIn);
    connect(m_zoomOut, &QAction::triggered, this, &PageView::zoomOut);
    connect(m_actualSize, &QAction::triggered, this, &PageView::actualSize);
}

PageView::~PageView() = default;

void PageView::redraw()
{
    if (!m_session.cursor().isBound())
        return;
    PageDrawOptions o = PageDrawOptions::forDocument(m_session.cursor(), m_session.settings(), m_session.currentPage());
    o.zoom = m_zoom;
    m_last = m_drawing->printdata(o);
    m_canvas->show(m_piczoom.image());
}

QPointF PageView::viewportCentreOnCanvas() const
{
    return QPointF(horizontalScrollBar()->value() + viewport()->width() / 2.0,
                   verticalScrollBar()->value() + viewport()->height() / 2.0);
}

void PageView::applyZoom(double zoom, QPointF point)
{
    const QSizeF oldSize = m_canvas->size();
    const QPointF topLeft(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    m_zoom = zoom;
    m_canvas->setUpdatesEnabled(false);
    redraw();
    const QPointF kept = zoom::keepPointUnderMouse(topLeft, point, oldSize, m_canvas->size());
    horizontalScrollBar()->setValue(int(-kept.x()));
    verticalScrollBar()->setValue(int(-kept.y()));
    m_canvas->setUpdatesEnabled(true);
}

void PageView::zoomIn()
{
    const QSizeF canvas = m_canvas->size() * double(m_piczoom.twipsPerPixelX());
    const zoom::Step s = zoom::zoomIn(m_zoom, canvas);
    if (!s.changed) {
        QMessageBox::warning(this, m_tr(QStringLiteral("Msg_OprTips")), m_tr(s.messageKey));
        return;
    }
    applyZoom(s.zoom, viewportCentreOnCanvas());
}

void PageView::zoomOut()
{
    const QSizeF canvas = m_canvas->size() * double(m_piczoom.twipsPerPixelX());
    const zoom::Step s = zoom::zoomOut(m_zoom, canvas);
    if (!s.changed) {
        QMessageBox::warning(this, m_tr(QStringLiteral("Msg_OprTips")), m_tr(s.messageKey));
        return;
    }
    applyZoom(s.zoom, viewportCentreOnCanvas());
}

void PageView::actualSize()
{
    applyZoom(zoom::kActualSize, viewportCentreOnCanvas());
}

void PageView::clicked(QPointF canvasPixels, Qt::KeyboardModifiers modifiers)
{
    // Page twips: the canvas position undone from the zoom.
    const QPointF twips(canvasPixels.x() * m_piczoom.twipsPerPixelX() / m_zoom,
                        canvasPixels.y() * m_piczoom.twipsPerPixelY() / m_zoom);
    Q_UNUSED(modifiers);
    // Until the layer list exists every layer is searched, as with the control key.
    const std::optional<Record> hit = readcurrecord(m_session.cursor(), m_session.currentPage(), 1, twips, 2);
    Q_EMIT recordClicked(hit ? hit->bh : -1);
}

} // namespace kantorel

/*
 * A floating panel that puts the main window into a preview of the page alone. enter() hides the
 * given bars plus every visible dock widget and tool bar found among the window's children, and
 * remembers only the widgets it hid. It then shows a caption and a close button over the page. The
 * close button calls leave(), which shows the remembered widgets again through guarded pointers,
 * so a widget deleted in the meantime is skipped. The press and move handlers let the panel be
 * dragged around inside its parent.
 */
#include "app/window/FullWindowPreview.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace kantorel {

FullWindowPreview::FullWindowPreview(QMainWindow* window) : QFrame(window), m_window(window)
{
    setObjectName(QStringLiteral("frmPreviewPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    m_caption = new QLabel(this);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("btnClosePreview"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    row->addWidget(m_caption);
    row->addWidget(m_close);
    connect(m_close, &QToolButton::clicked, this, &FullWindowPreview::leave);
    // The panel starts hidden; only enter() shows it.
    hide();
}

void FullWindowPreview::enter(const QList<QWidget*>& bars, const QString& caption, const QString& closeTip)
{
    // A second enter() would clear m_hidden, and the bars it hid would not be recorded again
    // because they are no longer visible, so leave() could never bring them back.
    if (m_active)
        return;
    m_active = true;
    m_hidden.clear();
    QList<QWidget*> all = bars;
    for (QDockWidget* d : m_window->findChildren<QDockWidget*>())
        all << d;
    for (QToolBar* t : m_window->findChildren<QToolBar*>())
        all << t;
    for (QWidget* w : all) {
        // Null entries in `bars` and widgets that were already hidden are passed over, so leave()
        // never shows something the user had closed.
        if (w && w->isVisible()) {
            m_hidden << w;
            w->hide();
        }
    }
    m_caption->setText(caption);
    m_close->setToolTip(closeTip);
    adjustSize();
    // Sits 40 pixels in from the window's right edge and 20 pixels below the menu bar, or 20 from
    // the top without one; e.g. a 1000-pixel window and a 200-pixel panel give x = 760.
    move(m_window->width() - width() - 40, m_window->menuWidget() ? m_window->menuWidget()->height() + 20 : 20);
    show();
    raise();
}

void FullWindowPreview::leave()
{
    for (const QPointer<QWidget>& w : m_hidden)
        if (w)
            w->show();
    m_hidden.clear();
    m_active = false;
    hide();
}

void FullWindowPreview::mousePressEvent(QMouseEvent* e)
{
    // The press point inside the panel, so that while dragging the panel keeps that same spot
    // under the pointer.
    m_grab = e->position().toPoint();
}

void FullWindowPreview::mouseMoveEvent(QMouseEvent* e)
{
    if (e->buttons() & Qt::LeftButton) {
        const QPoint to = mapToParent(e->position().toPoint() - m_grab);
        const QRect area = parentWidget()->rect();
        // The max(0, …) keeps the upper bound from dropping below zero when the panel is wider or
        // taller than its parent, which std::clamp requires; e.g. an 800-pixel area and a
        // 200-pixel panel allow x from 0 to 600.
        move(std::clamp(to.x(), 0, std::max(0, area.width() - width())),
             std::clamp(to.y(), 0, std::max(0, area.height() - height())));
    }
}

} // namespace kantorel

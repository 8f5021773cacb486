/*
 * A grid of tool buttons, six per row, with each button carrying its tool number as a property. An
 * event filter on every button turns a left or right button release into toolPressed, together
 * with the screen point below the pointer. The editor tools (below 12, and 14) are enabled by
 * setEditorOpen(). The panel tools 12 and 13 stay disabled until setPanelReady() marks them.
 * retranslate() adds the "later" note to the tooltip of any tool that is not yet ready.
 */
#include "app/window/LineToolStrip.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QToolButton>

namespace kantorel {

namespace {

// What each tool's face shows: the mark it writes, in plain characters.
QString face(int tool)
{
    // A tool number without a case gets an empty face; every number in tools() has one.
    switch (tool) {
    case 0: return QStringLiteral("⌒");
    case 1: return QStringLiteral("⌢");
    case 2: return QStringLiteral("3");
    case 3: return QStringLiteral("1.");
    case 4: return QStringLiteral("2.");
    case 5: return QStringLiteral("┌…");
    case 9: return QStringLiteral("♪◂");
    case 10: return QStringLiteral("▸♪");
    case 11: return QStringLiteral("♫");
    case 12: return QStringLiteral("4/4");
    case 13: return QStringLiteral("1=");
    case 14: return QStringLiteral("MIDI");
    }
    return {};
}

} // namespace

namespace {
// The tools that act on the open editor: the line tools and MIDI import. The
// time-signature and transposition panels are ready once the window says so.
bool editorTool(int tool)
{
    // This leaves 12 and 13 as the only panel tools among those shown.
    return tool < 12 || tool == 14;
}
} // namespace

bool LineToolStrip::isReady(int tool) const
{
    // A panel tool counts as ready only once setPanelReady() has listed it.
    return editorTool(tool) || m_readyPanels.contains(tool);
}

const QList<int>& LineToolStrip::tools()
{
    // Built once, on the first call; tools 6 to 8 are not in the list, so they get no button.
    static const QList<int> t = {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14};
    return t;
}

LineToolStrip::LineToolStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image1"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    int i = 0;
    for (int tool : tools()) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("btnLineTool%1").arg(tool));
        b->setText(face(tool));
        b->setMinimumWidth(34);
        // The filter lets the strip see right-button releases, which a tool button's clicked
        // signal does not report.
        b->installEventFilter(this);
        b->setProperty("tool", tool);
        // At first only tools below 12 are enabled; tool 14 waits for setEditorOpen(true), and 12
        // and 13 wait for setPanelReady().
        b->setEnabled(tool < 12);
        // Six columns; e.g. the seventh button (i = 6, tool 9) lands in row 1, column 0.
        grid->addWidget(b, i / 6, i % 6);
        m_buttons.append(b);
        ++i;
    }
}

void LineToolStrip::retranslate(const std::function<QString(const QString&)>& tr)
{
    for (QToolButton* b : m_buttons) {
        const int tool = b->property("tool").toInt();
        QString tip = tr(QStringLiteral("Tip_LineTool%1").arg(tool));
        // E.g. tool 12 before setPanelReady() gets its own tip followed by ": " and the Tip_Later
        // text. The tooltip changes only on the next retranslate() call.
        if (!isReady(tool))
            tip += QStringLiteral(": ") + tr(QStringLiteral("Tip_Later"));
        b->setToolTip(tip);
        b->setAccessibleName(tip);
    }
}

// A linear search by the stored property; a tool that has no button returns null.
QToolButton* LineToolStrip::button(int tool) const
{
    for (QToolButton* b : m_buttons)
        if (b->property("tool").toInt() == tool)
            return b;
    return nullptr;
}

void LineToolStrip::setPanelReady(int tool)
{
    // Keeps the list free of duplicates when a panel is reported ready more than once.
    if (!m_readyPanels.contains(tool))
        m_readyPanels.append(tool);
    if (QToolButton* b = button(tool))
        b->setEnabled(true);
}

// Panel tools are left as they are, so closing the editor does not disable a panel that is ready.
void LineToolStrip::setEditorOpen(bool open)
{
    for (QToolButton* b : m_buttons)
        if (editorTool(b->property("tool").toInt()))
            b->setEnabled(open);
}

bool LineToolStrip::eventFilter(QObject* watched, QEvent* event)
{
    auto* b = qobject_cast<QToolButton*>(watched);
    if (b && event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        // A release counts only if the pointer is still over an enabled button, as with a click;
        // other buttons are ignored.
        if (b->isEnabled() && b->rect().contains(e->position().toPoint()) &&
            (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)) {
            // The pop-up opens just below the pointer.
            Q_EMIT toolPressed(b->property("tool").toInt(), e->button() == Qt::RightButton,
                               e->globalPosition().toPoint() + QPoint(0, 7));
        }
    }
    // The event passes on, so the button still handles its own release.
    return QWidget::eventFilter(watched, event);
}

} // namespace kantorel

/*
 * A fixed-size box with a small title over a large, wrapped entry line; showEntry() fills both
 * labels and centres the box in its parent, and entry() reads back the text shown.
 */
#include "app/window/GoToPanel.h"

#include "measure/TextMeasure.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kantorel {

namespace {

// The panel's size in twips.
constexpr int kWidthTwips = 3255;
// 3255 and 2775 twips, divided by the screen's twips per pixel with integer division; at 15 twips
// per pixel that is 217 by 185 pixels.
constexpr int kHeightTwips = 2775;

// Copies the base font and changes only its point size, so the panel's family and style carry over
// to both labels.
QFont pointFont(const QFont& base, int points)
{
    QFont f = base;
    f.setPointSize(points);
    return f;
}

} // namespace

GoToPanel::GoToPanel(QWidget* area) : QFrame(area)
{
    setObjectName(QStringLiteral("picGoto"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setFixedSize(kWidthTwips / twipsPerPixelX(), kHeightTwips / twipsPerPixelY());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("labGotoTitle"));
    m_title->setFont(pointFont(font(), 20));
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_entry = new QLabel(this);
    m_entry->setObjectName(QStringLiteral("labGotoEntry"));
    m_entry->setFont(pointFont(font(), 30));
    m_entry->setAlignment(Qt::AlignCenter);
    m_entry->setWordWrap(true);
    column->addWidget(m_title);
    // The stretch of 1 gives the entry label all the height the title leaves free.
    column->addWidget(m_entry, 1);
    hide();
}

void GoToPanel::showEntry(const QString& title, const QString& entry)
{
    m_title->setText(title);
    m_entry->setText(entry);
    if (QWidget* area = parentWidget())
        move((area->width() - width()) / 2, (area->height() - height()) / 2);
    show();
    raise();
}

QString GoToPanel::entry() const
{
    return m_entry->text();
}

} // namespace kantorel

/*
 * Builds one tool button per palette symbol in a grid of thirteen columns, with a pair of radio
 * buttons below: characters mode, checked at start, or commands only. Each button keeps its index
 * in the "symbol" property. The event filter reads that property back on a release and emits
 * symbolPressed with the mouse button, modifiers and global position. Faces and texts are empty
 * until retranslate dresses each button with its own index.
 */
#include "app/palettes/SymbolPaletteWidget.h"

#include "app/palettes/PaletteFaces.h"
#include "commands/SymbolPalette.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kantorel {

namespace {

// Symbol 27, for example, sits in row 2, column 1.
constexpr int kColumns = 13;

} // namespace

SymbolPaletteWidget::SymbolPaletteWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgss"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(2, 2, 2, 2);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    for (int i = 0; i < commands::kPaletteButtons; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("btnSymbol%1").arg(i));
        b->setFixedSize(30, 28);
        b->setFocusPolicy(Qt::NoFocus); // the editor keeps the focus
        // This index is what the event filter reports.
        b->setProperty("symbol", i);
        b->installEventFilter(this);
        grid->addWidget(b, i / kColumns, i % kColumns);
        m_buttons.append(b);
    }
    col->addLayout(grid);
    auto* modes = new QHBoxLayout;
    // Both radio buttons share this parent, so they are mutually exclusive.
    m_commandsOnly = new QRadioButton(this);
    m_commandsOnly->setObjectName(QStringLiteral("opChar0"));
    m_characters = new QRadioButton(this);
    m_characters->setObjectName(QStringLiteral("opChar1"));
    m_characters->setChecked(true);
    // The characters option (opChar1) is laid out first, before opChar0.
    modes->addWidget(m_characters);
    modes->addWidget(m_commandsOnly);
    modes->addStretch(1);
    col->addLayout(modes);
}

bool SymbolPaletteWidget::characterMode() const
{
    // As the pair is exclusive, false means the commands-only option is checked.
    return m_characters->isChecked();
}

void SymbolPaletteWidget::retranslate(const std::function<QString(const QString&)>& tr)
{
    for (int i = 0; i < m_buttons.size(); ++i)
        dressPaletteButton(m_buttons[i], i, tr);
    m_characters->setText(tr(QStringLiteral("PaletteCharacters")));
    m_characters->setToolTip(tr(QStringLiteral("Tip_PaletteCharacters")));
    m_commandsOnly->setText(tr(QStringLiteral("PaletteCommands")));
    m_commandsOnly->setToolTip(tr(QStringLiteral("Tip_PaletteCommands")));
}

bool SymbolPaletteWidget::eventFilter(QObject* watched, QEvent* event)
{
    auto* b = qobject_cast<QToolButton*>(watched);
    // Events on widgets other than the tool buttons, and events other than a release, pass through
    // untouched.
    if (b && event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (b->isEnabled() && b->rect().contains(e->position().toPoint())
            && (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)) {
            // Released inside: the button acts (the press only looked sunken).
            Q_EMIT symbolPressed(b->property("symbol").toInt(), e->button() == Qt::RightButton, e->modifiers(),
                                 e->globalPosition().toPoint());
        }
    }
    // The release is never consumed, so the button's own handling still runs.
    return QWidget::eventFilter(watched, event);
}

} // namespace kantorel

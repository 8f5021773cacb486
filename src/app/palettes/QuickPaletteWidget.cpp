/*
 * A category list sits above a grid of quick buttons, nine per row. Row 0 of the list is the quick
 * symbols, and each later row is one picture library category. showCategory redresses the buttons
 * for the current row and sets each button's "picture" property. The event filter reads that
 * property back on a release and emits symbolPressed or picturePressed. setLibrary and retranslate
 * both rebuild the list; retranslate also stores the translator that later redraws use.
 */
#include "app/palettes/QuickPaletteWidget.h"

#include "app/dialogs/PictureLibraryDialog.h"
#include "app/palettes/PaletteFaces.h"
#include "commands/SymbolPalette.h"
#include "notation/text/Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace kantorel {

namespace {

// Buttons fill rows of nine: button 20 lands in row 2, column 2.
constexpr int kColumns = 9;
constexpr int kPicture = 22;

} // namespace

QuickPaletteWidget::QuickPaletteWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgQss"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(2, 2, 2, 2);
    m_categories = new QListWidget(this);
    m_categories->setObjectName(QStringLiteral("lstSS"));
    m_categories->setMaximumHeight(56);
    col->addWidget(m_categories);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    for (int i = 0; i < commands::kQuickButtons; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("btnQuick%1").arg(i));
        b->setFixedSize(30, 28);
        b->setFocusPolicy(Qt::NoFocus);
        b->setProperty("quick", i);
        // Clicks are taken from the release seen by the event filter, not from the clicked signal.
        b->installEventFilter(this);
        grid->addWidget(b, i / kColumns, i % kColumns);
        m_buttons.append(b);
    }
    col->addLayout(grid);
    col->addStretch(1);
    // retranslate blocks this signal while it rebuilds the list, then redraws once itself.
    connect(m_categories, &QListWidget::currentRowChanged, this, [this] { showCategory(); });
}

void QuickPaletteWidget::setLibrary(const QList<PictureCategory>& library, const QString& folder)
{
    m_library = library;
    m_folder = folder;
    // The stored translator rebuilds the list, so the new categories appear with their captions.
    retranslate(m_tr);
}

void QuickPaletteWidget::retranslate(const std::function<QString(const QString&)>& tr)
{
    m_tr = tr;
    // The row is kept across the clear; no selection (-1) is taken as the first row.
    const int current = std::max(0, m_categories->currentRow());
    QSignalBlocker b(m_categories);
    m_categories->clear();
    m_categories->addItem(tr(QStringLiteral("QuickSymbols")));
    for (const PictureCategory& c : m_library)
        m_categories->addItem(pictureCategoryCaption(c, tr));
    m_categories->setToolTip(tr(QStringLiteral("Tip_QuickCategories")));
    // The old row is clamped to the new list: with row 4 kept and two categories left (three
    // rows), row 2 is chosen. The symbols row is always present, so the count is at least 1.
    m_categories->setCurrentRow(std::min(current, m_categories->count() - 1));
    showCategory();
}

int QuickPaletteWidget::category() const
{
    // With no row selected this reads as category 0, the symbols.
    return std::max(0, m_categories->currentRow());
}

void QuickPaletteWidget::setCategory(int category)
{
    m_categories->setCurrentRow(category);
}

void QuickPaletteWidget::showCategory()
{
    const int cat = category();
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton* b = m_buttons[i];
        // In the symbols category every button is shown; the empty "picture" property makes the
        // filter emit symbolPressed.
        if (cat == 0) {
            dressPaletteButton(b, commands::quickPaletteIndex(i), m_tr);
            b->setProperty("picture", QString());
            b->setVisible(true);
            continue;
        }
        // value() gives an empty category for an index past the library, so all buttons then hide.
        // Buttons past the category's picture count are hidden.
        const QStringList& pictures = m_library.value(cat - 1).pictures;
        b->setVisible(i < pictures.size());
        if (i >= pictures.size())
            continue;
        const QString name = pictures[i];
        b->setProperty("picture", name);
        b->setToolTip(name);
        b->setAccessibleName(name);
        // If the picture cannot be rendered, the button shows the first three letters of the
        // file's base name instead of an icon.
        const QImage image = notation::renderPictureFile(QDir(m_folder).filePath(name), QSize(kPicture, kPicture));
        b->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
        b->setIconSize(QSize(kPicture, kPicture));
        b->setText(QFileInfo(name).completeBaseName().left(3));
        b->setToolButtonStyle(image.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    }
}

bool QuickPaletteWidget::eventFilter(QObject* watched, QEvent* event)
{
    auto* b = qobject_cast<QToolButton*>(watched);
    // Only a left or right release inside an enabled button acts; releasing outside after a press
    // does nothing. A right click on a picture button is ignored.
    if (b && event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        const bool right = e->button() == Qt::RightButton;
        if (b->isEnabled() && b->rect().contains(e->position().toPoint()) && (e->button() == Qt::LeftButton || right)) {
            const QString picture = b->property("picture").toString();
            if (picture.isEmpty())
                Q_EMIT symbolPressed(b->property("quick").toInt(), right, e->modifiers(), e->globalPosition().toPoint());
            else if (!right)
                Q_EMIT picturePressed(picture);
        }
    }
    // The release is not consumed, so the button still finishes its own press handling.
    return QWidget::eventFilter(watched, event);
}

} // namespace kantorel

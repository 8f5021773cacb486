/*
 * Lets the user pick one picture from a library grouped into categories. The left list shows
 * category captions; when a category becomes current, showCategory refills the right list with
 * that category's pictures and a rendered preview of each. Each item's text is the file's base
 * name, while its UserRole data keeps the name as stored in the category, and chosen() returns
 * that name. The OK button stays disabled until a picture is current.
 */
#include "app/dialogs/PictureLibraryDialog.h"

#include "notation/text/Pictures.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace kantorel {

namespace {

// Preview edge in pixels, used both for the icon size and for rendering each picture.
constexpr int kPreview = 48;

} // namespace

QString pictureCategoryCaption(const PictureCategory& category, const DialogTranslate& tr)
{
    // A category with an empty name is the library's top level.
    return category.name.isEmpty() ? dialogText(tr, QStringLiteral("PicLibGeneral")) : category.name;
}

PictureLibraryDialog::PictureLibraryDialog(const QList<PictureCategory>& library, const QString& folder,
                                           DialogTranslate tr, QWidget* parent)
    : QDialog(parent), m_library(library), m_folder(folder), m_tr(std::move(tr))
{
    setObjectName(QStringLiteral("frmImgLib"));
    // Every "..." is removed from the key's text for the window title.
    setWindowTitle(dialogText(m_tr, QStringLiteral("SysImgLib...")).remove(QStringLiteral("...")));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_categories = new QListWidget(this);
    m_categories->setObjectName(QStringLiteral("lstCategory"));
    m_categories->setMaximumWidth(160);
    for (const PictureCategory& c : m_library)
        m_categories->addItem(pictureCategoryCaption(c, m_tr));
    m_pictures = new QListWidget(this);
    m_pictures->setObjectName(QStringLiteral("lstPictures"));
    m_pictures->setViewMode(QListView::IconMode);
    m_pictures->setIconSize(QSize(kPreview, kPreview));
    m_pictures->setResizeMode(QListView::Adjust);
    m_pictures->setMinimumSize(360, 240);
    row->addWidget(m_categories);
    row->addWidget(m_pictures, 1);
    layout->addLayout(row);
    if (m_library.isEmpty()) {
        auto* empty = new QLabel(dialogText(m_tr, QStringLiteral("Err_PicLibEmpty")), this);
        empty->setObjectName(QStringLiteral("labEmpty"));
        empty->setWordWrap(true);
        layout->addWidget(empty);
    }
    QDialogButtonBox* buttons = okCancelButtons(this, m_tr);
    layout->addWidget(buttons);
    // The OK button is looked up by the object name "ok"; if no such child is found, ok is null
    // and both uses below are skipped.
    QPushButton* ok = buttons->findChild<QPushButton*>(QStringLiteral("ok"));
    if (ok)
        ok->setEnabled(false);
    connect(m_pictures, &QListWidget::currentRowChanged, this, [ok](int row) {
        if (ok)
            ok->setEnabled(row >= 0);
    });
    connect(m_pictures, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_categories, &QListWidget::currentRowChanged, this, &PictureLibraryDialog::showCategory);
    // Selecting the first category after the connection is made runs showCategory(0); an empty
    // library leaves both lists empty and OK disabled.
    if (!m_library.isEmpty())
        m_categories->setCurrentRow(0);
}

void PictureLibraryDialog::showCategory(int index)
{
    m_pictures->clear();
    // A row outside the library, including -1 when no category is current, leaves the picture list
    // empty.
    if (index < 0 || index >= m_library.size())
        return;
    for (const QString& name : m_library[index].pictures) {
        // completeBaseName drops only the last suffix: "owl.v2.png" is shown as "owl.v2".
        auto* item = new QListWidgetItem(QFileInfo(name).completeBaseName(), m_pictures);
        item->setData(Qt::UserRole, name);
        item->setToolTip(name);
        // Names are relative to the library folder; a picture that fails to render keeps its text
        // and gets no icon.
        const QImage image = notation::renderPictureFile(QDir(m_folder).filePath(name), QSize(kPreview, kPreview));
        if (!image.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(image)));
    }
}

QString PictureLibraryDialog::chosen() const
{
    const QListWidgetItem* item = m_pictures->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

} // namespace kantorel

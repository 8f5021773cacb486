#pragma once

#include "app/dialogs/DialogText.h"
#include "store/InsertChoices.h"

#include <QDialog>

class QListWidget;

namespace kantorel {

// "SysImgLib...": the program's picture library by category (`lstCategory`),
// its pictures shown as previews (`lstPictures`); OK or a double click picks one.
class PictureLibraryDialog : public QDialog {
public:
    PictureLibraryDialog(const QList<PictureCategory>& library, const QString& folder, DialogTranslate tr,
                         QWidget* parent = nullptr);
    // The chosen picture's name relative to the library folder; empty when none.
    QString chosen() const;

private:
    void showCategory(int index);

    QList<PictureCategory> m_library;
    QString m_folder;
    DialogTranslate m_tr;
    QListWidget* m_categories = nullptr;
    QListWidget* m_pictures = nullptr;
};

// The caption of a category: its folder name, or the text of "PicLibGeneral"
// for the library's top level.
QString pictureCategoryCaption(const PictureCategory& category, const DialogTranslate& tr);

} // namespace kantorel

#pragma once

#include "store/InsertChoices.h"

#include <QList>
#include <QWidget>

#include <functional>

class QListWidget;
class QToolButton;

namespace kantorel {

// The quick palette `imgQss`: its category list `lstSS` chooses what the 26
// buttons `btnQuick0` … `btnQuick25` do. In the first category each button
// stands for a symbol of the symbol palette; in the others (the picture
// library's folders) each button holds a picture, named by its tooltip.
class QuickPaletteWidget : public QWidget {
    Q_OBJECT
public:
    explicit QuickPaletteWidget(QWidget* parent = nullptr);
    // The picture library, whose categories follow the symbols.
    void setLibrary(const QList<PictureCategory>& library, const QString& folder);
    void retranslate(const std::function<QString(const QString&)>& tr);
    int category() const;
    void setCategory(int category);
    QToolButton* button(int index) const { return m_buttons.value(index); }

Q_SIGNALS:
    // A button of the first category: quick button `index`.
    void symbolPressed(int index, bool rightButton, Qt::KeyboardModifiers modifiers, QPoint global);
    // A picture button: the picture's name inside the library.
    void picturePressed(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCategory();

    std::function<QString(const QString&)> m_tr = [](const QString& k) { return k; };
    QList<PictureCategory> m_library;
    QString m_folder;
    QListWidget* m_categories = nullptr;
    QList<QToolButton*> m_buttons;
};

} // namespace kantorel

#pragma once

#include "store/PageCommands.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLayout;
class QLineEdit;

namespace kantorel {

// The page-number dialog ("InsertPageNum"): font, size, text, first page number
// and the positions of odd and even page numbers, each with presets.
class PageNumberDialog : public QDialog {
    Q_OBJECT
public:
    using Translate = std::function<QString(const QString& key)>;
    PageNumberDialog(const PageNumberOptions& options, Translate tr, QWidget* parent = nullptr);

    PageNumberOptions options() const;

private:
    struct Position {
        QComboBox* across = nullptr;
        QComboBox* down = nullptr;
        QLineEdit* x = nullptr;
        QLineEdit* y = nullptr;
    };
    QLayout* positionBox(Position& p, const QString& x, const QString& y, const char* prefix, const Translate& tr);

    PageNumberOptions m_options;
    QComboBox* m_font = nullptr;
    QComboBox* m_size = nullptr;
    QLineEdit* m_text = nullptr;
    QLineEdit* m_first = nullptr;
    Position m_odd;
    Position m_even;
};

} // namespace kantorel

#pragma once

#include "store/DialogChoices.h"

#include <QDialog>

#include <functional>

class QDoubleSpinBox;

namespace kantorel {

// The grid settings and the ruler settings: the distance across and down, shown
// in millimetres as a musician measures paper, kept in twips.
class StepsDialog : public QDialog {
    Q_OBJECT
public:
    using Translate = std::function<QString(const QString& key)>;
    StepsDialog(StepsKind kind, const StepsValues& values, Translate tr, QWidget* parent = nullptr);

    StepsValues values() const;

private:
    QDoubleSpinBox* m_across = nullptr;
    QDoubleSpinBox* m_down = nullptr;
};

} // namespace kantorel

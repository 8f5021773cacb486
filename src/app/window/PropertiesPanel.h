#pragma once

#include "commands/RecordProperties.h"

#include <QDockWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kantorel {

// The properties panel `picProperty`: the first selected record's place, size
// and angle in pixels of the unzoomed page, its bar and alignment boxes, and
// the "Change" button that writes them to every selected record. The window
// fills it and carries out the change; the rules are in commands/RecordProperties.
class PropertiesPanel : public QDockWidget {
    Q_OBJECT
public:
    using Translate = std::function<QString(const QString& key)>;

    explicit PropertiesPanel(QWidget* parent = nullptr);

    void retranslate(const Translate& tr);
    // Shows a record's values; check boxes without a value are disabled.
    void showValues(const commands::PropertyPanelValues& values);
    // Empties X, Y, W, H and the angle (after a box selection).
    void clearBoxes();
    // The box (twips) whose ratio "LockW-H-R" keeps.
    void setReferenceBox(double width, double height);

    commands::PanelBoxes boxes() const;
    // The enabled check boxes' states into `values`.
    void readChecks(commands::PropertyPanelValues& values) const;

Q_SIGNALS:
    void changeRequested();

private:
    void keepRatio(bool widthTyped);

    QLineEdit* m_x = nullptr;
    QLineEdit* m_y = nullptr;
    QLineEdit* m_w = nullptr;
    QLineEdit* m_h = nullptr;
    QLineEdit* m_angle = nullptr;
    QLabel* m_xLabel = nullptr;
    QLabel* m_yLabel = nullptr;
    QLabel* m_wLabel = nullptr;
    QLabel* m_hLabel = nullptr;
    QLabel* m_angleLabel = nullptr;
    QLabel* m_font = nullptr;
    QCheckBox* m_lock = nullptr;
    QCheckBox* m_barsEqual = nullptr;
    QCheckBox* m_countBars = nullptr;
    QCheckBox* m_align = nullptr;
    QPushButton* m_change = nullptr;
    double m_refWidth = 0;
    double m_refHeight = 0;
};

} // namespace kantorel

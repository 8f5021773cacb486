#pragma once

#include <QWidget>

namespace kantorel {

// A ruler along the top or the left of the work area. Ticks start at the
// canvas's edge and repeat every step (twips of the screen, not zoomed);
// every tenth tick is longer and carries its count.
class Ruler : public QWidget {
public:
    Ruler(Qt::Orientation orientation, QWidget* parent);

    // The canvas's edge along the ruler, in the ruler's pixels.
    void setOrigin(int pixels);
    void setStepTwips(int twips, int twipsPerPixel);
    static constexpr int kThicknessTwips = 300;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Qt::Orientation m_orientation;
    int m_origin = 0;
    double m_stepPixels = 113.0 / 15;
};

} // namespace kantorel

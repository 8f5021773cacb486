#pragma once

// Grace-note groups: "!" … "@" before a note and "#" … "$" after it, drawn small
// with their own duration lines, octave dots and a curve under them.

#include <QString>

namespace kantorel {
class Primitives;
}

namespace kantorel::notation {

class TextMeasurer;

enum class GraceStyle { Before = 1, After = 2 };

struct GraceDrawing {
    QString fontName;     // the record's face
    double size = 16;     // the current font size; the group is drawn at two thirds of it
    double dotPercent = 30; // "PPRadius"
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
    int colour = 0;
};

// `HZYY`: draws the group at (x, y) (the line top) and returns the width of its
// drawn characters. top, when given, receives the y of the group's top, which
// slurs over it keep clear of; curveLeft, where the ink of its curve starts
// (x when it has none).
double HZYY(Primitives& p, const TextMeasurer& m, double x, double y, const QString& group, GraceStyle style,
            const GraceDrawing& d, double* top = nullptr, double* curveLeft = nullptr);

// True when a group holds a note: otherwise it is no grace group, and its
// characters are drawn as ordinary characters.
bool isGraceGroup(const QString& group);

} // namespace kantorel::notation

#pragma once

// Line objects: records whose whole text names a shape that fills the record's
// box — hairpins, straight duration lines, wavy lines, the vertical bar, arc and
// flat slurs, ending brackets and system brackets. The box runs from (left, top)
// to (right, bottom): the record's x, y, w, h.

#include <QRectF>
#include <QString>

namespace kantorel {
class Primitives;
}

namespace kantorel::notation {

class TextMeasurer;
struct SlurSettings;

// `JianRuoQiang`, styles 1 to 4: 1 crescendo from a point, 2 diminuendo to a
// point, 3 crescendo from an opening, 4 diminuendo to an opening.
void JianRuoQiang(Primitives& p, double left, double top, double right, double bottom, int style, int colour);
// `zhixian`: one to three straight duration lines across the box at 11/32,
// 15/32 and 19/32 of its height.
void zhixian(Primitives& p, double left, double top, double right, double bottom, int count, int colour);
// `BoLangXian`: style 1 a horizontal wavy line of "s" of KRss sized by the box
// height, style 2 a vertical one of "t" sized by the box width.
void BoLangXian(Primitives& p, const TextMeasurer& m, double left, double top, double right, double bottom, int style,
                int colour);
// `ShuXian`: a vertical line.
void ShuXian(Primitives& p, double x, double top, double bottom, int colour);

// The face of the wave glyphs.
inline constexpr const char* WaveFace = "KRss";

// What a line object needs besides its box.
struct LineObjectContext {
    QRectF box;            // left, top, right − left, bottom − top
    QString kind;          // the record's `bak` (a slur object's label from its fourth character on)
    QString properties;    // the record's `exp` (the bracket type of ">zpkh" in sub-field 2)
    QString fontName;      // the record's font: its "1" measures slur objects
    double fontSize = 16;
    bool bold = false, italic = false;
    int colour = 0;
};

// Draws the object a record text names (">jianqiang", ">BLX1", ">pdlyx2",
// ">yueduanxian3", ">zpkh", …). False when the text names no line object.
bool drawLineObject(Primitives& p, const TextMeasurer& m, const SlurSettings& slurs, const QString& text,
                    const LineObjectContext& c);

} // namespace kantorel::notation

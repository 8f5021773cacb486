#pragma once

// First-ending (volta) brackets and their texts.

#include <QString>

namespace kantorel {
class Primitives;
}

namespace kantorel::notation {

class TextMeasurer;

// One ending text of a note record (an entry of property sub-field 3), fields
// separated by "<|>"; missing fields take their defaults.
struct EndingText {
    QString text;        // "<&dh>" and "<&fh>" already turned back into "," and ";"
    bool italic = false;
    int style = 0;       // 0 text in the corner, 1 text set into the top line, 2 "K" in the middle, 3 no left hook, no text
    double textOffsetX = 0, textOffsetY = 0;       // pixels
    double bracketOffsetX = 0, bracketOffsetY = 0; // pixels
    QString font;        // empty: the system font
    double size = 8;

    static EndingText parse(const QString& entry);
};

// `setFF`: property sub-field 3 with the text of a new ending inserted as entry
// `index` (the number of endings, "r" marks, before the new one); the texts of the
// later endings move back by one. "," and ";" in the text are stored escaped.
QString setFF(const QString& endingTexts, int index, const QString& text);

// How much of the bracket is drawn.
enum class EndingPart {
    Complete = 1,   // both hooks, with the text as its style says
    LeftPart = 2,   // open to the right (the ending goes on in the next line)
    RightPart = 3,  // open to the left, no text
    FermataMark = 4 // the object ">yueduanxian4": style 2 with the "K" of KRSS2
};

struct EndingGeometry {
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
};

// `fangfuxian`: an ending bracket from left to right x; its top line lies a tenth
// of height below y and its hooks reach a seventh of height down.
void fangfuxian(Primitives& p, const TextMeasurer& m, double left, double y, double right, double height,
                EndingPart part, const EndingText& text, const EndingGeometry& g, int colour);

} // namespace kantorel::notation

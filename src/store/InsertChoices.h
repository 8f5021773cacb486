#pragma once

// What the dialogs of the Insert menu hand back to the commands through the UI
// port: the key signature to insert, the glyphs composed in the font symbol
// dialog, and the pictures the picture library offers.

#include <QString>
#include <QStringList>

namespace kantorel {

// "InsertNewKey": the key (index into the 17 keys "C", "#C", "bD" … "B") and,
// for a key change, the degree with its marks on each side of the pivot.
struct KeySignatureRequest {
    struct Side {
        int degree = 1; // 1 … 7
        bool up = false;
        bool down = false;
        bool octaveUp = false;
        bool octaveDown = false;
    };
    int keyIndex = 0;
    bool keyChange = false;
    Side front;
    Side back;
};

// "IntoDoc" of the font symbol dialog: the shown face and the composed glyphs.
struct FontSymbolChoice {
    QString face;
    QString text;
    bool vertical = false; // "VDirection": one glyph per line
};

// One category of the picture library: a subfolder of "wmf" (empty: its top
// level) and its pictures' names relative to "wmf".
struct PictureCategory {
    QString name;
    QStringList pictures;
};

} // namespace kantorel

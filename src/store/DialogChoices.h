#pragma once

#include "store/DocumentSettings.h"

#include <QList>
#include <QString>

#include <array>

namespace kantorel {

// The document settings dialogs of the Option menu.
enum class SettingsDialogKind {
    NotationSpacing, // "CTLPPSettings...": duration lines, octave dots, slurs, grace notes, bar lines
    Chord,           // "ChordNote...": how chord notes are drawn
    BarNumbers,      // "BarNoSettings...": bar number text, interval, font, border
};

// What a settings dialog edits: the document's settings, and the bar numbers'
// border, which lives in the pages' bar-count records rather than in the
// settings texts.
struct SettingsValues {
    DocumentSettings settings;
    bool barNumberBorder = false;
};

// What the start dialog ("MyRecentDoc") returns.
struct StartChoice {
    enum class Kind {
        None,          // closed without a choice
        NewDocument,   // command 0
        OpenDocument,  // command 1: open by file dialog
        History,       // command 2: the history dialog
        ImportMidi,    // command 3
        Nothing,       // command 4: close and do nothing
        OpenRecent,    // a recent document; `path` holds it
    };
    Kind kind = Kind::None;
    QString path;

    bool operator==(const StartChoice&) const = default;
};

// The MusicXML import dialog: which parts become lines, the transposition and
// the bars per line.
struct MusicXmlImportChoice {
    QList<int> parts;      // 1-based part numbers, in score order
    int transposition = 0; // semitones
    int barsPerLine = -1;  // -1: as many bars as fit the width

    bool operator==(const MusicXmlImportChoice&) const = default;
};

// The layer dialog ("SelLayer") of box selection with Shift and of Select
// All: the layers checked, "SelEffOnAllpages" and "Sel2Clipboard".
struct LayerDialogChoice {
    std::array<bool, 4> layers{true, true, true, true};
    bool allPages = false;
    bool toClipboard = false;

    bool operator==(const LayerDialogChoice&) const = default;
};

// The distances of the grid lines or of the ruler ticks, across and down,
// in twips.
enum class StepsKind { Grid, Ruler };
struct StepsValues {
    int across = 200;
    int down = 200;

    bool operator==(const StepsValues&) const = default;
};

} // namespace kantorel

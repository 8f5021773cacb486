#pragma once

#include "store/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kantorel {

class DocumentSession;
class UiPort;

// One entry of the paper list: "name:width:height", optionally followed by
// ":width2:height2". The size boxes show "width[:width2]" and "height[:height2]".
struct Paper {
    QString name;
    QString width;   // text for the width box
    QString height;  // text for the height box
    int widthMm = 0; // first numbers, in millimetres
    int heightMm = 0;
};

// Entries of the page setup dialog's lists.
namespace PageSetupLists {
QStringList beats();      // "1" … "12"
QStringList beatUnits();  // "2", "4", "8", "16"
QStringList keys();       // the 17 keys, C to B
QStringList tempoMarks(); // note symbols in the face below ("k " and "l " keep their space)
inline constexpr char kTempoMarkFace[] = "KRSS2";
} // namespace PageSetupLists

// The page setup dialog's fields. Texts are as entered; the numbers in the
// size and tempo boxes are checked when OK is pressed.
struct PageSetupValues {
    QString title;
    QString subtitle;
    QString style;
    int beatsIndex = 1;     // into PageSetupLists::beats()
    int beatUnitIndex = 1;  // into PageSetupLists::beatUnits()
    int keyIndex = 0;       // into PageSetupLists::keys()
    int tempoMarkIndex = 1; // into PageSetupLists::tempoMarks()
    QString tempo = QStringLiteral("120");
    QString tempoWords;
    // Sample texts the empty subtitle, style and tempo-word boxes show greyed:
    // hints of what goes there, never stored or printed unless typed.
    QString subtitleHint;
    QString styleHint;
    QString tempoWordsHint;
    QString credits;        // lines separated by CR LF
    QList<Paper> papers;    // the list shows these, then the custom entry
    int paperIndex = 0;     // papers.size() is the custom entry
    QString customPaperText;
    QString width;          // millimetres, "w" or "w:w2"
    QString height;
    bool landscape = false;
    bool autoBraces = true;
    bool applyToTitles = true;
};

// The paper list from the language text "Cfg_Papers"; entries with fewer than
// three parts are skipped.
QList<Paper> parsePapers(const QString& cfgPapers);
// The entry whose size equals the page's in either orientation, or -1.
int findPaper(const QList<Paper>& papers, int widthMm, int heightMm);
// Choosing an entry: the texts for the width and height boxes, swapped for landscape.
void choosePaper(PageSetupValues& v, int index);
// Switching the orientation swaps the texts of the size boxes.
void setLandscape(PageSetupValues& v, bool landscape);

// The dialog's values: the header row first, then whatever the document's title
// records show. Empty texts show the dialog's defaults.
PageSetupValues loadPageSetup(DocumentSession& session);

// Checks the entered values; a message has been shown when this returns false.
bool checkPageSetup(DocumentSession& session, const PageSetupValues& v);

// OK of the dialog: checks, takes an undo snapshot, writes the header row and,
// when asked, replaces the title records by new ones on the first page; then
// writes the settings (automatic braces, margins), which empties every drawing
// cache. The session's document name follows the title. False (with a
// message) when a value was refused; nothing is changed then.
bool applyPageSetup(DocumentSession& session, const PageSetupValues& v);

// A record added by values: an empty text adds nothing. The box is at least as
// large as the text in the record's font; x of -1 centres it across the page,
// any other x of 0 or less puts its right edge at -x (likewise y).
struct PlacedText {
    QString role; // bak
    QString text;
    QString font;
    double size = 0;
    double x = 0, y = 0;
    double minWidth = 0, minHeight = 0;
    QString properties;
};
// Adds the record to page 0, layer 0; returns false when nothing was added.
bool addPlacedText(DocumentSession& session, const PlacedText& t, double pageWidth, double pageHeight);

// The "Properties..." command: the dialog until OK passes the checks or the
// user cancels. True when the document changed: the window then reloads the
// playback key map and redraws (the settings are already written).
bool runPageSetup(DocumentSession& session, UiPort& ui);

} // namespace kantorel

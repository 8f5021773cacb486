#pragma once

#include "store/Database.h"

#include <QString>

namespace kantorel {

class TableCursor;

// A document's drawing and layout settings, kept in the `header` row as two
// texts: `sign` (39 fields each followed by "|", and a 40th for the staff in
// key, written only while it is on) and `ver` (9 fields each followed by ";").
// The header's key and time signature come along for the staff painter.
struct DocumentSettings {
    static constexpr int kSignFields = 39;
    static constexpr int kStaffInKeyField = 39;
    static constexpr int kLyricsSkipHeldField = 40;
    static constexpr int kVerFields = 9;
    static constexpr double kFormatVersion = 5.2;

    // sign
    bool lyricsAutoAlign = false;      // 0 "W-SAutoAlign"
    int bracesSpacing = 0;             // 1 "BracesSpacing", written back as read
    bool slursAsShapes = false;        // 2
    bool autoBraces = true;            // 3 "AutoBraces" (stored inverted)
    bool wordAutoWidth = false;        // 4
    bool allBarsEqual = false;         // 6 "AllBarEquallySpilt"
    int timeLineToNote = 3;            // 8 "CTLNoteSpa"
    int timeLineToTimeLine = 3;        // 9 "CTLCTLSpa"
    int timeLineToDot = 1;             // 10 "CTLPointSpa"
    int octaveDotRadius = 30;          // 11 "PPRadius", percent
    int octaveDotSpacing = 1;          // 12 "PPSpa"
    int octaveDotToNote = 3;           // 13 "PPNoteSpa"
    int slurToNote1 = 4;               // 14 "LegLine2Note1"
    int slurToNote2 = 10;              // 15 "LegLine2Note2"
    int lowerDotToNote = 2;            // 16 "LPNoteSpa"
    int graceX = 0;                    // 17 "GraceX2Note"
    int graceY = 0;                    // 18 "GraceY2Note"
    int octaveDotType = 1;             // 19 "PPType"
    float noteWidth[4] = {0, 0, 0, 0}; // 20-23 "Note4Width" … "Note32Width"
    int slurType = 1;                  // 24 "FLLType"
    float timeLineLeftCut = 0.1f;      // 25 "CTLLeftCt"
    float timeLineRightCut = 0.1f;     // 26 "CTLRightCt"
    int barNumbersAtLineStart = 1;     // 27 "BNShowInLineStart"
    QString barNumberText = QStringLiteral("%BN%"); // 28 "BarNumText"
    int barNumberInterval = 0;         // 29 "BNShowInbars"
    int barNumberCountFrom = 1;        // 30 "BNCountFrom"
    int barNumberStartFrom = 1;        // 31 "BNStartFrom"
    QString barNumberHideText;         // 32 "BNHideTXT"
    bool showBarNumbers = false;       // 33 "ShowsBarCount"
    QString barNumberFont;             // 34, empty: the system font
    int barNumberFontSize = 8;         // 35
    int barLineTop = 35;               // 36 "BarLineTop", percent
    int barLineBottom = 80;            // 37 "BarLineBottom", percent
    int barLineOne = 0;                // 38 "BarLineOne"
    // 39 "StaffInKey": staff lines start with clef, key and time signature and
    // show the notes at the concert pitch of the header's key. Documents that
    // have no such field (all made before it) keep the staff in C: off. Written
    // only while on, so that a document with it off keeps its 39 fields.
    bool staffInKey = false;
    // 40 "LyricsSkipHeld": aligned lyrics pass over dashes, rests and the
    // second note of a tie, which continue what was sung. Documents without
    // the field (their lyrics may already carry "/" for those notes) keep one
    // syllable per note: off. New scores have it on; written only while on.
    bool lyricsSkipHeld = false;

    // From the header row's `diao` and `jiepai`, read by loadSettings: the key as
    // "1=" and its name ("1=F", "1=bE"), empty for a key outside the list, and the
    // time signature's beats and beat unit.
    QString keyText = QStringLiteral("1=C");
    int metreBeats = 4;
    int metreUnit = 4;

    // ver
    double version = kFormatVersion;   // 0, read by conversion only
    bool showFrame = true;             // 1, loading always ticks it
    int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0; // 2-5
    bool arcToFlat = true;             // 6 "Arc2Flat"
    int arcToFlatThreshold = 900;      // 7, twips; loading sets 60 pixels
    float chordSpacing = 0.5f;         // 8 "ChordNote..."

    void readSign(const QString& sign);
    QString writeSign() const;
    // Reads the fields of `ver` that loading takes back; the others are set by the
    // caller from the page and the screen (threshold = 60 pixels in twips).
    void readVer(const QString& ver, int twipsPerPixel = 15);
    QString writeVer() const;

    // Margins derived from the page size when a document is loaded.
    void deriveMargins(double pageWidth, double pageHeight);
};

// The header's key index (`diao`, 0 … 16) as a key text ("1=F"); empty outside the list.
QString keyTextOfIndex(int diao);
// Sets the key text and time signature from the header's `diao` and `jiepai`.
void readHeaderKeyAndMetre(DocumentSettings& s, int diao, int jiepai);

// A `sign` text with the staff-in-key field set to `on` when it has none.
QString signWithStaffInKey(const QString& sign, bool on);
// A document made from a text score that does not say whether its staves are
// in the key is a new document: the field is written on. A score that says is
// left as it is.
Status setStaffInKeyWhereUnset(TableCursor& c);

// Reads both texts from the `header` row of the bound document.
Status loadSettings(TableCursor& c, DocumentSettings& s, int twipsPerPixel = 15);
// Writes both texts into the `header` row and empties every drawing cache.
Status saveSettings(TableCursor& c, const DocumentSettings& s);
// Empties the drawing caches: all records, or those of one page (page <= 0 means all).
Status clearDrawCaches(TableCursor& c, int page = 0);

// Number in plain decimal form, as the store and the text score write it.
QString plainNumber(double v);

} // namespace kantorel

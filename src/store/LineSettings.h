#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kantorel {

// The title shown at the left of one line of a note record: an entry of the
// property string's line-title field, parts separated by "\".
struct LineTitle {
    QString text = QStringLiteral("..");
    QString font;                       // empty: the system font
    QString size = QStringLiteral("10");
    bool shown = false;                 // "TTShow"; anything else hides it
    bool bold = false;
    bool italic = false;
    QStringList extra;                  // parts after the sixth, kept as read

    // Missing or empty parts take the defaults above.
    static LineTitle read(const QString& entry);
    QString write() const;
    bool operator==(const LineTitle&) const = default;
};

// How one line of a record is drawn: what the line settings dialog edits.
struct LineLook {
    QString fontSize;          // empty: the record's own size
    LineTitle title;
    bool breakBarLines = false; // bar lines are not joined to the line above
    bool staff = false;         // staff notation instead of numbered notation
    // The clef of a staff line shown in the score's key.
    enum class Clef { Automatic, Treble, Bass };
    Clef clef = Clef::Automatic;
    bool operator==(const LineLook&) const = default;
};

// Number of lines of a record's text (lines end with CR LF; an empty text is one line).
int lineCountOf(const QString& text);

// The looks of lines 0 .. lineCount-1 from a property string.
QList<LineLook> readLineLooks(const QString& exp, int lineCount);

// Writes into the property string what differs between `before` and `after`,
// line by line and part by part, and leaves everything else as stored. So a
// dialog opened on several records changes in each only what the user changed.
QString applyLineLooks(const QString& exp, const QList<LineLook>& before, const QList<LineLook>& after);

// The language key of the first problem of a look, or an empty text: a font
// size must be empty or a whole number from 1 to 999, and no text may hold
// the separators of the property string (",", "|", "\").
QString lineLookProblem(const LineLook& look);

} // namespace kantorel

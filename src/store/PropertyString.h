#pragma once

#include <QString>
#include <QStringList>

namespace kantorel {

// A record's property string (`exp`): fields each followed by ",". Reading pads
// with empty fields, so that a missing field reads as empty; writing always
// writes fields 0 to 8.
class PropertyString {
public:
    static constexpr int kFieldCount = 9;
    enum Field {
        EqualBars = 0,     // "1": spread the bars evenly over the width
        CountBars = 1,     // "0": bars not counted in bar numbering
        BraceStyle = 2,    // 1 straight, 2 flowery; empty reads as 1
        EndingTexts = 3,   // one entry per ending mark, each followed by ";"
        LineFontSizes = 4, // per line, "|" separated
        LineSpacing = 5,   // extra pixels below each line, "|" separated
        LineTitles = 6,    // per line, "|" separated, parts "\" separated
        BreakBarLines = 7, // "1" per line
        LineStyles = 8,    // "JianPu" / "WuXianPu" per line
    };
    // The clef of a staff line shown in the score's key is the seventh part of
    // its title entry (older readers keep parts past the sixth as they are):
    // "G" treble, "F" bass, empty or missing chosen from the line's notes.
    static constexpr int kTitleClefPart = 6;

    PropertyString() = default;
    explicit PropertyString(const QString& exp) { read(exp); }

    void read(const QString& exp);
    QString write() const;

    QString field(int i) const { return i >= 0 && i < m_fields.size() ? m_fields[i] : QString(); }
    void setField(int i, const QString& v);
    int fieldCountRead() const { return m_fields.size(); }

    // Splits a field's "|" list; item i of it (empty when missing).
    static QString listItem(const QString& list, int i);
    static QString setListItem(const QString& list, int i, const QString& value);

    bool equalBars() const { return field(EqualBars) == QLatin1String("1"); }
    bool countsBars() const { return field(CountBars) != QLatin1String("0"); }
    int braceStyle() const;
    // Line style of line i: true for staff notation.
    bool isStaffLine(int line) const { return listItem(field(LineStyles), line) == QLatin1String("WuXianPu"); }
    // The clef entry of line i: "G", "F", or empty (chosen from the line's notes).
    QString lineClef(int line) const
    {
        return listItem(field(LineTitles), line).split(QLatin1Char('\\')).value(kTitleClefPart);
    }

private:
    QStringList m_fields;
};

} // namespace kantorel

#pragma once

// What text records and lyrics share: the per-line settings of the property
// string and a measuring cache in the record's own font.

#include <QHash>
#include <QString>

namespace kantorel {
class PropertyString;
}

namespace kantorel::notation {

class TextMeasurer;

// One text line of a record: property sub-fields 4 (font size), 5 (extra space
// below it, pixels) and 6 (its line title), entry `line` of each "|" list.
struct TextLineFormat {
    double size = 12;    // empty entry: the record's `fs`
    double gap = 0;      // twips
    QString title;
};
TextLineFormat textLineFormat(const PropertyString& props, int line, double recordSize, double twipsPerPixelY);

// A size a text is drawn at: a stored size may be any number, but beyond a
// thousand points no line fits any page, and sizes near the largest double
// make every sum after them infinite.
constexpr double kLargestTextSize = 1000;
double drawnTextSize(double size);

// Measures in one face and style with the widths kept: a lyric page measures the
// same syllables over and over.
class FaceMeasure {
public:
    FaceMeasure(const TextMeasurer& m, QString face, bool bold, bool italic);
    double width(const QString& text, double size) const;
    double height(double size) const;
    const TextMeasurer& measurer() const { return m_m; }
    const QString& face() const { return m_face; }
    bool bold() const { return m_bold; }
    bool italic() const { return m_italic; }

private:
    const TextMeasurer& m_m;
    QString m_face;
    bool m_bold, m_italic;
    mutable QHash<QString, double> m_widths;
    mutable QHash<double, double> m_heights;
};

// The text records split into their lines (CR LF; a lone LF also ends a line).
QStringList textRecordLines(const QString& text);

} // namespace kantorel::notation

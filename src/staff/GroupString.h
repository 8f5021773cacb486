#pragma once

// The two plain-text lists a staff line passes between its drawing steps.
//
// The group string holds the notes and rests waiting to be drawn as one group:
// entries ended by ";", six fields separated by ",": note type, staff step, x,
// glyph y, the degree digit as written ("0" for a rest) and the accidental
// glyphs. A beam letter writes the type before its note writes the rest of the
// entry, so an entry may come with an empty type: it takes the type of the entry
// before it (the first one "1").
//
// The slur string holds the notes under an open slur or numbered line: entries of
// five fields, the numbered line's label (empty for a slur), step, x, y, digit.
//
// Note types: "1", "2", "3" one, two, three flags or beams; "10" quarter; "11"
// half; "12" dotted half; "13" whole.

#include <QString>

#include <vector>

namespace kantorel::staff {

struct StaffEntry {
    QString type;
    int np = 0;
    double x = 0;
    double y = 0;
    QString digit;
    QString accidentals;

    bool isNote() const { return digit.toInt() != 0; }
    int typeValue() const { return type.toInt(); }
};

struct SlurEntry {
    QString label;
    int np = 0;
    double x = 0;
    double y = 0;
    QString digit;

    bool isNote() const { return digit.toInt() != 0; }
};

// The fields of an entry after its type: ",np,x,y,digit,accidentals;".
QString entryFields(int np, double x, double y, QChar digit, const QString& accidentals);
QString slurEntry(const QString& label, int np, double x, double y, QChar digit);

// Reads a group string. Missing fields read as empty or 0; empty types are
// inherited. A trailing type that never got its note is not an entry.
std::vector<StaffEntry> readGroupString(const QString& list);
std::vector<SlurEntry> readSlurString(const QString& list);

// The entry written back (type included), for drawing a part of a group.
QString entryText(const StaffEntry& e);

} // namespace kantorel::staff

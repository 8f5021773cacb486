#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <optional>

namespace kantorel {

// The text form of a record's drawing cache: items ended by CR LF, fields
// separated by "<p>", the kind first ("DL", "DT", "FE", "FR", "DB", "DB2",
// "FNLL", "DBN", "DI").
namespace displaylist {

inline constexpr QStringView kFieldSeparator = u"<p>";
inline constexpr QStringView kItemEnd = u"\r\n";
// The longest cache a record can have; a longer one is cut at this length.
inline constexpr qsizetype kMaxLength = 900000;

// Numbers are written as the shortest decimal text that reads back to the same
// double ("15", "0.1", "1234.5678"), so replaying a list puts every mark exactly
// where the first drawing put it.
QString number(double v);
// Reads a number field; an empty or unreadable field reads as 0.
double toNumber(QStringView field);
// Reads a whole-number field (a colour, a text style, a bar index): the number
// cut to its whole part, or rounded to the nearest whole with `round`; nothing
// when that does not fit an int, so that a damaged list can never turn into an
// arbitrary value.
std::optional<int> toInt(QStringView field, bool round = false);

// The items of a list, each split into its fields; empty items are dropped.
QList<QStringList> items(const QString& list);
// The same as views into the list, for replay, which must not copy every field.
QList<QList<QStringView>> itemViews(QStringView list);

} // namespace displaylist

// The buffer a record's list is written into while it is drawn. It is
// allocated once and reused for every record, so that a long list is not
// copied on every item; writing stops at the length limit, cutting the last
// item where the limit falls.
class DisplayListBuffer {
public:
    explicit DisplayListBuffer(qsizetype limit = displaylist::kMaxLength) : m_limit(limit) {}

    void reset() { m_text.truncate(0); }
    void append(QStringView kind, std::initializer_list<QString> fields);
    qsizetype length() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }
    // What was written since the last reset; the buffer keeps its capacity.
    QString take();

private:
    void write(QStringView part);

    qsizetype m_limit;
    QString m_text;
};

} // namespace kantorel

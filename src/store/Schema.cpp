/*
 * Describes the five tables of a document file twice: as column lists with the program's types,
 * for lookups and conversions, and as the SQL that creates them. tableDef indexes allTables by the
 * Table enum's value, so the list's order must follow the enum. toColumnType is where a value
 * being read or written is brought to its column's type, with Null passing through unchanged.
 */
#include "store/Schema.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kantorel {

namespace {

// A value for an integer column: rounded, and held to the column's range; a
// value that is not a number (text, NaN) reads as the columns' default, 0, and
// infinities go to the nearer end of the range.
int wholeNumber(const QVariant& v, int lowest, int highest)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || std::isnan(d))
        return 0;
    // Rounding is half away from zero before the clamp: 2.5 gives 3, -2.5 gives -3, and 40000 for
    // an Int16 column gives 32767.
    return int(std::clamp(std::round(d), double(lowest), double(highest)));
}

} // namespace

const std::vector<TableDef>& allTables()
{
    using C = ColumnType;
    // Built once, on the first call; mem's columns and types here must agree with the mem table in
    // schemaSql, since reads and writes are converted by these types.
    static const std::vector<TableDef> tables = {
        {Table::Mem, "mem",
         {{"bh", C::Counter}, {"t", C::Int16}, {"x", C::Single}, {"y", C::Single}, {"w", C::Single},
          {"h", C::Single}, {"fn", C::Text}, {"fs", C::Number}, {"fc", C::Int32}, {"fb", C::Boolean},
          {"fi", C::Boolean}, {"datap", C::LongText}, {"p", C::Int16}, {"bak", C::Text}, {"exp", C::Text},
          {"note", C::Boolean}, {"angle", C::Int32}, {"draw", C::LongText}}},
        {Table::Header, "header",
         {{"name", C::Text}, {"sign", C::Text}, {"ver", C::Text}, {"picw", C::Single}, {"pich", C::Single},
          {"copyright", C::Text}, {"diao", C::Int16}, {"jiepai", C::Int16}, {"speed", C::Int16}}},
        {Table::Tract, "tract", {{"t", C::Int16}, {"n", C::Text}, {"q", C::Int16}, {"v", C::Number}}},
        {Table::Playlist, "playlist",
         {{"次序", C::Int32}, {"音块", C::Int32}, {"音轨", C::Int32}}},
        {Table::Template, "template",
         {{"page", C::Int16}, {"templatename", C::Text}, {"templatedata", C::LongText}}},
    };
    return tables;
}

const TableDef& tableDef(Table t)
{
    return allTables()[static_cast<size_t>(t)];
}

const Column* findColumn(Table t, QStringView name)
{
    // A linear scan that ignores case, so "BH" finds bh; a name the table lacks gives nullptr, and
    // the cursor then reads that column without conversion.
    for (const Column& c : tableDef(t).columns)
        if (name.compare(QString::fromUtf8(c.name), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QVariant toColumnType(ColumnType type, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (type) {
    case ColumnType::Counter:
    case ColumnType::Int32:
        return QVariant(wholeNumber(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    case ColumnType::Int16:
        return QVariant(wholeNumber(v, -32768, 32767));
    case ColumnType::Single: {
        // Beyond a single float's range reads as 0, as a value that is not a number does.
        bool ok = false;
        const double d = v.toDouble(&ok);
        const bool fits = ok && std::isfinite(d) && std::abs(d) <= double(std::numeric_limits<float>::max());
        return QVariant(fits ? float(d) : 0.0f);
    }
    case ColumnType::Number: {
        bool ok = false;
        double d = v.toDouble(&ok);
        return QVariant(ok && std::isfinite(d) ? d : 0.0);
    }
    case ColumnType::Boolean: {
        // Text is true when it is "true" in any case after trimming, or a non-zero whole number:
        // "-1" is true, but "1.0" and "yes" are false because toInt fails on them and gives 0.
        if (v.typeId() == QMetaType::QString) {
            QString s = v.toString().trimmed();
            return QVariant(s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                            || (s.toInt() != 0));
        }
        return QVariant(v.toLongLong() != 0);
    }
    case ColumnType::Text:
    case ColumnType::LongText:
        return QVariant(v.toString());
    }
    return v;
}

const char* schemaSql()
{
    // The "if not exists" clauses let this text run on a file that already has the tables; the (p,
    // y) index lets the store find a page's records in y order without a full scan.
    return R"SQL(
create table if not exists mem (
  bh integer primary key autoincrement,
  t integer, x real, y real, w real, h real,
  fn text, fs real, fc integer, fb integer, fi integer,
  datap text, p integer, bak text, exp text, note integer, angle integer, draw text);
create index if not exists mem_page_y on mem(p, y);
create table if not exists header (
  name text, sign text, ver text, picw real, pich real, copyright text,
  diao integer, jiepai integer, speed integer);
create table if not exists tract (t integer, n text, q integer, v real);
create table if not exists playlist ("次序" integer, "音块" integer, "音轨" integer);
create table if not exists template (page integer, templatename text, templatedata text);
)SQL";
}

} // namespace kantorel

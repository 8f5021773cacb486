#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace kantorel {

// How the program uses a column's value; the store keeps integers, reals and texts,
// and the cursor converts to these on reading and writing.
enum class ColumnType { Counter, Int16, Int32, Single, Number, Boolean, Text, LongText };

struct Column {
    const char* name;
    ColumnType type;
};

enum class Table { Mem, Header, Tract, Playlist, Template };

struct TableDef {
    Table table;
    const char* name;
    std::vector<Column> columns;
};

const TableDef& tableDef(Table t);
const std::vector<TableDef>& allTables();
const Column* findColumn(Table t, QStringView name);

// Converts a stored value to the form the program uses for that column type
// (16-bit integers are clamped, singles rounded to float precision). Null stays Null.
QVariant toColumnType(ColumnType type, const QVariant& v);

// The SQL that creates the five tables; fixed text, no data in it.
const char* schemaSql();

// Marks our document files so that other SQLite files are told apart quickly.
constexpr int kApplicationId = 0x4B524D35; // "KRM5"

} // namespace kantorel

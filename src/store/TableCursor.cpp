/*
 * Holds a whole query result in memory as rows of QVariants and moves a position over it, from -1
 * (before the first row) to the row count (past the last). Reads convert raw values by the
 * schema's column types. Changes gather in a pending map, from edit or addNew through setField,
 * and update writes them as one SQL insert or update, then copies them into the held rows so the
 * rows follow the change without a new query.
 */
#include "store/TableCursor.h"

namespace kantorel {

Status TableCursor::bind(const QString& path)
{
    // All query and edit state is dropped before the file changes, so nothing read from the old
    // file is left to be written into the new one.
    m_rows.clear();
    m_columns.clear();
    m_index.clear();
    m_schemaColumns.clear();
    m_pos = 0;
    m_editing = m_adding = false;
    m_pending.clear();
    if (path.isEmpty()) {
        m_db.close();
        return Status::success();
    }
    return m_db.open(path);
}

void TableCursor::unbind() { bind(QString()); }

Status TableCursor::query(Query q, const QVariantList& params)
{
    const QueryDef& def = queryDef(q);
    Q_ASSERT(params.size() == def.parameterCount);
    m_table = def.table;
    m_editing = m_adding = false;
    m_pending.clear();
    m_pos = 0;
    Status st = m_db.select(def.sql, params, m_rows, &m_columns);
    m_index.clear();
    m_schemaColumns.clear();
    // For a repeated name the index keeps the first column; m_schemaColumns gets an entry for
    // every result column, null for a name outside m_table's schema such as rowid, whose values
    // field then returns raw.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_index.contains(m_columns[i].toLower()))
            m_index.insert(m_columns[i].toLower(), i);
        m_schemaColumns.push_back(findColumn(m_table, m_columns[i]));
    }
    return st;
}

Status TableCursor::execute(Statement s, const QVariantList& params)
{
    Q_ASSERT(params.size() == statementParameterCount(s));
    return m_db.exec(statementSql(s), params);
}

void TableCursor::moveNext()
{
    if (m_pos < int(m_rows.size()))
        ++m_pos;
}

void TableCursor::movePrevious()
{
    if (m_pos >= 0)
        --m_pos;
}

void TableCursor::move(int n)
{
    // With 3 rows standing on 1, move(5) gives 3 (eof) and move(-5) gives -1 (bof); like moveNext
    // and movePrevious, no move leaves that range.
    m_pos = std::clamp(m_pos + n, -1, int(m_rows.size()));
}

int TableCursor::columnIndex(QStringView name) const
{
    return m_index.value(name.toString().toLower(), -1);
}

QVariant TableCursor::field(QStringView name) const
{
    // Outside a row, or for a column the query did not return, the read is Null, which the typed
    // readers turn into their ifNull; an empty text or a 0 is returned as it is.
    if (eof() || bof())
        return QVariant();
    int i = columnIndex(name);
    if (i < 0)
        return QVariant();
    const QVariant& raw = m_rows[size_t(m_pos)].at(i);
    const Column* col = m_schemaColumns[size_t(i)];
    return col ? toColumnType(col->type, raw) : raw;
}

QString TableCursor::text(QStringView name, const QString& ifNull) const
{
    QVariant v = field(name);
    return v.isNull() ? ifNull : v.toString();
}

int TableCursor::integer(QStringView name, int ifNull) const
{
    QVariant v = field(name);
    return v.isNull() ? ifNull : v.toInt();
}

double TableCursor::number(QStringView name, double ifNull) const
{
    QVariant v = field(name);
    return v.isNull() ? ifNull : v.toDouble();
}

bool TableCursor::boolean(QStringView name, bool ifNull) const
{
    QVariant v = field(name);
    return v.isNull() ? ifNull : v.toBool();
}

qint64 TableCursor::key() const
{
    if (eof() || bof())
        return 0;
    // Column 0 is taken as the key, so a query's SQL must return bh (mem) or rowid first; with no
    // current row the key is 0.
    return m_rows[size_t(m_pos)].at(0).toLongLong();
}

Status TableCursor::edit()
{
    if (eof() || bof())
        return Status::failure(QStringLiteral("no current row"));
    m_editing = true;
    m_adding = false;
    m_pending.clear();
    return Status::success();
}

Status TableCursor::addNew()
{
    // Unlike edit, adding needs no current row, only a query that returned columns, so a row can
    // be added to an empty result.
    if (m_columns.isEmpty())
        return Status::failure(QStringLiteral("no cursor"));
    m_adding = true;
    m_editing = false;
    m_pending.clear();
    return Status::success();
}

Status TableCursor::setField(QStringView name, const QVariant& value)
{
    if (!m_editing && !m_adding)
        return Status::failure(QStringLiteral("the row is not being edited"));
    const Column* col = findColumn(m_table, name);
    int i = columnIndex(name);
    // The column must be in the table's schema and in the query's result, and bh, the Counter, is
    // refused. The value is converted now, so the held row matches what a read gives; setting one
    // column twice keeps the second value.
    if (!col || i < 0 || col->type == ColumnType::Counter)
        return Status::failure(QStringLiteral("no writable field %1").arg(name));
    m_pending.insert(i, toColumnType(col->type, value));
    return Status::success();
}

void TableCursor::cancelUpdate()
{
    m_editing = m_adding = false;
    m_pending.clear();
}

// Column names come from the query's own result header, which the program's
// fixed schema produced; they are quoted as identifiers, values are bound.
static QString quoted(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

Status TableCursor::update()
{
    if (!m_editing && !m_adding)
        return Status::failure(QStringLiteral("the row is not being edited"));
    const QString table = QString::fromUtf8(tableDef(m_table).name);
    const QString keyColumn = m_table == Table::Mem ? QStringLiteral("bh") : QStringLiteral("rowid");
    QVariantList params;
    QString sql;
    if (m_adding) {
        QStringList cols, marks;
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            cols << quoted(m_columns[it.key()]);
            marks << QStringLiteral("?");
            params << it.value();
        }
        // With nothing set, "default values" still inserts a row, so addNew followed by update
        // always tries to add one.
        sql = cols.isEmpty() ? QStringLiteral("insert into %1 default values").arg(table)
                             : QStringLiteral("insert into %1 (%2) values (%3)")
                                   .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    } else {
        if (m_pending.isEmpty()) {
            m_editing = false;
            return Status::success();
        }
        QStringList sets;
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            sets << quoted(m_columns[it.key()]) + QStringLiteral(" = ?");
            params << it.value();
        }
        params << key();
        sql = QStringLiteral("update %1 set %2 where %3 = ?").arg(table, sets.join(QLatin1Char(',')), keyColumn);
    }
    Status st = m_db.exec(sql.toUtf8().constData(), params);
    // On failure the edit state and pending values stay, for a retry or for cancelUpdate.
    if (!st)
        return st;
    if (m_adding) {
        // The new row joins the cursor at its end, so that moving last stands on
        // it and its counter key can be read there.
        QVariantList row(m_columns.size());
        // In the new held row, columns that were not set stay Null, whatever default the store
        // gave them, until the next query.
        row[0] = m_db.lastInsertRowId();
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            row[it.key()] = it.value();
        int bh = columnIndex(u"bh");
        if (m_table == Table::Mem && bh >= 0)
            row[bh] = row[0];
        m_rows.push_back(row);
    } else {
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            m_rows[size_t(m_pos)][it.key()] = it.value();
    }
    m_editing = m_adding = false;
    m_pending.clear();
    return Status::success();
}

Status TableCursor::deleteCurrent()
{
    if (eof() || bof())
        return Status::failure(QStringLiteral("no current row"));
    const QString table = QString::fromUtf8(tableDef(m_table).name);
    const QString keyColumn = m_table == Table::Mem ? QStringLiteral("bh") : QStringLiteral("rowid");
    QString sql = QStringLiteral("delete from %1 where %2 = ?").arg(table, keyColumn);
    Status st = m_db.exec(sql.toUtf8().constData(), {key()});
    if (!st)
        return st;
    // The deleted row leaves the cursor; the next row moves into its place, so the
    // caller's "move next" is taken into account by stepping back one.
    m_rows.erase(m_rows.begin() + m_pos);
    // With 5 rows standing on 2, the erase leaves 4 rows on 1 and moveNext reaches the old fourth
    // row; deleting row 0 leaves -1, from which moveNext reaches the new first row.
    --m_pos;
    return Status::success();
}

} // namespace kantorel

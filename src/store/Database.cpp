/*
 * Wraps one SQLite connection for the store. open closes any earlier connection, opens the file,
 * then sets a busy timeout and the data-only settings. prepare keeps one compiled statement per
 * SQL text in m_statements and resets and rebinds it on each use. exec and select step that
 * statement to the end and reset it, so the next call finds it idle. close finalizes every cached
 * statement before it closes the handle, and the destructor calls close.
 */
#include "store/Database.h"
#include "store/DataOnly.h"

#include <sqlite3.h>

namespace kantorel {

Database::~Database() { close(); }

Status Database::open(const QString& path, bool create)
{
    // Closing first drops the previous file and its cached statements, which were compiled for the
    // old handle and cannot be reused on a new one.
    close();
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    // sqlite3_open_v2 can return a handle even when it fails, so the message is read from it
    // before it is closed.
    if (rc != SQLITE_OK) {
        QString why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("cannot open");
        if (db)
            sqlite3_close(db);
        return Status::failure(why);
    }
    m_db = db;
    m_path = path;
    // Waits up to 2000 ms for another connection's lock before a statement reports that the
    // database is busy.
    sqlite3_busy_timeout(m_db, 2000);
    treatAsData(m_db);
    return Status::success();
}

void treatAsData(sqlite3* db)
{
    // A document is data, never code: the program's own statements use no
    // trigger and no view, so none stored in a file ever runs, and functions
    // a schema names run only when they cannot cause harm.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

void Database::finalizeAll()
{
    for (sqlite3_stmt* stmt : std::as_const(m_statements))
        sqlite3_finalize(stmt);
    m_statements.clear();
}

void Database::close()
{
    // Every cached statement is finalized before the handle is closed, so none outlives the
    // connection it was compiled on.
    finalizeAll();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path.clear();
}

QString Database::lastError() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("no database is open");
}

// Maps a QVariant to SQLite's storage classes. An invalid or null value becomes NULL, bool becomes
// 0 or 1, every integer type becomes a 64-bit integer, float and double become real, and anything
// else becomes its string form in UTF-8.
static int bindValue(sqlite3_stmt* stmt, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    default: {
        QByteArray utf8 = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, because utf8 is destroyed when this
        // function returns.
        return sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    }
}

// A cache hit is reset and its old bindings are cleared, so a parameter not bound here is NULL
// rather than the previous call's value. Parameters are bound in order to SQLite's 1-based
// indexes.
Status Database::prepare(const char* sql, const QVariantList& params, sqlite3_stmt** stmt)
{
    if (!m_db)
        return Status::failure(lastError());
    const QByteArray text(sql);
    auto it = m_statements.find(text);
    if (it != m_statements.end()) {
        *stmt = *it;
        sqlite3_reset(*stmt);
        sqlite3_clear_bindings(*stmt);
    } else {
        if (sqlite3_prepare_v2(m_db, sql, -1, stmt, nullptr) != SQLITE_OK)
            return Status::failure(lastError());
        m_statements.insert(text, *stmt);
    }
    for (int i = 0; i < params.size(); ++i) {
        // After a bind failure the statement stays cached, but it is reset and not handed out, so
        // the caller never steps a half-bound statement.
        if (bindValue(*stmt, i + 1, params[i]) != SQLITE_OK) {
            QString why = lastError();
            sqlite3_reset(*stmt);
            *stmt = nullptr;
            return Status::failure(why);
        }
    }
    return Status::success();
}

Status Database::exec(const char* sql, const QVariantList& params)
{
    sqlite3_stmt* stmt = nullptr;
    Status st = prepare(sql, params, &stmt);
    if (!st)
        return st;
    int rc;
    // Returned rows are stepped over and discarded; rc keeps the code that ended the loop.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    // Resetting releases the statement's hold on the database and leaves it ready for the next
    // prepare from the cache.
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        return Status::failure(lastError());
    return Status::success();
}

Status Database::execScript(const char* sql)
{
    if (!m_db)
        return Status::failure(lastError());
    char* err = nullptr;
    // sqlite3_exec runs the script's statements in turn and stops at the first error; none of them
    // enters the cache.
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        QString why = err ? QString::fromUtf8(err) : lastError();
        sqlite3_free(err);
        return Status::failure(why);
    }
    return Status::success();
}

// A BLOB column is returned as text decoded from UTF-8, just like a TEXT column; integers come
// back as qlonglong.
static QVariant columnValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(stmt, i);
        return QVariant(QString::fromUtf8(static_cast<const char*>(data), sqlite3_column_bytes(stmt, i)));
    }
    default: {
        const unsigned char* text = sqlite3_column_text(stmt, i);
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, i)));
    }
    }
}

Status Database::select(const char* sql, const QVariantList& params, std::vector<QVariantList>& rows,
                        QStringList* columnNames)
{
    // rows is emptied first, so nothing from an earlier call remains; if a step fails midway, the
    // rows read so far stay in it.
    rows.clear();
    sqlite3_stmt* stmt = nullptr;
    Status st = prepare(sql, params, &stmt);
    if (!st)
        return st;
    const int n = sqlite3_column_count(stmt);
    // Column names are read before stepping, so they are filled even when the query returns no
    // row.
    if (columnNames) {
        columnNames->clear();
        for (int i = 0; i < n; ++i)
            columnNames->append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(columnValue(stmt, i));
        rows.push_back(std::move(row));
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        return Status::failure(lastError());
    return Status::success();
}

qint64 Database::lastInsertRowId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }
int Database::changes() const { return m_db ? sqlite3_changes(m_db) : 0; }

QStringList Database::tableColumns(const QString& table)
{
    // Table names here come from the program's own schema list only.
    QStringList names;
    std::vector<QVariantList> rows;
    if (select("select name from pragma_table_info(?)", {table}, rows))
        for (const auto& r : rows)
            names.append(r.value(0).toString());
    return names;
}

} // namespace kantorel

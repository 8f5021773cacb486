#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kantorel {

// Outcome of a store or file step: ok, or a message that says what failed.
struct Status {
    bool ok = true;
    QString message;
    static Status success() { return {}; }
    static Status failure(QString why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

// One open SQLite file. Every value reaches SQL as a bound parameter; the SQL
// texts handed in here are fixed strings of the program, never built from data.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Status open(const QString& path, bool create = false);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    // Runs a statement that returns no rows.
    Status exec(const char* sql, const QVariantList& params = {});
    // Runs a fixed script of several statements (the schema); it takes no values.
    Status execScript(const char* sql);
    // Runs a query; each row is the list of its column values (Null as a null QVariant).
    Status select(const char* sql, const QVariantList& params, std::vector<QVariantList>& rows,
                  QStringList* columnNames = nullptr);
    qint64 lastInsertRowId() const;
    int changes() const;

    Status begin() { return exec("BEGIN"); }
    Status commit() { return exec("COMMIT"); }
    void rollback() { exec("ROLLBACK"); }

    QStringList tableColumns(const QString& table);

private:
    Status prepare(const char* sql, const QVariantList& params, sqlite3_stmt** stmt);
    QString lastError() const;

    void finalizeAll();

    sqlite3* m_db = nullptr;
    // Prepared statements by SQL text: the program asks the same few questions
    // thousands of times while converting or saving a document.
    QHash<QByteArray, sqlite3_stmt*> m_statements;
    QString m_path;
};

} // namespace kantorel

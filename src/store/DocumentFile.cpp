/*
 * Decides whether a file may be treated as a document, and copies files atomically.
 * checkDocumentFile works from cheap to costly steps: the 100-byte header test of
 * looksLikeDocumentFile, then a read-only, immutable connection with the data-only settings, then
 * a schema scan that refuses triggers, views and virtual tables before any table is read. It then
 * runs quick_check, confirms each table and column that allTables lists, needs at least one header
 * row, and applies the text-length limits for mem records. The copy functions stream the source
 * through an AtomicFile and finish with its commit.
 */
#include "store/DocumentFile.h"

#include "store/AtomicFile.h"
#include "store/DataOnly.h"
#include "store/RecordLimits.h"
#include "store/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace kantorel {

Status looksLikeDocumentFile(const QString& path)
{
    QFileInfo info(path);
    if (!info.exists())
        return Status::failure(QStringLiteral("the file does not exist"));
    if (!info.isFile())
        return Status::failure(QStringLiteral("not a file"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("the file cannot be read"));
    // An SQLite file starts with a 100-byte header whose first 16 bytes are this text and its NUL.
    // A shorter file, or any other start, is not a database.
    const QByteArray head = f.read(100);
    f.close();
    if (head.size() < 100 || !head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return Status::failure(QStringLiteral("not a Kantorel document"));
    return Status::success();
}

namespace {

QString columnText(sqlite3_stmt* stmt, int i)
{
    // A NULL column gives an empty string.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
}

Status checkSchema(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    // Each schema entry is visited until the first refusal; coalesce turns the NULL sql of
    // automatic indexes into an empty string.
    if (sqlite3_prepare_v2(db, "select type, name, coalesce(sql, '') from sqlite_schema", -1, &stmt, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(db));
        return Status::failure(QStringLiteral("the document is damaged (%1)").arg(why));
    }
    Status st;
    int rc = SQLITE_DONE;
    while (st && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const QString type = columnText(stmt, 0), name = columnText(stmt, 1);
        if (type == QLatin1String("trigger") || type == QLatin1String("view"))
            st = Status::failure(QStringLiteral("not a Kantorel document: it holds a %1 (%2), and a document holds data only")
                                     .arg(type, name.left(80)));
        else if (type == QLatin1String("table") && columnText(stmt, 2).trimmed().startsWith(u"create virtual", Qt::CaseInsensitive))
            st = Status::failure(QStringLiteral("not a Kantorel document: it holds a virtual table (%1)").arg(name.left(80)));
    }
    // A step that ended in an error rather than SQLITE_DONE means the schema itself could not be
    // read.
    if (st && rc != SQLITE_DONE)
        st = Status::failure(QStringLiteral("the document is damaged (%1)").arg(QString::fromUtf8(sqlite3_errmsg(db))));
    sqlite3_finalize(stmt);
    return st;
}

} // namespace

Status checkDocumentFile(const QString& path)
{
    if (Status st = looksLikeDocumentFile(path); !st)
        return st;

    sqlite3* db = nullptr;
    // Immutable: nothing, not even a -wal or -shm file, is made beside the user's file.
    const QByteArray uri = QByteArrayLiteral("file:") + QUrl::toPercentEncoding(path, "/") + "?mode=ro&immutable=1";
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        // Closing covers a handle that a failed open may still return; sqlite3_close ignores a
        // null pointer.
        sqlite3_close(db);
        return Status::failure(QStringLiteral("the document cannot be opened"));
    }
    // Every later failure closes the connection through this lambda before returning.
    auto fail = [&](const QString& why) {
        sqlite3_close(db);
        return Status::failure(why);
    };
    treatAsData(db);
    // The schema is looked at before any statement reads a table: a view in
    // place of a table could run for ever, a trigger would run its own SQL.
    if (Status st = checkSchema(db); !st)
        return fail(st.message);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "pragma quick_check", -1, &stmt, nullptr) != SQLITE_OK)
        return fail(QStringLiteral("the document is damaged"));
    // quick_check returns the single row ok for a sound file and one row per problem otherwise, so
    // only a first row equal to ok counts as healthy.
    bool healthy = sqlite3_step(stmt) == SQLITE_ROW
                   && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
    sqlite3_finalize(stmt);
    if (!healthy)
        return fail(QStringLiteral("the document is damaged"));

    for (const TableDef& t : allTables()) {
        QStringList have;
        if (sqlite3_prepare_v2(db, "select name from pragma_table_info(?)", -1, &stmt, nullptr) != SQLITE_OK)
            return fail(QStringLiteral("the document is damaged"));
        sqlite3_bind_text(stmt, 1, t.name, -1, SQLITE_STATIC);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            have << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))).toLower();
        sqlite3_finalize(stmt);
        if (have.isEmpty())
            return fail(QStringLiteral("not a Kantorel document: table %1 is missing").arg(QString::fromUtf8(t.name)));
        for (const Column& c : t.columns)
            if (!have.contains(QString::fromUtf8(c.name).toLower()))
                return fail(QStringLiteral("not a Kantorel document: column %1.%2 is missing")
                                .arg(QString::fromUtf8(t.name), QString::fromUtf8(c.name)));
    }
    if (sqlite3_prepare_v2(db, "select count(*) from header", -1, &stmt, nullptr) != SQLITE_OK)
        return fail(QStringLiteral("the document is damaged"));
    const int headerRows = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    if (headerRows < 1)
        return fail(QStringLiteral("the document has no header row"));
    // A note record is held to the kMaxNoteText limit bound to ?1, and every record to the
    // kMaxRecordText limit bound to ?2. Ordering by bh with limit 1 reports the offending record
    // with the smallest bh.
    if (sqlite3_prepare_v2(db,
                           "select bh, length(datap), note <> 0 from mem where length(datap) > ?2"
                           " or (note <> 0 and length(datap) > ?1) order by bh limit 1",
                           -1, &stmt, nullptr)
        != SQLITE_OK)
        return fail(QStringLiteral("the document is damaged"));
    sqlite3_bind_int(stmt, 1, kMaxNoteText);
    sqlite3_bind_int(stmt, 2, kMaxRecordText);
    const bool tooLong = sqlite3_step(stmt) == SQLITE_ROW;
    // The values are copied out before finalize, because the row is gone afterwards.
    const qint64 record = tooLong ? sqlite3_column_int64(stmt, 0) : 0, length = tooLong ? sqlite3_column_int64(stmt, 1) : 0;
    const bool noteRecord = tooLong && sqlite3_column_int(stmt, 2) != 0;
    sqlite3_finalize(stmt);
    if (tooLong)
        return fail(QStringLiteral("record %1 holds %2 characters of text; a %3 holds at most %4")
                        .arg(record)
                        .arg(length)
                        .arg(noteRecord ? QStringLiteral("note record") : QStringLiteral("record"))
                        .arg(noteRecord ? kMaxNoteText : kMaxRecordText));
    sqlite3_close(db);
    return Status::success();
}

Status copyFileAtomically(const QString& source, const QString& target, Durability durability)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
    AtomicFile out(target, durability);
    if (Status st = out.open(); !st)
        return st;
    // Copies in 64 KiB blocks: a read of 0 bytes ends the source, and a negative read is an error
    // that returns without commit.
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return Status::failure(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
        if (n == 0)
            break;
        if (Status st = out.write(buffer, n); !st)
            return st;
    }
    return out.commit();
}

Status copyFileQuickly(const QString& source, const QString& target)
{
    return copyFileAtomically(source, target, Durability::Quick);
}

} // namespace kantorel

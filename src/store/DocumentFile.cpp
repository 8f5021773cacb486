#include "store/DocumentFile.h"

#include "store/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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
    const QByteArray head = f.read(100);
    f.close();
    if (head.size() < 100 || !head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return Status::failure(QStringLiteral("not a Kantorel document"));
    return Status::success();
}

Status checkDocumentFile(const QString& path)
{
    if (Status st = looksLikeDocumentFile(path); !st)
        return st;

    sqlite3* db = nullptr;
    const QByteArray uri = QByteArrayLiteral("file:") + QUrl::toPercentEncoding(path, "/") + "?mode=ro";
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return Status::failure(QStringLiteral("the document cannot be opened"));
    }
    auto fail = [&](const QString& why) {
        sqlite3_close(db);
        return Status::failure(why);
    };
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "pragma quick_check", -1, &stmt, nullptr) != SQLITE_OK)
        return fail(QStringLiteral("the document is damaged"));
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
    sqlite3_close(db);
    return Status::success();
}

Status copyFileAtomically(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return Status::failure(QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
    char buffer[1 << 16];
    while (!in.atEnd()) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0 || out.write(buffer, n) != n) {
            out.cancelWriting();
            return Status::failure(QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
        }
    }
    if (!out.commit())
        return Status::failure(QStringLiteral("cannot write %1: %2").arg(target, out.errorString()));
    return Status::success();
}

Status copyFileQuickly(const QString& source, const QString& target)
{
    // Written beside the target and renamed over it, so a reader never sees half a file.
    const QString temporary = target + QStringLiteral(".part");
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary))
        return Status::failure(QStringLiteral("cannot copy %1 to %2").arg(source, temporary));
    QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(target);
    if (!QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        return Status::failure(QStringLiteral("cannot write %1").arg(target));
    }
    return Status::success();
}

} // namespace kantorel

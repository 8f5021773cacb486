#include "store/BlankDocument.h"

#include "store/DocumentSettings.h"
#include "store/Schema.h"

#include <QFile>

namespace kantorel {

Status createBlankDocument(const QString& path)
{
    QFile::remove(path);
    Database db;
    Status st = db.open(path, true);
    if (!st)
        return st;
    // A fresh file that nobody else knows yet: no need to wait for the disk
    // between statements; the caller copies it into place as a whole.
    db.exec("pragma synchronous = off");
    db.exec("pragma application_id = 1263684917"); // kApplicationId, "KRM5"
    db.begin();
    st = db.execScript(schemaSql());
    if (!st) {
        db.rollback();
        return st;
    }
    DocumentSettings settings;
    settings.deriveMargins(kDefaultPageWidth, kDefaultPageHeight);
    settings.arcToFlatThreshold = 60 * 15;
    // New documents show their staff lines in the score's key.
    settings.staffInKey = true;
    const QString crlf = QStringLiteral("\r\n");
    const QString name = QStringLiteral("无标题") + crlf + crlf + crlf + crlf + crlf;
    st = db.exec("insert into header (name, sign, ver, picw, pich, copyright, diao, jiepai, speed)"
                 " values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {name, settings.writeSign(), settings.writeVer(), float(kDefaultPageWidth),
                  float(kDefaultPageHeight), QString(), 0, 31, 120});
    // One piano track per voice of a two-voice record; further voices play program 0.
    for (int t = 0; st && t < 2; ++t)
        st = db.exec("insert into tract (t, n, q, v) values (?, ?, ?, ?)",
                     {t, QStringLiteral("0 大钢琴（声学钢琴）"), 0, 100});
    if (st)
        st = db.exec("insert into template (page, templatename, templatedata) values (?, ?, ?)",
                     {0, QString(), QString()});
    if (!st) {
        db.rollback();
        return st;
    }
    return db.commit();
}

} // namespace kantorel

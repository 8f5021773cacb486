#pragma once

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace kantorel::test {

// A shipped face under a family name of its own, written to `path`: "KRss_A"
// in the name table becomes `family` (six characters, so every offset stays).
// No other test and no earlier start-up can have registered that family, so a
// test sees exactly what installing it does.
inline bool writeRenamedFace(const QString& path, const QString& family)
{
    if (family.size() != 6)
        return false;
    QByteArray data = readAll(QStringLiteral(KANTOREL_PROGRAM_DIR "/Fonts/KRss_A.ttf"));
    const auto utf16 = [](const QString& s) {
        QByteArray b;
        for (QChar c : s)
            b.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        return b;
    };
    const QByteArray from = utf16(QStringLiteral("KRss_A"));
    if (data.isEmpty() || !data.contains(from))
        return false;
    data.replace(from, utf16(family));
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeAll(path, data);
    return true;
}

} // namespace kantorel::test

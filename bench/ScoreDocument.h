#pragma once

// The score the MIDI and MusicXML benchmarks share.

#include "store/BlankDocument.h"
#include "store/Database.h"

#include <QStringList>
#include <QTemporaryDir>

namespace kantorel::bench {

constexpr int Notes = 10'000;
constexpr int Voices = 4;

// A document of 10,000 notes in 4 voices: records of four lines, each line four
// bars of quarters and eighths with accidentals, a chord and a tie; ten records a page.
struct ScoreDocument {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("score.krm"));

    ScoreDocument()
    {
        createBlankDocument(path);
        Database db;
        db.open(path);
        db.begin();
        // 16 notes a line: "q15w" counts as one note, "Z5V5" as two.
        const QStringList lines = {
            QStringLiteral("1 2 3 4/z5z6 z7z8 <1 1/q15w Z5V5 3/2 1 7 1/"),
            QStringLiteral("*5 *6 *7 1/z3z4 z5z6 >7 7/*5 *5 *6 *7/1 *7 *6 *5/"),
            QStringLiteral("3 4 5 6/z1z2 z3z4 5 |6/q37w 5 4 3/2 3 4 5/"),
            QStringLiteral("(1 (5 (1 (5/m1m5 m1m5 (1 (5/(1 (5 (1 (5/(1 (5 (1 (5/"),
        };
        const QString text = lines.join(QStringLiteral("\r\n"));
        const int records = Notes / Voices / 16 + 1;
        for (int i = 0; i < records; ++i) {
            db.exec("insert into mem (t, x, y, w, h, fn, fs, fc, fb, fi, datap, p, bak, exp, note, angle, draw)"
                    " values (1, 1191, ?, 10716, ?, 'musicsignvtd', 16, 0, 0, 0, ?, ?, '', '0,1,,,,,,,,', 1, 0, '')",
                    {1000 + (i % 10) * 1500, 2400 + (i % 10) * 1500, text, i / 10});
        }
        db.commit();
    }
};

} // namespace kantorel::bench

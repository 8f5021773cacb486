#pragma once

// Writing a score as MusicXML 4.0 score-partwise.

#include "musicxml/Score.h"

#include <QByteArray>
#include <QString>

namespace kantorel {
class TableCursor;
}

namespace kantorel::musicxml {

QByteArray writeMusicXml(const Score& score);

struct ExportResult {
    bool ok = false;
    QString error;
    int parts = 0;
    int measures = 0;
    int notes = 0;
};

// Exports the bound document (or the note records with the given keys) to path,
// written atomically.
ExportResult exportMusicXml(TableCursor& cursor, const QString& path, const QList<qint64>& keys = {});

} // namespace kantorel::musicxml

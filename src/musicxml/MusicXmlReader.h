#pragma once

// Reading MusicXML score-partwise, plain or compressed (.mxl). Reading is
// guarded: a document type that declares entities, a file or a zip entry larger
// than MaxXmlBytes, a zip entry that unpacks to more than MaxZipRatio times its
// packed size, and a zip entry whose path climbs out with ".." are refused with
// one line saying so.

#include "musicxml/Score.h"

#include <QByteArray>
#include <QString>

namespace kantorel::musicxml {

// No real score comes near 64 MB of MusicXML (a symphony is a few MB).
inline constexpr qint64 MaxXmlBytes = 64LL * 1024 * 1024;
// MusicXML packs at 10 to 30 times; a zip entry unpacking to more than 200 times
// its packed size is taken for a zip bomb.
inline constexpr qint64 MaxZipRatio = 200;
// As a MIDI track, a part is cut off after 3000 measures: the longest real
// movements run to 1,500, and every record holds at least one measure.
inline constexpr int MaxMeasures = 3000;

struct ReadResult {
    bool ok = false;
    QString error; // one line
    Score score;
};

ReadResult readMusicXml(const QByteArray& xml);
// The MusicXML document inside a .mxl archive: the root file named by
// META-INF/container.xml, else the first .musicxml or .xml file outside META-INF.
ReadResult unpackMxl(const QByteArray& zip, QByteArray& xml);
// Reads a .musicxml, .xml or .mxl file (a zip is recognised by its first bytes).
ReadResult readMusicXmlFile(const QString& path);

} // namespace kantorel::musicxml

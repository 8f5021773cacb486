#pragma once

// The font files text is measured with, found the way the font database of the
// drawing side finds them, but without starting it: the program's own faces
// are registered by file; the fallback CJK face is known by its file; any other
// family is looked up in the system's font configuration only when a layout
// first asks for it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kantorel::faces {

// One face of a font file.
struct FaceFile {
    QByteArray path;
    int index = 0; // the face within a collection (.ttc)
    QString family;
    bool bold = false;
    bool italic = false;
    int weight = 400; // 100 thin to 900 black; 400 regular, 700 bold
    int stretch = 100; // per cent of the normal width
};

// Registers every face of a font file; returns its families (empty when the
// file holds no face). Registering a file twice is harmless.
QStringList registerFaceFile(const QString& path);
// Registers the .ttf and .otf files directly in a folder; returns the families.
QStringList registerFaceFolder(const QString& folder);

// The face that draws text of a family in a style: a registered family first
// (names compared without regard to case), then the system's answer for that
// name, as the drawing side resolves it. An empty family means the first
// family the system knows in alphabetical order, as the drawing side takes it.
// Never null while any font is installed.
const FaceFile* primaryFace(const QString& family, bool bold, bool italic);
// The faces tried, in order, for a character the primary face lacks.
const QList<const FaceFile*>& fallbackFaces(const QString& family, bool bold, bool italic);
// Whether a family is installed (registered or known to the system).
bool hasFamily(const QString& family);

} // namespace kantorel::faces

#pragma once

// What the harness bodies share: reading the input, a workspace folder with a
// blank document, a measurer with known widths, and the way a body reports a
// broken property.

#include "fuzz/FuzzTarget.h"

#include "store/ProgramFolder.h"

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace kantorel {
class Primitives;
}
namespace kantorel::notation {
class TextMeasurer;
}

namespace kantorel::fuzz {

// Reports a broken property: the fuzzer stops on it and keeps the input (the
// process aborts); the replay test reports it as a failure of the file.
[[noreturn]] void fail(const char* what);
inline void require(bool condition, const char* what)
{
    if (!condition)
        fail(what);
}

// The input split into a leading option byte (0 for empty input) and the text
// of the rest (UTF-8, invalid sequences replaced), cut into parts at U+001F,
// the unit separator; missing parts read as empty.
struct Input {
    Input(const std::uint8_t* data, std::size_t size);
    std::uint8_t options = 0;
    QByteArray rest;
    QString text;
    QStringList parts;
    QString part(int i) const { return parts.value(i); }
    // Bit `bit` of the option byte.
    bool flag(int bit) const { return (options >> bit) & 1; }
};

// One temporary folder per process, removed when the process ends: a program
// folder with its blank document. Everything a body writes goes in here.
class Workspace {
public:
    static Workspace& get();
    const ProgramFolder& folder() const { return m_folder; }
    QString path(const QString& name) const;
    // A copy of the blank document at `name`, replacing the last one.
    QString freshDocument(const QString& name = QStringLiteral("fuzz.krm")) const;
    // The bytes written to a file at `name`; its path.
    QString writeFile(const QString& name, const QByteArray& bytes) const;

private:
    Workspace();
    QString m_dir;
    ProgramFolder m_folder;
};

// Widths known per character, as in the notation tests: layout is the same on
// every machine and no font is needed.
const notation::TextMeasurer& fixedMeasurer();

// A number that drawing and layout must never produce.
bool isBad(double v);

} // namespace kantorel::fuzz

namespace kantorel::fuzz {

// A recorded display list holds finite numbers only: every field but the
// texts, faces and file names reads as a finite number.
void requireFiniteItems(const QString& list);

// How a record is drawn: its placement and the switches that replay reads.
struct DrawingSetup {
    int angle = 0;
    QPointF centre;
    double zoom = 1;
    bool barNumbers = false;
};
void prepare(Primitives& p, const DrawingSetup& setup);

// What a device was asked to draw while `list` was replayed with `setup`.
QStringList replayLog(const QString& list, const DrawingSetup& setup);

// Replaying the list recorded by a drawing asks the device for exactly what the
// drawing did (`firstDrawing`, logged the same way): the cache a record keeps
// draws what laying it out again would.
void requireReplayDrawsTheSame(const QString& list, const QStringList& firstDrawing, const DrawingSetup& setup);

// Every coordinate and size a device was given is a finite number.
void requireFiniteDrawing(const QStringList& log);

} // namespace kantorel::fuzz

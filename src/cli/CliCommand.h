#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kantorel::cli {

// A command's outcome: exit code 0 and output, or non-zero and a one-line message.
struct Outcome {
    int code = 0;
    QString output;
    static Outcome ok(QString out = {}) { return {0, std::move(out)}; }
    static Outcome fail(QString why) { return {1, std::move(why)}; }
};

struct Command {
    const char* name;
    const char* usage;
    std::function<Outcome(const QStringList& args)> run;
    // Measures or draws, so it needs the GUI platform and the fonts; the others
    // start without them, which makes them several times quicker to start.
    bool draws = true;
};

// The document commands: new, info, export-text, import-text, convert, make-blank.
void addDocumentCommands(QList<Command>& commands);
// The drawing commands: render, display-list.
void addRenderCommands(QList<Command>& commands);
// The picture commands: export (PDF, SVG, PNG, JPEG, BMP, GIF, EMF).
void addExportCommands(QList<Command>& commands);
// The font commands: font-chart.
void addFontCommands(QList<Command>& commands);
// The MIDI commands: export-midi, import-midi, transpose, play.
void addMidiCommands(QList<Command>& commands);
// The staff commands: set-line-style.
void addStaffCommands(QList<Command>& commands);
// The MusicXML commands: export-musicxml, import-musicxml.
void addMusicXmlCommands(QList<Command>& commands);

// Value of "--name value" in args, or empty; removes both from args.
QString takeOption(QStringList& args, const QString& name);
bool takeFlag(QStringList& args, const QString& name);

} // namespace kantorel::cli

#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QCoreApplication;

namespace kantorel::cli {

// A command's outcome: exit code 0 and output, or non-zero and a one-line message.
struct Outcome {
    int code = 0;
    QString output;
    static Outcome ok(QString out = {}) { return {0, std::move(out)}; }
    static Outcome fail(QString why) { return {1, std::move(why)}; }
};

// A command as its runner knows it; the usage lines are in CommandTable.cpp.
struct Command {
    const char* name;
    std::function<Outcome(const QStringList& args)> run;
    // Draws, so it needs the GUI platform and its fonts; the others (measuring
    // too: text is measured from the font files) start without them, which
    // makes them several times quicker to start.
    bool draws = true;
};

// The document commands: new, info, export-text, import-text, make-blank.
void addDocumentCommands(QList<Command>& commands);
// Conversion of older documents: convert, which measures text records from the font files.
void addConvertCommands(QList<Command>& commands);
// The drawing commands: render, display-list.
void addRenderCommands(QList<Command>& commands);
// The picture commands: export (PDF, SVG, PNG, JPEG, BMP, GIF, EMF).
void addExportCommands(QList<Command>& commands);
// The font commands: font-chart.
void addFontCommands(QList<Command>& commands);
// The MIDI commands: export-midi.
void addMidiCommands(QList<Command>& commands);
// Transposition: transpose, which edits through the editor's record commands.
void addTransposeCommands(QList<Command>& commands);
// The MIDI import: import-midi, which lays the notes out and so measures text.
void addMidiImportCommands(QList<Command>& commands);
// Playback: play.
void addPlayCommands(QList<Command>& commands);
// The staff commands: set-line-style.
void addStaffCommands(QList<Command>& commands);
// The MusicXML export: export-musicxml.
void addMusicXmlExportCommands(QList<Command>& commands);
// The MusicXML import: import-musicxml, which lays the music out and so measures text.
void addMusicXmlImportCommands(QList<Command>& commands);

// Makes the GUI application of a runner whose commands draw (GuiApplication.cpp).
using GuiApplicationMaker = std::unique_ptr<QCoreApplication> (*)(int& argc, char** argv);
std::unique_ptr<QCoreApplication> makeGuiApplication(int& argc, char** argv);

// Runs the command named by argv[1] among those of this runner, on a GUI
// application when it draws and a core application otherwise; the exit code.
// A runner that links no GUI passes no maker.
int runCommands(const QList<Command>& commands, int& argc, char** argv, GuiApplicationMaker makeGui = nullptr);

// Value of "--name value" in args, or empty; removes both from args.
QString takeOption(QStringList& args, const QString& name);
bool takeFlag(QStringList& args, const QString& name);

} // namespace kantorel::cli

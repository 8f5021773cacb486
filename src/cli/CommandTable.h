#pragma once

#include <cstdio>

// The list of kantorel-cli's commands, without Qt: the launcher answers --help
// and mistakes from it and starts the program that runs a command.
namespace kantorel::cli {

// The programs beside kantorel-cli that run the commands. Each is linked with
// only the libraries its commands need, so that a command does not pay at start
// for loading what others use (the GUI and its fonts, the metafile and picture
// libraries, the synthesizer).
enum class Runner {
    Documents,  // reads, transposes and writes documents, MIDI out: links no GUI at all
    Drawing,    // links the GUI: draws a page or a font chart
    Export,     // pictures of every kind and MusicXML: metafiles, GIF, zip
    Import,     // imports and conversion: measure text from the font files; no GUI
    Playback,   // the synthesizer
};

struct CommandEntry {
    const char* name;
    const char* usage;
    Runner runner;
};

// The commands in the order the usage lists them.
extern const CommandEntry kCommandTable[];
extern const int kCommandCount;

// The command of that name, or null.
const CommandEntry* findCommand(const char* name);
// The file name of a runner, in the folder of kantorel-cli.
const char* runnerFile(Runner runner);
// "usage: kantorel-cli COMMAND ..." and one line per command.
void printUsage(std::FILE* to);

} // namespace kantorel::cli

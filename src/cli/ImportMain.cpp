// The runner of the MIDI import: it lays notes out, so it measures text with the
// music faces, but draws no page and needs none of the picture libraries.

#include "cli/CliCommand.h"

using namespace kantorel::cli;

int main(int argc, char** argv)
{
    QList<Command> commands;
    addMidiImportCommands(commands);
    return runCommands(commands, argc, argv, makeGuiApplication);
}

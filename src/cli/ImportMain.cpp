// The runner of the imports (MIDI and MusicXML): they lay music out, measuring
// text from the font files, so it links no GUI and needs none of the picture
// libraries.

#include "cli/CliCommand.h"

using namespace kantorel::cli;

int main(int argc, char** argv)
{
    QList<Command> commands;
    addMidiImportCommands(commands);
    addMusicXmlImportCommands(commands);
    return runCommands(commands, argc, argv);
}

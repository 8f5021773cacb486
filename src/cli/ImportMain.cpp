// The runner of the commands that measure text but draw nothing: the imports
// (MIDI and MusicXML) lay music out, conversion measures text records. Text is
// measured from the font files, so it links no GUI and none of the picture
// libraries.

#include "cli/CliCommand.h"

using namespace kantorel::cli;

int main(int argc, char** argv)
{
    QList<Command> commands;
    addMidiImportCommands(commands);
    addMusicXmlImportCommands(commands);
    addConvertCommands(commands);
    return runCommands(commands, argc, argv);
}

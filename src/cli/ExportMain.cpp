// The runner of the exports (pictures of every kind, MusicXML): the only
// commands that need the metafile writer and the GIF encoder.

#include "cli/CliCommand.h"

using namespace kantorel::cli;

int main(int argc, char** argv)
{
    QList<Command> commands;
    addExportCommands(commands);
    addMusicXmlExportCommands(commands);
    return runCommands(commands, argc, argv, makeGuiApplication);
}

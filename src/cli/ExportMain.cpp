// The runner of the exports (pictures of every kind, MusicXML) and of the
// MusicXML import: the only commands that need the metafile writer, the GIF
// encoder and the zip reader.

#include "cli/CliCommand.h"

using namespace kantorel::cli;

int main(int argc, char** argv)
{
    QList<Command> commands;
    addExportCommands(commands);
    addMusicXmlCommands(commands);
    return runCommands(commands, argc, argv, makeGuiApplication);
}

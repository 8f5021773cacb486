// The runner of the commands that read and write documents and measure and
// draw nothing: it links no GUI and no font library, so that these commands
// start in a few milliseconds.

#include "cli/CliCommand.h"

using namespace kantorel::cli;

int main(int argc, char** argv)
{
    QList<Command> commands;
    addDocumentCommands(commands);
    addMidiCommands(commands);
    addTransposeCommands(commands);
    return runCommands(commands, argc, argv);
}

// The runner of the commands that read and write documents and draw nothing
// (conversion and transposition measure text from the font files): it links no
// GUI, so that these commands start in a few milliseconds.

#include "cli/CliCommand.h"

using namespace kantorel::cli;

int main(int argc, char** argv)
{
    QList<Command> commands;
    addDocumentCommands(commands);
    addMidiCommands(commands);
    addConvertCommands(commands);
    addTransposeCommands(commands);
    return runCommands(commands, argc, argv);
}

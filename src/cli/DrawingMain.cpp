// The runner of the commands that draw a page or fonts.

#include "cli/CliCommand.h"

using namespace kantorel::cli;

int main(int argc, char** argv)
{
    QList<Command> commands;
    addRenderCommands(commands);
    addFontCommands(commands);
    addStaffCommands(commands);
    return runCommands(commands, argc, argv, makeGuiApplication);
}

// The runner of playback, the only command that needs the synthesizer.

#include "cli/CliCommand.h"

using namespace kantorel::cli;

int main(int argc, char** argv)
{
    QList<Command> commands;
    addPlayCommands(commands);
    return runCommands(commands, argc, argv, makeGuiApplication);
}

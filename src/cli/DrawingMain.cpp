// The runner of the commands that draw a page or fonts, and of those that share their code with the
// editor's drawing side: conversion measures text records (so it starts the GUI
// platform); transposition edits through the record commands without it.

#include "cli/CliCommand.h"

using namespace kantorel::cli;

int main(int argc, char** argv)
{
    QList<Command> commands;
    addRenderCommands(commands);
    addFontCommands(commands);
    addStaffCommands(commands);
    addConvertCommands(commands);
    addTransposeCommands(commands);
    return runCommands(commands, argc, argv, makeGuiApplication);
}

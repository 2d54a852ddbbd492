#pragma once

// The main window's commands, menus, button bindings and keyboard order, as
// tables (the members of TForm1 that build them are defined in MainCommands.cpp),
// and the one way a command runs.

#include <functional>

class QWidget;
class UserDialogs;

// Runs a command; an error that escapes it is shown in the error box, after
// which the program goes on with whatever state the command reached.
void RunCommand(UserDialogs& dialogs, QWidget* parent, const std::function<void()>& command);

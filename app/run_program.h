// Runs the main window to its end, opening a saved game given on the command line.
#pragma once

#include <optional>
#include <string>

#include "platform/forms/forms.h"
#include "ui/uzellbild.h"

namespace app {

// Shows the window and dispatches events until it is closed, then destroys the forms. A saved
// game is loaded once the window has been shown and first painted, exactly as the load command
// loads a file: an error shows the load's error box and the new game goes on. The open dialog
// then proposes that file.
void runProgram(forms::TApplication& application, uzellbild::Tfrotor& window,
                const std::optional<std::string>& savedGame);

}  // namespace app

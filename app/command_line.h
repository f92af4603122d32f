// What the program's command line asks for: a game, perhaps from a saved-game file, help or the
// version.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    enum class Action { Play, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Play;
    // Play: the saved game to open once the window is up.
    std::optional<std::string> savedGame;
    // Refuse: the one line that says why.
    std::string error;
};

// Reads the arguments after the program name. Options come first as usual: the first of
// --help, --version or a mistake decides; "--" ends the options, so a saved game whose name
// starts with "-" can still be given. At most one saved game.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help and of --version, each ending with a line end.
std::string helpText();
std::string versionText();

}  // namespace app

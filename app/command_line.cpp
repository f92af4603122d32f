// The program's command line: one optional saved game, --help and --version.
#include "app/command_line.h"

#include <utility>

#include "app/version.h"

namespace app {

namespace {

CommandLine only(CommandLine::Action action, std::string error = {}) {
    CommandLine result;
    result.action = action;
    result.error = std::move(error);
    return result;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    std::optional<std::string> savedGame;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // A lone "-" names a file, as it does for most programs; "" is left to the load to refuse.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (!isOption) {
            if (savedGame) {
                return only(CommandLine::Action::Refuse,
                            "only one saved game can be opened, got '" + *savedGame + "' and '" +
                                argument + "'");
            }
            savedGame = argument;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            return only(CommandLine::Action::ShowHelp);
        } else if (argument == "--version") {
            return only(CommandLine::Action::ShowVersion);
        } else {
            return only(CommandLine::Action::Refuse, "unknown option '" + argument + "'");
        }
    }
    CommandLine result;
    result.savedGame = std::move(savedGame);
    return result;
}

std::string helpText() {
    return "Usage: zellbild [SAVED-GAME]\n"
           "Zellbild, a paint-by-numbers game on a 10 x 10 board.\n"
           "With SAVED-GAME (a .zbd file written by \"Zwischenstand speichern\") the game\n"
           "continues from that file.\n"
           "\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n";
}

std::string versionText() {
    // Built by appending: GCC 12 sees a false overlap in "literal" + std::string (-Wrestrict).
    std::string text = "zellbild ";
    text.append(kVersion);
    text += '\n';
    return text;
}

}  // namespace app

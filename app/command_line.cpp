// The program's command line: one optional saved game, --help and --version.
#include "app/command_line.h"

#include "app/version.h"

namespace app {

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine result;
    const auto refuse = [&result](std::string why) {
        result.action = CommandLine::Action::Refuse;
        result.error = std::move(why);
        result.savedGame.reset();
        return result;
    };
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // A lone "-" names a file, as it does for most programs; "" is left to the load to refuse.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (isOption) {
            if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "--help") {
                result.action = CommandLine::Action::ShowHelp;
                result.savedGame.reset();
                return result;
            } else if (argument == "--version") {
                result.action = CommandLine::Action::ShowVersion;
                result.savedGame.reset();
                return result;
            } else {
                return refuse("unknown option '" + argument + "'");
            }
        } else if (result.savedGame) {
            return refuse("only one saved game can be opened, got '" + *result.savedGame +
                          "' and '" + argument + "'");
        } else {
            result.savedGame = argument;
        }
    }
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
    return "zellbild " + std::string(kVersion) + "\n";
}

}  // namespace app

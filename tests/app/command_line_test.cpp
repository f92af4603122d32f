// The command line: what each form of arguments asks the program to do.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/version.h"

namespace {

using Action = app::CommandLine::Action;

// One row of the table. savedGame tells "no file named" (nullopt) from "a file whose name is
// empty" (""), and errorMentions is read only for rows whose action is Refuse.
struct Case {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    std::optional<std::string> savedGame;
    const char* errorMentions;  // a part of the error line, for a refused command line
};

// Arguments are read from left to right, and the first one that settles the matter wins: --version
// before --help shows the version, --bogus before --help is refused. After "--" an argument is a
// file name whatever it starts with, but the limit of one saved game still counts across it, so
// a.zbd -- b.zbd is refused at b.zbd.
const Case kCases[] = {
    {"nothing: a new game", {}, Action::Play, std::nullopt, ""},
    {"one saved game", {"game.zbd"}, Action::Play, "game.zbd", ""},
    {"a path with blanks and umlauts",
     {"/home/jö/Meine Spiele/a b.zbd"},
     Action::Play,
     "/home/jö/Meine Spiele/a b.zbd",
     ""},
    {"a lone dash is a file name", {"-"}, Action::Play, "-", ""},
    {"an empty argument is a file name", {""}, Action::Play, "", ""},
    {"help", {"--help"}, Action::ShowHelp, std::nullopt, ""},
    {"version", {"--version"}, Action::ShowVersion, std::nullopt, ""},
    {"help after a saved game", {"game.zbd", "--help"}, Action::ShowHelp, std::nullopt, ""},
    {"the first of help and version decides",
     {"--version", "--help"},
     Action::ShowVersion,
     std::nullopt,
     ""},
    {"a mistake before help decides",
     {"--bogus", "--help"},
     Action::Refuse,
     std::nullopt,
     "'--bogus'"},
    {"an unknown long option", {"--fullscreen"}, Action::Refuse, std::nullopt, "'--fullscreen'"},
    {"an unknown short option", {"-x"}, Action::Refuse, std::nullopt, "'-x'"},
    {"a toolkit's option is the program's to refuse",
     {"-style", "windows"},
     Action::Refuse,
     std::nullopt,
     "'-style'"},
    {"a toolkit's platform option",
     {"-platform", "offscreen"},
     Action::Refuse,
     std::nullopt,
     "'-platform'"},
    {"an option with a value", {"--version=2"}, Action::Refuse, std::nullopt, "'--version=2'"},
    {"two saved games", {"a.zbd", "b.zbd"}, Action::Refuse, std::nullopt, "'b.zbd'"},
    {"after --, a dash starts a file name", {"--", "-game.zbd"}, Action::Play, "-game.zbd", ""},
    {"after --, --help is a file name", {"--", "--help"}, Action::Play, "--help", ""},
    {"-- alone", {"--"}, Action::Play, std::nullopt, ""},
    {"a saved game before --", {"a.zbd", "--", "b.zbd"}, Action::Refuse, std::nullopt, "'b.zbd'"},
};

// The checks are EXPECT, not ASSERT, so one failing row does not hide the rows after it; the trace
// names the row that failed.
TEST(CommandLine, EachFormOfArgumentsAsksForItsAction) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const app::CommandLine parsed = app::parseCommandLine(c.arguments);
        EXPECT_EQ(parsed.action, c.action);
        // Compared for every row, also where nothing is played: a name taken before --help or
        // before a second saved game must not be left in the result.
        EXPECT_EQ(parsed.savedGame, c.savedGame);
        if (c.action == Action::Refuse) {
            // Only the quoted argument is looked for, so the rest of the message can be reworded
            // without touching the table.
            EXPECT_NE(parsed.error.find(c.errorMentions), std::string::npos) << parsed.error;
            EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "one line";
        } else {
            EXPECT_EQ(parsed.error, "");
        }
    }
}

TEST(CommandLine, VersionTextNamesTheBuildsVersionOnOneLine) {
    // Checked on its own, because the comparison below builds its expected text from the same
    // constant and would also hold for an empty version.
    EXPECT_FALSE(app::kVersion.empty());
    EXPECT_EQ(app::versionText(), "zellbild " + std::string(app::kVersion) + "\n");
}

TEST(CommandLine, HelpNamesTheSavedGameAndBothOptions) {
    const std::string help = app::helpText();
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // that the help starts with this line.
    EXPECT_EQ(help.rfind("Usage: zellbild [SAVED-GAME]\n", 0), 0u);
    EXPECT_NE(help.find("--help"), std::string::npos);
    EXPECT_NE(help.find("--version"), std::string::npos);
    EXPECT_EQ(help.back(), '\n');
}

}  // namespace

// The program's entry point, the same for every window port: read the command line, initialise,
// title, create, run.
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/run_program.h"
#include "platform/forms/forms.h"
#include "platform/ports/port_startup.h"
#include "ui/uzellbild.h"

namespace {

int print(std::FILE* stream, const std::string& text, int exitCode) {
    std::fputs(text.c_str(), stream);
    return std::fflush(stream) == 0 ? exitCode : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The command line is read before any window exists, so that --help, --version and a mistake
    // work without a display.
    const app::CommandLine commandLine =
        app::parseCommandLine(ports::commandLineArguments(argc, argv));
    switch (commandLine.action) {
        case app::CommandLine::Action::ShowHelp:
            return print(stdout, app::helpText(), 0);
        case app::CommandLine::Action::ShowVersion:
            return print(stdout, app::versionText(), 0);
        case app::CommandLine::Action::Refuse:
            return print(stderr, "zellbild: " + commandLine.error + " (see zellbild --help)\n", 2);
        case app::CommandLine::Action::Play:
            break;
    }

    auto port = ports::createPlatformPort(argc, argv);
    forms::TApplication application(*port);
    application.Initialize();
    application.Title = "Zellbild";
    application.CreateForm(uzellbild::frotor);
    app::runProgram(application, *uzellbild::frotor, commandLine.savedGame);
    return 0;
}

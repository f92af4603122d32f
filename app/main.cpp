// The program's entry point, the same for every window port: initialise, title, create, run.
#include "platform/forms/forms.h"
#include "platform/ports/platform_port.h"
#include "ui/uzellbild.h"

int main(int argc, char** argv) {
    auto port = ports::createPlatformPort(argc, argv);
    forms::TApplication application(*port);
    application.Initialize();
    application.Title = "Zellbild";
    application.CreateForm(uzellbild::frotor);
    application.Run();
    return 0;
}

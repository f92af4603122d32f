// Running the main window, with the saved game of the command line loaded after the first paint.
#include "app/run_program.h"

namespace app {

void runProgram(forms::TApplication& application, uzellbild::Tfrotor& window,
                const std::optional<std::string>& savedGame) {
    if (!savedGame) {
        application.Run();
        return;
    }
    application.ShowMainForm();
    // The first paint is waiting once the window is shown; the file is read after it, as if the
    // player had picked it at once.
    application.ProcessMessages();
    window.OpenDialog1->FileName = *savedGame;
    application.Guard([&] { window.loadSavedGame(*savedGame); });
    application.port().runMessageLoop();
    application.DestroyForms();
}

}  // namespace app

// Start-up of the Linux build: the command line, the system's time format and language, then the
// Qt port.
#include <QLocale>

#include "platform/ports/common/time_pattern.h"
#include "platform/ports/port_startup.h"
#include "platform/ports/qt/qt_port.h"
#include "platform/ports/qt/qt_translations.h"
#include "platform/ports/qt/qt_widgets.h"
#include "platform/rtl/datetime.h"

namespace {

// Gives the clock label the system locale's long time format.
void useSystemTimeFormat() {
    const QLocale locale = QLocale::system();
    rtl::setLongTimeFormat(ports::parseLongTimeFormat(
        qtport::toUtf8(locale.timeFormat(QLocale::LongFormat)), qtport::toUtf8(locale.amText()),
        qtport::toUtf8(locale.pmText())));
}

}  // namespace

namespace ports {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    // File names on Linux are bytes; they go to the file calls as they came.
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

std::unique_ptr<forms::Port> createPlatformPort(int argc, char** argv) {
    // QApplication keeps a reference to argc and the argv array for its whole life, and reads
    // its own options (-style, -platform, -reverse, ...) from them: it gets the program's name
    // and nothing else.
    static int toolkitArgc = 1;
    static char* toolkitArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    auto port = std::make_unique<qtport::QtPort>(toolkitArgc, toolkitArgv);
    useSystemTimeFormat();
    qtport::useSessionLanguageForToolkitTexts();
    return port;
}

}  // namespace ports

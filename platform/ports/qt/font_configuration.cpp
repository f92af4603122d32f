// The user's font configuration loaded on a thread of its own while the application starts.
//
// On Linux Qt finds fonts through fontconfig, and fontconfig loads its configuration the first
// time a widget measures text: every configuration file of the system and the user, and the font
// caches (some 6 ms with a handful of fonts, more with many). That happened on the main thread
// while the window was built. Loading it on a thread of its own while the main thread makes the
// application (which mostly waits for the display's answers) takes it off the way to the first
// paint. It is the very configuration fontconfig would load anyway, by the same call: the user's
// files, FONTCONFIG_FILE and all; when Qt asks for it, it is there.
#include "platform/ports/qt/font_configuration.h"

#include <QtGlobal>
#include <system_error>

#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qtport {

FontConfigurationPreload::FontConfigurationPreload() {
#if defined(Q_OS_LINUX)
    // fontconfig is a library of Qt's, already loaded with Qt's GUI library, not one of the
    // program's: looked up where Qt has it, and where Qt goes without fontconfig, nothing is done.
    // FcInit is thread-safe and loads the configuration once; Qt's own call then finds it.
    using FcInitFunction = int (*)();
    const auto loadConfiguration = reinterpret_cast<FcInitFunction>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (loadConfiguration == nullptr) {
        return;
    }
#if defined(__GLIBC__)
    // glibc gives each thread that allocates an arena of its own, and the configuration loaded
    // here would sit in one, raising the program's peak memory by some 100 kB. The program's
    // threads (this one, Qt's display and D-Bus threads) allocate little: one arena serves all.
    mallopt(M_ARENA_MAX, 1);
#endif
    try {
        loader_ = std::thread([loadConfiguration] { loadConfiguration(); });
    } catch (const std::system_error&) {
        // No thread to be had: Qt loads the configuration itself, as it always did.
    }
#endif
}

FontConfigurationPreload::~FontConfigurationPreload() {
    if (loader_.joinable()) {
        loader_.join();
    }
}

}  // namespace qtport

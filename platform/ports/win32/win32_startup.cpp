// Start-up of the Windows build: the user's time format for the clock label, then the Win32 port.
#include "platform/ports/port_startup.h"

#include <windows.h>
// After windows.h: CommandLineToArgvW.
#include <shellapi.h>

#include "platform/ports/common/time_pattern.h"
#include "platform/ports/win32/win32_port.h"
#include "platform/ports/win32/win32_utf16.h"
#include "platform/rtl/datetime.h"

namespace {

// One value of the user's locale; empty when the system does not know it.
std::string userLocaleText(LCTYPE item) {
    wchar_t text[LOCALE_NAME_MAX_LENGTH * 4] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, text,
                                       static_cast<int>(sizeof(text) / sizeof(text[0])));
    if (length <= 1) {
        return {};
    }
    return win32port::toUtf8(std::wstring(text, static_cast<size_t>(length - 1)));
}

void useUserTimeFormat() {
    const std::string pattern = userLocaleText(LOCALE_STIMEFORMAT);
    if (pattern.empty()) {
        return;  // the run-time library's default, the German form, stays
    }
    rtl::setLongTimeFormat(ports::parseLongTimeFormat(pattern, userLocaleText(LOCALE_S1159),
                                                      userLocaleText(LOCALE_S2359)));
}

}  // namespace

namespace ports {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    // main's argv is in the ANSI code page, which cannot name every file: the wide command line
    // is read again and converted to UTF-8.
    (void)argc;
    (void)argv;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (wide == nullptr) {
        return arguments;
    }
    for (int i = 1; i < count; ++i) {
        arguments.push_back(win32port::toUtf8(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

std::unique_ptr<forms::Port> createPlatformPort(int argc, char** argv) {
    (void)argc;  // the Win32 port takes no options
    (void)argv;
    useUserTimeFormat();
    return std::make_unique<win32port::Win32Port>(GetModuleHandleW(nullptr));
}

}  // namespace ports

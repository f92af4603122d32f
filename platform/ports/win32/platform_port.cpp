// Start-up of the Windows build: the user's time format for the clock label, then the Win32 port.
#include "platform/ports/platform_port.h"

#include <windows.h>

#include "platform/ports/win32/utf16.h"
#include "platform/ports/win32/win32_port.h"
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
    rtl::setLongTimeFormat(rtl::parseLongTimeFormat(pattern, userLocaleText(LOCALE_S1159),
                                                    userLocaleText(LOCALE_S2359)));
}

}  // namespace

namespace ports {

std::unique_ptr<forms::Port> createPlatformPort(int& argc, char** argv) {
    (void)argc;  // the program reads no command line
    (void)argv;
    useUserTimeFormat();
    return std::make_unique<win32port::Win32Port>(GetModuleHandleW(nullptr));
}

}  // namespace ports

// Reads and sets what a test script under Wine cannot see from X: the program window's DPI and
// client area, the height of a label's text, the rules memo's text, and the Windows clipboard.
// usage: window_probe dpi | label-height TEXT | memo-text | clipboard-empty | clipboard-text TEXT
// Prints one line and exits with 0, or with 1 when the window or the memo is not there (yet).
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00  // the DPI functions of Windows 10; the probe runs under Wine only
#endif
#include <windows.h>

// Needs the types of windows.h.
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

std::string utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

HWND programWindow() {
    return FindWindowW(nullptr, L"Zellbild");
}

BOOL CALLBACK findMemo(HWND child, LPARAM found) {
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    if (_wcsicmp(className, L"Edit") == 0 &&
        (GetWindowLongPtrW(child, GWL_STYLE) & ES_MULTILINE) != 0) {
        *reinterpret_cast<HWND*>(found) = child;
        return FALSE;
    }
    return TRUE;
}

struct LabelSearch {
    std::wstring textStart;
    HWND found = nullptr;
};

BOOL CALLBACK findLabel(HWND child, LPARAM search) {
    auto* wanted = reinterpret_cast<LabelSearch*>(search);
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    wchar_t text[256] = {};
    GetWindowTextW(child, text, 256);
    if (_wcsicmp(className, L"Static") == 0 &&
        std::wstring(text).rfind(wanted->textStart, 0) == 0) {
        wanted->found = child;
        return FALSE;
    }
    return TRUE;
}

// The height of the label whose text starts with textStart: the program sizes a label to its
// text, so this is the height of a line in the label's font, in screen pixels.
int printLabelHeight(HWND window, const std::wstring& textStart) {
    LabelSearch search{textStart};
    EnumChildWindows(window, findLabel, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) {
        std::fputs("no such label\n", stderr);
        return 1;
    }
    RECT bounds{};
    GetWindowRect(search.found, &bounds);
    std::printf("%ld\n", bounds.bottom - bounds.top);
    return 0;
}

// The memo's text through WM_GETTEXT, which Windows carries across processes; line breaks as
// "\n" so that the script compares one line.
int printMemoText(HWND window) {
    HWND memo = nullptr;
    EnumChildWindows(window, findMemo, reinterpret_cast<LPARAM>(&memo));
    if (memo == nullptr) {
        std::fputs("no memo\n", stderr);
        return 1;
    }
    const auto length = SendMessageW(memo, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied =
        SendMessageW(memo, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    std::string line;
    for (const char c : utf8(text)) {
        if (c == '\r') {
            continue;
        }
        line += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    std::printf("%s\n", line.c_str());
    return 0;
}

// "system DPI, window DPI, awareness (0 unaware, 1 system, 2 per monitor), the client area's
// screen position and size, the window's size with its frame, whether it is shown (0 or 1), the
// window's position with its frame, and its monitor's work area (left top right bottom)": a
// script waits until the window is shown where the program places it, since Windows makes it
// at a place of its own first.
int printDpi(HWND window) {
    RECT client{};
    RECT outer{};
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const auto awareness =
        GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(window));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    std::printf("%u %u %d %ld %ld %ld %ld %ld %ld %d %ld %ld %ld %ld %ld %ld\n", GetDpiForSystem(),
                GetDpiForWindow(window), static_cast<int>(awareness), origin.x, origin.y,
                client.right - client.left, client.bottom - client.top, outer.right - outer.left,
                outer.bottom - outer.top, IsWindowVisible(window) ? 1 : 0, outer.left, outer.top,
                area.left, area.top, area.right, area.bottom);
    return 0;
}

int setClipboard(const wchar_t* text) {
    if (!OpenClipboard(nullptr)) {
        std::fputs("the clipboard is busy\n", stderr);
        return 1;
    }
    EmptyClipboard();
    bool placed = true;
    if (text != nullptr) {
        const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        void* locked = memory != nullptr ? GlobalLock(memory) : nullptr;
        placed = locked != nullptr;
        if (placed) {
            std::memcpy(locked, text, bytes);
            GlobalUnlock(memory);
            // The clipboard owns the memory from here on.
            placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        if (!placed && memory != nullptr) {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
    std::puts(placed ? "done" : "failed");
    return placed ? 0 : 1;
}

}  // namespace

int main() {
    // The arguments as the system's UTF-16: main's arguments would be in the ANSI code page,
    // which cannot hold every text.
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const std::wstring command = argv != nullptr && argc > 1 ? argv[1] : L"";
    const std::wstring text = argv != nullptr && argc > 2 ? argv[2] : L"";
    LocalFree(argv);
    if (command == L"clipboard-empty") {
        return setClipboard(nullptr);
    }
    if (command == L"clipboard-text" && argc > 2) {
        return setClipboard(text.c_str());
    }
    HWND window = programWindow();
    if (window == nullptr) {
        std::fputs("no window \"Zellbild\"\n", stderr);
        return 1;
    }
    if (command == L"dpi") {
        return printDpi(window);
    }
    if (command == L"label-height" && argc > 2) {
        return printLabelHeight(window, text);
    }
    if (command == L"memo-text") {
        return printMemoText(window);
    }
    std::fputs(
        "usage: window_probe dpi | label-height TEXT | memo-text | clipboard-empty | "
        "clipboard-text TEXT\n",
        stderr);
    return 2;
}

// The Windows program as a user or a screen reader meets it: started on a saved game in a
// process of its own, its windows found, keys pressed as the keyboard presses them, its screen
// pixels and its message box read, the mouse clicked. The program is the one ZELLBILD_EXE names
// (its Unix path; run_under_wine.sh sets it).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

// Where cell (column, row) has its centre in the paint box: the board origin is (66, 19) at the
// design size, the cells 50 pixels apart from (216, 169).
inline POINT cellCentreInBoard(int column, int row) {
    return POINT{216 + 50 * (column - 1) + 25, 169 + 50 * (row - 1) + 25};
}

// Waits until the condition holds or the time is up (a guard against hanging, not a timing).
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 20000) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

class ProgramUnderTest {
  public:
    // Starts the program on a saved game with these lines.
    explicit ProgramUnderTest(const std::vector<std::string>& savedGame) {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        wchar_t file[MAX_PATH] = {};
        GetTempFileNameW(folder, L"zb", 0, file);
        gameFile_ = std::wstring(file) + L".zbd";
        DeleteFileW(file);
        HANDLE out = CreateFileW(gameFile_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        std::string text;
        for (const std::string& line : savedGame) {
            text += line + "\r\n";
        }
        DWORD written = 0;
        WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(out);

        const char* unixPath = std::getenv("ZELLBILD_EXE");
        if (unixPath == nullptr || *unixPath == '\0') {
            ADD_FAILURE() << "ZELLBILD_EXE names no program (run_under_wine.sh sets it)";
            return;
        }
        // Wine's drive Z: is the Unix file system.
        std::wstring program = L"Z:";
        for (const char* at = unixPath; *at != '\0'; ++at) {
            program += *at == '/' ? L'\\' : static_cast<wchar_t>(*at);
        }
        std::wstring commandLine = L"\"" + program + L"\" \"" + gameFile_ + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                            nullptr, nullptr, &startup, &process_)) {
            ADD_FAILURE() << "the program did not start (error " << GetLastError() << ")";
            return;
        }
        WaitForInputIdle(process_.hProcess, 20000);
        if (!waitUntil([this] { return findWindows(); })) {
            ADD_FAILURE() << "the program's window did not appear";
        }
    }

    ~ProgramUnderTest() {
        if (process_.hProcess != nullptr) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(process_.hProcess, 1);
                WaitForSingleObject(process_.hProcess, 10000);
            }
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
        DeleteFileW(gameFile_.c_str());
    }

    ProgramUnderTest(const ProgramUnderTest&) = delete;
    ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

    bool running() const { return form != nullptr && paintBox != nullptr; }

    // A key pressed and let go as the keyboard does it, with Shift held if asked, in the
    // program's window in front (its message box while one is open).
    void key(WORD virtualKey, bool shift = false) {
        HWND box = messageBox();
        SetForegroundWindow(box != nullptr ? box : form);
        std::vector<INPUT> inputs;
        const auto add = [&inputs](WORD code, bool up) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = code;
            input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            inputs.push_back(input);
        };
        if (shift) {
            add(VK_SHIFT, false);
        }
        add(virtualKey, false);
        add(virtualKey, true);
        if (shift) {
            add(VK_SHIFT, true);
        }
        // The keys reach the program in the order they were sent; a test waits for the state a key
        // leads to, not for a time.
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }

    // A left click of the mouse at a pixel of the paint box, the program's window in front.
    void click(POINT inBoard) { clickAt(paintBox, inBoard); }

    // A left click of the mouse in the middle of one of the program's windows.
    void click(HWND window) {
        RECT client{};
        GetClientRect(window, &client);
        clickAt(window, POINT{client.right / 2, client.bottom / 2});
    }

    // A left click of the mouse at a point of a window's client area, the program's window in
    // front.
    void clickAt(HWND window, POINT inWindow) {
        POINT onScreen = inWindow;
        ClientToScreen(window, &onScreen);
        SetForegroundWindow(form);
        SetCursorPos(onScreen.x, onScreen.y);
        INPUT inputs[2] = {};
        inputs[0].type = INPUT_MOUSE;
        inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        inputs[1].type = INPUT_MOUSE;
        inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, inputs, sizeof(INPUT));
    }

    // The colour (0x00BBGGRR) the screen shows at a pixel of the paint box.
    COLORREF boardPixel(POINT inBoard) const {
        POINT onScreen = inBoard;
        ClientToScreen(paintBox, &onScreen);
        HDC screen = GetDC(nullptr);
        const COLORREF colour = GetPixel(screen, onScreen.x, onScreen.y);
        ReleaseDC(nullptr, screen);
        return colour;
    }

    // The program's open message box, or nullptr.
    HWND messageBox() const {
        std::pair<DWORD, HWND> search{process_.dwProcessId, nullptr};
        EnumWindows(
            [](HWND window, LPARAM context) -> BOOL {
                auto& result = *reinterpret_cast<std::pair<DWORD, HWND>*>(context);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                wchar_t className[32] = {};
                GetClassNameW(window, className, 32);
                if (owner == result.first && std::wstring(className) == L"#32770" &&
                    IsWindowVisible(window)) {
                    result.second = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.second;
    }

    // The text of a message box (its static text, control 0xFFFF), as UTF-8.
    static std::string boxText(HWND box) {
        wchar_t text[512] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 512);
        return toUtf8(text);
    }

    static std::string windowText(HWND window) {
        wchar_t text[512] = {};
        GetWindowTextW(window, text, 512);
        return toUtf8(text);
    }

    // The window of the program that has the keyboard focus.
    HWND focusWindow() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        return GetGUIThreadInfo(process_.dwThreadId, &info) ? info.hwndFocus : nullptr;
    }

    // Whether the program's window is in menu mode: its menu bar or a menu is active.
    bool inMenuMode() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        return GetGUIThreadInfo(process_.dwThreadId, &info) && (info.flags & GUI_INMENUMODE) != 0;
    }

    // The first child window of the program's window with this window class, or nullptr.
    HWND childOfClass(const std::wstring& className) const {
        std::pair<std::wstring, HWND> search{className, nullptr};
        EnumChildWindows(
            form,
            [](HWND child, LPARAM context) -> BOOL {
                auto& result = *reinterpret_cast<std::pair<std::wstring, HWND>*>(context);
                wchar_t name[32] = {};
                GetClassNameW(child, name, 32);
                if (result.first == name) {
                    result.second = child;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.second;
    }

    // Waits for the program to end by itself; true if it did.
    bool ended(int milliseconds = 20000) const {
        return WaitForSingleObject(process_.hProcess, static_cast<DWORD>(milliseconds)) ==
               WAIT_OBJECT_0;
    }

    static std::string toUtf8(const std::wstring& wide) {
        const int size = WideCharToMultiByte(
            CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), text.data(),
                            size, nullptr, nullptr);
        return text;
    }

    HWND form = nullptr;
    HWND paintBox = nullptr;

  private:
    bool findWindows() {
        HWND candidate = nullptr;
        while ((candidate = FindWindowExW(nullptr, candidate, L"ZellbildForm", nullptr)) !=
               nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(candidate, &owner);
            if (owner == process_.dwProcessId && IsWindowVisible(candidate)) {
                form = candidate;
                break;
            }
        }
        if (form == nullptr) {
            return false;
        }
        EnumChildWindows(
            form,
            [](HWND child, LPARAM context) -> BOOL {
                wchar_t className[32] = {};
                GetClassNameW(child, className, 32);
                if (std::wstring(className) == L"ZellbildPaintBox") {
                    *reinterpret_cast<HWND*>(context) = child;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&paintBox));
        return paintBox != nullptr;
    }

    std::wstring gameFile_;
    PROCESS_INFORMATION process_{};
};

}  // namespace testing_support

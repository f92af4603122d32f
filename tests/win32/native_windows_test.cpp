// The Win32 port's own rules: the filter strings the common dialogs are given, and where a
// screen-centred window goes on the screen Wine shows.
#include <gtest/gtest.h>

#include <string>

#include "platform/ports/win32/win32_dialogs.h"
#include "platform/ports/win32/win32_windows.h"

namespace {

TEST(CommonDialogFilter, DescriptionsAndMasksAsNulEndedStrings) {
    using namespace std::string_literals;
    EXPECT_EQ(win32port::commonDialogFilter("Zellbild (*.zbd)|*.zbd"),
              L"Zellbild (*.zbd)\0*.zbd\0\0"s);
    EXPECT_EQ(win32port::commonDialogFilter("Spiele| *.zbd ;*.txt|Alle|*.*"),
              L"Spiele\0*.zbd;*.txt\0Alle\0*.*\0\0"s);
    EXPECT_EQ(win32port::commonDialogFilter(""), L""s);
}

// Windows keeps a window's size within its maximum tracking size, about the screen's; the test
// windows allow any size, so that one can be larger than the screen.
LRESULT CALLBACK anySizeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETMINMAXINFO) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMaxTrackSize = POINT{30000, 30000};
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A top-level window of the given outer size with a caption, not shown.
HWND captionedWindow(int width, int height) {
    static const ATOM registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = anySizeWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ZellbildPlacementTest";
        return RegisterClassW(&windowClass);
    }();
    if (registered == 0) {
        return nullptr;
    }
    return CreateWindowExW(0, L"ZellbildPlacementTest", L"Platz",
                           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, width, height, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

TEST(ScreenCentre, AWindowThatFitsIsCentredOnTheWorkArea) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT area = monitor.rcWork;
    HWND window = captionedWindow(300, 200);
    ASSERT_NE(window, nullptr);
    win32port::centreOnScreen(window);
    RECT frame{};
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.right - frame.left, 300);
    EXPECT_EQ(frame.left, area.left + (area.right - area.left - 300) / 2);
    EXPECT_EQ(frame.top, area.top + (area.bottom - area.top - 200) / 2);
    DestroyWindow(window);
}

TEST(ScreenCentre, AWindowLargerThanTheScreenKeepsItsTitleBarOnIt) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT area = monitor.rcWork;
    // Higher than any screen, and as wide as the work area plus one pixel, so that centring
    // would put its top and left edges off the screen.
    const int width = area.right - area.left + 1;
    HWND window = captionedWindow(width, 20000);
    ASSERT_NE(window, nullptr);
    RECT frame{};
    GetWindowRect(window, &frame);
    ASSERT_EQ(frame.bottom - frame.top, 20000) << "the window was cut down";
    win32port::centreOnScreen(window);
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, area.left);
    EXPECT_EQ(frame.top, area.top);
    DestroyWindow(window);
}

}  // namespace

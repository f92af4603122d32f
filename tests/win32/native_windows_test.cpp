// The Win32 port's own rules that need no screen: where Tab moves the focus, and the filter
// strings the common dialogs are given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ports/win32/win32_dialogs.h"
#include "platform/ports/win32/win32_windows.h"

namespace {

using win32port::TabStop;

HWND handle(int number) {
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(number));
}

TEST(TabStops, TabAndShiftTabFollowTheTabOrderRoundTheEnds) {
    // Three stops with tab orders 0, 2 and 5; the focus on a window that is no stop (handle 9)
    // goes on from its own tab order.
    const std::vector<TabStop> stops = {{handle(1), 0}, {handle(2), 2}, {handle(3), 5}};
    struct Case {
        const char* what;
        HWND focus;
        int focusOrder;
        bool backwards;
        std::size_t expected;
    };
    const Case cases[] = {
        {"forward from the first", handle(1), 0, false, 1},
        {"forward from the last wraps", handle(3), 5, false, 0},
        {"backwards from the first wraps", handle(1), 0, true, 2},
        {"backwards from the middle", handle(2), 2, true, 0},
        {"forward from a control between stops", handle(9), 3, false, 2},
        {"backwards from a control between stops", handle(9), 3, true, 1},
        {"forward from a control after every stop starts over", handle(9), 7, false, 0},
        {"backwards from a control before every stop", handle(9), -1, true, 2},
        {"forward with no focus", nullptr, -1, false, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(win32port::nextTabStop(stops, entry.focus, entry.focusOrder, entry.backwards),
                  entry.expected);
    }
}

TEST(CommonDialogFilter, DescriptionsAndMasksAsNulEndedStrings) {
    using namespace std::string_literals;
    EXPECT_EQ(win32port::commonDialogFilter("Zellbild (*.zbd)|*.zbd"),
              L"Zellbild (*.zbd)\0*.zbd\0\0"s);
    EXPECT_EQ(win32port::commonDialogFilter("Spiele| *.zbd ;*.txt|Alle|*.*"),
              L"Spiele\0*.zbd;*.txt\0Alle\0*.*\0\0"s);
    EXPECT_EQ(win32port::commonDialogFilter(""), L""s);
}

}  // namespace

// Where and at what scale a window designed in pixels at 96 dpi goes on a screen.
#pragma once

#include "platform/forms/port.h"

namespace forms {

// Where a window of the given outer size (its frame included) goes on a screen whose work area is
// workArea (right and bottom just outside): centred along each axis where it fits, and where it
// does not, at the work area's left or top edge, so that its title bar and top-left corner stay on
// the screen and the window can still be moved. Every port places its screen-centred windows by
// this rule.
TPoint ScreenCentredPosition(const TRect& workArea, int width, int height);

// Where a window whose outer bounds (its frame included) are `window` goes to lie on a work area:
// moved as little as it takes to come inside along each axis, and where it is larger than the
// area, at the area's left or top edge, as ScreenCentredPosition places it. A port fits the
// rectangle the system proposes for a window rescaled on another screen by this rule.
TPoint FittedPosition(const TRect& workArea, const TRect& window);

// The smallest factor a window is shown at, however small the screen: below it the text is no
// longer legible, so the window keeps this factor and runs off the screen's bottom or right.
inline constexpr double kSmallestWindowScale = 0.75;

// What a port reports of the screen a window is shown on, everything in the screen's device
// pixels.
struct TScreenReport {
    // Device pixels per design pixel: dpi / 96 on Windows, the device-pixel ratio on Linux.
    double density = 1.0;
    // The screen less its taskbars and panels (right and bottom just outside).
    TRect workArea;
    // What the window's frame (borders, title bar, menu bar) adds to the client area's width and
    // height on that screen; it follows the platform's own scaling, not the window's factor.
    int frameWidth = 0;
    int frameHeight = 0;
};

// The factor at which a window whose client area is designed at clientWidth x clientHeight is
// shown: the screen's density; where the window with its frame would not fit the work area at
// that, the largest factor at which it fits; never below kSmallestWindowScale. A port asks again
// when the window moves to another screen. A factor of exactly 1 shows the design unchanged.
double WindowScale(const TScreenReport& screen, int clientWidth, int clientHeight);

// A design coordinate (a position, or an edge of a shape) in device pixels at the factor: the first
// device pixel whose start is not before the design pixel's. Design pixel p covers the device
// pixels from ScaledCoordinate(p) up to ScaledCoordinate(p + 1), so shapes that touch in the
// design touch on the screen, every design pixel of a factor of 1 or more has device pixels of its
// own, and a length is the distance between its scaled edges.
int ScaledCoordinate(int designPixels, double factor);
// A shape scaled edge by edge (ScaledCoordinate).
TRect ScaledRect(const TRect& design, double factor);
// The design pixel whose scaled extent covers a device coordinate: the inverse of
// ScaledCoordinate, so that a press anywhere on a scaled cell lands on that cell.
int DesignCoordinate(int devicePixels, double factor);
// A font's character height at the factor: the nearest whole pixel, at least 1.
int ScaledFontHeight(int designHeight, double factor);

}  // namespace forms

// Where and at what scale a window goes on a screen that may be smaller or denser than its design.
#include "platform/forms/screen.h"

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// The start of a window's extent along one axis of the work area.
int centredStart(int areaStart, int areaEnd, int extent) {
    const long long room = static_cast<long long>(areaEnd) - areaStart - extent;
    // Centring a window larger than the area would put its start, and the title bar with it,
    // before the area's start.
    return room <= 0 ? areaStart : static_cast<int>(areaStart + room / 2);
}

// The start of an extent that begins at `start`, moved as little as it takes to lie within the
// area, or at the area's start where it is longer than the area.
int fittedStart(int areaStart, int areaEnd, int start, int extent) {
    const long long latest = static_cast<long long>(areaEnd) - extent;
    return static_cast<int>(std::max<long long>(areaStart, std::min<long long>(start, latest)));
}

// The largest factor at which a client extent plus its frame fits the room along one axis.
double fittingFactor(int areaStart, int areaEnd, int frame, int client) {
    if (client <= 0) {
        return HUGE_VAL;
    }
    const double room = static_cast<double>(areaEnd) - areaStart - frame;
    double factor = room / client;
    // The division may land a hair above the exact quotient, and the scaled client area would then
    // round one pixel past the room.
    while (factor > 0 && ScaledCoordinate(client, factor) > room) {
        factor = std::nextafter(factor, 0.0);
    }
    return factor;
}

}  // namespace

TPoint ScreenCentredPosition(const TRect& workArea, int width, int height) {
    return TPoint{centredStart(workArea.Left, workArea.Right, width),
                  centredStart(workArea.Top, workArea.Bottom, height)};
}

TPoint FittedPosition(const TRect& workArea, const TRect& window) {
    return TPoint{
        fittedStart(workArea.Left, workArea.Right, window.Left, window.Right - window.Left),
        fittedStart(workArea.Top, workArea.Bottom, window.Top, window.Bottom - window.Top)};
}

double WindowScale(const TScreenReport& screen, int clientWidth, int clientHeight) {
    // A screen that reports no density (or nonsense) is taken as the design's 96 dpi.
    const double density =
        std::isfinite(screen.density) && screen.density > 0 ? screen.density : 1.0;
    const double fits = std::min(
        fittingFactor(screen.workArea.Left, screen.workArea.Right, screen.frameWidth, clientWidth),
        fittingFactor(screen.workArea.Top, screen.workArea.Bottom, screen.frameHeight,
                      clientHeight));
    return std::max(std::min(density, fits), kSmallestWindowScale);
}

int ScaledCoordinate(int designPixels, double factor) {
    // Factors are ratios such as 5/4 or 3/2, whose products land on whole numbers that a double
    // may miss by a rounding error; the tolerance keeps those on the whole number.
    constexpr double kTolerance = 1e-6;
    return static_cast<int>(std::ceil(designPixels * factor - kTolerance));
}

TRect ScaledRect(const TRect& design, double factor) {
    return TRect{ScaledCoordinate(design.Left, factor), ScaledCoordinate(design.Top, factor),
                 ScaledCoordinate(design.Right, factor), ScaledCoordinate(design.Bottom, factor)};
}

int DesignCoordinate(int devicePixels, double factor) {
    if (!(factor > 0)) {
        return devicePixels;
    }
    // The estimate is off by at most one either way; the scaled edges decide.
    int design = static_cast<int>(std::floor(devicePixels / factor));
    while (ScaledCoordinate(design, factor) > devicePixels) {
        --design;
    }
    while (ScaledCoordinate(design + 1, factor) <= devicePixels) {
        ++design;
    }
    return design;
}

int ScaledFontHeight(int designHeight, double factor) {
    return std::max(1, static_cast<int>(std::lround(designHeight * factor)));
}

}  // namespace forms

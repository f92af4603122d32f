// The place of a screen-centred window on a screen that may be smaller than the window.
#include "platform/forms/application.h"

namespace forms {

namespace {

// The start of a window's extent along one axis of the work area.
int centredStart(int areaStart, int areaEnd, int extent) {
    const long long room = static_cast<long long>(areaEnd) - areaStart - extent;
    // Centring a window larger than the area would put its start, and the title bar with it,
    // before the area's start.
    return room <= 0 ? areaStart : static_cast<int>(areaStart + room / 2);
}

}  // namespace

TPoint ScreenCentredPosition(const TRect& workArea, int width, int height) {
    return TPoint{centredStart(workArea.Left, workArea.Right, width),
                  centredStart(workArea.Top, workArea.Bottom, height)};
}

}  // namespace forms

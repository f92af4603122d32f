// The whole component layer in one include: the components the main window is made of, plain
// objects holding their design properties and events, realised on a window system through the Port.
// Each family has a header of its own: classes.h, canvas.h, controls.h, cell_grid.h, dialogs.h,
// application.h, screen.h and port.h.
//
// A component reaches the window system only through the application's port. Without an
// application (none made yet, or the last one destroyed) it is a plain object: it keeps every
// property it is given and what it would tell a port (a caption, bounds, a timer, an
// invalidation) goes nowhere; its events run no handler, as no window system sends them and no
// error box could report an exception; what only a window system can give (a device to draw on,
// a file dialog's answer) throws std::logic_error; system colours take their classic values.
#pragma once

#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/cell_grid.h"
#include "platform/forms/classes.h"
#include "platform/forms/controls.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/port.h"
#include "platform/forms/screen.h"

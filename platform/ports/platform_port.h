// The window system the program was built for; each native port defines this one function.
#pragma once

#include <memory>

#include "platform/forms/port.h"

namespace ports {

// Sets up the window system of this build (argc and argv go to the toolkit only; the program
// reads no command line) and returns its port.
std::unique_ptr<forms::Port> createPlatformPort(int& argc, char** argv);

}  // namespace ports

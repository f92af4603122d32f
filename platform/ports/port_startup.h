// Start-up of the window system the program was built for: each program's port defines these two
// functions in its <name>_startup.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/port.h"

namespace ports {

// The program's arguments after its own name, in UTF-8 where the system has another form.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Sets up the window system of this build and returns its port. The toolkit gets the program's
// name only: the command line is the program's own, and no toolkit option may change it.
std::unique_ptr<forms::Port> createPlatformPort(int argc, char** argv);

}  // namespace ports

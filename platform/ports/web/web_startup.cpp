// Start-up of the browser build: a page has no command line; the web port.
#include "platform/ports/port_startup.h"
#include "platform/ports/web/web_port.h"

namespace ports {

std::vector<std::string> commandLineArguments(int, char**) {
    return {};  // a page has no command line
}

std::unique_ptr<forms::Port> createPlatformPort(int, char**) {
    return std::make_unique<webport::WebPort>();
}

}  // namespace ports

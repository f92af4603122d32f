// The user's time pattern, as a window system reports it, read into the clock label's format.
#pragma once

#include <string>

#include "platform/rtl/datetime.h"

namespace ports {

// Reads a platform pattern such as "HH:mm:ss", "h:mm:ss tt" (Windows) or "h:mm:ss AP" (Qt), with
// the locale's morning and afternoon markers. A pattern without an hour gives the German form.
rtl::LongTimeFormat parseLongTimeFormat(const std::string& pattern, const std::string& amMarker,
                                        const std::string& pmMarker);

}  // namespace ports

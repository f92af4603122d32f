// What a native file is on every system: the handle it owns and how that handle changes hands.
#include "platform/rtl/native_file.h"

#include <utility>

namespace rtl::native {

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}

// The handle held so far is closed by `old` going out of scope, with the system's own close.
File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        File old(std::move(*this));
        handle_ = std::exchange(other.handle_, kNoHandle);
    }
    return *this;
}

}  // namespace rtl::native

// I/O error codes of the text files: operating-system errors as run-time codes, and file names.
#include "platform/rtl/textfile_errors.h"

#include <cerrno>
#include <string>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/textfile.h"

namespace rtl {

std::error_code lastSystemError() {
    return {errno, std::generic_category()};
}

bool isParentFolderMissing(const std::filesystem::path& path) {
    const std::filesystem::path parent = path.parent_path();
    std::error_code ignored;
    return !parent.empty() && !std::filesystem::is_directory(parent, ignored);
}

int openErrorCode(const std::filesystem::path& path, std::error_code error, int fallback) {
    const int code = ioErrorCode(error, fallback);
    if (code == kFileNotFound && isParentFolderMissing(path)) {
        return kInvalidFilename;
    }
    return code;
}

int ioErrorCode(std::error_code error, int fallback) {
    if (!error) {
        return fallback;
    }
    const std::error_condition condition = error.default_error_condition();
    if (condition.category() != std::generic_category()) {
        return error.value();
    }
    switch (static_cast<std::errc>(condition.value())) {
        case std::errc::no_such_file_or_directory:
            return kFileNotFound;
        case std::errc::not_a_directory:
        case std::errc::filename_too_long:
            return kInvalidFilename;
        case std::errc::too_many_files_open:
        case std::errc::too_many_files_open_in_system:
            return kTooManyOpenFiles;
        case std::errc::permission_denied:
        case std::errc::operation_not_permitted:
        case std::errc::is_a_directory:
        case std::errc::read_only_file_system:
        case std::errc::too_many_symbolic_link_levels:  // a loop of links names no file
            return kAccessDenied;
        case std::errc::no_space_on_device:
            return kDiskFull;
        case std::errc::text_file_busy:
        case std::errc::device_or_resource_busy:
            return kSharingViolation;
        default:
            break;
    }
    // Other errors keep their own number, unless it would pass for one of the codes above with a
    // different meaning (an interrupted call is 4 and a device error 5 on Linux).
    const int value = condition.value();
    if (value <= kAccessDenied || value == kInvalidNumericInput) {
        return fallback;
    }
    return value;
}

std::filesystem::path pathFromUtf8(const std::string& utf8Path) {
    // The system's file functions end a name at a NUL, so such a name would open another file.
    if (utf8Path.find('\0') != std::string::npos) {
        throw EInOutError(kInvalidFilename);
    }
    try {
        const std::u8string text(reinterpret_cast<const char8_t*>(utf8Path.data()),
                                 utf8Path.size());
        return std::filesystem::path(text);
    } catch (const std::system_error&) {
        // Windows converts the name to UTF-16 here and refuses invalid UTF-8.
        throw EInOutError(kInvalidFilename);
    }
}

}  // namespace rtl

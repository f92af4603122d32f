// The text files' file calls on POSIX systems: descriptors, fsync and rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/rtl/native_file.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/textfile.h"
#include "platform/rtl/textfile_errors.h"

namespace rtl::native {

namespace {

[[noreturn]] void raiseLastError(int fallback) {
    throw EInOutError(ioErrorCode(lastSystemError(), fallback));
}

int descriptorOf(std::intptr_t handle) {
    return static_cast<int>(handle);
}

int openRetrying(const std::filesystem::path& path, int flags, mode_t mode = 0) {
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), flags, mode);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// O_NONBLOCK keeps open() from waiting for the other end of a pipe or for a device (a regular file
// ignores it); what was opened is then refused unless it is a regular file. A pipe without a
// reader and a socket fail to open for writing with ENXIO: they are no files either.
File openRegularFile(const std::filesystem::path& path, int access, int fallback) {
    const int descriptor = openRetrying(path, access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENXIO) {
            throw EInOutError(kAccessDenied);
        }
        throw EInOutError(openErrorCode(path, lastSystemError(), fallback));
    }
    File file(descriptor);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        raiseLastError(fallback);
    }
    if (!S_ISREG(info.st_mode)) {
        throw EInOutError(kAccessDenied);
    }
    return file;
}

}  // namespace

File::~File() {
    if (handle_ != kNoHandle) {
        ::close(descriptorOf(handle_));
    }
}

std::size_t File::read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t count = ::read(descriptorOf(handle_), buffer, size);
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            raiseLastError(kDiskReadError);
        }
    }
}

void File::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptorOf(handle_), bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            raiseLastError(kDiskWriteError);
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

void File::truncate() {
    if (::ftruncate(descriptorOf(handle_), 0) != 0) {
        raiseLastError(kDiskWriteError);
    }
}

void File::flush() {
    if (::fsync(descriptorOf(handle_)) != 0) {
        raiseLastError(kDiskWriteError);
    }
}

void File::close() {
    const int descriptor = descriptorOf(std::exchange(handle_, kNoHandle));
    // Linux frees the descriptor also when close() is interrupted; calling it again could close
    // a descriptor that another open has been given meanwhile.
    if (::close(descriptor) != 0 && errno != EINTR) {
        raiseLastError(kDiskWriteError);
    }
}

File openForReading(const std::filesystem::path& path) {
    return openRegularFile(path, O_RDONLY, kDiskReadError);
}

File openExistingForWriting(const std::filesystem::path& path) {
    return openRegularFile(path, O_WRONLY, kDiskWriteError);
}

std::optional<File> createNewFile(const std::filesystem::path& path, bool /*hidden*/) {
    const int descriptor =
        openRetrying(path, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        if (errno == EEXIST) {
            return std::nullopt;
        }
        throw EInOutError(openErrorCode(path, lastSystemError(), kDiskWriteError));
    }
    return File(descriptor);
}

void moveOver(const std::filesystem::path& source, const std::filesystem::path& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        // The new file was made by this program a moment ago, so this only fails where its owner
        // may not choose its permissions at all; it then keeps the folder's usual ones.
        ::chmod(source.c_str(), info.st_mode & 07777);
    }
    if (::rename(source.c_str(), target.c_str()) != 0) {
        raiseLastError(kDiskWriteError);
    }
}

void flushFolder(const std::filesystem::path& folder) {
    const std::filesystem::path name = folder.empty() ? std::filesystem::path(".") : folder;
    const int descriptor = openRetrying(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        raiseLastError(kDiskWriteError);
    }
    File directory(descriptor);
    // Some file systems cannot flush a folder (EINVAL); their renames are as durable as they get.
    if (::fsync(descriptor) != 0 && errno != EINVAL) {
        raiseLastError(kDiskWriteError);
    }
}

}  // namespace rtl::native

// The operating system's file calls that the text files rest on, one source file per OS family.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace rtl::native {

// An open file of the operating system, closed when the object goes. Every failure raises
// EInOutError with the run-time code: the system's own code where it has one of its own (Windows'
// error codes are the run-time codes), otherwise the mapping of ioErrorCode.
class File {
  public:
    using Handle = std::intptr_t;  // a descriptor on POSIX, a HANDLE on Windows
    static constexpr Handle kNoHandle = -1;

    File() = default;
    // Takes over an open handle of the system.
    explicit File(Handle handle) : handle_(handle) {}
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Reads up to `size` bytes into `buffer`; 0 at the end of the file.
    std::size_t read(char* buffer, std::size_t size);
    // Writes all of `bytes`.
    void write(std::string_view bytes);
    // Cuts the file to nothing.
    void truncate();
    // Puts what was written on the disk itself, so that it survives a power cut.
    void flush();
    // Closes the file and reports what the close found.
    void close();

  private:
    Handle handle_ = kNoHandle;
};

// Opens an existing regular file for reading, while others may read it but not write it. Anything
// else (a folder, a pipe, a socket, a device) is refused with 5 "File access denied" without
// waiting for it or reading from it.
File openForReading(const std::filesystem::path& path);

// Opens an existing regular file for writing, while others may only read it, without changing
// it; anything that is not a regular file is refused with 5 without waiting for it.
File openExistingForWriting(const std::filesystem::path& path);

// Creates a file that did not exist, for writing; hidden (the Windows attribute; on POSIX the
// caller gives it a name with a leading dot). No file when the name is taken.
std::optional<File> createNewFile(const std::filesystem::path& path, bool hidden);

// Puts the finished file `source` in place of `target` in one step, `target` existing or not,
// with the permissions or attributes of the file it replaces (a new file gets the usual ones),
// and returns when the move itself is on the disk where the system does that in this call.
void moveOver(const std::filesystem::path& source, const std::filesystem::path& target);

// Puts the entries of a folder (a file renamed into it) on the disk, where the system needs that
// as a step of its own.
void flushFolder(const std::filesystem::path& folder);

}  // namespace rtl::native

// Text files, replacing a file: the new content beside the old one, flushed, then moved over it.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/rtl/native_file.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/textfile.h"
#include "platform/rtl/textfile_errors.h"

namespace rtl {

namespace {

SaveStepObserver* stepObserver = nullptr;

std::optional<SaveFailure> injectedFailureAt(SaveStep step) {
    return stepObserver != nullptr ? stepObserver->before(step) : std::nullopt;
}

void failIfInjected(SaveStep step) {
    if (const std::optional<SaveFailure> failure = injectedFailureAt(step)) {
        throw EInOutError(failure->code);
    }
}

// Every file a save writes goes through these steps; the flush puts the content on the disk
// before anything relies on it.
void writeFlushAndClose(native::File& file, std::string_view content) {
    if (const std::optional<SaveFailure> failure = injectedFailureAt(SaveStep::Write)) {
        file.write(content.substr(0, std::min(failure->bytesWritten, content.size())));
        throw EInOutError(failure->code);
    }
    file.write(content);
    failIfInjected(SaveStep::FlushFile);
    file.flush();
    failIfInjected(SaveStep::CloseFile);
    file.close();
}

// The file that `path` names, followed through every link, also a link to a file that does not
// exist yet; renaming onto the link itself would replace the link by a file.
std::filesystem::path followLinks(std::filesystem::path path) {
    // Linux gives up after 40 links as well; a loop of links names no file.
    constexpr int kMostLinks = 40;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            return path;
        }
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) {
            throw EInOutError(ioErrorCode(error, kAccessDenied));
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    throw EInOutError(kAccessDenied);
}

// A name in `folder` for the content until it is complete: hidden and short, whatever the target
// is called, so that a target name of the longest length still leaves room for it.
std::filesystem::path temporaryName(const std::filesystem::path& folder, std::uint32_t number) {
    char name[32];
    std::snprintf(name, sizeof name, ".zellbild-%08x.tmp", static_cast<unsigned>(number));
    return folder / name;
}

struct TemporaryFile {
    std::filesystem::path path;
    native::File file;
};

TemporaryFile createTemporaryFile(const std::filesystem::path& folder) {
    failIfInjected(SaveStep::CreateTemporary);
    static std::uint32_t counter = 0;
    const auto clock = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::uint32_t start = static_cast<std::uint32_t>(clock) * 2654435761u + ++counter;
    for (std::uint32_t attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path path = temporaryName(folder, start + attempt * 7919u);
        if (std::optional<native::File> file = native::createNewFile(path, true)) {
            return {std::move(path), std::move(*file)};
        }
    }
    throw EInOutError(kAccessDenied);
}

// Writes `target` itself, as the plain file commands do: emptied, written, flushed. A file that
// this creates is removed again when the save fails.
void writeInPlace(const std::filesystem::path& target, bool targetExists,
                  std::string_view content) {
    failIfInjected(SaveStep::OpenInPlace);
    native::File file;
    bool created = false;
    if (targetExists) {
        file = native::openExistingForWriting(target);
    } else if (std::optional<native::File> newFile = native::createNewFile(target, false)) {
        file = std::move(*newFile);
        created = true;
    } else {
        file = native::openExistingForWriting(target);
    }
    try {
        file.truncate();
        writeFlushAndClose(file, content);
        if (created) {
            failIfInjected(SaveStep::FlushFolder);
            native::flushFolder(target.parent_path());
        }
    } catch (...) {
        if (created) {
            file = native::File();
            std::error_code ignored;
            std::filesystem::remove(target, ignored);
        }
        throw;
    }
}

}  // namespace

ObservedSaves::ObservedSaves(SaveStepObserver& observer)
    : previous_(std::exchange(stepObserver, &observer)) {}

ObservedSaves::~ObservedSaves() {
    stepObserver = previous_;
}

void replaceFile(const std::string& utf8Path, std::string_view content) {
    const std::filesystem::path target = followLinks(pathFromUtf8(utf8Path));
    std::error_code error;
    const std::filesystem::file_status targetStatus = std::filesystem::status(target, error);
    // A missing file, or a missing folder of its path, is for the checks below to name.
    if (error && error != std::errc::no_such_file_or_directory &&
        error != std::errc::not_a_directory) {
        throw EInOutError(ioErrorCode(error, kAccessDenied));
    }
    const bool targetExists = std::filesystem::exists(targetStatus);
    // A folder, a pipe, a device or a socket is no saved game: writing into one could block or
    // destroy it.
    if (targetExists && !std::filesystem::is_regular_file(targetStatus)) {
        throw EInOutError(kAccessDenied);
    }
    if (!target.has_filename() || isParentFolderMissing(target)) {
        throw EInOutError(kInvalidFilename);
    }
    if (targetExists) {
        // A file that may not be written must refuse the save, although the move below would pass
        // over it. Opening it for writing neither empties nor changes it.
        native::openExistingForWriting(target).close();
    }

    const std::filesystem::path folder = target.parent_path();
    TemporaryFile temporary;
    try {
        temporary = createTemporaryFile(folder);
    } catch (const EInOutError&) {
        // A folder that takes no new file (no right to create one, an immutable folder, a quota
        // of entries used up) may still hold a file that can be written.
        writeInPlace(target, targetExists, content);
        return;
    }
    try {
        writeFlushAndClose(temporary.file, content);
        failIfInjected(SaveStep::MoveOver);
        native::moveOver(temporary.path, target);
    } catch (...) {
        temporary.file = native::File();
        std::error_code ignored;
        std::filesystem::remove(temporary.path, ignored);
        throw;
    }
    failIfInjected(SaveStep::FlushFolder);
    native::flushFolder(folder);
}

}  // namespace rtl

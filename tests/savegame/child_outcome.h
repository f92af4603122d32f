// Runs a file command in a child process that an alarm ends, so that a command that blocks or
// takes far too long fails its test instead of hanging it (POSIX).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/rtl/sysutils.h"

namespace savegame_test {

constexpr unsigned kAlarmSeconds = 20;

// What a command ended with: "done", or the error's text (with the code of an I/O error).
inline std::string outcomeOf(const std::function<void()>& command) {
    try {
        command();
        return "done";
    } catch (const rtl::EInOutError& error) {
        return error.Message + " (" + std::to_string(error.ErrorCode) + ")";
    } catch (const rtl::Exception& error) {
        return error.Message;
    }
}

// The outcome of `command` run in a child process; a child that the alarm ends is reported as
// "blocked", one that anything else ends as such.
inline std::string outcomeInChild(const std::function<void()>& command) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(kAlarmSeconds);
        const std::string outcome = outcomeOf(command);
        const ssize_t written = ::write(channel[1], outcome.data(), outcome.size());
        ::_exit(written == static_cast<ssize_t>(outcome.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string outcome;
    char chunk[256];
    ssize_t count = 0;
    while ((count = ::read(channel[0], chunk, sizeof chunk)) > 0) {
        outcome.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        return WTERMSIG(status) == SIGALRM ? "blocked"
                                           : "ended by signal " + std::to_string(WTERMSIG(status));
    }
    return outcome;
}

}  // namespace savegame_test

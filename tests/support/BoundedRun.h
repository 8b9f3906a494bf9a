#pragma once

// Runs a piece of the player in a child process under an address-space limit
// and a time limit, so that a test can show a hostile input is handled in
// bounded memory and time: a hang or a runaway allocation ends the child and
// the test fails instead of the machine.

#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnwell::testing {

struct TBoundedResult {
    // The child ran to its end; `Output` is what the action answered, or
    // the message of the exception that ended it.
    bool Finished = false;
    bool TimedOut = false;
    std::string Output;
};

// The address space the process uses now, in bytes.
inline size_t AddressSpaceInUse()
{
    unsigned long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// The sanitizers reserve terabytes of shadow memory: under them only the
// time limit applies.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kCanLimitAddressSpace = false;
#else
inline constexpr bool kCanLimitAddressSpace = true;
#endif

inline TBoundedResult RunBounded(const std::function<std::string()>& action, size_t extraBytes, unsigned seconds)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const size_t limit = AddressSpaceInUse() + extraBytes;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (kCanLimitAddressSpace) {
            const rlimit cap{limit, limit};
            ::setrlimit(RLIMIT_AS, &cap);
        }
        ::alarm(seconds);
        std::string output;
        try {
            output = action();
        } catch (const std::exception& error) {
            output = error.what();
        }
        for (size_t at = 0; at < output.size();) {
            const ssize_t written = ::write(channel[1], output.data() + at, output.size() - at);
            if (written <= 0)
                break;
            at += static_cast<size_t>(written);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    TBoundedResult result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.Output.append(buffer, static_cast<size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.Finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.TimedOut = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
    return result;
}

} // namespace tarnwell::testing

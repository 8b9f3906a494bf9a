#pragma once

// A real X server for tests of the player in a window: Xvfb on a display of
// its own, a window manager on it when asked, the player's window found by
// its title, and the commands run against it.

#include "TitleScenario.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tarnwell::testing {

using namespace std::chrono_literals;

inline constexpr int ScreenWidth = 1024;
inline constexpr int ScreenHeight = 768;

// A child process of the test, ended (and reaped) with it.
class TChild {
public:
    explicit TChild(pid_t pid = -1) : Pid(pid) {}
    ~TChild() { Stop(); }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    bool Running() { return Pid > 0 && waitpid(Pid, nullptr, WNOHANG) == 0; }

    void Stop()
    {
        if (Pid <= 0)
            return;
        kill(Pid, SIGTERM);
        // A child that does not end on SIGTERM within a few seconds is killed.
        for (int i = 0; i < 300 && waitpid(Pid, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(10ms);
        if (waitpid(Pid, nullptr, WNOHANG) == 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
        Pid = -1;
    }

private:
    pid_t Pid;
};

inline pid_t StartShell(const std::string& command)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Xvfb on a free display it picks itself and tells through a pipe.
class TXServer {
public:
    explicit TXServer(const TScratch& scratch)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string command = "exec Xvfb -displayfd " + std::to_string(fds[1]) + " -screen 0 " +
                                    std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) +
                                    "x24 -nolisten tcp -noreset 2>" + Quoted(scratch.Path("xvfb.txt"));
        Server = std::make_unique<TChild>(StartShell(command));
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            Display = ":" + number;
    }

    // Empty when the server did not start.
    std::string Display;

private:
    std::unique_ptr<TChild> Server;
};

inline std::string CommandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[65536];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, read);
        pclose(pipe);
    }
    return output;
}

struct TArea {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// The window's place on the screen, as the X server has it.
inline std::optional<TArea> WindowArea(const std::string& display, const std::string& name)
{
    const std::string info = CommandOutput("xwininfo -display " + display + " -name " + Quoted(name) + " 2>/dev/null");
    auto field = [&](const std::string& key) -> std::optional<int> {
        const size_t at = info.find(key);
        if (at == std::string::npos)
            return std::nullopt;
        return std::atoi(info.c_str() + at + key.size());
    };
    const auto x = field("Absolute upper-left X:");
    const auto y = field("Absolute upper-left Y:");
    const auto width = field("Width:");
    const auto height = field("Height:");
    if (!x || !y || !width || !height)
        return std::nullopt;
    return TArea{*x, *y, *width, *height};
}

// A window manager on the server, running once it has announced itself.
class TWindowManager {
public:
    TWindowManager(const TScratch& scratch, const std::string& display)
        : Manager(StartShell("DISPLAY=" + display + " exec openbox --sm-disable >" +
                             Quoted(scratch.Path("openbox.txt")) + " 2>&1"))
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!Ready(display) && Manager.Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
    }

    static bool Ready(const std::string& display)
    {
        return CommandOutput("xprop -display " + display + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                   .find("window id") != std::string::npos;
    }

private:
    TChild Manager;
};

} // namespace tarnwell::testing

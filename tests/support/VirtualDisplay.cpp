#include "support/VirtualDisplay.h"

#include "runtime/Error.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

VirtualDisplay::VirtualDisplay(const std::string& screen, int dotsPerInch)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        throw StateError("No pipe for the X server");
    _server = fork();
    if (_server == 0) {
        ::close(pipe[0]);
        // The server ends with the test, even one that crashes, and keeps the test's output to itself.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int quiet = ::open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        const std::string fd = std::to_string(pipe[1]);
        const std::string dpi = std::to_string(dotsPerInch);
        // Without -noreset the server forgets what a client put on the root window, such as its resources, when
        // the last one leaves.
        if (dotsPerInch > 0)
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-dpi", dpi.c_str(),
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        else
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(pipe[1]);
    std::string number;
    char c = 0;
    while (::read(pipe[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(pipe[0]);
    if (_server < 0 || number.empty())
        throw StateError("The X server did not start");
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

VirtualDisplay::~VirtualDisplay()
{
    if (_server > 0) {
        kill(_server, SIGTERM);
        waitpid(_server, nullptr, 0);
    }
    unsetenv("DISPLAY");
}

std::string VirtualDisplay::Run(const std::string& line)
{
    FILE* pipe = popen((line + " 2>&1").c_str(), "r");
    if (!pipe)
        throw StateError("Cannot run {}", line);
    std::string output;
    std::array<char, 256> buffer{};
    while (const std::size_t count = fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), count);
    if (const int status = pclose(pipe); status != 0)
        throw StateError("{} failed ({}): {}", line, status, output);
    return Strings::Trim(output);
}

std::string VirtualDisplay::FindWindow(const std::string& title)
{
    std::string id = Run(WindowOf(std::to_string(getpid()), title));
    if (id.empty())
        throw StateError("No window {} was shown", title);
    return id;
}

std::string VirtualDisplay::WindowOf(const std::string& pid, const std::string& title)
{
    // A search is tried again until it finds the window, rather than left to wait by itself: xdotool gives up, with
    // an X error, when a window that it looks at goes while it looks, as those that a starting game makes and drops
    // do. The two minutes stand only for a hang; --all makes the process and the title both hold, not either.
    return fmt::format("for try in $(seq 600); do found=$(xdotool search --onlyvisible --all --pid {} --name '^{}$' "
                       "2>/dev/null | head -1); [ -n \"$found\" ] && echo \"$found\" && break; sleep 0.2; done",
                       pid, title);
}

namespace {

constexpr const char* WindowManagerConfig = R"(<?xml version="1.0"?>
<JWM>
  <FocusModel>click</FocusModel>
  <Key mask="A" key="F10">maximize</Key>
  <Key mask="A" key="F9">fullscreen</Key>
</JWM>
)";

}

WindowManager::WindowManager()
{
    const std::string config = _folder / "jwmrc";
    File::WriteAllText(config, WindowManagerConfig);
    _manager = fork();
    if (_manager == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int quiet = ::open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("jwm", "jwm", "-f", config.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (_manager < 0)
        throw StateError("The window manager did not start");
    // It has taken over once it names itself on the root window.
    VirtualDisplay::Run(
        "for try in $(seq 600); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && exit 0; "
        "sleep 0.1; done; exit 1");
}

WindowManager::~WindowManager()
{
    if (_manager > 0) {
        kill(_manager, SIGTERM);
        waitpid(_manager, nullptr, 0);
    }
}

std::string WindowManager::WaitFor(const std::string& id, const std::string& state, bool in)
{
    return fmt::format(
        "for try in $(seq 600); do {}xprop -id {} _NET_WM_STATE | grep -q '_NET_WM_STATE_{}\\b' && break; "
        "[ $try = 600 ] && exit 1; sleep 0.1; done",
        in ? "" : "! ", id, state);
}

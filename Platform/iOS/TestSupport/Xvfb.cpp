/*
 * Runs a private Xvfb as a child process and points DISPLAY at it. StartXvfb forks the server and
 * waits on a pipe for its display number, then saves the old DISPLAY and registers StopXvfb to run
 * at exit. StopXvfb ends the child and restores the environment.
 */
#include "Platform/iOS/TestSupport/Xvfb.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/prctl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace iOS::Testing {

namespace {
// Above 0 while a server runs. StartXvfb sets it only on success, so a failed start can be tried
// again.
pid_t g_Server = -1;
std::string g_PreviousDisplay;
// Tells an unset DISPLAY from an empty one, so that StopXvfb can restore either.
bool g_HadDisplay = false;
}  // namespace

bool XvfbInstalled()
{
    const char* path = std::getenv("PATH");
    std::string paths = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= paths.size()) {
        size_t end = paths.find(':', start);
        std::string dir = paths.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty entries are skipped: "/a::/b" tries /a/Xvfb and /b/Xvfb only.
        if (!dir.empty() && access((dir + "/Xvfb").c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

bool StartXvfb(std::string& why)
{
    if (g_Server > 0)
        return true;
    int fds[2];
    if (pipe(fds) != 0) {
        why = std::strerror(errno);
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        why = std::strerror(errno);
        return false;
    }
    if (child == 0) {
        // The server goes with the test process, even one that crashes or is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        // The pipe's write end stays open across exec, so the server can use it by number.
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        // Reached only when exec failed. _exit skips the exit handlers the child inherited from
        // the test process.
        _exit(127);
    }
    // The parent must drop its own write end, or read would never see end of file when the child
    // dies early.
    close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos) {
        // Waits up to 15 seconds for each piece of output, not for the whole number; the number
        // may arrive in several reads.
        if (poll(&wait, 1, 15000) <= 0)
            break;
        char buffer[16];
        ssize_t n = read(fds[0], buffer, sizeof(buffer));
        if (n <= 0)
            break;
        number.append(buffer, size_t(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        kill(child, SIGKILL);
        // Reaps the killed child so that it does not stay behind as a zombie.
        waitpid(child, nullptr, 0);
        why = "Xvfb did not report a display";
        return false;
    }
    number.resize(number.find('\n'));
    g_Server = child;
    const char* previous = std::getenv("DISPLAY");
    g_HadDisplay = previous != nullptr;
    g_PreviousDisplay = previous ? previous : "";
    // The text before the newline is the number: "99\n" becomes ":99".
    setenv("DISPLAY", (":" + number).c_str(), 1);
    std::atexit(&StopXvfb);
    return true;
}

void StopXvfb()
{
    // Makes a second call harmless, such as the exit handler after a test has already stopped the
    // server.
    if (g_Server <= 0)
        return;
    kill(g_Server, SIGTERM);
    waitpid(g_Server, nullptr, 0);
    g_Server = -1;
    if (g_HadDisplay)
        setenv("DISPLAY", g_PreviousDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

}  // namespace iOS::Testing

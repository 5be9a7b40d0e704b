/*
 * Runs programs for tests and hands back their exit status and output. The functions that run to
 * completion wrap the command in timeout(1): one sends the output to a temporary file and reads it
 * back after the exit, the other goes through RunningChildProcess on a pseudo-terminal. That class
 * spawns in its constructor and collects output only while WaitForOutput or Wait is running, both
 * through ReadSome and against a monotonic deadline. The process id, the output descriptor and the
 * ended flag together decide what may still be read, signalled or reaped.
 */
#include "TestSupport/ChildProcess.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// This process's environment with the extra entries applied: "NAME=value" replaces NAME, "NAME" removes it.
// (Appending a second NAME would not do: getenv answers the first.)
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extraEnvironment)
{
    // Without "=", find gives npos and substr keeps the whole entry, so "PATH=/bin" and "PATH"
    // both yield "PATH".
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> names;
    for (const std::string& entry : extraEnvironment)
        names.push_back(nameOf(entry));
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const std::string& name : names)
            replaced = replaced || nameOf(text) == name;
        if (!replaced)
            environment.push_back(text);
    }
    // An entry without "=" has done its work by keeping the inherited value out. "NAME=" does have
    // one, so it sets NAME to an empty value.
    for (const std::string& entry : extraEnvironment)
        if (entry.find('=') != std::string::npos)
            environment.push_back(entry);
    return environment;
}

// Builds the null-terminated array that argv and envp need. The pointers lead into the strings of
// texts, so texts must outlive the spawn call and must not grow or change before it.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Seconds on a clock that setting the system time does not move, so a deadline keeps its length.
// The values mean something only when compared with each other.
double MonotonicSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

int StatusOf(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }

}  // namespace

ChildProcessResult RunChildProcess(const std::vector<std::string>& command,
                                   const std::vector<std::string>& extraEnvironment, int timeoutSeconds)
{
    ChildProcessResult result;
    // The output goes to an unlinked temporary file: no pipe to drain while waiting.
    char outputPath[] = "/tmp/vexil-child-XXXXXX";
    const int output = mkstemp(outputPath);
    if (output < 0)
        return result;
    // The open descriptors keep the nameless file alive; its space is freed when the last one
    // closes, however the test ends.
    unlink(outputPath);

    // A program that ignores the terminate signal is killed ten seconds later.
    std::vector<std::string> arguments = {"timeout", "--kill-after=10", std::to_string(timeoutSeconds)};
    arguments.insert(arguments.end(), command.begin(), command.end());
    std::vector<char*> argv = Pointers(arguments);
    std::vector<std::string> environment = ChildEnvironment(extraEnvironment);
    std::vector<char*> envp = Pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams become copies of one descriptor and share its file offset, so neither
    // overwrites the other and the text stays in the order written.
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // This is the exit status of timeout, which passes on the command's own, or gives 124 when the
    // time ran out and the terminate signal was enough.
    if (spawned == 0 && waitpid(pid, &status, 0) == pid)
        result.status = StatusOf(status);

    // The child wrote through the same shared offset, which now stands at the end of the file.
    // Without the rewind the first read would return nothing.
    lseek(output, 0, SEEK_SET);
    char buffer[4096];
    ssize_t got;
    while ((got = read(output, buffer, sizeof(buffer))) > 0)
        result.output.append(buffer, size_t(got));
    close(output);
    return result;
}

// With timeoutSeconds at 120, timeout sends the terminate signal at 120 seconds and the kill at
// 130, and Wait gives up at 150.
ChildProcessResult RunChildProcessOnTerminal(const std::vector<std::string>& command,
                                             const std::vector<std::string>& extraEnvironment, int timeoutSeconds)
{
    std::vector<std::string> bounded = {"timeout", "--kill-after=10", std::to_string(timeoutSeconds)};
    bounded.insert(bounded.end(), command.begin(), command.end());
    RunningChildProcess child(bounded, extraEnvironment, true);
    // timeout(1) ends it first; the margin only keeps a test from hanging should that fail too.
    return child.Wait(timeoutSeconds + 30);
}

RunningChildProcess::RunningChildProcess(const std::vector<std::string>& command,
                                         const std::vector<std::string>& extraEnvironment, bool onTerminal)
{
    // The child's end of the output: a pipe's write end, or the terminal's side the program sees.
    int childEnd = -1;
    std::string terminalPath;
    if (onTerminal) {
        // O_NOCTTY keeps the terminal from becoming this process's controlling one, and O_CLOEXEC
        // keeps this side of it out of the child.
        m_OutputFd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[PATH_MAX];
        // Returning early leaves m_Pid at -1, so Started() is false and Wait reports -1 with no
        // output. The destructor closes the descriptor if it was opened.
        if (m_OutputFd < 0 || grantpt(m_OutputFd) != 0 || unlockpt(m_OutputFd) != 0 ||
            ptsname_r(m_OutputFd, name, sizeof(name)) != 0)
            return;
        terminalPath = name;
    } else {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        m_OutputFd = ends[0];
        childEnd = ends[1];
    }

    std::vector<std::string> arguments = command;
    std::vector<char*> argv = Pointers(arguments);
    std::vector<std::string> environment = ChildEnvironment(extraEnvironment);
    std::vector<char*> envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (onTerminal) {
        // File actions run in the order they are added: standard output must be the terminal
        // before standard error is copied from it.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, terminalPath.c_str(), O_RDWR | O_NOCTTY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    } else {
        // The pipe's own descriptors close on exec, but the copies dup2 makes do not, so the
        // program keeps just these two.
        posix_spawn_file_actions_adddup2(&actions, childEnd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, childEnd, STDERR_FILENO);
    }
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
        m_Pid = pid;
    posix_spawn_file_actions_destroy(&actions);
    // Only the child holds the writing end now: its exit ends the output.
    if (childEnd >= 0)
        close(childEnd);
}

RunningChildProcess::~RunningChildProcess()
{
    // After Wait has reaped the child, the system may give its id to another process, hence the
    // check on m_Ended. The waitpid after the kill leaves no zombie behind.
    if (m_Pid > 0 && !m_Ended) {
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
    }
    if (m_OutputFd >= 0)
        close(m_OutputFd);
}

bool RunningChildProcess::ReadSome(double deadline)
{
    if (m_OutputFd < 0)
        return false;
    // Worked out afresh on each call, so a child that keeps printing cannot stretch the caller's
    // deadline.
    const double left = deadline - MonotonicSeconds();
    if (left <= 0)
        return false;
    pollfd entry{m_OutputFd, POLLIN, 0};
    // Rounded up to a whole millisecond: 0.0004 seconds left becomes 1, not a poll of 0 that would
    // return at once.
    const int ready = poll(&entry, 1, int(left * 1000) + 1);
    // An interrupted call counts as progress: the caller's loop comes back and the deadline is
    // checked again.
    if (ready < 0 && errno == EINTR)
        return true;
    if (ready <= 0)
        return false;
    char buffer[4096];
    const ssize_t got = read(m_OutputFd, buffer, sizeof(buffer));
    if (got < 0 && errno == EINTR)
        return true;
    // A terminal whose last writer closed it answers EIO: the end of the output, as 0 is for a pipe.
    if (got <= 0) {
        close(m_OutputFd);
        // -1 also marks the end of the output: later reads stop at once, and Wait takes it to mean
        // that the child need not be killed.
        m_OutputFd = -1;
        return false;
    }
    m_Output.append(buffer, size_t(got));
    return true;
}

bool RunningChildProcess::WaitForOutput(const std::string& text, int timeoutSeconds)
{
    const double deadline = MonotonicSeconds() + timeoutSeconds;
    // Searches everything collected so far, so a text split over two reads is found, and one that
    // arrived earlier succeeds without waiting.
    while (m_Output.find(text) == std::string::npos)
        if (!ReadSome(deadline))
            return m_Output.find(text) != std::string::npos;
    return true;
}

void RunningChildProcess::Signal(int signal)
{
    if (m_Pid > 0 && !m_Ended)
        kill(m_Pid, signal);
}

ChildProcessResult RunningChildProcess::Wait(int timeoutSeconds)
{
    ChildProcessResult result;
    if (m_Pid <= 0) {
        result.output = m_Output;
        return result;
    }
    const double deadline = MonotonicSeconds() + timeoutSeconds;
    // Draining comes before waitpid, since a child blocked on a full pipe would never exit.
    while (ReadSome(deadline)) {}
    if (!m_Ended) {
        int status = 0;
        // Output still open when the time is up: the child is still running, and is killed.
        const bool running = m_OutputFd >= 0;
        if (running)
            kill(m_Pid, SIGKILL);
        // waitpid stands first in the condition so that a killed child is reaped too; its status
        // then stays -1.
        if (waitpid(m_Pid, &status, 0) == m_Pid && !running)
            result.status = StatusOf(status);
        m_Ended = true;
    }
    result.output = m_Output;
    return result;
}

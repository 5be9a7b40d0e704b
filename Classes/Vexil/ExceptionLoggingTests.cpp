// Uncaught exceptions end the process, so each case runs in a child: the child's standard output and error
// come back through a pipe, with the way it ended.
#include "Classes/Vexil/ExceptionLogging.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ChildResult {
    bool exited = false;
    int exitCode = -1;
    int signal = 0;
    std::string output;
};

ChildResult RunInChild(void (*body)())
{
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return result;
    }
    fflush(stdout);
    fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        body();
        _exit(99);  // the body was meant to end the process
    }
    close(fds[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof(buffer))) > 0)
        result.output.append(buffer, size_t(got));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

// Stands for a crash reporter installed before the shell.
void EarlierHandler()
{
    fputs("earlier handler ran\n", stdout);
    fflush(stdout);
    _exit(3);
}

struct NoReason {};

}  // namespace

// Outside the anonymous namespace, so the stack can name them.
[[noreturn]] __attribute__((noinline)) void ThrowRuntimeError() { throw std::runtime_error("disk on fire"); }
[[noreturn]] __attribute__((noinline)) void ThrowNoReason() { throw NoReason(); }

// An exception leaving a noexcept function reaches terminate with the exception still current, as one that
// leaves a thread's or the run loop's outermost frame does. Whether the stack still holds the throwing frame
// then depends on the compiler; this frame it holds.
__attribute__((noinline)) void EscapeNoexcept(void (*thrower)()) noexcept { thrower(); }

namespace {

bool HasCodeAddress(const std::string& text) { return std::regex_search(text, std::regex("0x[0-9A-Fa-f]+")); }

}  // namespace

TEST(UncaughtExceptionHandler, LogsTypeReasonAndStackThenCallsTheEarlierHandler)
{
    const ChildResult result = RunInChild([] {
        std::set_terminate(EarlierHandler);
        InstallUncaughtExceptionHandler();
        EscapeNoexcept(ThrowRuntimeError);
    });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 3) << result.output;
    const size_t logged = result.output.find("Uncaught exception: std::runtime_error: disk on fire\n");
    ASSERT_NE(logged, std::string::npos) << result.output;
    // The stack follows, naming the frames by module and function; the earlier handler comes after the log.
    EXPECT_NE(result.output.find("ShellTests EscapeNoexcept(void (*)())", logged), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(" main\n", logged), std::string::npos) << result.output;
    EXPECT_GT(result.output.find("earlier handler ran"), logged) << result.output;
    EXPECT_FALSE(HasCodeAddress(result.output)) << result.output;
}

TEST(UncaughtExceptionHandler, ExceptionWithoutTextLogsNullReason)
{
    const ChildResult result = RunInChild([] {
        std::set_terminate(EarlierHandler);
        InstallUncaughtExceptionHandler();
        EscapeNoexcept(ThrowNoReason);
    });
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("Uncaught exception: (anonymous namespace)::NoReason: (null)\n"), std::string::npos)
        << result.output;
}

TEST(UncaughtExceptionHandler, InstallingTwiceStillReachesTheEarlierHandlerOnce)
{
    const ChildResult result = RunInChild([] {
        std::set_terminate(EarlierHandler);
        InstallUncaughtExceptionHandler();
        InstallUncaughtExceptionHandler();
        EscapeNoexcept(ThrowRuntimeError);
    });
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_EQ(result.output.find("Uncaught exception:"), result.output.rfind("Uncaught exception:"));
    EXPECT_NE(result.output.find("earlier handler ran"), std::string::npos) << result.output;
}

TEST(UncaughtExceptionHandler, RuntimeDefaultStillReportsAndAborts)
{
    const ChildResult result = RunInChild([] {
        InstallUncaughtExceptionHandler();
        EscapeNoexcept(ThrowRuntimeError);
    });
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(result.signal, SIGABRT);
    const size_t logged = result.output.find("Uncaught exception: std::runtime_error: disk on fire");
    ASSERT_NE(logged, std::string::npos) << result.output;
    EXPECT_NE(result.output.find("terminate called after throwing", logged), std::string::npos) << result.output;
}

TEST(UncaughtExceptionHandler, TerminateWithoutExceptionOnlyChains)
{
    const ChildResult result = RunInChild([] {
        std::set_terminate(EarlierHandler);
        InstallUncaughtExceptionHandler();
        std::terminate();
    });
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_EQ(result.output.find("Uncaught exception"), std::string::npos) << result.output;
}

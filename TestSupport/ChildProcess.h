#pragma once
// Runs a program as a child process, the way a person or a script starts it, for the tests of the programs'
// command lines and exit statuses. Bounded by timeout(1), which kills a program still running ten seconds after
// its terminate signal: a program that never ends fails the test instead of hanging it.
#include <string>
#include <vector>

struct ChildProcessResult {
    int status = -1;     // the exit status; -1 when it could not be started or did not exit normally (a signal)
    std::string output;  // standard output and standard error, interleaved as written
};

// command[0] is the program (a path, or a name looked up on PATH). extraEnvironment entries "NAME=value" set
// NAME for the child in place of this process's value; an entry "NAME" without "=" leaves NAME out.
ChildProcessResult RunChildProcess(const std::vector<std::string>& command,
                                   const std::vector<std::string>& extraEnvironment = {}, int timeoutSeconds = 120);

// As RunChildProcess, with standard output and standard error on one pseudo-terminal, as in a terminal window
// (isatty is true for both; the terminal ends each line with "\r\n").
ChildProcessResult RunChildProcessOnTerminal(const std::vector<std::string>& command,
                                             const std::vector<std::string>& extraEnvironment = {},
                                             int timeoutSeconds = 120);

// A child process that runs while the test goes on: the test waits for a line of its output, signals it and
// waits for its end. Started without timeout(1), so that a signal reaches the program itself; every wait is
// bounded, and a child still running when the object goes is killed.
class RunningChildProcess {
public:
    // onTerminal: standard output and standard error on a pseudo-terminal, as RunChildProcessOnTerminal.
    RunningChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& extraEnvironment = {},
                        bool onTerminal = false);
    ~RunningChildProcess();
    RunningChildProcess(const RunningChildProcess&) = delete;
    RunningChildProcess& operator=(const RunningChildProcess&) = delete;

    bool Started() const { return m_Pid > 0; }
    // True as soon as the output holds text; false when the child closed its output first or timeoutSeconds
    // passed.
    bool WaitForOutput(const std::string& text, int timeoutSeconds);
    void Signal(int signal);
    // The child's end: its status (-1 after a signal, and when it was still running after timeoutSeconds: it
    // is then killed) and all it wrote.
    ChildProcessResult Wait(int timeoutSeconds);
    const std::string& Output() const { return m_Output; }

private:
    // Reads what is there within the time left; false at the end of the output or of the time.
    bool ReadSome(double deadline);

    int m_Pid = -1;
    int m_OutputFd = -1;
    bool m_Ended = false;
    std::string m_Output;
};

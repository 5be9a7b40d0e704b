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

// command[0] is the program (a path, or a name looked up on PATH); extraEnvironment entries ("NAME=value") are
// added to this process's environment for the child.
ChildProcessResult RunChildProcess(const std::vector<std::string>& command,
                                   const std::vector<std::string>& extraEnvironment = {}, int timeoutSeconds = 120);

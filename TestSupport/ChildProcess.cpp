#include "TestSupport/ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ChildProcessResult RunChildProcess(const std::vector<std::string>& command,
                                   const std::vector<std::string>& extraEnvironment, int timeoutSeconds)
{
    ChildProcessResult result;
    // The output goes to an unlinked temporary file: no pipe to drain while waiting.
    char outputPath[] = "/tmp/vexil-child-XXXXXX";
    const int output = mkstemp(outputPath);
    if (output < 0)
        return result;
    unlink(outputPath);

    // A program that ignores the terminate signal is killed ten seconds later.
    std::vector<std::string> arguments = {"timeout", "--kill-after=10", std::to_string(timeoutSeconds)};
    arguments.insert(arguments.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> extra = extraEnvironment;
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry)
        envp.push_back(*entry);
    for (std::string& entry : extra)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);

    lseek(output, 0, SEEK_SET);
    char buffer[4096];
    ssize_t got;
    while ((got = read(output, buffer, sizeof(buffer))) > 0)
        result.output.append(buffer, size_t(got));
    close(output);
    return result;
}

#pragma once
// Exceptions that nothing catches are logged with the call stack before the process ends, and the terminate
// handler installed before ours (a crash reporter, the runtime's default) still runs after the log.

// Remembers the current terminate handler and installs UncaughtExceptionHandler in its place. Installing
// again keeps the handler first remembered. The shell's early initialisation calls it before anything else.
void InstallUncaughtExceptionHandler();

// Logs "Uncaught exception: <type>: <what>\n<stack>" through the engine's log (what is "(null)" for an
// exception that carries no text, and nothing is logged when terminate is called without an exception),
// then calls the remembered handler. The stack names each frame's module and function, never an address.
[[noreturn]] void UncaughtExceptionHandler();

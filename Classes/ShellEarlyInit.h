#pragma once
// The shell's preparation before anything else of the process: the uncaught-exception log, the system
// version flags, the console route when standard output goes nowhere, and the shell's entries of the
// platform layer's hooks.

void ShellEarlyInit();

// Whether console lines also take the system-log route (standard error): only when standard output goes
// nowhere, closed or the null device, and standard error is not the null device too. On a terminal, a pipe or
// a file standard output shows every line already.
bool ConsoleNeedsSystemLog(int outputFd, int errorFd);

// Compares dotted version texts number by number ("8.10" is above "8.2"; a missing part counts as 0):
// negative, 0 or positive.
int CompareVersionsNumerically(const char* a, const char* b);

#pragma once
// The shell's preparation before anything else of the process: the uncaught-exception log, the system
// version flags, the console route when standard output goes nowhere, and the shell's entries of the
// platform layer's hooks.

void ShellEarlyInit();

// Compares dotted version texts number by number ("8.10" is above "8.2"; a missing part counts as 0):
// negative, 0 or positive.
int CompareVersionsNumerically(const char* a, const char* b);

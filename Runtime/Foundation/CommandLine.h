#pragma once
// The process's command line as the platform entry passed it, and the switches read from it.
#include "Runtime/Foundation/LabeledString.h"

#include <vector>

// Stores the count and vector (not copied: the platform's argument strings live for the whole process)
// and works out the batch-mode and automated switches once.
void ParseCommandLine(int argumentCount, const char* const* arguments);
int GetCommandLineArgumentCount();
const char* const* GetCommandLineArguments();

// True when some argument is "-" followed by name, compared without regard to ASCII case.
bool HasCommandLineArgument(const char* name);
// The arguments after the first "-name", up to (not including) the next one that begins with "-".
std::vector<LabeledString> GetCommandLineValues(const char* name);
// The first of those values, or the empty string.
LabeledString GetFirstCommandLineValue(const char* name);
// False when "-batchmode" or "-automated" was given.
bool IsInteractive();

#include "Runtime/Foundation/CommandLine.h"

#include "Runtime/Foundation/StringUtilities.h"

namespace {
int s_ArgumentCount = 0;
const char* const* s_Arguments = nullptr;
bool s_BatchMode = false;
bool s_Automated = false;

// The index of the first argument "-name", or -1.
int FindSwitch(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int i = 0; i < s_ArgumentCount; ++i) {
        const char* argument = s_Arguments[i];
        if (argument != nullptr && argument[0] == '-' && CompareStringsIgnoreCase(argument + 1, name) == 0)
            return i;
    }
    return -1;
}
}  // namespace

void ParseCommandLine(int argumentCount, const char* const* arguments)
{
    // A null vector or a negative count is treated as an empty command line.
    s_ArgumentCount = (arguments != nullptr && argumentCount > 0) ? argumentCount : 0;
    s_Arguments = arguments;
    s_BatchMode = FindSwitch("batchmode") >= 0;
    s_Automated = FindSwitch("automated") >= 0;
}

int GetCommandLineArgumentCount() { return s_ArgumentCount; }
const char* const* GetCommandLineArguments() { return s_Arguments; }

bool HasCommandLineArgument(const char* name) { return FindSwitch(name) >= 0; }

std::vector<LabeledString> GetCommandLineValues(const char* name)
{
    std::vector<LabeledString> values;
    int index = FindSwitch(name);
    if (index < 0)
        return values;
    for (int i = index + 1; i < s_ArgumentCount; ++i) {
        const char* argument = s_Arguments[i];
        if (argument == nullptr || argument[0] == '-')
            break;
        values.emplace_back(argument);
    }
    return values;
}

LabeledString GetFirstCommandLineValue(const char* name)
{
    int index = FindSwitch(name);
    if (index < 0 || index + 1 >= s_ArgumentCount)
        return LabeledString();
    const char* value = s_Arguments[index + 1];
    if (value == nullptr || value[0] == '-')
        return LabeledString();
    return LabeledString(value);
}

bool IsInteractive() { return !s_BatchMode && !s_Automated; }

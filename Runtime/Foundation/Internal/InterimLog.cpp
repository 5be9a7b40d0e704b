// Interim logging until the log module lands.
#include "Runtime/Foundation/LogAssert.h"

#include <cstdio>

void LogMessage(const char* message, int errorNumber, const char* file, int line, int32_t mode, int32_t, int32_t, void*)
{
    printf("%s \n(Filename: %s Line: %i)\n\n", message, file, line);
    fflush(stdout);
}
int ConsolePrintf(const char* format, ...)
{
    va_list a;
    va_start(a, format);
    int r = vprintf(format, a);
    va_end(a);
    return r;
}
std::string FormatString(const char* format, ...)
{
    char buffer[10240];
    va_list a;
    va_start(a, format);
    vsnprintf(buffer, sizeof buffer, format, a);
    va_end(a);
    return buffer;
}

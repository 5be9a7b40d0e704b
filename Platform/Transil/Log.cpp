/*
 * Formats printf-style messages and passes each one, with its level, to a process-wide hook held
 * in one atomic pointer, so the hook can be swapped while other threads log.
 */
#include "Platform/Transil/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace Transil {
namespace {

void StderrHook(LogLevel level, const char* message)
{
    std::fprintf(stderr, "Transil %s: %s\n",
                 level == LogLevel::Error     ? "error"
                 : level == LogLevel::Warning ? "warning"
                                              : "info",
                 message);
}

std::atomic<LogHook> g_Hook{&StderrHook};

// vsnprintf consumes args, so the copy is kept for a second pass; the caller still ends args
// itself. A message of 2047 characters fits the buffer with its terminator, one of 2048 takes the
// heap path.
void LogV(LogLevel level, const char* format, va_list args)
{
    char buffer[2048];
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    if (length >= static_cast<int>(sizeof(buffer))) {
        // Long lists (the start-up checks) are logged whole.
        std::string text(static_cast<size_t>(length), '\0');
        std::vsnprintf(text.data(), text.size() + 1, format, copy);
        va_end(copy);
        g_Hook.load(std::memory_order_acquire)(level, text.c_str());
        return;
    }
    va_end(copy);
    g_Hook.load(std::memory_order_acquire)(level, buffer);
}

}  // namespace

// Storing StderrHook for null keeps g_Hook non-null, which is why LogV calls it untested.
void SetLogHook(LogHook hook) noexcept { g_Hook.store(hook ? hook : &StderrHook, std::memory_order_release); }
LogHook GetLogHook() noexcept { return g_Hook.load(std::memory_order_acquire); }

void LogError(const char* format, ...) noexcept
{
    va_list args;
    va_start(args, format);
    LogV(LogLevel::Error, format, args);
    va_end(args);
}

void LogWarning(const char* format, ...) noexcept
{
    va_list args;
    va_start(args, format);
    LogV(LogLevel::Warning, format, args);
    va_end(args);
}

}  // namespace Transil

/*
 * Formats each message on the stack and passes it to one process-wide hook, held in an atomic so
 * that it can be replaced while other threads log.
 */
#include "Platform/iOS/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace iOS {
namespace {

void StderrHook(LogLevel level, const char* message)
{
    std::fprintf(stderr, "iOS %s: %s\n", level == LogLevel::Error ? "error" : "warning", message);
}

std::atomic<LogHook> g_Hook{&StderrHook};

void LogV(LogLevel level, const char* format, va_list args)
{
    char buffer[2048];
    // Cuts a message to 2047 bytes and its terminator. The buffer lasts only for the hook's call,
    // so a hook that keeps the text must copy it.
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    g_Hook.load(std::memory_order_acquire)(level, buffer);
}

}  // namespace

// Null becomes the default here, so LogV can call the loaded pointer unchecked.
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

}  // namespace iOS

#pragma once
// The platform stand-in sits below the engine, so it reports errors through a hook the engine installs.
// Without one, messages go to stderr.

namespace iOS {

enum class LogLevel { Error, Warning };

// Called for every message this layer logs; may be called from any thread.
using LogHook = void (*)(LogLevel level, const char* message);

void SetLogHook(LogHook hook) noexcept;  // null restores the stderr default
LogHook GetLogHook() noexcept;
void LogError(const char* format, ...) noexcept __attribute__((format(printf, 1, 2)));
void LogWarning(const char* format, ...) noexcept __attribute__((format(printf, 1, 2)));

}  // namespace iOS

#pragma once
// Transil sits below the engine, so it reports through a hook the engine installs.
// Without one, messages go to stderr.

namespace Transil {

enum class LogLevel { Error, Warning, Info };

// Called for every message Transil logs; may be called from any attached thread.
using LogHook = void (*)(LogLevel level, const char* message);

void SetLogHook(LogHook hook) noexcept;  // null restores the stderr default
LogHook GetLogHook() noexcept;
void LogError(const char* format, ...) noexcept __attribute__((format(printf, 1, 2)));
void LogWarning(const char* format, ...) noexcept __attribute__((format(printf, 1, 2)));

}  // namespace Transil

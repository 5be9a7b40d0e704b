#pragma once
// The engine's one logging call and its console output.
#include <cstdarg>
#include <cstdint>
#include <string>

// Class of a message, derived from its mode bits by GetLogType.
enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// Mode bits carried by every message.
enum : int32_t {
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeOnceError = 0x100,
    kLogModeWarning = 0x200,
    kLogModeScriptCacheReport = 0x804,
    kLogModeDontAddFileAndLine = 0x4000,  // read by the scripting bridge's preprocessor
    kLogModeScriptError = 0x4100,
    kLogModeScriptWarning = 0x4200,
    kLogModeScriptLog = 0x4400,
    kLogModeOutOfMemory = 0x8011,
    kLogModeScriptException = 0x20104,
    kLogModeNoStackTrace = 0x40000,  // read by the scripting bridge's preprocessor
};

// Console kinds: the first argument of ConsolePrintV and of the output hook.
enum : int32_t {
    kConsoleError = 0,
    kConsoleAssert = 1,
    kConsoleWarning = 2,
    kConsoleLog = 3,
    kConsolePlain = 5,
};

LogType GetLogType(int32_t mode);
int32_t GetConsoleKindForMode(int32_t mode);

// (message, stripped trace out, full trace out, error number, file in/out, line in/out, mode, instance ID)
typedef void (*LogPreprocessor)(const std::string& message, std::string& strippedTrace, std::string& fullTrace,
                                int errorNumber, std::string& file, int& line, int32_t mode, int32_t instanceID);
// Returns 0 to swallow the output, non-zero to let it through.
typedef int (*ConsoleOutputHook)(int kind, const char* format, va_list arguments);
// Receives every logged line after its console output: (message, stack trace, class). Set by the script manager,
// which hands the lines to the scripts' log handlers. A line logged by the callback itself is printed but not
// handed back to it.
typedef void (*LogCallback)(const char* message, const char* stackTrace, LogType type);

void LogMessage(const char* message, int errorNumber, const char* file, int line, int32_t mode, int32_t instanceID = 0,
                int32_t identifier = 0, void* extra = nullptr);
void LogMessageCore(const char* message, const char* strippedTrace, const char* fullTrace, int errorNumber,
                    const char* file, int line, int32_t mode, int32_t instanceID, int32_t identifier, void* extra);
void SetLogPreprocessor(LogPreprocessor preprocessor);
void SetLogCallback(LogCallback callback);
void LogMessageOnce(const char* message, int32_t mode, int32_t instanceID);
void ClearLogMessageOnce();

int ConsolePrintV(int kind, const char* format, va_list arguments);
int ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetConsoleOutputHook(ConsoleOutputHook hook);
void ConsolePrintLines(const char* text, int width);

std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list arguments);

// Thin wrappers used across the engine: the source line and, where there is one, the object concerned.
#define VEXIL_ERROR(message) LogMessage((message), 0, "", __LINE__, kLogModeError)
#define VEXIL_ERROR_OBJECT(message, instanceID) LogMessage((message), 0, "", __LINE__, kLogModeError, (instanceID))
#define VEXIL_WARNING(message) LogMessage((message), 0, "", __LINE__, kLogModeWarning)
#define VEXIL_WARNING_OBJECT(message, instanceID) LogMessage((message), 0, "", __LINE__, kLogModeWarning, (instanceID))
#define VEXIL_LOG(message) LogMessage((message), 0, "", __LINE__, kLogModeLog)

// Refusals: when the condition holds, log the error and return (nothing, or the given safe value).
//   VEXIL_FAIL_IF(texture == nullptr, "No texture to upload");
//   VEXIL_FAIL_IF_V(width <= 0, false, FormatString("Invalid width %d", width));
#define VEXIL_FAIL_IF(condition, message) \
    do {                                  \
        if (condition) {                  \
            VEXIL_ERROR(message);         \
            return;                       \
        }                                 \
    } while (0)
#define VEXIL_FAIL_IF_V(condition, value, message) \
    do {                                           \
        if (condition) {                           \
            VEXIL_ERROR(message);                  \
            return (value);                        \
        }                                          \
    } while (0)
#define VEXIL_FAIL_IF_OBJECT(condition, instanceID, message) \
    do {                                                     \
        if (condition) {                                     \
            VEXIL_ERROR_OBJECT(message, instanceID);         \
            return;                                          \
        }                                                    \
    } while (0)
#define VEXIL_FAIL_IF_OBJECT_V(condition, instanceID, value, message) \
    do {                                                              \
        if (condition) {                                              \
            VEXIL_ERROR_OBJECT(message, instanceID);                  \
            return (value);                                           \
        }                                                             \
    } while (0)

// Costly validation (whole-structure walks, cross-checks of caches) is compiled in only when VEXIL_VALIDATE is
// 1: off in release builds, on in the sanitizer presets. Write such checks as `if constexpr (kVexilValidate)` or
// `#if VEXIL_VALIDATE`, never as a test on every call of a release build.
#if !defined(VEXIL_VALIDATE)
#define VEXIL_VALIDATE 0
#endif
inline constexpr bool kVexilValidate = VEXIL_VALIDATE != 0;

// Invariant checks of our own code (never of input): on unless VEXIL_DISABLE_ASSERTS is defined.
#if defined(VEXIL_DISABLE_ASSERTS)
#define VEXIL_ASSERT(condition) ((void)0)
#else
#define VEXIL_ASSERT(condition) \
    ((condition) ? (void)0 : LogMessage("Assertion failed: " #condition, 0, __FILE__, __LINE__, kLogModeAssert))
#endif

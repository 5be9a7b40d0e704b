#include "Runtime/Foundation/LogAssert.h"

#include "Runtime/Foundation/InitCleanupHooks.h"

#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Foundation/Mutex.h"

#include <atomic>
#include <cstdio>
#include <new>
#include <set>

namespace {

std::atomic<ConsoleOutputHook> gOutputHook{nullptr};
std::atomic<LogPreprocessor> gPreprocessor{nullptr};
std::atomic<LogCallback> gLogCallback{nullptr};

// Set while the thread is inside the log call: a message logged from the preprocessor or the output hook
// would otherwise recurse.
thread_local bool tIsLogging = false;
// Set while the thread runs the log callback: the lines it logs are printed, not handed back to it.
thread_local bool tInLogCallback = false;

FILE* GetConsoleStream() { return stdout; }

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

int ConsolePrintKind(int kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
int ConsolePrintKind(int kind, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int result = ConsolePrintV(kind, format, arguments);
    va_end(arguments);
    return result;
}

// ---- LogMessageOnce ----

struct OnceKey {
    std::string text;
    int32_t mode;
    int32_t instanceID;
};

// By instance ID, then mode, then text byte-wise (a prefix sorts first).
struct OnceKeyLess {
    bool operator()(const OnceKey& a, const OnceKey& b) const
    {
        if (a.instanceID != b.instanceID)
            return a.instanceID < b.instanceID;
        if (a.mode != b.mode)
            return a.mode < b.mode;
        return a.text < b.text;
    }
};

// The set's nodes are accounted to label Utility.
template <class T>
struct UtilityAllocator {
    typedef T value_type;
    UtilityAllocator() = default;
    template <class U>
    UtilityAllocator(const UtilityAllocator<U>&)
    {
    }
    T* allocate(size_t count)
    {
        void* memory = MallocWithLabel(count * sizeof(T), alignof(T), kMemUtility);
        if (memory == nullptr)
            throw std::bad_alloc();  // the allocator contract of the standard containers
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, size_t) { FreeWithLabel(pointer, kMemUtility); }
    template <class U>
    bool operator==(const UtilityAllocator<U>&) const
    {
        return true;
    }
};

typedef std::set<OnceKey, OnceKeyLess, UtilityAllocator<OnceKey>> OnceSet;

// Never destroyed: any thread may log until the process ends.
Mutex& OnceMutex()
{
    alignas(Mutex) static unsigned char storage[sizeof(Mutex)];
    static Mutex* mutex = new (storage) Mutex;
    return *mutex;
}

OnceSet* gOnceSet = nullptr;    // guarded by OnceMutex
bool gOnceSetTornDown = false;  // after the clean-up hooks every once-message logs again

void CreateOnceSet(void*)
{
    AutoLock lock(OnceMutex());
    if (gOnceSet == nullptr)
        gOnceSet = VexilNew<OnceSet>(kMemUtility);
    gOnceSetTornDown = false;
}

void DestroyOnceSet(void*)
{
    AutoLock lock(OnceMutex());
    VexilDelete(gOnceSet, kMemUtility);
    gOnceSet = nullptr;
    gOnceSetTornDown = true;
}

const bool s_OnceSetHookRegistered = RegisterInitCleanupHook(nullptr, &CreateOnceSet, &DestroyOnceSet, 0);

}  // namespace

LogType GetLogType(int32_t mode)
{
    if (mode & 0x20000)
        return LogType::Exception;
    if (mode & 0x102951)
        return LogType::Error;
    if (mode & 0x2)
        return LogType::Assert;
    if (mode & 0x1280)
        return LogType::Warning;
    return LogType::Log;
}

int32_t GetConsoleKindForMode(int32_t mode)
{
    if (mode & 0x404)
        return kConsoleLog;
    if (mode & 0x280)
        return kConsoleWarning;
    if (mode & 0x2)
        return kConsoleAssert;
    return kConsoleError;
}

void LogMessage(const char* message, int errorNumber, const char* file, int line, int32_t mode, int32_t instanceID,
                int32_t identifier, void* extra)
{
    LogPreprocessor preprocessor = gPreprocessor.load(std::memory_order_acquire);
    if (preprocessor == nullptr) {
        LogMessageCore(message, "", "", errorNumber, file, line, mode, instanceID, identifier, extra);
        return;
    }
    // A message the preprocessor logs itself would call the preprocessor again without end: drop it.
    if (tIsLogging)
        return;
    std::string messageText(OrEmpty(message));
    std::string fileText(OrEmpty(file));
    std::string strippedTrace;
    std::string fullTrace;
    tIsLogging = true;
    preprocessor(messageText, strippedTrace, fullTrace, errorNumber, fileText, line, mode, instanceID);
    tIsLogging = false;
    LogMessageCore(messageText.c_str(), strippedTrace.c_str(), fullTrace.c_str(), errorNumber, fileText.c_str(), line,
                   mode, instanceID, identifier, extra);
}

void LogMessageCore(const char* message, const char* strippedTrace, const char* fullTrace, int errorNumber,
                    const char* file, int line, int32_t mode, int32_t instanceID, int32_t identifier, void* extra)
{
    if (tIsLogging)
        return;
    tIsLogging = true;
    std::string text(OrEmpty(message));
    text += '\n';
    text += OrEmpty(fullTrace);
    int kind = GetConsoleKindForMode(mode);
    if (errorNumber != 0)
        ConsolePrintKind(kind, "%s \n(Error: %i Filename: %s Line: %i)\n\n", text.c_str(), errorNumber, OrEmpty(file),
                         line);
    else
        ConsolePrintKind(kind, "%s \n(Filename: %s Line: %i)\n\n", text.c_str(), OrEmpty(file), line);
    tIsLogging = false;

    LogCallback callback = gLogCallback.load(std::memory_order_acquire);
    if (callback == nullptr || tInLogCallback)
        return;
    tInLogCallback = true;
    callback(OrEmpty(message), OrEmpty(strippedTrace), GetLogType(mode));
    tInLogCallback = false;
}

void SetLogPreprocessor(LogPreprocessor preprocessor) { gPreprocessor.store(preprocessor, std::memory_order_release); }

void SetLogCallback(LogCallback callback) { gLogCallback.store(callback, std::memory_order_release); }

void LogMessageOnce(const char* message, int32_t mode, int32_t instanceID)
{
    {
        // Any thread may log once-messages, so the set is locked. The initialisation hook makes it; a
        // message logged before the hooks ran makes it early rather than being repeated.
        AutoLock lock(OnceMutex());
        if (gOnceSet == nullptr && !gOnceSetTornDown)
            gOnceSet = VexilNew<OnceSet>(kMemUtility);
        if (gOnceSet != nullptr && !gOnceSet->insert(OnceKey{OrEmpty(message), mode, instanceID}).second)
            return;
    }
    // Logged outside the lock: an output hook that takes a lock of its own must not wait behind this one.
    LogMessage(message, 0, "", 0, mode, instanceID);
}

void ClearLogMessageOnce()
{
    AutoLock lock(OnceMutex());
    if (gOnceSet != nullptr)
        gOnceSet->clear();
}

int ConsolePrintV(int kind, const char* format, va_list arguments)
{
    ConsoleOutputHook hook = gOutputHook.load(std::memory_order_acquire);
    if (hook != nullptr) {
        va_list forHook;
        va_copy(forHook, arguments);
        int letThrough = hook(kind, format, forHook);
        va_end(forHook);
        if (letThrough == 0)
            return 0;
    }
    FILE* stream = GetConsoleStream();
    if (stream == nullptr)
        return 0;
    int written = vfprintf(stream, format, arguments);
    fflush(stream);
    return written;
}

int ConsolePrintf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int result = ConsolePrintV(kConsolePlain, format, arguments);
    va_end(arguments);
    return result;
}

void SetConsoleOutputHook(ConsoleOutputHook hook) { gOutputHook.store(hook, std::memory_order_release); }

void ConsolePrintLines(const char* text, int width)
{
    if (text == nullptr)
        return;
    // -1 asks for the default; any other width below 1 would cut nothing and never advance.
    if (width < 1)
        width = 1023;
    auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
    const char* cursor = text;
    while (isBreak(*cursor))
        ++cursor;
    std::string line;
    while (*cursor != '\0') {
        size_t length = 0;
        while (cursor[length] != '\0' && !isBreak(cursor[length]) && length < size_t(width))
            ++length;
        line.assign(cursor, length);
        ConsolePrintf("%s\n", line.c_str());
        cursor += length;
        while (isBreak(*cursor))
            ++cursor;
    }
}

std::string FormatString(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string result = FormatStringV(format, arguments);
    va_end(arguments);
    return result;
}

std::string FormatStringV(const char* format, va_list arguments)
{
    char buffer[10240];
    buffer[0] = '\0';
    vsnprintf(buffer, sizeof buffer, format, arguments);
    buffer[sizeof buffer - 1] = '\0';
    return std::string(buffer);
}

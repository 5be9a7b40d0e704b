/*
 * Registers the application, logging and device classes with the script runtime and supplies the
 * member bodies that do more than forward one call. Each record body mixes hand-written lines with
 * the entries of the class's call list. Script calls run downwards: the level loaders end in the
 * four-argument LoadLevelAsync, the Debug methods in an internal log or draw call. Log lines come
 * back up through CallLogCallback, which passes them to the two static handlers. The enum
 * definitions at the end pair script names with the numbers used in C++.
 */
#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Runtime/ScriptingAPI/BoundMembers.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

namespace VexilEngine {

using Transil::String;

TRANSIL_DEFINE_CLASS(ApplicationLogCallback, "VexilEngine", "Application/LogCallback", "VexilEngine",
                     Transil::MulticastDelegate)
{
    TRANSIL_METHOD(Invoke);
}

TRANSIL_DEFINE_CLASS(Application, "VexilEngine", "Application", "VexilEngine", Transil::Object)
{
    b.Field<&Application::s_LogCallbackHandler>("s_LogCallbackHandler", Transil::kFieldPrivate);
    b.Field<&Application::s_LogCallbackHandlerThreaded>("s_LogCallbackHandlerThreaded", Transil::kFieldPrivate);
    TRANSIL_METHOD(LoadLevel);
    // The function pointer type picks the one-argument overload; the bare name would be ambiguous
    // beside the four-argument one.
    TRANSIL_OVERLOAD(LoadLevelAsync, AsyncOperation * (*)(String*));
    VEXIL_RECORD_BOUND_MEMBERS(Application);
    TRANSIL_METHOD(get_isMobilePlatform);
    TRANSIL_METHOD(CallLogCallback);
}

// As statics without an initializer both start null, which CallLogCallback takes as no handler
// set.
ApplicationLogCallback* Application::s_LogCallbackHandler;
ApplicationLogCallback* Application::s_LogCallbackHandlerThreaded;

VEXIL_DEFINE_BOUND_MEMBERS(Application)

void Application::LoadLevel(String* name) { LoadLevelAsync(name, -1, false, true); }
// Differs from LoadLevel in the last flag: false does not demand completion in the next frame, and
// the caller gets the operation to follow.
AsyncOperation* Application::LoadLevelAsync(String* name) { return LoadLevelAsync(name, -1, false, false); }

bool Application::get_isMobilePlatform()
{
    // Bit (platform - 8) of 0xE009: 8, 11, 21, 22 and 23.
    uint32_t offset = static_cast<uint32_t>(get_platform()) - 8u;
    // Platform 11 gives offset 3, and bit 3 of 0xE009 is set, so the result is true; platform 9
    // gives offset 1, whose bit is clear. A platform below 8 wraps to a huge unsigned offset and
    // fails the range test, which must come first because shifting a 32-bit value by 32 or more is
    // undefined.
    return offset <= 15u && ((0xE009u >> offset) & 1u) != 0;
}

void Application::CallLogCallback(String* logString, String* stackTrace, LogType type, bool invokedOnMainThread)
{
    // Each handler is read once: a handler that replaces itself does not change the call in progress.
    if (invokedOnMainThread) {
        // The local keeps the null test and the Invoke on the same pointer, even if another thread
        // clears the field in between.
        if (ApplicationLogCallback* handler = __atomic_load_n(&s_LogCallbackHandler, __ATOMIC_ACQUIRE))
            handler->Invoke(logString, stackTrace, type);
    }
    // Loaded only after the main-thread handler has returned, so a threaded handler that it
    // installs already receives this line.
    if (ApplicationLogCallback* threaded = __atomic_load_n(&s_LogCallbackHandlerThreaded, __ATOMIC_ACQUIRE))
        threaded->Invoke(logString, stackTrace, type);
}

TRANSIL_DEFINE_CLASS(Debug, "VexilEngine", "Debug", "VexilEngine", Transil::Object)
{
    // Every name from Log to LogException below has two overloads, so each line spells out the
    // signature it records.
    TRANSIL_OVERLOAD(Log, void (*)(Transil::Object*));
    TRANSIL_OVERLOAD(Log, void (*)(Transil::Object*, VexilEngine::Object*));
    TRANSIL_OVERLOAD(LogWarning, void (*)(Transil::Object*));
    TRANSIL_OVERLOAD(LogWarning, void (*)(Transil::Object*, VexilEngine::Object*));
    TRANSIL_OVERLOAD(LogError, void (*)(Transil::Object*));
    TRANSIL_OVERLOAD(LogError, void (*)(Transil::Object*, VexilEngine::Object*));
    VEXIL_RECORD_BOUND_MEMBERS(Debug);
    TRANSIL_OVERLOAD(LogException, void (*)(Transil::Object*));
    TRANSIL_OVERLOAD(LogException, void (*)(Transil::Object*, VexilEngine::Object*));
    TRANSIL_METHOD(DrawLine);
}

VEXIL_DEFINE_BOUND_MEMBERS(Debug)

namespace {

// Levels for Internal_Log, not LogType values: 2 means error here but Warning in LogType, so the
// two must not be interchanged.
enum : int32_t { kLevelLog = 0, kLevelWarning = 1, kLevelError = 2 };

// The message's own text, "Null" for null.
String* TextOrNull(Transil::Object* message)
{
    // Null is handled before the conversion, so ObjectToString is reached only with a real object.
    return message != nullptr ? Transil::ObjectToString(message) : String::New("Null");
}

// The message's own text; null raises NullReferenceException.
String* TextOf(Transil::Object* message) { return Transil::ObjectToString(Transil::CheckNull(message)); }

}  // namespace

void Debug::Log(Transil::Object* message) { Internal_Log(kLevelLog, TextOrNull(message), nullptr); }
void Debug::Log(Transil::Object* message, VexilEngine::Object* context)
{
    Internal_Log(kLevelLog, TextOrNull(message), context);
}
// TextOf runs before Internal_Log is entered, so a null message raises and no line is logged.
void Debug::LogWarning(Transil::Object* message) { Internal_Log(kLevelWarning, TextOf(message), nullptr); }
void Debug::LogWarning(Transil::Object* message, VexilEngine::Object* context)
{
    Internal_Log(kLevelWarning, TextOf(message), context);
}
void Debug::LogError(Transil::Object* message) { Internal_Log(kLevelError, TextOrNull(message), nullptr); }
void Debug::LogError(Transil::Object* message, VexilEngine::Object* context)
{
    Internal_Log(kLevelError, TextOf(message), context);
}
// The exception object is passed on unconverted and without a null check here; only the absent
// context is filled in.
void Debug::LogException(Transil::Object* exception) { Internal_LogException(exception, nullptr); }
void Debug::LogException(Transil::Object* exception, VexilEngine::Object* context)
{
    Internal_LogException(exception, context);
}
void Debug::DrawLine(Vector3 start, Vector3 end, Color color, float duration)
{
    // The engine call takes references, which bind to this function's own by-value copies, so the
    // caller's vectors and color cannot change. The fixed true is the depth test.
    INTERNAL_CALL_DrawLine(start, end, color, duration, true);
}

VEXIL_DEFINE_BOUND_CLASS(SystemInfo, "VexilEngine", "SystemInfo", "VexilEngine", Transil::Object)

VEXIL_DEFINE_BOUND_CLASS(iOSDevice, "VexilEngine.iOS", "Device", "VexilEngine", Transil::Object)

TRANSIL_DEFINE_CLASS(VexilString, "VexilEngine", "VexilString", "VexilEngine", Transil::Object)
{
    TRANSIL_METHOD(Format);
}

String* VexilString::Format(String* format, Transil::Array<Transil::Object*>* arguments)
{
    return String::Format(format, arguments);
}

}  // namespace VexilEngine

// The numbers must equal those of the C++ LogType, because CallLogCallback hands that value to
// script handlers unchanged.
TRANSIL_DEFINE_ENUM(VexilEngine::LogType, "VexilEngine", "LogType", "VexilEngine")
{
    b.Value("Error", 0);
    b.Value("Assert", 1);
    b.Value("Warning", 2);
    b.Value("Log", 3);
    b.Value("Exception", 4);
}

TRANSIL_DEFINE_ENUM(VexilEngine::RuntimePlatform, "VexilEngine", "RuntimePlatform", "VexilEngine")
{
    b.Value("IPhonePlayer", 8);
}

TRANSIL_DEFINE_ENUM(VexilEngine::DeviceGeneration, "VexilEngine.iOS", "DeviceGeneration", "VexilEngine")
{
    // A name's position is its value: Unknown is 0, iPhone4 is 8 and iPodTouchUnknown is 28.
    // Inserting or reordering names would renumber all that follow, so the order is part of the
    // contract with get_generation.
    const char* const kNames[] = {"Unknown",       "iPhone",        "iPhone3G",    "iPhone3GS",       "iPodTouch1Gen",
                                  "iPodTouch2Gen", "iPodTouch3Gen", "iPad1Gen",    "iPhone4",         "iPodTouch4Gen",
                                  "iPad2Gen",      "iPhone4S",      "iPad3Gen",    "iPhone5",         "iPodTouch5Gen",
                                  "iPadMini1Gen",  "iPad4Gen",      "iPhone5C",    "iPhone5S",        "iPadAir1",
                                  "iPad5Gen",      "iPadMini2Gen",  "iPhone6",     "iPhone6Plus",     "iPadMini3Gen",
                                  "iPadAir2",      "iPhoneUnknown", "iPadUnknown", "iPodTouchUnknown"};
    int32_t value = 0;
    for (const char* name : kNames)
        b.Value(name, value++);
}

#pragma once
// The scripts' view of the running application and the device: Application (quitting, levels, platform, paths,
// frame rate, log callbacks), Debug (log lines and exceptions), SystemInfo, iOS.Device and VexilString. Static
// classes; their members are internal calls into the engine unless they say otherwise.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Delegate.h"

namespace Transil {
struct String;
template <class T>
struct Array;
}  // namespace Transil

namespace VexilEngine {

struct Object;
struct AsyncOperation;

// The class of a log line, as the log callbacks receive it.
enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// The platform values; this player always reports IPhonePlayer.
enum class RuntimePlatform : int32_t { IPhonePlayer = 8 };

// The device generations of iOS.DeviceGeneration, in declared order from 0.
enum class DeviceGeneration : int32_t {};

}  // namespace VexilEngine

TRANSIL_DECLARE_ENUM(VexilEngine::LogType);
TRANSIL_DECLARE_ENUM(VexilEngine::RuntimePlatform);
TRANSIL_DECLARE_ENUM(VexilEngine::DeviceGeneration);

namespace VexilEngine {

// Application.LogCallback: (log text, stack trace text, class of the line).
struct ApplicationLogCallback : Transil::Delegate<void(Transil::String*, Transil::String*, LogType)> {
    TRANSIL_CLASS(ApplicationLogCallback);
};

struct Application : Transil::Object {
    TRANSIL_CLASS(Application);
    // Null unless a script set them.
    static ApplicationLogCallback* s_LogCallbackHandler;
    static ApplicationLogCallback* s_LogCallbackHandlerThreaded;

    // The quit request is honoured after the current player loop.
    static void Quit();
    static Transil::String* get_loadedLevelName();
    // By name, not additive, completing in the next frame; the operation is dropped.
    static void LoadLevel(Transil::String* name);
    // By name, not additive.
    static AsyncOperation* LoadLevelAsync(Transil::String* name);
    // Index -1 loads by name; null (logged) when the level is not in the build settings.
    static AsyncOperation* LoadLevelAsync(Transil::String* levelName, int32_t index, bool additive,
                                          bool mustCompleteNextFrame);
    static bool get_isPlaying();
    static bool get_isEditor();
    static bool get_isWebPlayer();
    static RuntimePlatform get_platform();
    // True for the platform values 8, 11, 21, 22 and 23.
    static bool get_isMobilePlatform();
    static Transil::String* get_dataPath();
    static Transil::String* get_persistentDataPath();
    static void set_targetFrameRate(int32_t value);

    // Called by the engine for every log line: the main-thread handler only when the line was made on the main
    // thread, then the threaded handler in every case (on the calling thread).
    static void CallLogCallback(Transil::String* logString, Transil::String* stackTrace, LogType type,
                                bool invokedOnMainThread);
};

struct Debug : Transil::Object {
    TRANSIL_CLASS(Debug);
    // The message's text, "Null" for a null message; no context.
    static void Log(Transil::Object* message);
    static void Log(Transil::Object* message, VexilEngine::Object* context);
    // The message's text; a null message raises NullReferenceException.
    static void LogWarning(Transil::Object* message);
    static void LogWarning(Transil::Object* message, VexilEngine::Object* context);
    // "Null" for a null message without a context; with one, a null message raises.
    static void LogError(Transil::Object* message);
    static void LogError(Transil::Object* message, VexilEngine::Object* context);
    // Level 0 log, 1 warning, anything else error; the context's instance ID goes with the line.
    static void Internal_Log(int32_t level, Transil::String* message, VexilEngine::Object* context);
    static void LogException(Transil::Object* exception);
    static void LogException(Transil::Object* exception, VexilEngine::Object* context);
    static void Internal_LogException(Transil::Object* exception, VexilEngine::Object* context);
    // Nothing is drawn on this platform.
    static void DrawLine(Vector3 start, Vector3 end, Color color, float duration);
    static void INTERNAL_CALL_DrawLine(Vector3& start, Vector3& end, Color& color, float duration, bool depthTest);
};

// The first 22 values are the render texture formats.
struct SystemInfo : Transil::Object {
    TRANSIL_CLASS(SystemInfo);
    static int32_t get_processorCount();
    static int32_t get_graphicsShaderLevel();
    static bool get_supportsRenderTextures();
    static bool get_supportsImageEffects();
    static bool get_supports3DTextures();
    static bool get_supportsComputeShaders();
    // A format outside the defined ones raises ArgumentException.
    static bool SupportsRenderTextureFormat(int32_t format);
};

struct iOSDevice : Transil::Object {
    TRANSIL_CLASS(iOSDevice);
    static DeviceGeneration get_generation();
};

struct VexilString : Transil::Object {
    TRANSIL_CLASS(VexilString);
    // The class library's composite formatting with the same arguments.
    static Transil::String* Format(Transil::String* format, Transil::Array<Transil::Object*>* arguments);
};

}  // namespace VexilEngine

// The script layer's application, logging, display and device calls: the player's quit request and levels, the
// platform and its folders, log lines, the shell's displays and the device's capabilities.
#include "Runtime/ScriptingBindings/Internal/BindingSupport.h"

#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/ProcessorCount.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingStackTrace.h"
#include "Runtime/Platform/iOS/PlatformDeviceInfoHooks.h"
#include "Runtime/Platform/iOS/PlatformDisplayHooks.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/ScriptingAPI/DisplayClasses.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"
#include "Runtime/Persistence/LoadLevelOperation.h"
#include "Runtime/TextureObjects/RenderTexture.h"

#include "Platform/Transil/Object.h"

namespace VexilEngine::Bindings {

namespace {

// The platform value of this player.
constexpr int32_t kPlatformIPhonePlayer = 8;
// The render texture formats scripts can name.
constexpr uint32_t kRenderTextureFormatCount = 22;

}  // namespace

void Application_Quit()
{
    if (InputManager* input = GetInputManagerPtr())
        input->RequestQuit();
}

Transil::String* Application_get_loadedLevelName() { return ToScriptString(GetLoadedLevelName().c_str()); }

AsyncOperation* Application_LoadLevelAsync(Transil::String* levelName, int32_t index, int32_t additive,
                                           int32_t mustCompleteNextFrame)
{
    std::string levelPath, sharedAssetsPath;
    int levelIndex = -1;
    // An unknown level is logged by the resolver.
    if (!ResolveLevel(ToUtf8(levelName), index, levelPath, sharedAssetsPath, levelIndex))
        return nullptr;
    LoadLevelOperation* operation = LoadLevelOperation::Create(
        levelPath, sharedAssetsPath, levelIndex,
        additive != 0 ? LoadLevelOperation::kLoadLevelAdditive : LoadLevelOperation::kLoadLevelSingle,
        mustCompleteNextFrame != 0);
    // The script object takes over the creator's reference and drops it in InternalDestroy.
    auto* request = static_cast<AsyncOperation*>(Transil::NewObject(AsyncOperation::StaticClass()));
    request->m_Ptr = static_cast<::AsyncOperation*>(operation);
    return request;
}

int32_t Application_get_isPlaying() { return IsInPlayMode() ? 1 : 0; }
int32_t Application_get_isEditor() { return 0; }

int32_t Application_get_isWebPlayer()
{
    const int32_t platform = kPlatformIPhonePlayer;
    return platform == 3 || platform == 5 ? 1 : 0;
}

int32_t Application_get_platform() { return kPlatformIPhonePlayer; }
Transil::String* Application_get_dataPath() { return ToScriptString(GetDataPath().c_str()); }

Transil::String* Application_get_persistentDataPath()
{
    return ToScriptString(GetPlatformDeviceInfoHooks().getDocumentsDirectory());
}

void Application_set_targetFrameRate(int32_t value) { SetTargetFrameRate(value); }

void Debug_INTERNAL_CALL_DrawLine(Vector3*, Vector3*, Color*, float, int32_t) {}

void Debug_Internal_Log(int32_t level, Transil::String* message, Object* context)
{
    const int32_t mode = level == 0 ? kLogModeScriptLog : level == 1 ? kLogModeScriptWarning : kLogModeScriptError;
    LogMessage(ToUtf8(message).c_str(), 0, "Runtime/ScriptingBindings/ApplicationBindings.cpp", 56, mode,
               context != nullptr ? context->m_InstanceID : 0);
}

void Debug_Internal_LogException(Transil::Object* exception, Object* context)
{
    LogScriptingException(static_cast<ScriptingExceptionPtr>(exception), context != nullptr ? context->m_InstanceID : 0,
                          "");
}

// Both sizes of a display are its render surface's on this platform.
void Display_GetRenderingExtImpl(void* nativeDisplay, int32_t* width, int32_t* height)
{
    GetPlatformDisplayHooks().getDisplaySize(nativeDisplay, width, height);
}

void Display_GetSystemExtImpl(void* nativeDisplay, int32_t* width, int32_t* height)
{
    GetPlatformDisplayHooks().getDisplaySize(nativeDisplay, width, height);
}

void Display_GetRenderingBuffersImpl(void* nativeDisplay, RenderBuffer* color, RenderBuffer* depth)
{
    GetPlatformDisplayHooks().getDisplayBuffers(nativeDisplay, &color->m_BufferPtr, &depth->m_BufferPtr);
}

void Display_ActivateDisplayImpl(void*, int32_t, int32_t, int32_t) {}
void Display_SetParamsImpl(void*, int32_t, int32_t, int32_t, int32_t) {}

void Display_SetRenderingResolutionImpl(void* nativeDisplay, int32_t width, int32_t height)
{
    GetPlatformDisplayHooks().setDisplayRenderingResolution(nativeDisplay, width, height);
}

// One display: every position falls on display 0 at (0, 0).
int32_t Display_RelativeMouseAtImpl(int32_t, int32_t, int32_t* relativeX, int32_t* relativeY)
{
    *relativeX = 0;
    *relativeY = 0;
    return 0;
}

int32_t iOS_Device_get_generation() { return GetPlatformDeviceInfoHooks().getDeviceGeneration(); }

int32_t SystemInfo_get_processorCount() { return GetProcessorCount(); }
int32_t SystemInfo_get_graphicsShaderLevel() { return GetGraphicsCaps().shaderLevel; }
int32_t SystemInfo_get_supportsRenderTextures() { return ::RenderTexture::IsEnabled() ? 1 : 0; }

// Image effects need render textures, of the screen's size too: of sizes that are not powers of two (restricted
// support is enough, their render textures have no mip maps).
int32_t SystemInfo_get_supportsImageEffects()
{
    return ::RenderTexture::IsEnabled() && GetGraphicsCaps().npotRenderTextures > 0 ? 1 : 0;
}

int32_t SystemInfo_get_supports3DTextures() { return GetGraphicsCaps().has3DTextures ? 1 : 0; }
int32_t SystemInfo_get_supportsComputeShaders() { return GetGraphicsCaps().hasComputeShaders ? 1 : 0; }

int32_t SystemInfo_SupportsRenderTextureFormat(int32_t format)
{
    if (static_cast<uint32_t>(format) >= kRenderTextureFormatCount)
        RaiseArgumentException("Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat");
    if (!::RenderTexture::IsEnabled())
        return 0;
    return GetGraphicsCaps().renderTextureFormatSupport[format] ? 1 : 0;
}

}  // namespace VexilEngine::Bindings

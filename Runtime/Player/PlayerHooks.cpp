#include "Runtime/Player/PlayerHooks.h"

#include "Runtime/Foundation/ProcessorTicks.h"

namespace {

double MonotonicSecondsSinceFirstCall()
{
    static const UInt64 s_Start = GetProcessorTicks();
    return double(TicksToNanoseconds(GetProcessorTicks() - s_Start)) * 1e-9;
}

namespace GfxDeviceDefaults {
bool IsGfxDevice() { return false; }
bool IsValidState() { return true; }
bool HandleInvalidState() { return true; }
bool IsValidForRendering() { return false; }
bool IsInsideFrame() { return false; }
void BeginFrame() {}
void EndFrame() {}
void PresentFrame() {}
void ResetFrameStats() {}
void InsertCPUFence() {}
void FinishRendering() {}
void InvalidateState() {}
const char* GpuCapabilityErrorText() { return ""; }
bool InitializeGfxDevice() { return true; }
void BeginFrameStats() {}
bool IsGLExtensionSupported(const char* name) { return false; }
bool CaptureScreenshot(int x, int y, int width, int height, UInt8* rgba32) { return false; }
void DestroyGfxDevice() {}
}  // namespace GfxDeviceDefaults
const PlayerGfxDeviceHooks kDefaultGfxDevice = {
    GfxDeviceDefaults::IsGfxDevice,
    GfxDeviceDefaults::IsValidState,
    GfxDeviceDefaults::HandleInvalidState,
    GfxDeviceDefaults::IsValidForRendering,
    GfxDeviceDefaults::IsInsideFrame,
    GfxDeviceDefaults::BeginFrame,
    GfxDeviceDefaults::EndFrame,
    GfxDeviceDefaults::PresentFrame,
    GfxDeviceDefaults::ResetFrameStats,
    GfxDeviceDefaults::InsertCPUFence,
    GfxDeviceDefaults::FinishRendering,
    GfxDeviceDefaults::InvalidateState,
    GfxDeviceDefaults::GpuCapabilityErrorText,
    GfxDeviceDefaults::InitializeGfxDevice,
    GfxDeviceDefaults::BeginFrameStats,
    GfxDeviceDefaults::IsGLExtensionSupported,
    GfxDeviceDefaults::CaptureScreenshot,
    GfxDeviceDefaults::DestroyGfxDevice
};
PlayerGfxDeviceHooks s_GfxDevice = kDefaultGfxDevice;

namespace ScreenDefaults {
void CreateScreenManager() {}
void DestroyScreenManager() {}
int ScreenWidth() { return 0; }
int ScreenHeight() { return 0; }
void SetCursorInsideWindow(bool inside) {}
void ClearCursorFlags() {}
bool ApplyPendingResolution() { return false; }
void HideKeyboard() {}
}  // namespace ScreenDefaults
const PlayerScreenHooks kDefaultScreen = {
    ScreenDefaults::CreateScreenManager,
    ScreenDefaults::DestroyScreenManager,
    ScreenDefaults::ScreenWidth,
    ScreenDefaults::ScreenHeight,
    ScreenDefaults::SetCursorInsideWindow,
    ScreenDefaults::ClearCursorFlags,
    ScreenDefaults::ApplyPendingResolution,
    ScreenDefaults::HideKeyboard
};
PlayerScreenHooks s_Screen = kDefaultScreen;

namespace ModuleDefaults {
void InitializeShaderState() {}
void ReleaseShaderState() {}
void LoadErrorShader() {}
void PreloadAlwaysIncludedShaders() {}
void ProcessPendingShaderChecks() {}
void SetBuiltinTimeAndColorSpaceParams(float time) {}
void InvalidateAllMaterialProperties() {}
void UpdateProceduralMaterials() {}
void CreateTemporaryRenderTexturePool() {}
void DestroyTemporaryRenderTexturePool() {}
void ReleaseTemporaryRenderTextures(int unusedFrames) {}
void UpdateRendererVisibility() {}
void EndOfFrameRenderers() {}
void UpdateAllRenderers() {}
void RenderOffscreenCameras() {}
void RenderCameras() {}
void UpdateSkinnedMeshes() {}
void ApplyCurrentQualityLevel() {}
void ReleaseSharedLightingBuffers() {}
void MergeAdditiveLightmaps(LoadedObjectQueue& loaded) {}
bool IsGIPresent() { return false; }
void CleanupGIRuntimeManagers() {}
void LoadLevelGIData(const char* path) {}
void PhysicsAfterLoad(int mode) {}
void CreateGUIManager() {}
void DestroyGUIManager() {}
void HandleQueuedGUIEvents() {}
void RepaintGUI() {}
bool GuiMouseUsed() { return false; }
void ClearGUIEventQueue() {}
void SetDefaultGUIFont() {}
void CleanupTextRendering() {}
void UpdateWebArchiveStreams() {}
void FinishPendingParticleUpdates() {}
bool CurrentQualityAntiAliasing(SInt32& antiAliasing) { return false; }
bool WriteImagePNG(const char* path, const UInt8* rgba32, int width, int height) { return false; }
void GetCameraScreenRect(float rect[4]);
void BeginSuperSizeCapture(int superSize) {}
void PrepareSuperSizeTile(int superSize, int column, int row) {}
void EndSuperSizeCapture() {}
}  // namespace ModuleDefaults
const PlayerModuleHooks kDefaultModule = {
    ModuleDefaults::InitializeShaderState,
    ModuleDefaults::ReleaseShaderState,
    ModuleDefaults::LoadErrorShader,
    ModuleDefaults::PreloadAlwaysIncludedShaders,
    ModuleDefaults::ProcessPendingShaderChecks,
    ModuleDefaults::SetBuiltinTimeAndColorSpaceParams,
    ModuleDefaults::InvalidateAllMaterialProperties,
    ModuleDefaults::UpdateProceduralMaterials,
    ModuleDefaults::CreateTemporaryRenderTexturePool,
    ModuleDefaults::DestroyTemporaryRenderTexturePool,
    ModuleDefaults::ReleaseTemporaryRenderTextures,
    ModuleDefaults::UpdateRendererVisibility,
    ModuleDefaults::EndOfFrameRenderers,
    ModuleDefaults::UpdateAllRenderers,
    ModuleDefaults::RenderOffscreenCameras,
    ModuleDefaults::RenderCameras,
    ModuleDefaults::UpdateSkinnedMeshes,
    ModuleDefaults::ApplyCurrentQualityLevel,
    ModuleDefaults::ReleaseSharedLightingBuffers,
    ModuleDefaults::MergeAdditiveLightmaps,
    ModuleDefaults::IsGIPresent,
    ModuleDefaults::CleanupGIRuntimeManagers,
    ModuleDefaults::LoadLevelGIData,
    ModuleDefaults::PhysicsAfterLoad,
    ModuleDefaults::CreateGUIManager,
    ModuleDefaults::DestroyGUIManager,
    ModuleDefaults::HandleQueuedGUIEvents,
    ModuleDefaults::RepaintGUI,
    ModuleDefaults::GuiMouseUsed,
    ModuleDefaults::ClearGUIEventQueue,
    ModuleDefaults::SetDefaultGUIFont,
    ModuleDefaults::CleanupTextRendering,
    ModuleDefaults::UpdateWebArchiveStreams,
    ModuleDefaults::FinishPendingParticleUpdates,
    ModuleDefaults::CurrentQualityAntiAliasing,
    ModuleDefaults::WriteImagePNG,
    ModuleDefaults::GetCameraScreenRect,
    ModuleDefaults::BeginSuperSizeCapture,
    ModuleDefaults::PrepareSuperSizeTile,
    ModuleDefaults::EndSuperSizeCapture
};
PlayerModuleHooks s_Module = kDefaultModule;

namespace PlatformDefaults {
double GetTimeSinceStartup() { return MonotonicSecondsSinceFirstCall(); }
void PlatformInit() {}
void ShutdownInput() {}
void SyncPreferences() {}
void SendHardwareStatsReport() {}
void ReleaseHardwareStatsReport() {}
void ProcessPlatformEvents() {}
void DrainScriptMessages() {}
void ProcessGameCenterCallbacks() {}
void FrameRateChanged(int rate) {}
}  // namespace PlatformDefaults
const PlayerPlatformHooks kDefaultPlatform = {
    PlatformDefaults::GetTimeSinceStartup,
    PlatformDefaults::PlatformInit,
    PlatformDefaults::ShutdownInput,
    PlatformDefaults::SyncPreferences,
    PlatformDefaults::SendHardwareStatsReport,
    PlatformDefaults::ReleaseHardwareStatsReport,
    PlatformDefaults::ProcessPlatformEvents,
    PlatformDefaults::DrainScriptMessages,
    PlatformDefaults::ProcessGameCenterCallbacks,
    PlatformDefaults::FrameRateChanged
};
PlayerPlatformHooks s_Platform = kDefaultPlatform;

// Defined after the screen table it reads.
void ModuleDefaults::GetCameraScreenRect(float rect[4])
{
    rect[0] = 0.0f;
    rect[1] = 0.0f;
    rect[2] = float(s_Screen.screenWidth());
    rect[3] = float(s_Screen.screenHeight());
}

template <class Function>
void Pick(Function& target, Function given, Function fallback)
{
    target = given != nullptr ? given : fallback;
}

}  // namespace

const PlayerGfxDeviceHooks& GetPlayerGfxDeviceHooks() { return s_GfxDevice; }

void SetPlayerGfxDeviceHooks(const PlayerGfxDeviceHooks& hooks)
{
    Pick(s_GfxDevice.isGfxDevice, hooks.isGfxDevice, kDefaultGfxDevice.isGfxDevice);
    Pick(s_GfxDevice.isValidState, hooks.isValidState, kDefaultGfxDevice.isValidState);
    Pick(s_GfxDevice.handleInvalidState, hooks.handleInvalidState, kDefaultGfxDevice.handleInvalidState);
    Pick(s_GfxDevice.isValidForRendering, hooks.isValidForRendering, kDefaultGfxDevice.isValidForRendering);
    Pick(s_GfxDevice.isInsideFrame, hooks.isInsideFrame, kDefaultGfxDevice.isInsideFrame);
    Pick(s_GfxDevice.beginFrame, hooks.beginFrame, kDefaultGfxDevice.beginFrame);
    Pick(s_GfxDevice.endFrame, hooks.endFrame, kDefaultGfxDevice.endFrame);
    Pick(s_GfxDevice.presentFrame, hooks.presentFrame, kDefaultGfxDevice.presentFrame);
    Pick(s_GfxDevice.resetFrameStats, hooks.resetFrameStats, kDefaultGfxDevice.resetFrameStats);
    Pick(s_GfxDevice.insertCPUFence, hooks.insertCPUFence, kDefaultGfxDevice.insertCPUFence);
    Pick(s_GfxDevice.finishRendering, hooks.finishRendering, kDefaultGfxDevice.finishRendering);
    Pick(s_GfxDevice.invalidateState, hooks.invalidateState, kDefaultGfxDevice.invalidateState);
    Pick(s_GfxDevice.gpuCapabilityErrorText, hooks.gpuCapabilityErrorText, kDefaultGfxDevice.gpuCapabilityErrorText);
    Pick(s_GfxDevice.initializeGfxDevice, hooks.initializeGfxDevice, kDefaultGfxDevice.initializeGfxDevice);
    Pick(s_GfxDevice.beginFrameStats, hooks.beginFrameStats, kDefaultGfxDevice.beginFrameStats);
    Pick(s_GfxDevice.isGLExtensionSupported, hooks.isGLExtensionSupported, kDefaultGfxDevice.isGLExtensionSupported);
    Pick(s_GfxDevice.captureScreenshot, hooks.captureScreenshot, kDefaultGfxDevice.captureScreenshot);
    Pick(s_GfxDevice.destroyGfxDevice, hooks.destroyGfxDevice, kDefaultGfxDevice.destroyGfxDevice);
}

const PlayerScreenHooks& GetPlayerScreenHooks() { return s_Screen; }

void SetPlayerScreenHooks(const PlayerScreenHooks& hooks)
{
    Pick(s_Screen.createScreenManager, hooks.createScreenManager, kDefaultScreen.createScreenManager);
    Pick(s_Screen.destroyScreenManager, hooks.destroyScreenManager, kDefaultScreen.destroyScreenManager);
    Pick(s_Screen.screenWidth, hooks.screenWidth, kDefaultScreen.screenWidth);
    Pick(s_Screen.screenHeight, hooks.screenHeight, kDefaultScreen.screenHeight);
    Pick(s_Screen.setCursorInsideWindow, hooks.setCursorInsideWindow, kDefaultScreen.setCursorInsideWindow);
    Pick(s_Screen.clearCursorFlags, hooks.clearCursorFlags, kDefaultScreen.clearCursorFlags);
    Pick(s_Screen.applyPendingResolution, hooks.applyPendingResolution, kDefaultScreen.applyPendingResolution);
    Pick(s_Screen.hideKeyboard, hooks.hideKeyboard, kDefaultScreen.hideKeyboard);
}

const PlayerModuleHooks& GetPlayerModuleHooks() { return s_Module; }

void SetPlayerModuleHooks(const PlayerModuleHooks& hooks)
{
    Pick(s_Module.initializeShaderState, hooks.initializeShaderState, kDefaultModule.initializeShaderState);
    Pick(s_Module.releaseShaderState, hooks.releaseShaderState, kDefaultModule.releaseShaderState);
    Pick(s_Module.loadErrorShader, hooks.loadErrorShader, kDefaultModule.loadErrorShader);
    Pick(s_Module.preloadAlwaysIncludedShaders, hooks.preloadAlwaysIncludedShaders, kDefaultModule.preloadAlwaysIncludedShaders);
    Pick(s_Module.processPendingShaderChecks, hooks.processPendingShaderChecks, kDefaultModule.processPendingShaderChecks);
    Pick(s_Module.setBuiltinTimeAndColorSpaceParams, hooks.setBuiltinTimeAndColorSpaceParams, kDefaultModule.setBuiltinTimeAndColorSpaceParams);
    Pick(s_Module.invalidateAllMaterialProperties, hooks.invalidateAllMaterialProperties, kDefaultModule.invalidateAllMaterialProperties);
    Pick(s_Module.updateProceduralMaterials, hooks.updateProceduralMaterials, kDefaultModule.updateProceduralMaterials);
    Pick(s_Module.createTemporaryRenderTexturePool, hooks.createTemporaryRenderTexturePool, kDefaultModule.createTemporaryRenderTexturePool);
    Pick(s_Module.destroyTemporaryRenderTexturePool, hooks.destroyTemporaryRenderTexturePool, kDefaultModule.destroyTemporaryRenderTexturePool);
    Pick(s_Module.releaseTemporaryRenderTextures, hooks.releaseTemporaryRenderTextures, kDefaultModule.releaseTemporaryRenderTextures);
    Pick(s_Module.updateRendererVisibility, hooks.updateRendererVisibility, kDefaultModule.updateRendererVisibility);
    Pick(s_Module.endOfFrameRenderers, hooks.endOfFrameRenderers, kDefaultModule.endOfFrameRenderers);
    Pick(s_Module.updateAllRenderers, hooks.updateAllRenderers, kDefaultModule.updateAllRenderers);
    Pick(s_Module.renderOffscreenCameras, hooks.renderOffscreenCameras, kDefaultModule.renderOffscreenCameras);
    Pick(s_Module.renderCameras, hooks.renderCameras, kDefaultModule.renderCameras);
    Pick(s_Module.updateSkinnedMeshes, hooks.updateSkinnedMeshes, kDefaultModule.updateSkinnedMeshes);
    Pick(s_Module.applyCurrentQualityLevel, hooks.applyCurrentQualityLevel, kDefaultModule.applyCurrentQualityLevel);
    Pick(s_Module.releaseSharedLightingBuffers, hooks.releaseSharedLightingBuffers, kDefaultModule.releaseSharedLightingBuffers);
    Pick(s_Module.mergeAdditiveLightmaps, hooks.mergeAdditiveLightmaps, kDefaultModule.mergeAdditiveLightmaps);
    Pick(s_Module.isGIPresent, hooks.isGIPresent, kDefaultModule.isGIPresent);
    Pick(s_Module.cleanupGIRuntimeManagers, hooks.cleanupGIRuntimeManagers, kDefaultModule.cleanupGIRuntimeManagers);
    Pick(s_Module.loadLevelGIData, hooks.loadLevelGIData, kDefaultModule.loadLevelGIData);
    Pick(s_Module.physicsAfterLoad, hooks.physicsAfterLoad, kDefaultModule.physicsAfterLoad);
    Pick(s_Module.createGUIManager, hooks.createGUIManager, kDefaultModule.createGUIManager);
    Pick(s_Module.destroyGUIManager, hooks.destroyGUIManager, kDefaultModule.destroyGUIManager);
    Pick(s_Module.handleQueuedGUIEvents, hooks.handleQueuedGUIEvents, kDefaultModule.handleQueuedGUIEvents);
    Pick(s_Module.repaintGUI, hooks.repaintGUI, kDefaultModule.repaintGUI);
    Pick(s_Module.guiMouseUsed, hooks.guiMouseUsed, kDefaultModule.guiMouseUsed);
    Pick(s_Module.clearGUIEventQueue, hooks.clearGUIEventQueue, kDefaultModule.clearGUIEventQueue);
    Pick(s_Module.setDefaultGUIFont, hooks.setDefaultGUIFont, kDefaultModule.setDefaultGUIFont);
    Pick(s_Module.cleanupTextRendering, hooks.cleanupTextRendering, kDefaultModule.cleanupTextRendering);
    Pick(s_Module.updateWebArchiveStreams, hooks.updateWebArchiveStreams, kDefaultModule.updateWebArchiveStreams);
    Pick(s_Module.finishPendingParticleUpdates, hooks.finishPendingParticleUpdates, kDefaultModule.finishPendingParticleUpdates);
    Pick(s_Module.currentQualityAntiAliasing, hooks.currentQualityAntiAliasing, kDefaultModule.currentQualityAntiAliasing);
    Pick(s_Module.writeImagePNG, hooks.writeImagePNG, kDefaultModule.writeImagePNG);
    Pick(s_Module.getCameraScreenRect, hooks.getCameraScreenRect, kDefaultModule.getCameraScreenRect);
    Pick(s_Module.beginSuperSizeCapture, hooks.beginSuperSizeCapture, kDefaultModule.beginSuperSizeCapture);
    Pick(s_Module.prepareSuperSizeTile, hooks.prepareSuperSizeTile, kDefaultModule.prepareSuperSizeTile);
    Pick(s_Module.endSuperSizeCapture, hooks.endSuperSizeCapture, kDefaultModule.endSuperSizeCapture);
}

const PlayerPlatformHooks& GetPlayerPlatformHooks() { return s_Platform; }

void SetPlayerPlatformHooks(const PlayerPlatformHooks& hooks)
{
    Pick(s_Platform.getTimeSinceStartup, hooks.getTimeSinceStartup, kDefaultPlatform.getTimeSinceStartup);
    Pick(s_Platform.platformInit, hooks.platformInit, kDefaultPlatform.platformInit);
    Pick(s_Platform.shutdownInput, hooks.shutdownInput, kDefaultPlatform.shutdownInput);
    Pick(s_Platform.syncPreferences, hooks.syncPreferences, kDefaultPlatform.syncPreferences);
    Pick(s_Platform.sendHardwareStatsReport, hooks.sendHardwareStatsReport, kDefaultPlatform.sendHardwareStatsReport);
    Pick(s_Platform.releaseHardwareStatsReport, hooks.releaseHardwareStatsReport, kDefaultPlatform.releaseHardwareStatsReport);
    Pick(s_Platform.processPlatformEvents, hooks.processPlatformEvents, kDefaultPlatform.processPlatformEvents);
    Pick(s_Platform.drainScriptMessages, hooks.drainScriptMessages, kDefaultPlatform.drainScriptMessages);
    Pick(s_Platform.processGameCenterCallbacks, hooks.processGameCenterCallbacks, kDefaultPlatform.processGameCenterCallbacks);
    Pick(s_Platform.frameRateChanged, hooks.frameRateChanged, kDefaultPlatform.frameRateChanged);
}

void ResetPlayerHooks()
{
    s_GfxDevice = kDefaultGfxDevice;
    s_Screen = kDefaultScreen;
    s_Module = kDefaultModule;
    s_Platform = kDefaultPlatform;
}

double GetTimeSinceStartup() { return s_Platform.getTimeSinceStartup(); }

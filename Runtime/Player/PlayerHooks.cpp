#include "Runtime/Player/PlayerHooks.h"

#include "Runtime/Foundation/HookTable.h"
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
const PlayerGfxDeviceHooks kDefaultGfxDevice = {GfxDeviceDefaults::IsGfxDevice,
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
                                                GfxDeviceDefaults::DestroyGfxDevice};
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
    ScreenDefaults::CreateScreenManager,    ScreenDefaults::DestroyScreenManager,  ScreenDefaults::ScreenWidth,
    ScreenDefaults::ScreenHeight,           ScreenDefaults::SetCursorInsideWindow, ScreenDefaults::ClearCursorFlags,
    ScreenDefaults::ApplyPendingResolution, ScreenDefaults::HideKeyboard};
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
const PlayerModuleHooks kDefaultModule = {ModuleDefaults::InitializeShaderState,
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
                                          ModuleDefaults::EndSuperSizeCapture};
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
const PlayerPlatformHooks kDefaultPlatform = {PlatformDefaults::GetTimeSinceStartup,
                                              PlatformDefaults::PlatformInit,
                                              PlatformDefaults::ShutdownInput,
                                              PlatformDefaults::SyncPreferences,
                                              PlatformDefaults::SendHardwareStatsReport,
                                              PlatformDefaults::ReleaseHardwareStatsReport,
                                              PlatformDefaults::ProcessPlatformEvents,
                                              PlatformDefaults::DrainScriptMessages,
                                              PlatformDefaults::ProcessGameCenterCallbacks,
                                              PlatformDefaults::FrameRateChanged};
PlayerPlatformHooks s_Platform = kDefaultPlatform;

// Defined after the screen table it reads.
void ModuleDefaults::GetCameraScreenRect(float rect[4])
{
    rect[0] = 0.0f;
    rect[1] = 0.0f;
    rect[2] = float(s_Screen.screenWidth());
    rect[3] = float(s_Screen.screenHeight());
}

}  // namespace

const PlayerGfxDeviceHooks& GetPlayerGfxDeviceHooks() { return s_GfxDevice; }

void SetPlayerGfxDeviceHooks(const PlayerGfxDeviceHooks& hooks)
{
    PickHook(s_GfxDevice.isGfxDevice, hooks.isGfxDevice, kDefaultGfxDevice.isGfxDevice);
    PickHook(s_GfxDevice.isValidState, hooks.isValidState, kDefaultGfxDevice.isValidState);
    PickHook(s_GfxDevice.handleInvalidState, hooks.handleInvalidState, kDefaultGfxDevice.handleInvalidState);
    PickHook(s_GfxDevice.isValidForRendering, hooks.isValidForRendering, kDefaultGfxDevice.isValidForRendering);
    PickHook(s_GfxDevice.isInsideFrame, hooks.isInsideFrame, kDefaultGfxDevice.isInsideFrame);
    PickHook(s_GfxDevice.beginFrame, hooks.beginFrame, kDefaultGfxDevice.beginFrame);
    PickHook(s_GfxDevice.endFrame, hooks.endFrame, kDefaultGfxDevice.endFrame);
    PickHook(s_GfxDevice.presentFrame, hooks.presentFrame, kDefaultGfxDevice.presentFrame);
    PickHook(s_GfxDevice.resetFrameStats, hooks.resetFrameStats, kDefaultGfxDevice.resetFrameStats);
    PickHook(s_GfxDevice.insertCPUFence, hooks.insertCPUFence, kDefaultGfxDevice.insertCPUFence);
    PickHook(s_GfxDevice.finishRendering, hooks.finishRendering, kDefaultGfxDevice.finishRendering);
    PickHook(s_GfxDevice.invalidateState, hooks.invalidateState, kDefaultGfxDevice.invalidateState);
    PickHook(s_GfxDevice.gpuCapabilityErrorText, hooks.gpuCapabilityErrorText,
             kDefaultGfxDevice.gpuCapabilityErrorText);
    PickHook(s_GfxDevice.initializeGfxDevice, hooks.initializeGfxDevice, kDefaultGfxDevice.initializeGfxDevice);
    PickHook(s_GfxDevice.beginFrameStats, hooks.beginFrameStats, kDefaultGfxDevice.beginFrameStats);
    PickHook(s_GfxDevice.isGLExtensionSupported, hooks.isGLExtensionSupported,
             kDefaultGfxDevice.isGLExtensionSupported);
    PickHook(s_GfxDevice.captureScreenshot, hooks.captureScreenshot, kDefaultGfxDevice.captureScreenshot);
    PickHook(s_GfxDevice.destroyGfxDevice, hooks.destroyGfxDevice, kDefaultGfxDevice.destroyGfxDevice);
}

const PlayerScreenHooks& GetPlayerScreenHooks() { return s_Screen; }

void SetPlayerScreenHooks(const PlayerScreenHooks& hooks)
{
    PickHook(s_Screen.createScreenManager, hooks.createScreenManager, kDefaultScreen.createScreenManager);
    PickHook(s_Screen.destroyScreenManager, hooks.destroyScreenManager, kDefaultScreen.destroyScreenManager);
    PickHook(s_Screen.screenWidth, hooks.screenWidth, kDefaultScreen.screenWidth);
    PickHook(s_Screen.screenHeight, hooks.screenHeight, kDefaultScreen.screenHeight);
    PickHook(s_Screen.setCursorInsideWindow, hooks.setCursorInsideWindow, kDefaultScreen.setCursorInsideWindow);
    PickHook(s_Screen.clearCursorFlags, hooks.clearCursorFlags, kDefaultScreen.clearCursorFlags);
    PickHook(s_Screen.applyPendingResolution, hooks.applyPendingResolution, kDefaultScreen.applyPendingResolution);
    PickHook(s_Screen.hideKeyboard, hooks.hideKeyboard, kDefaultScreen.hideKeyboard);
}

const PlayerModuleHooks& GetPlayerModuleHooks() { return s_Module; }

void SetPlayerModuleHooks(const PlayerModuleHooks& hooks)
{
    PickHook(s_Module.initializeShaderState, hooks.initializeShaderState, kDefaultModule.initializeShaderState);
    PickHook(s_Module.releaseShaderState, hooks.releaseShaderState, kDefaultModule.releaseShaderState);
    PickHook(s_Module.loadErrorShader, hooks.loadErrorShader, kDefaultModule.loadErrorShader);
    PickHook(s_Module.preloadAlwaysIncludedShaders, hooks.preloadAlwaysIncludedShaders,
             kDefaultModule.preloadAlwaysIncludedShaders);
    PickHook(s_Module.processPendingShaderChecks, hooks.processPendingShaderChecks,
             kDefaultModule.processPendingShaderChecks);
    PickHook(s_Module.setBuiltinTimeAndColorSpaceParams, hooks.setBuiltinTimeAndColorSpaceParams,
             kDefaultModule.setBuiltinTimeAndColorSpaceParams);
    PickHook(s_Module.invalidateAllMaterialProperties, hooks.invalidateAllMaterialProperties,
             kDefaultModule.invalidateAllMaterialProperties);
    PickHook(s_Module.updateProceduralMaterials, hooks.updateProceduralMaterials,
             kDefaultModule.updateProceduralMaterials);
    PickHook(s_Module.createTemporaryRenderTexturePool, hooks.createTemporaryRenderTexturePool,
             kDefaultModule.createTemporaryRenderTexturePool);
    PickHook(s_Module.destroyTemporaryRenderTexturePool, hooks.destroyTemporaryRenderTexturePool,
             kDefaultModule.destroyTemporaryRenderTexturePool);
    PickHook(s_Module.releaseTemporaryRenderTextures, hooks.releaseTemporaryRenderTextures,
             kDefaultModule.releaseTemporaryRenderTextures);
    PickHook(s_Module.updateRendererVisibility, hooks.updateRendererVisibility,
             kDefaultModule.updateRendererVisibility);
    PickHook(s_Module.endOfFrameRenderers, hooks.endOfFrameRenderers, kDefaultModule.endOfFrameRenderers);
    PickHook(s_Module.updateAllRenderers, hooks.updateAllRenderers, kDefaultModule.updateAllRenderers);
    PickHook(s_Module.renderOffscreenCameras, hooks.renderOffscreenCameras, kDefaultModule.renderOffscreenCameras);
    PickHook(s_Module.renderCameras, hooks.renderCameras, kDefaultModule.renderCameras);
    PickHook(s_Module.updateSkinnedMeshes, hooks.updateSkinnedMeshes, kDefaultModule.updateSkinnedMeshes);
    PickHook(s_Module.applyCurrentQualityLevel, hooks.applyCurrentQualityLevel,
             kDefaultModule.applyCurrentQualityLevel);
    PickHook(s_Module.releaseSharedLightingBuffers, hooks.releaseSharedLightingBuffers,
             kDefaultModule.releaseSharedLightingBuffers);
    PickHook(s_Module.mergeAdditiveLightmaps, hooks.mergeAdditiveLightmaps, kDefaultModule.mergeAdditiveLightmaps);
    PickHook(s_Module.isGIPresent, hooks.isGIPresent, kDefaultModule.isGIPresent);
    PickHook(s_Module.cleanupGIRuntimeManagers, hooks.cleanupGIRuntimeManagers,
             kDefaultModule.cleanupGIRuntimeManagers);
    PickHook(s_Module.loadLevelGIData, hooks.loadLevelGIData, kDefaultModule.loadLevelGIData);
    PickHook(s_Module.physicsAfterLoad, hooks.physicsAfterLoad, kDefaultModule.physicsAfterLoad);
    PickHook(s_Module.createGUIManager, hooks.createGUIManager, kDefaultModule.createGUIManager);
    PickHook(s_Module.destroyGUIManager, hooks.destroyGUIManager, kDefaultModule.destroyGUIManager);
    PickHook(s_Module.handleQueuedGUIEvents, hooks.handleQueuedGUIEvents, kDefaultModule.handleQueuedGUIEvents);
    PickHook(s_Module.repaintGUI, hooks.repaintGUI, kDefaultModule.repaintGUI);
    PickHook(s_Module.guiMouseUsed, hooks.guiMouseUsed, kDefaultModule.guiMouseUsed);
    PickHook(s_Module.clearGUIEventQueue, hooks.clearGUIEventQueue, kDefaultModule.clearGUIEventQueue);
    PickHook(s_Module.setDefaultGUIFont, hooks.setDefaultGUIFont, kDefaultModule.setDefaultGUIFont);
    PickHook(s_Module.cleanupTextRendering, hooks.cleanupTextRendering, kDefaultModule.cleanupTextRendering);
    PickHook(s_Module.updateWebArchiveStreams, hooks.updateWebArchiveStreams, kDefaultModule.updateWebArchiveStreams);
    PickHook(s_Module.finishPendingParticleUpdates, hooks.finishPendingParticleUpdates,
             kDefaultModule.finishPendingParticleUpdates);
    PickHook(s_Module.currentQualityAntiAliasing, hooks.currentQualityAntiAliasing,
             kDefaultModule.currentQualityAntiAliasing);
    PickHook(s_Module.writeImagePNG, hooks.writeImagePNG, kDefaultModule.writeImagePNG);
    PickHook(s_Module.getCameraScreenRect, hooks.getCameraScreenRect, kDefaultModule.getCameraScreenRect);
    PickHook(s_Module.beginSuperSizeCapture, hooks.beginSuperSizeCapture, kDefaultModule.beginSuperSizeCapture);
    PickHook(s_Module.prepareSuperSizeTile, hooks.prepareSuperSizeTile, kDefaultModule.prepareSuperSizeTile);
    PickHook(s_Module.endSuperSizeCapture, hooks.endSuperSizeCapture, kDefaultModule.endSuperSizeCapture);
}

const PlayerPlatformHooks& GetPlayerPlatformHooks() { return s_Platform; }

void SetPlayerPlatformHooks(const PlayerPlatformHooks& hooks)
{
    PickHook(s_Platform.getTimeSinceStartup, hooks.getTimeSinceStartup, kDefaultPlatform.getTimeSinceStartup);
    PickHook(s_Platform.platformInit, hooks.platformInit, kDefaultPlatform.platformInit);
    PickHook(s_Platform.shutdownInput, hooks.shutdownInput, kDefaultPlatform.shutdownInput);
    PickHook(s_Platform.syncPreferences, hooks.syncPreferences, kDefaultPlatform.syncPreferences);
    PickHook(s_Platform.sendHardwareStatsReport, hooks.sendHardwareStatsReport,
             kDefaultPlatform.sendHardwareStatsReport);
    PickHook(s_Platform.releaseHardwareStatsReport, hooks.releaseHardwareStatsReport,
             kDefaultPlatform.releaseHardwareStatsReport);
    PickHook(s_Platform.processPlatformEvents, hooks.processPlatformEvents, kDefaultPlatform.processPlatformEvents);
    PickHook(s_Platform.drainScriptMessages, hooks.drainScriptMessages, kDefaultPlatform.drainScriptMessages);
    PickHook(s_Platform.processGameCenterCallbacks, hooks.processGameCenterCallbacks,
             kDefaultPlatform.processGameCenterCallbacks);
    PickHook(s_Platform.frameRateChanged, hooks.frameRateChanged, kDefaultPlatform.frameRateChanged);
}

void ResetPlayerHooks()
{
    s_GfxDevice = kDefaultGfxDevice;
    s_Screen = kDefaultScreen;
    s_Module = kDefaultModule;
    s_Platform = kDefaultPlatform;
}

double GetTimeSinceStartup() { return s_Platform.getTimeSinceStartup(); }

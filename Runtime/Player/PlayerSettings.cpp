/*
 * Creates the player's configuration with its defaults, moves it through serialization, and gives
 * the engine its default cursor and active colour space. One Transfer template serves reads,
 * writes, reference walks and type tree generation, so the order of its statements is the stored
 * layout. Class initialization registers the old field names and the colour space hook. The cursor
 * is applied later, either in the post-initialize step or on an awake in mode 1 or 2 with a
 * device. Whether linear colour is supported is a process-wide flag outside the settings object,
 * so the reported colour space can change while the stored choice stays the same.
 */
#include "Runtime/Player/PlayerSettings.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Player/PlayerGfxDeviceHooks.h"
#include "Runtime/Player/Internal/ReservedBytes.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"

#include <atomic>
#include <type_traits>

namespace {

// The texture is known here only by its class number, which lets ApplyDefaultCursor ask for a
// texture without depending on the texture class itself.
constexpr int kTexture2DClassID = 28;
// The type tree marks the hotspot as a value edited as a whole.
constexpr UInt32 kCursorHotspotMetaFlags = 0x200000;
// The two awake modes of the object model after which the settings set the cursor themselves; a load from
// a file (mode 3) is neither: the graphics stage sets the cursor of loaded settings.
bool AwakeModeSetsCursor(int awakeMode) { return awakeMode == 1 || awakeMode == 2; }

// Starts clear, so linear colour is not reported until someone sets it. Relaxed access keeps a set
// and a get on different threads free of a data race but orders no other memory: do not use this
// flag to publish other state.
std::atomic<bool> s_GraphicsSupportsLinearColorSpace{false};

// "Vector2f" {"x", "y"}.
struct Vector2fField {
    // A reference, so a read through the wrapper lands directly in the caller's vector. The
    // wrapper must not outlive that vector.
    Vector2f& value;

    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
    }
};

// Moves a vector as one named node with two float children. The branch is chosen at compile time
// by transfer kind. Both branches visit x, then y, under the same name and flags, so the generated
// tree describes the bytes that the other kinds move.
template <class TransferFunction>
void TransferVector2f(TransferFunction& transfer, Vector2f& value, const char* name, UInt32 metaFlags)
{
    Vector2fField field{value};
    if constexpr (kIsTypeTreeKind<TransferFunction>) {
        // Entered by hand so the node carries the vector's offset, not the wrapper's.
        transfer.EnterField(name, Vector2fField::GetTypeString(), &value, metaFlags);
        field.Transfer(transfer);
        // Closes the vector's node; otherwise the next settings field would be declared as one of
        // its children.
        transfer.LeaveField();
    } else {
        transfer.Transfer(field, name, metaFlags);
    }
}

void InitializePlayerSettingsClass()
{
    // Each pair below gives the old name first, then the current one. They matter when data is
    // read by its type tree: a value stored as defaultWebScreenWidth then reaches
    // defaultScreenWidthWeb. The native form carries no names and goes by position.
    const char* typeName = PlayerSettings::GetClassStringStatic();
    RegisterFieldRename(typeName, "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterFieldRename(typeName, "defaultWebScreenHeight", "defaultScreenHeightWeb");
    RegisterFieldRename(typeName, "iPhoneBundleIdentifier", "bundleIdentifier");
    RegisterFieldRename(typeName, "iPhoneBundleVersion", "bundleVersion");
    RegisterFieldRename(typeName, "enableHWStatistics", "submitAnalytics");
    // Installs a function rather than a value, so each query sees the settings and the capability
    // flag as they are at that moment.
    SetActiveColorSpaceHook(&GetPlayerSettingsActiveColorSpace);
}

// The graphics stage has made the device by now: no device test.
void PostInitializePlayerSettingsClass()
{
    // This is how settings loaded from a file get their cursor, since their awake in mode 3 skips
    // it. With slot 0 empty, nothing happens.
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->ApplyDefaultCursor();
}

}  // namespace

// The string becomes the node's type in the type tree, so it is part of the stored format although
// the struct holds just an instance ID.
const char* Texture2DReference::GetTypeString() { return "PPtr<Texture2D>"; }

const char* AspectRatios::GetTypeString() { return "AspectRatios"; }

// These values are also what a field keeps when data read by its type tree lacks it: old data
// without accelerometerFrequency leaves 60. Members not listed, such as the aspect switches and
// texture references, start from their own initializers. A new plain bool or integer must be added
// here, or it starts indeterminate.
PlayerSettings::PlayerSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      bundleIdentifier("com.Company.ProductName"),
      bundleVersion("1.0"),
      defaultScreenWidth(1024),
      defaultScreenHeight(768),
      defaultScreenWidthWeb(960),
      defaultScreenHeightWeb(600),
      displayResolutionDialog(1),
      defaultIsFullScreen(true),
      defaultIsNativeResolution(true),
      targetResolution(0),
      use32BitDisplayBuffer(true),
      disableDepthAndStencilBuffers(false),
      runInBackground(false),
      visibleInBackground(false),
      captureSingleScreen(false),
      resizableWindow(false),
      forceSingleInstance(false),
      macFullscreenMode(2),
      d3d9FullscreenMode(1),
      d3d11FullscreenMode(1),
      cursorHotspot(0.0f, 0.0f),
      defaultScreenOrientation(4),
      allowedAutorotateToPortrait(true),
      allowedAutorotateToPortraitUpsideDown(true),
      allowedAutorotateToLandscapeRight(true),
      allowedAutorotateToLandscapeLeft(true),
      useOSAutorotation(true),
      m_RenderingPath(1),
      m_MobileRenderingPath(1),
      m_ActiveColorSpace(0),
      m_MTRendering(true),
      m_MobileMTRendering(false),
      m_UseDX11(true),
      m_Stereoscopic3D(false),
      gpuSkinning(false),
      targetGlesGraphics(-1),
      targetIOSGraphics(-1),
      videoMemoryForVertexBuffers(0),
      iosShowActivityIndicatorOnLoading(-1),
      iosAppInBackgroundBehavior(0),
      accelerometerFrequency(60),
      overrideIPodMusic(false),
      prepareIOSForRecording(false),
      targetDevice(2),
      submitAnalytics(false),  // the hardware report is opt-in
      usePlayerLog(true),
      bakeCollisionMeshes(false),
      AndroidProfiler(false),
      androidShowActivityIndicatorOnLoading(-1),
      xboxPIXTextureCapture(false),
      xboxEnableAvatar(false),
      xboxEnableKinect(false),
      xboxEnableKinectAutoTracking(false),
      xboxEnableFitness(false),
      xboxSpeechDB(0),
      xboxEnableHeadOrientation(false),
      xboxEnableGuest(false),
      xboxOneResolution(0),
      xboxOneDisableKinectGpuReservation(false),
      psp2PowerMode(0),
      psp2AcquireBGM(true),
      metroEnableIndependentInputSource(false),
      metroEnableLowLatencyPresentationAPI(false)
{
}

PlayerSettings::~PlayerSettings() = default;

void PlayerSettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (!AwakeModeSetsCursor(awakeMode))
        return;
    // Without a device the cursor is left alone, even in mode 1 or 2; the post-initialize step can
    // still apply it once the settings are in slot 0.
    if (!GetPlayerGfxDeviceHooks().isGfxDevice())
        return;
    ApplyDefaultCursor();
}

// Values outside a range move to its nearest end: a rendering path of 7 becomes 3, and a colour
// space of -1 becomes 0.
void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = m_RenderingPath < 0 ? 0 : (m_RenderingPath > 3 ? 3 : m_RenderingPath);
    m_ActiveColorSpace = m_ActiveColorSpace < 0 ? 0 : (m_ActiveColorSpace > 1 ? 1 : m_ActiveColorSpace);
}

int PlayerSettings::GetColorSpace() const
{
    // The stored choice is not overwritten: with m_ActiveColorSpace at 1 the answer is 0 while the
    // flag is clear and 1 once it is set.
    return GetGraphicsSupportsLinearColorSpace() ? m_ActiveColorSpace : int(kGammaColorSpace);
}

bool PlayerSettings::GetAutoRotationAllowed(unsigned orientation) const
{
    // The index is unsigned, so a caller's -1 arrives as 4294967295 and takes the default branch,
    // as does 4, the auto-rotation value of defaultScreenOrientation.
    switch (orientation) {
    case 0:
        return allowedAutorotateToPortrait;
    case 1:
        return allowedAutorotateToPortraitUpsideDown;
    case 2:
        return allowedAutorotateToLandscapeRight;
    case 3:
        return allowedAutorotateToLandscapeLeft;
    default:
        VEXIL_ERROR("orientation out of range");
        return false;
    }
}

bool PlayerSettings::IsRenderingAPIAllowed(int api) const
{
    // -1 needs its own test because it is below every API number and would otherwise refuse them
    // all. A target of 3 allows 2 and 3 and refuses 4.
    return targetIOSGraphics == -1 || targetIOSGraphics >= api;
}

void PlayerSettings::ApplyDefaultCursor() const
{
    // SetDefaultCursor is called whatever the lookup yields. A zero reference or an object of
    // another class leaves no cursor set.
    const Object* texture = PPtrToObjectOfClass(defaultCursor.instanceID, kTexture2DClassID);
    SetDefaultCursor(texture, cursorHotspot.x, cursorHotspot.y);
}

template <class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // In the native form, fields are found by position, so inserting, removing or moving a
    // statement below shifts all that follows. The repairs sit directly after their fields and run
    // in every transfer kind; a write therefore emits the old value first and repairs the one in
    // memory afterwards.
    transfer.DeclareVersion(kVersion);

    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    // A bool takes one byte; the padding brings the next integer to a multiple of four.
    transfer.AlignTo4();

    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(targetGlesGraphics, "targetGlesGraphics");
    // Older data stored "automatic" as 0.
    if (targetGlesGraphics == 0)
        targetGlesGraphics = -1;
    // IsRenderingAPIAllowed compares this field with small API numbers, so the old 9000 has to
    // become 4, Metal's number in that scale.
    transfer.Transfer(targetIOSGraphics, "targetIOSGraphics");
    // Older data stored Metal as 9000.
    if (targetIOSGraphics == 9000)
        targetIOSGraphics = 4;
    // 2 becomes 0, 1 becomes 6, and others such as 3 stay. Neither result is 1 or 2, so
    // transferring the same object again changes nothing more.
    transfer.Transfer(targetResolution, "targetResolution");
    // Older numbering of the resolution choices.
    if (targetResolution == 2)
        targetResolution = 0;
    else if (targetResolution == 1)
        targetResolution = 6;
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    // The position is already a multiple of four here, so no bytes are added, but the type tree
    // still marks the field as aligned.
    transfer.AlignTo4();

    transfer.Transfer(companyName, "companyName");
    transfer.Transfer(productName, "productName");
    transfer.Transfer(cloudProjectId, "cloudProjectId");

    transfer.Transfer(defaultCursor, "defaultCursor");
    TransferVector2f(transfer, cursorHotspot, "cursorHotspot", kCursorHotspotMetaFlags);
    // One stored byte with no member behind it: reads skip whatever it holds and writes put 0.
    TransferReservedBytes(transfer, 1);
    transfer.AlignTo4();

    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_MobileRenderingPath, "m_MobileRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");

    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_MobileMTRendering, "m_MobileMTRendering");
    transfer.Transfer(m_UseDX11, "m_UseDX11");
    transfer.Transfer(m_Stereoscopic3D, "m_Stereoscopic3D");
    transfer.AlignTo4();

    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(iosAppInBackgroundBehavior, "iosAppInBackgroundBehavior");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");

    transfer.Transfer(allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(disableDepthAndStencilBuffers, "disableDepthAndStencilBuffers");
    transfer.AlignTo4();

    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(defaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    // This stored name and the next contain spaces and differ from their members; reads by type
    // tree look for exactly these strings.
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(submitAnalytics, "submitAnalytics");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(bakeCollisionMeshes, "bakeCollisionMeshes");
    transfer.Transfer(forceSingleInstance, "forceSingleInstance");
    transfer.Transfer(resizableWindow, "resizableWindow");
    // No alignment follows this byte. Eleven bools and the byte make 12, the seven bools below
    // make 19, and the padding after them gives 20.
    TransferReservedBytes(transfer, 1);

    transfer.Transfer(gpuSkinning, "gpuSkinning");
    transfer.Transfer(xboxPIXTextureCapture, "xboxPIXTextureCapture");
    transfer.Transfer(xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxEnableFitness, "xboxEnableFitness");
    transfer.Transfer(visibleInBackground, "visibleInBackground");
    transfer.AlignTo4();

    transfer.Transfer(macFullscreenMode, "macFullscreenMode");
    transfer.Transfer(d3d9FullscreenMode, "d3d9FullscreenMode");
    transfer.Transfer(d3d11FullscreenMode, "d3d11FullscreenMode");
    transfer.AlignTo4();

    transfer.Transfer(xboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(xboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Transfer(xboxEnableGuest, "xboxEnableGuest");
    transfer.AlignTo4();

    transfer.Transfer(xboxOneResolution, "xboxOneResolution");
    transfer.AlignTo4();

    transfer.Transfer(ps3SplashScreen, "ps3SplashScreen");
    transfer.Transfer(videoMemoryForVertexBuffers, "videoMemoryForVertexBuffers");
    transfer.Transfer(psp2PowerMode, "psp2PowerMode");
    transfer.Transfer(psp2AcquireBGM, "psp2AcquireBGM");
    transfer.AlignTo4();

    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    // Five switches take five bytes, padded to eight.
    transfer.AlignTo4();

    transfer.Transfer(bundleIdentifier, "bundleIdentifier");
    transfer.Transfer(bundleVersion, "bundleVersion");

    transfer.Transfer(preloadedAssets, "preloadedAssets");

    transfer.Transfer(metroEnableIndependentInputSource, "metroEnableIndependentInputSource");
    transfer.Transfer(metroEnableLowLatencyPresentationAPI, "metroEnableLowLatencyPresentationAPI");
    transfer.Transfer(xboxOneDisableKinectGpuReservation, "xboxOneDisableKinectGpuReservation");
    transfer.AlignTo4();
}

VEXIL_IMPLEMENT_OBJECT_CLASS(PlayerSettings, 129, false)

PlayerSettings& GetPlayerSettings() { return GetLoadedManagerInSlot<PlayerSettings>(ManagerContext::kPlayerSettings); }

PlayerSettings* GetPlayerSettingsPtr() { return GetManagerInSlot<PlayerSettings>(ManagerContext::kPlayerSettings); }

void SetGraphicsSupportsLinearColorSpace(bool supported)
{
    s_GraphicsSupportsLinearColorSpace.store(supported, std::memory_order_relaxed);
}

bool GetGraphicsSupportsLinearColorSpace()
{
    return s_GraphicsSupportsLinearColorSpace.load(std::memory_order_relaxed);
}

int GetPlayerSettingsActiveColorSpace()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // -1 lets a caller tell missing settings from gamma, which is 0.
    return settings != nullptr ? settings->GetColorSpace() : int(kUninitializedColorSpace);
}

int GetIOSAudioSessionCategory(const PlayerSettings& settings)
{
    // Tested first, so with both options set the category is 4, not 2.
    if (settings.prepareIOSForRecording)
        return 4;
    return settings.overrideIPodMusic ? 2 : 1;
}

// Independent of the recording option: recording alone gives category 4 with mixing, while both
// options give 4 without it.
bool GetIOSAudioSessionMixesWithOthers(const PlayerSettings& settings) { return !settings.overrideIPodMusic; }

void RegisterPlayerSettingsClassLifecycle()
{
    // This only hands over the callbacks. The renames, the hook and the cursor take effect when
    // those callbacks are run.
    SetClassLifecycleCallbacks(PlayerSettings::GetClassIDStatic(), &PlayerSettings::RegisterClass,
                               &InitializePlayerSettingsClass, &PostInitializePlayerSettingsClass, nullptr);
}

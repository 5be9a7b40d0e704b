#pragma once
// PlayerSettings: the project's player configuration (identity, resolution and presentation, orientations,
// rendering choices, iOS options, and fields of other targets that are only carried through serialization).
// A global manager in manager-context slot 0, loaded once from "mainData" and only read afterwards, on the
// main thread, without a lock. Fields carry their stored names.
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

#include <vector>

// The texture classes live above the player: a texture field is kept by instance ID and stored as
// "PPtr<Texture2D>".
struct Texture2DReference {
    SInt32 instanceID = 0;

    static const char* GetTypeString();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.VisitPPtr(instanceID);
    }
};

// The five aspect-ratio switches, stored as "AspectRatios" with "bool" children "4:3", "5:4", "16:10",
// "16:9", "Others" in that order.
struct AspectRatios {
    bool aspect4by3 = true;
    bool aspect5by4 = true;
    bool aspect16by10 = true;
    bool aspect16by9 = true;
    bool others = true;

    static const char* GetTypeString();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(aspect4by3, "4:3");
        transfer.Transfer(aspect5by4, "5:4");
        transfer.Transfer(aspect16by10, "16:10");
        transfer.Transfer(aspect16by9, "16:9");
        transfer.Transfer(others, "Others");
    }
};

class PlayerSettings : public GlobalGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(PlayerSettings, GlobalGameManager)
public:
    static constexpr int kVersion = 6;

    PlayerSettings(MemoryLabel label, ObjectCreationMode mode);
    ~PlayerSettings() override;

    // Sets the default cursor when made by code or after a reset (modes 1 and 2) and a device exists.
    void AwakeFromLoad(int awakeMode) override;
    // Clamps m_RenderingPath to 0..3 and m_ActiveColorSpace to 0..1.
    void CheckConsistency() override;

    // m_ActiveColorSpace while the graphics layer reports linear support, else gamma (0).
    int GetColorSpace() const;
    int GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    // Index 0-3: portrait, portrait upside down, landscape right, landscape left. Above 3 logs
    // "orientation out of range" and answers false.
    bool GetAutoRotationAllowed(unsigned orientation) const;
    // Whether the rendering API numbered api (2 OpenGL ES 2.0, 3 OpenGL ES 3.0, 4 Metal) may be selected:
    // targetIOSGraphics is -1 (automatic) or at least api.
    bool IsRenderingAPIAllowed(int api) const;

    // Dereferences defaultCursor (loading it when needed) and sets it as the default cursor with the hotspot.
    void ApplyDefaultCursor() const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Identity.
    LabeledString companyName;
    LabeledString productName;
    LabeledString cloudProjectId;
    LabeledString bundleIdentifier;
    LabeledString bundleVersion;

    // Resolution, presentation and cursor.
    SInt32 defaultScreenWidth;
    SInt32 defaultScreenHeight;
    SInt32 defaultScreenWidthWeb;
    SInt32 defaultScreenHeightWeb;
    SInt32 displayResolutionDialog;
    bool defaultIsFullScreen;
    bool defaultIsNativeResolution;
    AspectRatios m_SupportedAspectRatios;
    SInt32 targetResolution;
    bool use32BitDisplayBuffer;
    bool disableDepthAndStencilBuffers;
    bool runInBackground;
    bool visibleInBackground;
    bool captureSingleScreen;
    bool resizableWindow;
    bool forceSingleInstance;
    SInt32 macFullscreenMode;
    SInt32 d3d9FullscreenMode;
    SInt32 d3d11FullscreenMode;
    Texture2DReference defaultCursor;
    Vector2f cursorHotspot;

    // Orientation: 0 portrait, 1 portrait upside down, 2 landscape right, 3 landscape left, 4 auto-rotation.
    SInt32 defaultScreenOrientation;
    bool allowedAutorotateToPortrait;
    bool allowedAutorotateToPortraitUpsideDown;
    bool allowedAutorotateToLandscapeRight;
    bool allowedAutorotateToLandscapeLeft;
    bool useOSAutorotation;

    // Rendering.
    SInt32 m_RenderingPath;
    SInt32 m_MobileRenderingPath;
    SInt32 m_ActiveColorSpace;  // 0 gamma, 1 linear
    bool m_MTRendering;
    bool m_MobileMTRendering;
    bool m_UseDX11;
    bool m_Stereoscopic3D;
    bool gpuSkinning;
    SInt32 targetGlesGraphics;  // -1 automatic
    SInt32 targetIOSGraphics;   // highest API the shell may select; -1 automatic
    SInt32 videoMemoryForVertexBuffers;

    // iOS.
    SInt32 iosShowActivityIndicatorOnLoading;
    SInt32 iosAppInBackgroundBehavior;  // 0 or 1: one more frame, then the player pauses on resign-active
    SInt32 accelerometerFrequency;      // Hz; 0 or less leaves the accelerometer off
    bool overrideIPodMusic;             // stored as "Override IPod Music"
    bool prepareIOSForRecording;        // stored as "Prepare IOS For Recording"; wins over the previous one
    SInt32 targetDevice;

    // Other fields.
    bool submitAnalytics;
    bool usePlayerLog;
    bool bakeCollisionMeshes;
    std::vector<PPtr<Object>> preloadedAssets;
    bool AndroidProfiler;
    SInt32 androidShowActivityIndicatorOnLoading;
    bool xboxPIXTextureCapture;
    bool xboxEnableAvatar;
    bool xboxEnableKinect;
    bool xboxEnableKinectAutoTracking;
    bool xboxEnableFitness;
    UInt32 xboxSpeechDB;
    bool xboxEnableHeadOrientation;
    bool xboxEnableGuest;
    SInt32 xboxOneResolution;
    bool xboxOneDisableKinectGpuReservation;
    Texture2DReference ps3SplashScreen;
    SInt32 psp2PowerMode;
    bool psp2AcquireBGM;
    bool metroEnableIndependentInputSource;
    bool metroEnableLowLatencyPresentationAPI;
};

// The settings in slot 0; the caller knows they are loaded (from the no-graphics start-up stage on).
PlayerSettings& GetPlayerSettings();
// Null while slot 0 is empty.
PlayerSettings* GetPlayerSettingsPtr();

// The graphics capability GetColorSpace consults: clear until the graphics layer reports that its device
// can render in linear colour space.
void SetGraphicsSupportsLinearColorSpace(bool supported);
bool GetGraphicsSupportsLinearColorSpace();
// The answer of the engine-wide GetActiveColorSpace: the settings' GetColorSpace, -1 without settings.
// The class's initialize step installs it.
int GetPlayerSettingsActiveColorSpace();

// Audio session choice handed to the audio engine kit when the audio integration starts: the category
// (4 when preparing for recording, else 2 when overriding the iPod music, else 1) and whether other audio
// mixes in (set exactly when the iPod music is not overridden).
int GetIOSAudioSessionCategory(const PlayerSettings& settings);
bool GetIOSAudioSessionMixesWithOthers(const PlayerSettings& settings);

// Class 129's lifecycle callbacks: register (GlobalGameManager first), initialize (the old field names),
// post-initialize (the default cursor when the settings exist).
void RegisterPlayerSettingsClassLifecycle();

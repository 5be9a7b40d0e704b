/*
 * Holds a table of built-in quality levels and carries the level in use out to the texture,
 * rendering and screen code. Reset fills the level list from the table, CheckConsistency forces
 * values and index into range, and AwakeFromLoad picks the index from the preferences before
 * ApplySettings pushes the level through the hook tables. These methods share the list and the
 * current index; GetCurrent indexes without a bounds check, so the index must lie within the list
 * before a level is applied or read. The player reaches the same path through two callbacks that
 * cope with an absent manager.
 */
#include "Runtime/GraphicsDevice/QualitySettings.h"

#include "Runtime/GraphicsDevice/GfxRenderingHooks.h"
#include "Runtime/GraphicsDevice/GfxTextureHooks.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Platform/iOS/PlayerPrefs.h"
#include "Runtime/Player/PlayerQualityHooks.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

#include <algorithm>

namespace {

// Filled by position in the table below, so moving or inserting a member shifts the meaning of the
// later columns in each row.
struct DefaultLevel {
    const char* name;
    SInt32 pixelLightCount, shadows, shadowResolution, shadowCascades;
    float shadowDistance;
    SInt32 blendWeights, textureQuality, anisotropicTextures, antiAliasing, vSyncCount;
    UInt8 softParticles, softVegetation, realtimeReflectionProbes, billboardsFaceCameraPosition;
    float lodBias;
    SInt32 particleRaycastBudget;
};

// The row position is the level number, so kQualityGood (3) and kQualityFantastic (5) depend on
// this order. A missing row would still compile, but leave a null name, from which no std::string
// can be built.
const DefaultLevel kDefaults[kDefaultQualityLevelCount] = {
    {"Fastest", 0, 0, 0, 1, 15, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0.3f, 4},
    {"Fast", 0, 0, 0, 1, 20, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0.4f, 16},
    {"Simple", 1, 1, 0, 1, 20, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0.7f, 64},
    {"Good", 2, 2, 1, 2, 40, 2, 0, 1, 0, 1, 0, 1, 1, 1, 1.0f, 256},
    {"Beautiful", 3, 2, 2, 2, 70, 4, 0, 2, 2, 1, 1, 1, 1, 1, 1.5f, 1024},
    {"Fantastic", 4, 2, 2, 4, 150, 4, 0, 2, 2, 1, 1, 1, 1, 1, 2.0f, 4096},
};

}  // namespace

QualitySetting GetDefaultQualitySetting(SInt32 level)
{
    // Out-of-range levels give the nearest row: -1 yields "Fastest", 9 yields "Fantastic".
    const DefaultLevel& d = kDefaults[std::clamp<SInt32>(level, 0, kDefaultQualityLevelCount - 1)];
    QualitySetting setting;
    setting.name = d.name;
    setting.pixelLightCount = d.pixelLightCount;
    setting.shadows = d.shadows;
    setting.shadowResolution = d.shadowResolution;
    // The same for each row and therefore no table column, like maximumLODLevel below. The cascade
    // splits and reserved are not assigned here and keep their member initialisers.
    setting.shadowProjection = 1;
    setting.shadowCascades = d.shadowCascades;
    setting.shadowDistance = d.shadowDistance;
    setting.blendWeights = d.blendWeights;
    setting.textureQuality = d.textureQuality;
    setting.anisotropicTextures = d.anisotropicTextures;
    setting.antiAliasing = d.antiAliasing;
    setting.vSyncCount = d.vSyncCount;
    setting.softParticles = d.softParticles;
    setting.softVegetation = d.softVegetation;
    setting.realtimeReflectionProbes = d.realtimeReflectionProbes;
    setting.billboardsFaceCameraPosition = d.billboardsFaceCameraPosition;
    setting.lodBias = d.lodBias;
    setting.maximumLODLevel = 0;
    setting.particleRaycastBudget = d.particleRaycastBudget;
    return setting;
}

// Works in place on one level. Fields not mentioned, such as the name, the cascade splits and
// particleRaycastBudget, stay as they are.
void QualitySetting::Clamp()
{
    pixelLightCount = std::max(pixelLightCount, 0);
    shadows = std::clamp(shadows, 0, 2);
    shadowResolution = std::clamp(shadowResolution, 0, 3);
    shadowProjection = std::clamp(shadowProjection, 0, 1);
    shadowCascades = std::clamp(shadowCascades, 1, 4);
    // 3 passes the range clamp but is no valid cascade count, so it drops to 2; 9 has already
    // become 4.
    if (shadowCascades == 3)
        shadowCascades = 2;
    // Rounds down to the nearest of 0, 2, 4 and 8: 3 gives 2, 5 gives 4, 9 gives 8, and 1 or a
    // negative count gives 0.
    if (antiAliasing <= 1)
        antiAliasing = 0;
    else if (antiAliasing < 4)
        antiAliasing = 2;
    else if (antiAliasing < 8)
        antiAliasing = 4;
    else
        antiAliasing = 8;
    shadowDistance = std::max(shadowDistance, 0.0f);
    blendWeights = std::clamp(blendWeights, 1, 4);
    if (blendWeights == 3)
        blendWeights = 2;
    textureQuality = std::clamp(textureQuality, 0, 10);
    anisotropicTextures = std::clamp(anisotropicTextures, 0, 3);
    vSyncCount = std::clamp(vSyncCount, 0, 2);
    // Negated so that NaN, which fails every comparison, also ends as 0; a test for lodBias <= 0
    // would let it through.
    if (!(lodBias > 0.0f))
        lodBias = 0.0f;
    maximumLODLevel = std::clamp(maximumLODLevel, 0, 7);
}

QualitySettings::QualitySettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
QualitySettings::~QualitySettings() = default;

void QualitySettings::Reset()
{
    Super::Reset();
    m_QualitySettings.clear();
    for (SInt32 i = 0; i < kDefaultQualityLevelCount; ++i)
        m_QualitySettings.push_back(GetDefaultQualitySetting(i));
    m_CurrentQuality = kQualityFantastic;
}

void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    // Has to come before the index clamp: with an empty list the upper bound would be -1, below
    // the lower bound, which std::clamp does not allow.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(GetDefaultQualitySetting(kQualityGood));
    for (QualitySetting& level : m_QualitySettings)
        level.Clamp();
    m_CurrentQuality = std::clamp<SInt32>(m_CurrentQuality, 0, SInt32(m_QualitySettings.size()) - 1);
}

void QualitySettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // The index already in the object is the fallback, so without a stored preference the loaded
    // level stays in use.
    const SInt32 stored = PlayerPrefs::GetInt("VexilGraphicsQuality", m_CurrentQuality);
    const SInt32 last = SInt32(m_QualitySettings.size()) - 1;
    // With four levels, a stored 10 becomes 3 and a stored -2 becomes 0.
    m_CurrentQuality = stored < 0 ? 0 : std::min(stored, last);
    ApplySettings(-1, false);
}

// Expects the new index to be set already; previousLevel is the index that was in use before and
// serves just for the comparison that decides on a rebuild.
void QualitySettings::ApplySettings(SInt32 previousLevel, bool refresh)
{
    if (m_QualitySettings.empty())
        return;
    const QualitySetting& level = GetCurrent();
    GetGfxTextureHooks().setMasterTextureLimit(level.textureQuality);
    GetGfxTextureHooks().setAnisoLimit(level.anisotropicTextures);
    // In play mode the larger limit wins: a level asking for 1 with a stripped limit of 3 gives 3.
    // Otherwise the level's own value counts.
    const SInt32 maximumLOD =
        IsInPlayMode() ? std::max(level.maximumLODLevel, m_StrippedMaximumLODLevel) : level.maximumLODLevel;
    GetGfxRenderingHooks().setLODSettings(level.lodBias, maximumLOD);

    // The sign is tested before the cast, since -1, the value for "no previous level", would turn
    // into a huge size_t.
    if (!refresh || previousLevel < 0 || size_t(previousLevel) >= m_QualitySettings.size())
        return;
    const QualitySetting& previous = m_QualitySettings[size_t(previousLevel)];
    if (previous.antiAliasing == level.antiAliasing && previous.vSyncCount == level.vSyncCount)
        return;
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return;
    // The surface is rebuilt by asking for the resolution again: the stored request, else the current screen.
    const Resolution requested = screen->GetRequestedResolutionField();
    const Resolution current = screen->GetCurrentResolution();
    const SInt32 fullScreen = screen->GetRequestedFullScreenField();
    // Each value falls back separately, -1 meaning that none was requested: a stored request of
    // 640 by -1 on a 320 by 480 screen asks for 640 by 480.
    screen->RequestResolution(requested.width != -1 ? requested.width : screen->GetWidth(),
                              requested.height != -1 ? requested.height : screen->GetHeight(),
                              fullScreen != -1 ? fullScreen : (screen->IsFullScreen() ? 1 : 0),
                              requested.refreshRate != -1 ? requested.refreshRate : current.refreshRate);
}

float QualitySettings::GetShadowDistance() const { return GetCurrent().shadowDistance; }

// Changes the entry in the list itself, so the distance stays with that level when another one is
// chosen. Does nothing on an empty list.
void QualitySettings::SetShadowDistance(float distance)
{
    if (!m_QualitySettings.empty())
        m_QualitySettings[size_t(m_CurrentQuality)].shadowDistance = std::max(distance, 0.0f);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(QualitySettings, 47, false)

QualitySettings* GetQualitySettingsPtr() { return GetManagerInSlot<QualitySettings>(ManagerContext::kQualitySettings); }

// Call this once the manager is in its slot; code that may run earlier uses the pointer form and
// tests for null.
QualitySettings& GetQualitySettings() { return *GetQualitySettingsPtr(); }

void RegisterQualitySettingsClassLifecycle()
{
    SetClassLifecycleCallbacks(QualitySettings::GetClassIDStatic(), &QualitySettings::RegisterClass, nullptr, nullptr,
                               nullptr);
}

namespace {

void ApplyCurrentQualityLevel()
{
    if (QualitySettings* settings = GetQualitySettingsPtr())
        settings->ApplySettings(-1, false);
}

// The result tells whether a level exists; on false the output argument is left untouched.
bool CurrentQualityAntiAliasing(SInt32& antiAliasing)
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    // The empty list is ruled out here because GetCurrent would index into it.
    if (settings == nullptr || settings->GetQualitySettings().empty())
        return false;
    antiAliasing = settings->GetCurrent().antiAliasing;
    return true;
}

}  // namespace

// Adds the player callbacks to the class registration, which stays callable alone for users that
// need just the class.
void RegisterQualitySettingsModule()
{
    RegisterQualitySettingsClassLifecycle();
    SetPlayerQualityHooks({
        .applyCurrentQualityLevel = &ApplyCurrentQualityLevel,
        .currentQualityAntiAliasing = &CurrentQualityAntiAliasing,
    });
}

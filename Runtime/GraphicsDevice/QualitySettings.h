#pragma once
// The project's graphics quality levels and the one in use: light, shadow, texture, anti-aliasing, vertical sync
// and level-of-detail choices. A global manager (manager-context slot 11, class 47). Applying a level hands its
// texture limits and level-of-detail values to their owners and, when anti-aliasing or vertical sync changed,
// has the screen surface rebuilt. The level in use at start comes from the preference "VexilGraphicsQuality".
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"

#include <string>
#include <type_traits>
#include <vector>

struct QualitySetting {
    std::string name;
    SInt32 pixelLightCount = 0;
    SInt32 shadows = 0;           // 0-2
    SInt32 shadowResolution = 0;  // 0-3
    SInt32 shadowProjection = 1;  // 0-1
    SInt32 shadowCascades = 1;    // 1, 2 or 4
    float shadowDistance = 0.0f;
    float shadowCascade2Split = 0.33333334f;
    Vector3f shadowCascade4Split = Vector3f(0.06666667f, 0.2f, 0.46666667f);
    SInt32 blendWeights = 1;  // 1, 2 or 4 bones
    SInt32 textureQuality = 0;
    SInt32 anisotropicTextures = 0;
    SInt32 antiAliasing = 0;  // 0, 2, 4 or 8
    UInt8 softParticles = 0;
    UInt8 softVegetation = 0;
    UInt8 realtimeReflectionProbes = 0;
    UInt8 billboardsFaceCameraPosition = 0;
    SInt32 vSyncCount = 0;  // 0-2
    float lodBias = 1.0f;
    SInt32 maximumLODLevel = 0;  // 0-7
    SInt32 particleRaycastBudget = 0;
    float reserved = 512.0f;  // not stored

    static constexpr SInt32 kVersion = 2;
    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // The value limits of every field.
    void Clamp();
};

// The six default levels, "Fastest" to "Fantastic".
enum : SInt32 { kDefaultQualityLevelCount = 6, kQualityGood = 3, kQualityFantastic = 5 };
QualitySetting GetDefaultQualitySetting(SInt32 level);

class QualitySettings : public GlobalGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(QualitySettings, GlobalGameManager)
public:
    static constexpr SInt32 kVersion = 5;

    QualitySettings(MemoryLabel label, ObjectCreationMode mode);
    ~QualitySettings() override;

    // The six default levels, current level 5 ("Fantastic").
    void Reset() override;
    // An empty list gets the default "Good"; every level clamped; the current level within the list.
    void CheckConsistency() override;
    // The preference "VexilGraphicsQuality" (the current level as default) chooses the level, then it is applied.
    void AwakeFromLoad(int awakeMode) override;

    // Hands the current level to the texture limits and the level-of-detail manager; with refresh set and
    // anti-aliasing or vertical sync different from the previous level's, the current resolution is requested
    // again so that the surface is rebuilt.
    void ApplySettings(SInt32 previousLevel, bool refresh);

    std::vector<QualitySetting>& GetQualitySettings() { return m_QualitySettings; }
    const std::vector<QualitySetting>& GetQualitySettings() const { return m_QualitySettings; }
    const QualitySetting& GetCurrent() const { return m_QualitySettings[size_t(m_CurrentQuality)]; }
    SInt32 GetCurrentIndex() const { return m_CurrentQuality; }
    void SetCurrentIndex(SInt32 level) { m_CurrentQuality = level; }
    SInt32 GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }
    void SetStrippedMaximumLODLevel(SInt32 level) { m_StrippedMaximumLODLevel = level; }
    float GetShadowDistance() const;
    void SetShadowDistance(float distance);  // at least 0

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    std::vector<QualitySetting> m_QualitySettings;
    SInt32 m_StrippedMaximumLODLevel = 0;
    SInt32 m_CurrentQuality = 0;
};

QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();
void RegisterQualitySettingsClassLifecycle();
// The class, and the player's quality seams (applying the current level, its anti-aliasing).
void RegisterQualitySettingsModule();

template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.DeclareVersion(kVersion);
    transfer.Transfer(name, "name");
    transfer.Transfer(pixelLightCount, "pixelLightCount");
    transfer.Transfer(shadows, "shadows");
    transfer.Transfer(shadowResolution, "shadowResolution");
    transfer.Transfer(shadowProjection, "shadowProjection");
    transfer.Transfer(shadowCascades, "shadowCascades");
    transfer.Transfer(shadowDistance, "shadowDistance");
    transfer.Transfer(shadowCascade2Split, "shadowCascade2Split");
    transfer.Transfer(shadowCascade4Split, "shadowCascade4Split");
    transfer.Transfer(blendWeights, "blendWeights");
    transfer.Transfer(textureQuality, "textureQuality");
    transfer.Transfer(anisotropicTextures, "anisotropicTextures");
    transfer.Transfer(antiAliasing, "antiAliasing");
    transfer.Transfer(softParticles, "softParticles");
    transfer.Transfer(softVegetation, "softVegetation");
    transfer.Transfer(realtimeReflectionProbes, "realtimeReflectionProbes");
    transfer.Transfer(billboardsFaceCameraPosition, "billboardsFaceCameraPosition");
    transfer.AlignTo4();
    transfer.Transfer(vSyncCount, "vSyncCount");
    transfer.Transfer(lodBias, "lodBias");
    transfer.Transfer(maximumLODLevel, "maximumLODLevel");
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget");
    transfer.AlignTo4();
    // Levels of version 1 kept a "sync to vertical blank" switch in place of the sync count.
    if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>) {
        if (transfer.StoredVersionAtMost(1)) {
            bool syncToVBL = false;
            transfer.Transfer(syncToVBL, "syncToVBL");
            vSyncCount = syncToVBL ? 1 : 0;
        }
    }
}

template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>) {
        return;  // no references
    } else {
        transfer.DeclareVersion(kVersion);
        transfer.Transfer(m_CurrentQuality, "m_CurrentQuality");
        transfer.Transfer(m_QualitySettings, "m_QualitySettings");
        transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
        if constexpr (std::is_same_v<TransferFunction, CheckedReadTransfer>) {
            // Before version 3 the six levels were fields of their own, read over the defaults.
            if (transfer.StoredVersionAtMost(2)) {
                static const char* const kNames[kDefaultQualityLevelCount] = {"Fastest", "Fast",      "Simple",
                                                                              "Good",    "Beautiful", "Fantastic"};
                std::vector<QualitySetting> levels;
                for (SInt32 i = 0; i < kDefaultQualityLevelCount; ++i) {
                    levels.push_back(GetDefaultQualitySetting(i));
                    transfer.Transfer(levels.back(), kNames[i]);
                    if (transfer.StoredVersionAtMost(1))
                        levels.back().shadowProjection = 0;
                }
                m_QualitySettings = levels;
            }
            // Before version 4 the level in use was one of the platform defaults: the mobile one.
            if (transfer.StoredVersionAtMost(3)) {
                SInt32 standalone = 3, webPlayer = 3, mobile = 2, editor = m_CurrentQuality;
                transfer.Transfer(standalone, "m_DefaultStandaloneQuality");
                transfer.Transfer(webPlayer, "m_DefaultWebPlayerQuality");
                transfer.Transfer(mobile, "m_DefaultMobileQuality");
                transfer.Transfer(editor, "m_EditorQuality");
                m_CurrentQuality = mobile;
                if (m_QualitySettings.size() == size_t(kDefaultQualityLevelCount))
                    for (SInt32 i = 0; i < kDefaultQualityLevelCount; ++i)
                        m_QualitySettings[size_t(i)].name = GetDefaultQualitySetting(i).name;
            }
        }
    }
}

#pragma once
// LightmapSettings (class 157, a level manager in manager-context slot 21): the scene's lightmaps, the reference
// to its light-probe set, the realtime GI settings and the realtime GI scene mapping. Renderers index the lightmap
// list with their lightmap index; the render loops bind a renderer's lightmaps from its texture caches; an
// additively loaded level appends its lightmaps here (never past 254). Main thread.
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Rendering/GIKitSceneMapping.h"

#include <cstdint>
#include <memory>
#include <vector>

class LightProbes;
class LoadedObjectQueue;
struct SphericalHarmonicsL2;
struct Vector3f;
class Texture;
class Texture2D;

// One lightmap of the list: the lightmap and its indirect (directional) companion.
struct LightmapData {
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Lightmap, "m_Lightmap");
        transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
    }
};

// The realtime GI settings (stored version 2; version 1 kept the environment lighting as a bool).
struct GISettings {
    float m_BounceScale = 1.0f;
    float m_IndirectOutputScale = 1.0f;  // also the factor of the realtime part of light-probe SH
    float m_AlbedoBoost = 1.0f;
    float m_TemporalCoherenceThreshold = 1.0f;
    uint32_t m_EnvironmentLightingMode = 0;
    bool m_EnableBakedLightmaps = true;
    bool m_EnableRealtimeLightmaps = true;

    static const char* GetTypeString() { return "GISettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The textures bound for a static lightmap index (a pair) and for a realtime one (a triple), kept by instance ID.
struct LightmapTextures {
    PPtr<Texture> lightmap;
    PPtr<Texture> indirect;
};
struct RealtimeLightmapTextures {
    PPtr<Texture> lightmap;
    PPtr<Texture> directionality;
    PPtr<Texture> normal;
};

class LightmapSettings : public LevelGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(LightmapSettings, LevelGameManager)
public:
    // No lightmap index of a renderer names one at or past this; 0xFFFE and 0xFFFF stay "no lightmap".
    static constexpr int kMaxLightmaps = 254;

    LightmapSettings(MemoryLabel label, ObjectCreationMode mode);
    ~LightmapSettings() override;

    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    // Replaces the list and rebuilds the texture cache.
    void SetLightmaps(const std::vector<LightmapData>& lightmaps);
    // Appends the loaded level's lightmaps behind the present ones, never past kMaxLightmaps; a load that
    // would go past is logged and only the first lightmaps that fit are appended.
    void AppendLightmaps(const std::vector<LightmapData>& lightmaps);
    // Each lightmap's textures, one that does not resolve replaced by the built-in default texture.
    void RebuildLightmapTextureCache();
    // Whether the lightmap of the index resolves to a texture.
    bool HasLightmapTexture(int index) const;
    // The cached pair of the index; two empty references past the cache.
    LightmapTextures GetLightmapTextures(int index) const;
    // Replaces the realtime GI's per-atlas textures (count 0 empties them).
    void SetRealtimeLightmapTextures(const RealtimeLightmapTextures* records, int count);
    RealtimeLightmapTextures GetRealtimeLightmapTextures(int index) const;

    int32_t GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int32_t mode) { m_LightmapsMode = mode; }
    // The run-time lightmaps mode: 1 throughout in this system.
    int32_t GetLegacyLightmapMode() const { return m_LegacyLightmapMode; }
    // 0 in this system, whatever the lightmaps mode.
    int GetSecondaryLightmapFlag() const { return 0; }
    const GISettings& GetGISettings() const { return m_GISettings; }
    GISettings& GetGISettings() { return m_GISettings; }
    int32_t GetRuntimeCPUUsage() const { return m_RuntimeCPUUsage; }
    void SetRuntimeCPUUsage(int32_t usage) { m_RuntimeCPUUsage = usage; }
    const GIKitSceneMapping& GetGIKitSceneMapping() const { return m_GIKitSceneMapping; }
    GIKitSceneMapping& GetGIKitSceneMapping() { return m_GIKitSceneMapping; }
    SInt32 GetLightProbesInstanceID() const { return m_LightProbes; }
    void SetLightProbesInstanceID(SInt32 instanceID) { m_LightProbes = instanceID; }
    // The probe set the settings light renderers with: one handed over by code (none is loaded in this system).
    LightProbes* GetLightProbes() const { return m_ProbeSet.get(); }
    void SetLightProbes(std::unique_ptr<LightProbes> probes);
    bool HasLightProbeTetrahedra() const;
    bool HasLightProbeRays() const;
    // The probe set's SH, the realtime part scaled by the GI settings' indirect output scale; false without a
    // probe set or a cell to blend.
    bool GetLightProbeSH(const Vector3f& position, int32_t& hint, SphericalHarmonicsL2& sh) const;
    bool GetLightProbeSHByIndex(int index, SphericalHarmonicsL2& sh) const;
    // The first lightmap's texture; null without lightmaps or when it does not resolve.
    Texture2D* GetFirstLightmap() const;

private:
    // The stored reference to the probe set ("PPtr<LightProbes>"); no class of this system loads one.
    struct StoredLightProbesReference {
        SInt32& instanceID;
        static const char* GetTypeString() { return "PPtr<LightProbes>"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.VisitPPtr(instanceID);
        }
    };

    std::vector<LightmapTextures> m_LightmapTextures;
    std::vector<RealtimeLightmapTextures> m_RealtimeLightmapTextures;
    SInt32 m_LightProbes = 0;
    std::unique_ptr<LightProbes> m_ProbeSet;
    std::vector<LightmapData> m_Lightmaps;
    int32_t m_LegacyLightmapMode = 1;
    int32_t m_LightmapsMode = 1;
    GISettings m_GISettings;
    GIKitSceneMapping m_GIKitSceneMapping;
    int32_t m_RuntimeCPUUsage = 25;
};

// The current scene's settings; null while none is loaded.
LightmapSettings* GetLightmapSettingsPtr();
LightmapSettings& GetLightmapSettings();

// The lightmap mode for rendering: 0 in this system (never dual lightmaps).
inline int LightmapModeForRendering() { return 0; }

// An additive level's lightmaps: when the loaded objects hold a lightmap settings object, the loaded renderers'
// lightmap indices below 0xFFFE (static and realtime) are raised by the lightmaps already present, the loaded
// lightmaps appended to the current settings, and the loaded settings destroyed at once.
void MergeAdditiveLightmaps(LoadedObjectQueue& loaded);

void RegisterLightmapSettingsClassLifecycle();

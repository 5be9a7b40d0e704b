#pragma once
// RenderSettings (class 104, a level manager in manager-context slot 19): the scene's fog, ambient light,
// skybox material, halo and flare settings, default reflection and sun. On load it publishes fog, the halo and
// attenuation textures and the default reflection; the render loops ask it for the ambient colours, the
// effective ambient probe and the fog factor. Its class start-up makes the light registry and the reflection
// probes' holder. Main thread.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/SphericalHarmonics.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

class GfxDevice;
class Light;
namespace Vexil {
class Material;
}
class Texture2D;
class Cubemap;

enum FogMode : int32_t {
    kFogDisabled = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3,
};

enum AmbientMode : int32_t {
    kAmbientSkybox = 0,
    kAmbientTrilight = 1,
    kAmbientFlat = 3,
    kAmbientCustom = 4,
};

class RenderSettings : public LevelGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(RenderSettings, LevelGameManager)
public:
    RenderSettings(MemoryLabel label, ObjectCreationMode mode);
    ~RenderSettings() override;

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Class lifecycle: the field renames, the light registry and the reflection probes' holder; the built-in
    // textures after start-up; both holders deleted at clean-up.
    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

    // Fog.
    bool GetUseFog() const { return m_Fog; }
    // Stores the flag and publishes the fog again (the render-loop core turns fog off around one path).
    void SetUseFog(bool fog);
    int32_t GetFogMode() const { return m_FogMode; }
    void SetFogMode(int32_t mode) { m_FogMode = mode; }
    // m_FogMode while fog is on, else 0.
    int32_t GetEffectiveFogMode() const { return m_Fog ? m_FogMode : int32_t(kFogDisabled); }
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBAf& color) { m_FogColor = color; }
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density) { m_FogDensity = density; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    void SetLinearFog(float start, float end)
    {
        m_LinearFogStart = start;
        m_LinearFogEnd = end;
    }
    // The fog's built-in vectors and keywords from the settings.
    void ApplyFog();
    // 0 without fog, else 1 - exp(-(density x distance)^2) whatever the mode.
    float CalcFogFactor(float distance) const;

    // Ambient.
    const ColorRGBAf& GetAmbientSkyColorSetting() const { return m_AmbientSkyColor; }
    const ColorRGBAf& GetAmbientEquatorColor() const { return m_AmbientEquatorColor; }
    const ColorRGBAf& GetAmbientGroundColor() const { return m_AmbientGroundColor; }
    void SetAmbientColors(const ColorRGBAf& sky, const ColorRGBAf& equator, const ColorRGBAf& ground)
    {
        m_AmbientSkyColor = sky;
        m_AmbientEquatorColor = equator;
        m_AmbientGroundColor = ground;
    }
    float GetAmbientIntensity() const { return m_AmbientIntensity; }
    void SetAmbientIntensity(float intensity) { m_AmbientIntensity = intensity; }
    int32_t GetAmbientMode() const { return m_AmbientMode; }
    void SetAmbientMode(int32_t mode) { m_AmbientMode = mode; }
    SphericalHarmonicsL2& GetStoredAmbientProbe() { return m_AmbientProbe; }
    SphericalHarmonicsL2& GetStoredAmbientProbeInGamma() { return m_AmbientProbeInGamma; }
    // The probe the forward path lights with (never stored).
    const SphericalHarmonicsL2& GetAmbientProbe() const { return m_EffectiveAmbientProbe; }
    void UpdateAmbientProbe();
    // The fixed-function ambient and the three ambient vectors on the device.
    void SetupAmbient(GfxDevice& device) const;
    // The sky colour x intensity (converted in linear colour space), all four channels then halved.
    ColorRGBAf GetFixedFunctionAmbient() const;
    // The sky colour x intensity, unconverted (the light pre-pass and deferred paths).
    ColorRGBAf GetAmbientSkyColor() const { return m_AmbientSkyColor * m_AmbientIntensity; }

    Vexil::Material* GetSkyboxMaterial() const;
    void SetSkyboxMaterial(Vexil::Material* material);

    // Halos and flares.
    float GetHaloStrength() const { return m_HaloStrength; }
    void SetHaloStrength(float strength) { m_HaloStrength = strength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    void SetFlareSettings(float strength, float fadeSpeed)
    {
        m_FlareStrength = strength;
        m_FlareFadeSpeed = fadeSpeed;
    }
    // m_HaloTexture, else the built-in halo, bound to "_HaloFalloff".
    void ApplyHaloTexture() const;
    SInt32 GetSpotCookieInstanceID() const { return m_SpotCookie.GetInstanceID(); }
    Texture2D* GetSpotCookie() const;
    void SetSpotCookie(Texture2D* cookie);
    // Refreshes every live light: 0 texture, halo and flare; 1 halos only; 2 flares only.
    void UpdateAllLights(int what) const;

    // Reflection.
    int32_t GetDefaultReflectionMode() const { return m_DefaultReflectionMode; }
    int32_t GetDefaultReflectionResolution() const { return m_DefaultReflectionResolution; }
    int32_t GetReflectionBounces() const { return m_ReflectionBounces; }
    float GetReflectionIntensity() const { return m_ReflectionIntensity; }
    void SetReflection(int32_t mode, int32_t resolution, int32_t bounces, float intensity)
    {
        m_DefaultReflectionMode = mode;
        m_DefaultReflectionResolution = resolution;
        m_ReflectionBounces = bounces;
        m_ReflectionIntensity = intensity;
    }
    void SetCustomReflection(Cubemap* cubemap);
    void SetGeneratedSkyboxReflection(Cubemap* cubemap);
    void UpdateDefaultReflection() const;

    // The light of m_Sun, else the registry's main light, else null.
    Light* GetSun() const;
    void SetSun(Light* light);

private:
    void SetDefaultSettings();

    bool m_Fog;
    ColorRGBAf m_FogColor;
    int32_t m_FogMode;
    float m_FogDensity;
    float m_LinearFogStart;
    float m_LinearFogEnd;
    ColorRGBAf m_AmbientSkyColor;
    ColorRGBAf m_AmbientEquatorColor;
    ColorRGBAf m_AmbientGroundColor;
    float m_AmbientIntensity;
    int32_t m_AmbientMode;
    PPtr<Vexil::Material> m_SkyboxMaterial;
    float m_HaloStrength;
    float m_FlareStrength;
    float m_FlareFadeSpeed;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Texture2D> m_SpotCookie;
    int32_t m_DefaultReflectionMode;
    int32_t m_DefaultReflectionResolution;
    int32_t m_ReflectionBounces;
    float m_ReflectionIntensity;
    PPtr<Cubemap> m_CustomReflection;
    SphericalHarmonicsL2 m_AmbientProbe;
    SphericalHarmonicsL2 m_AmbientProbeInGamma;
    PPtr<Cubemap> m_GeneratedSkyboxReflection;
    PPtr<Light> m_Sun;
    SphericalHarmonicsL2 m_EffectiveAmbientProbe;
};

// The current scene's settings; null while none is loaded.
RenderSettings* GetRenderSettingsPtr();
RenderSettings& GetRenderSettings();
void RegisterRenderSettingsClassLifecycle();

#pragma once
// Light (class 108): the component that lights the world from its game object's position along the object's
// +Z axis. It keeps the user's settings, their stored form, and what the render loops read every frame: the
// cached world-to-light matrix and position, the final colour in the working colour space, the spot cone's
// factors, the light texture with its matrix mode and keyword, and the fixed-function device record. While it
// is enabled on an active game object it is in the light registry (LightRegistry.h) and keeps its halo and
// flare entries in step. Main thread.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialization/SerializedBitField.h"
#include "Runtime/Textures/Texture.h"

struct Flare;
class GfxDevice;
namespace Vexil {
class Flare;
}

enum LightType : int32_t {
    kLightTypeSpot = 0,
    kLightTypeDirectional = 1,
    kLightTypePoint = 2,
    kLightTypeArea = 3,
};

// How the light's texture maps world positions.
enum LightTextureMode : int32_t {
    kLightTextureSpot = 0,         // the cone's projection
    kLightTexturePoint = 1,        // positions scaled by 1 / range
    kLightTextureDirectional = 2,  // the cookie tiled by its world size
    kLightTextureNone = 3,
};

// The light's built-in keyword: 0 "SPOT" ... 4 "POINT_COOKIE", the first five built-in keywords.
enum LightKeyword : int32_t {
    kLightKeywordSpot = 0,
    kLightKeywordDirectional = 1,
    kLightKeywordDirectionalCookie = 2,
    kLightKeywordPoint = 3,
    kLightKeywordPointCookie = 4,
};

// The lightmapping mode: exactly one of these bits.
enum LightmappingMode : int32_t {
    kLightmappingRealtimeOnly = 1,
    kLightmappingBakedOnly = 2,
    kLightmappingAuto = 4,
};

// A light's shadow settings; stored as "ShadowSettings" (five 4-byte fields).
struct ShadowSettings {
    int32_t m_Type;        // 0 none, 1 hard, 2 soft
    int32_t m_Resolution;  // -1: the quality level's
    float m_Strength;
    float m_Bias;        // 0..10
    float m_NormalBias;  // 0..3

    ShadowSettings() { Reset(); }
    void Reset()
    {
        m_Type = 0;
        m_Resolution = -1;
        m_Strength = 1.0f;
        m_Bias = 0.05f;
        m_NormalBias = 0.4f;
    }
    static const char* GetTypeString() { return "ShadowSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Type, "m_Type", 0x800);
        transfer.Transfer(m_Resolution, "m_Resolution");
        transfer.Transfer(m_Strength, "m_Strength");
        transfer.Transfer(m_Bias, "m_Bias");
        transfer.Transfer(m_NormalBias, "m_NormalBias");
    }
};

// The stored reference to the light's flare asset ("PPtr<Flare>", FlareAsset.h).
struct LightFlareReference {
    SInt32 m_InstanceID = 0;
    static const char* GetTypeString() { return "PPtr<Flare>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.VisitPPtr(m_InstanceID);
    }
};

class Light : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(Light, Behaviour)
public:
    Light(MemoryLabel label, ObjectCreationMode mode);
    ~Light() override;

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Class start-up: the old name of the bounce intensity and the transform message.
    static void InitializeClass();

    // Settings. Each setter refreshes what depends on it.
    LightType GetType() const { return LightType(m_Type); }
    void SetType(LightType type);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float intensity);
    float GetRange() const { return m_Range; }
    void SetRange(float range);
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float angle);
    float GetCookieSize() const { return m_CookieSize; }
    void SetCookieSize(float size);
    Texture* GetCookie() const { return m_Cookie; }
    void SetCookie(Texture* cookie);
    const ShadowSettings& GetShadows() const { return m_Shadows; }
    ShadowSettings& GetWritableShadows() { return m_Shadows; }
    int32_t GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int32_t mode) { m_RenderMode = mode; }
    UInt32 GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(UInt32 mask) { m_CullingMask.m_Bits = mask; }
    int32_t GetLightmapping() const { return m_Lightmapping; }
    void SetLightmapping(int32_t mode) { m_Lightmapping = mode; }
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped; }
    void SetActuallyLightmapped(bool lightmapped) { m_ActuallyLightmapped = lightmapped; }
    float GetBounceIntensity() const { return m_BounceIntensity; }
    void SetBounceIntensity(float intensity) { m_BounceIntensity = intensity; }
    bool GetDrawHalo() const { return m_DrawHalo; }
    void SetDrawHalo(bool drawHalo);
    SInt32 GetStoredFlareID() const { return m_Flare.m_InstanceID; }
    // The stored flare asset reference (the flare drawn unless code hands the light another).
    void SetStoredFlare(Vexil::Flare* flare);
    // The flare drawn: the one code handed the light, else the stored asset's description; null for none.
    Flare* GetFlare() const;
    // The flare to draw in place of the stored one (not owned; it must outlive its use here); null for none.
    void SetFlare(Flare* flare);
    // The flare's owner goes: the light stops drawing it (its flare entry removed, a flare code handed dropped).
    void ReleaseFlare(const Flare* flare);

    // Derived values.
    const Matrix4x4f& GetWorldToLightMatrix() const { return m_WorldToLight; }
    // Its inverse (the light's position and rotation, no scale), kept with it.
    const Matrix4x4f& GetLightToWorldMatrix() const { return m_LightToWorld; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    // The Transform's +Z in world space (the light's direction); +Z without a transform.
    Vector3f GetWorldDirection() const;
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetCotanHalfSpotAngle() const { return m_CotanHalfSpotAngle; }
    float GetInvCosHalfSpotAngle() const { return m_InvCosHalfSpotAngle; }
    SInt32 GetLightTextureID() const { return m_LightTextureID; }
    LightTextureMode GetLightTextureMode() const { return LightTextureMode(m_LightTextureMode); }
    LightKeyword GetLightKeyword() const { return LightKeyword(m_LightKeyword); }
    SInt32 GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }
    bool IsDeviceRecordValid() const { return m_DeviceRecordValid; }

    // Final colour, spot factors, the light texture, the halo and the flare, in that order.
    void UpdateDerivedValues();
    void ChooseLightTexture();
    void RefreshHalo();
    void RefreshFlare();
    // The cached matrix and position from the Transform.
    void RefreshWorldTransform();
    void OnTransformChanged();

    void FillDeviceLight(GfxVertexLight& record) const;
    // The record (rebuilt when invalid) with its colour scaled, sent to the device's fixed-function slot.
    void SetDeviceLight(GfxDevice& device, SInt32 index, float intensityMultiplier);
    // "_LightColor0" = final colour x multiplier; the light texture bound to "_LightTexture0" when it exists.
    void SetLightColorAndTexture(GfxDevice& device, float intensityMultiplier) const;
    // Built-in keywords 0..4 cleared in the global set, then the light's set.
    void SetLightKeyword() const;
    // The light texture's matrix for the world-to-light matrix; false (nothing written) in mode 3.
    bool GetLightTextureMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const;
    int32_t GetEffectiveShadowResolution() const;
    bool HasValidShape() const;
    int32_t GetLightmappingForBake() const
    {
        return m_Type == kLightTypeArea ? kLightmappingBakedOnly : m_Lightmapping;
    }
    float AttenuationAtSquaredDistance(float squaredDistance) const;

    // The light registry's node; both null while not in the list.
    Light* m_RegistryPrevious = nullptr;
    Light* m_RegistryNext = nullptr;

private:
    bool IsActiveAndEnabled() const;
    void SetDefaultSettings();

    // What the cameras' light culling reads of every light as it walks the registry, right after the registry's
    // node: one or two cache lines per light rather than four.
    Vector3f m_WorldPosition;
    SerializedBitField m_CullingMask;
    float m_Intensity;
    float m_Range;
    float m_SpotAngle;
    float m_CookieSize;
    float m_CotanHalfSpotAngle;
    float m_InvCosHalfSpotAngle;
    int32_t m_RenderMode;
    int32_t m_Lightmapping;
    int32_t m_Type;
    bool m_DrawHalo;
    bool m_ActuallyLightmapped;
    float m_BounceIntensity;
    Matrix4x4f m_WorldToLight;
    Matrix4x4f m_LightToWorld;
    ShadowSettings m_Shadows;
    ColorRGBAf m_Color;
    ColorRGBAf m_FinalColor;
    LightFlareReference m_Flare;
    PPtr<Texture> m_Cookie;
    SInt32 m_LightTextureID = 0;
    int32_t m_LightTextureMode = kLightTextureNone;
    int32_t m_LightKeyword = kLightKeywordDirectional;
    SInt32 m_HaloHandle = 0;
    int m_FlareHandle = -1;
    Flare* m_FlareAsset = nullptr;
    GfxVertexLight m_DeviceRecord = {};
    bool m_DeviceRecordValid = false;
};

// The built-in light keywords 0..4 cleared in the global set, then the given one set (none when negative).
void SetGlobalLightKeyword(int lightKeyword);

// 25 / range^2: the quadratic attenuation of a light of that range.
float LightQuadraticAttenuation(float range);
// The sort-key bias of a render mode: 0, +1000, -1000.
float GetLightRenderModeBias(int32_t renderMode);
// The smallest world size a directional cookie's matrix divides by.
constexpr float kMinimumCookieSize = 1e-4f;

void RegisterLightClassLifecycle();

/*
 * Keeps one scene's lighting settings and turns them into what shaders, lights and the reflection
 * probes read. Values come from SetDefaultSettings or Transfer, CheckConsistency brings them into
 * range, and AwakeFromLoad publishes them. Most setters only store a value, so the matching Apply
 * or Update method has to run afterwards; SetUseFog does both. UpdateAmbientProbe derives the
 * effective probe from the stored colours and probes, and it must run again after any of its
 * inputs change. The reflection probes' holder is a file-level pointer that lives from
 * InitializeClass to CleanupClass.
 */
#include "Runtime/Lighting/RenderSettings.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightRegistry.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/Cubemap.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRenderSettingsClassID = 104;
constexpr int kSettingsTexture2DClassID = 28;
constexpr UInt32 kSettingsShown = 0x800;
constexpr const char* kDefaultSpotCookieName = "Soft.psd";

// Owned here: made by InitializeReflectionProbes, deleted by CleanupReflectionProbes and null
// outside that span, so users must test the pointer.
ReflectionProbes* s_ReflectionProbes = nullptr;

// The stored probe: 27 floats "sh[ 0]" .. "sh[26]".
struct StoredProbe {
    // A reference, so a read lands directly in the owner's probe and nothing has to be copied
    // back.
    SphericalHarmonicsL2& probe;
    static const char* GetTypeString() { return "SphericalHarmonicsL2"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Built once per transfer type on first use and then kept, so the c_str pointers passed
        // below stay valid.
        static const std::vector<std::string> names = [] {
            std::vector<std::string> list;
            char name[8];
            for (int i = 0; i < 27; ++i) {
                // The padding is part of the stored field name: index 3 gives "sh[ 3]" with a
                // space. Changing the format would stop existing data from matching. The longest
                // name has six characters, which fits the buffer with its terminator.
                std::snprintf(name, sizeof(name), "sh[%2d]", i);
                list.emplace_back(name);
            }
            return list;
        }();
        for (int i = 0; i < 27; ++i)
            transfer.Transfer(probe.sh[i], names[size_t(i)].c_str());
    }
};

float SettingsFiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Works per channel: a colour with only a NaN green keeps its own red, blue and alpha.
ColorRGBAf SettingsFiniteColor(const ColorRGBAf& c, const ColorRGBAf& fallback)
{
    return ColorRGBAf(SettingsFiniteOr(c.r, fallback.r), SettingsFiniteOr(c.g, fallback.g),
                      SettingsFiniteOr(c.b, fallback.b), SettingsFiniteOr(c.a, fallback.a));
}

bool SettingsLinearColorSpace() { return GetActiveColorSpace() == kLinearColorSpace; }

// The colour x intensity; r, g, b converted to linear in linear colour space, alpha never.
ColorRGBAf AmbientTerm(const ColorRGBAf& color, float intensity)
{
    // The intensity is applied before the conversion. The conversion is a curve, so swapping the
    // two steps would change the brightness for any intensity other than 1.
    ColorRGBAf c = color * intensity;
    if (SettingsLinearColorSpace()) {
        c.r = GammaToLinearSpace(c.r);
        c.g = GammaToLinearSpace(c.g);
        c.b = GammaToLinearSpace(c.b);
    }
    return c;
}

void SetBuiltinVector(GfxDevice& device, BuiltinShaderVector index, const Vector4f& value)
{
    device.GetBuiltinParamValues().SetVectorParam(index, value);
}

Vector4f SettingsVector(const ColorRGBAf& c) { return Vector4f(c.r, c.g, c.b, c.a); }

void SettingsBindGlobalTexture(const char* name, Texture* texture)
{
    Tessary::GlobalProperties* global = Tessary::GetGlobalProperties();
    if (global == nullptr)
        return;
    global->sheet.SetTexture(FastPropertyName::FromString(name), texture);
}

SInt32 FindDefaultSpotCookie()
{
    DefaultResourceRegistry* registry = DefaultResourceRegistry::InstanceIfCreated();
    // Id 0 means no object, so without a registry the cookie stays unset; AwakeFromLoad tries
    // again when it finds none.
    return registry != nullptr ? registry->GetInstanceID(kSettingsTexture2DClassID, kDefaultSpotCookieName) : 0;
}

}  // namespace

RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    // SetDefaultSettings does not touch the probes, so they are zeroed here. The effective probe
    // stays zero until UpdateAmbientProbe runs.
    ClearSHCoefficients(m_AmbientProbe);
    ClearSHCoefficients(m_AmbientProbeInGamma);
    ClearSHCoefficients(m_EffectiveAmbientProbe);
    SetDefaultSettings();
}

RenderSettings::~RenderSettings() = default;

// Restores the plain values and three of the references, then rebuilds the effective probe. The
// skybox material, generated reflection, sun and stored probes are not reset here, and fog and
// halo are not published.
void RenderSettings::Reset()
{
    Super::Reset();
    SetDefaultSettings();
    m_SpotCookie.SetInstanceID(FindDefaultSpotCookie());
    m_HaloTexture = PPtr<Texture2D>();
    m_CustomReflection = PPtr<Cubemap>();
    UpdateAmbientProbe();
}

// The settings a new scene starts with: no fog (exponential squared when on), the skybox's ambient with its
// default trilight colours, halos at half strength, one reflection bounce.
void RenderSettings::SetDefaultSettings()
{
    m_Fog = false;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_FogMode = kFogExp2;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientSkyColor = ColorRGBAf(0.212f, 0.227f, 0.259f, 1.0f);
    m_AmbientEquatorColor = ColorRGBAf(0.114f, 0.125f, 0.133f, 1.0f);
    m_AmbientGroundColor = ColorRGBAf(0.047f, 0.043f, 0.035f, 1.0f);
    m_AmbientIntensity = 1.0f;
    // With no skybox material set, this mode lights evenly with the sky colour; see
    // UpdateAmbientProbe.
    m_AmbientMode = kAmbientSkybox;
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_DefaultReflectionMode = 0;
    m_DefaultReflectionResolution = 128;
    m_ReflectionBounces = 1;
    m_ReflectionIntensity = 1.0f;
}

// One body serves every transfer kind. The order of the calls and the alignment steps shape the
// stored layout, so moving a field changes the format.
template <class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A change in a field's meaning needs a higher number here and an upgrade step in the
    // checked-read block at the end.
    transfer.DeclareVersion(6);
    // Remapping concerns object references only, so the plain values are skipped. A new PPtr
    // member has to be added both to this list and to the full one below.
    if constexpr (kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", kSettingsShown);
        transfer.Transfer(m_HaloTexture, "m_HaloTexture");
        transfer.Transfer(m_SpotCookie, "m_SpotCookie");
        transfer.Transfer(m_CustomReflection, "m_CustomReflection", kSettingsShown);
        transfer.Transfer(m_GeneratedSkyboxReflection, "m_GeneratedSkyboxReflection", kSettingsShown);
        transfer.Transfer(m_Sun, "m_Sun");
        return;
    }
    transfer.Transfer(m_Fog, "m_Fog", kSettingsShown);
    // The flag takes less than four bytes, so the stream is padded before the colour.
    transfer.AlignTo4();
    transfer.Transfer(m_FogColor, "m_FogColor", kSettingsShown);
    transfer.Transfer(m_FogMode, "m_FogMode", kSettingsShown);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kSettingsShown);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kSettingsShown);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kSettingsShown);
    transfer.Transfer(m_AmbientSkyColor, "m_AmbientSkyColor");
    transfer.Transfer(m_AmbientEquatorColor, "m_AmbientEquatorColor");
    transfer.Transfer(m_AmbientGroundColor, "m_AmbientGroundColor");
    transfer.Transfer(m_AmbientIntensity, "m_AmbientIntensity");
    transfer.Transfer(m_AmbientMode, "m_AmbientMode");
    transfer.AlignTo4();
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", kSettingsShown);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
    transfer.Transfer(m_DefaultReflectionMode, "m_DefaultReflectionMode");
    transfer.Transfer(m_DefaultReflectionResolution, "m_DefaultReflectionResolution");
    transfer.Transfer(m_ReflectionBounces, "m_ReflectionBounces");
    transfer.Transfer(m_ReflectionIntensity, "m_ReflectionIntensity");
    transfer.Transfer(m_CustomReflection, "m_CustomReflection", kSettingsShown);
    StoredProbe probe{m_AmbientProbe};
    transfer.Transfer(probe, "m_AmbientProbe");
    StoredProbe probeInGamma{m_AmbientProbeInGamma};
    transfer.Transfer(probeInGamma, "m_AmbientProbeInGamma");
    transfer.Transfer(m_GeneratedSkyboxReflection, "m_GeneratedSkyboxReflection", kSettingsShown);
    transfer.Transfer(m_Sun, "m_Sun");
    // Upgrades run from the oldest version upwards and build on each other. Version 1 data takes
    // every step: its single colour fills all three fields and the mode becomes flat, the gamma
    // probe is copied, the equator-to-sky copy changes nothing because the colours are equal, and
    // the intensities are converted last.
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        if (transfer.StoredVersionAtMost(1)) {
            transfer.Transfer(m_AmbientSkyColor, "m_AmbientLight");
            m_AmbientEquatorColor = m_AmbientGroundColor = m_AmbientSkyColor;
            m_AmbientMode = kAmbientFlat;
        }
        if (transfer.StoredVersionAtMost(2))
            m_AmbientProbeInGamma = m_AmbientProbe;
        // Flat mode reads the sky field in UpdateAmbientProbe, while data up to version 4 holds
        // the flat colour in the equator field.
        if (transfer.StoredVersionAtMost(4) && m_AmbientMode == kAmbientFlat)
            m_AmbientSkyColor = m_AmbientEquatorColor;
        // UpdateAmbientProbe converts the intensity to linear for the stored probes, so an older
        // plain multiplier is converted the other way here and the two cancel out. Trilight keeps
        // its number. The mode tested is the one left by the version 1 step.
        if (transfer.StoredVersionAtMost(5)) {
            if (m_AmbientMode != kAmbientTrilight && SettingsLinearColorSpace())
                m_AmbientIntensity = LinearToGammaSpace(m_AmbientIntensity);
            m_ReflectionIntensity = LinearToGammaSpace(m_ReflectionIntensity);
        }
    }
}

void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // Non-finite values (damaged data) take their reset values: a clamp keeps a NaN.
    m_FogColor = SettingsFiniteColor(m_FogColor, ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    // The fallbacks repeat the numbers in SetDefaultSettings; change both together.
    m_AmbientSkyColor = SettingsFiniteColor(m_AmbientSkyColor, ColorRGBAf(0.212f, 0.227f, 0.259f, 1.0f));
    m_AmbientEquatorColor = SettingsFiniteColor(m_AmbientEquatorColor, ColorRGBAf(0.114f, 0.125f, 0.133f, 1.0f));
    m_AmbientGroundColor = SettingsFiniteColor(m_AmbientGroundColor, ColorRGBAf(0.047f, 0.043f, 0.035f, 1.0f));
    m_AmbientIntensity = SettingsFiniteOr(m_AmbientIntensity, 1.0f);
    m_FlareStrength = SettingsFiniteOr(m_FlareStrength, 1.0f);
    m_FlareFadeSpeed = SettingsFiniteOr(m_FlareFadeSpeed, 3.0f);
    m_ReflectionIntensity = SettingsFiniteOr(m_ReflectionIntensity, 1.0f);
    m_LinearFogStart = SettingsFiniteOr(m_LinearFogStart, 0.0f);
    m_LinearFogEnd = SettingsFiniteOr(m_LinearFogEnd, 300.0f);
    // The effective probe is left out because it is rebuilt from these two and the colours.
    for (SphericalHarmonicsL2* probe : {&m_AmbientProbe, &m_AmbientProbeInGamma})
        for (float& coefficient : probe->sh)
            coefficient = SettingsFiniteOr(coefficient, 0.0f);

    // The finite test comes before the clamp, so an infinite density becomes 0.01 and not 1, while
    // a density of 3 becomes 1.
    m_FogDensity = std::clamp(SettingsFiniteOr(m_FogDensity, 0.01f), 0.0f, 1.0f);
    m_HaloStrength = std::clamp(SettingsFiniteOr(m_HaloStrength, 0.5f), 0.0f, 1.0f);
    m_DefaultReflectionResolution = std::max(m_DefaultReflectionResolution, int32_t(2));
    // Keeps the end beyond the start: start 50 with end 20 gives end 50.01. It relies on both
    // being finite already, which the lines above ensure.
    if (m_LinearFogEnd < m_LinearFogStart + 0.01f)
        m_LinearFogEnd = m_LinearFogStart + 0.01f;
    m_ReflectionBounces = std::clamp(m_ReflectionBounces, int32_t(1), int32_t(5));
}

void RenderSettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    SettingsBindGlobalTexture("_LightTextureB0", GetAttenuationTexture());
    // The default cookie is settled before UpdateAllLights, which has the lights choose their
    // textures.
    if (GetSpotCookie() == nullptr)
        m_SpotCookie.SetInstanceID(FindDefaultSpotCookie());
    UpdateAmbientProbe();
    ApplyFog();
    ApplyHaloTexture();
    if (IsGfxDevice())
        GetGfxDevice().DisableLights(0);
    // Bit 0 of the awake mode suppresses the light refresh; the other steps run in every mode.
    if ((awakeMode & 1) == 0)
        UpdateAllLights(0);
    UpdateDefaultReflection();
}

void RenderSettings::InitializeClass()
{
    // The old name comes first. Data that calls the colour "m_Ambient" is thereby found by the
    // version 1 step in Transfer, which asks for "m_AmbientLight".
    RegisterFieldRename("RenderSettings", "m_Ambient", "m_AmbientLight");
    RegisterFieldRename("RenderSettings", "m_AmbientSkyboxAmount", "m_AmbientIntensity");
    InitializeLightRegistry();
    InitializeReflectionProbes();
}

void RenderSettings::PostInitializeClass()
{
    // The built-in textures are made from code as Texture2D objects: only once that class exists.
    if (GetClassRecord(kSettingsTexture2DClassID) != nullptr)
        InitializeBuiltinTextures();
}

void RenderSettings::CleanupClass()
{
    CleanupLightRegistry();
    CleanupReflectionProbes();
}

void RenderSettings::SetUseFog(bool fog)
{
    m_Fog = fog;
    ApplyFog();
}

// Publishes from the effective mode, so switching fog off also overwrites what was published
// before: a far range, zero density, zero parameters and no fog keyword.
void RenderSettings::ApplyFog()
{
    const int32_t mode = GetEffectiveFogMode();
    float start = 10000.0f, end = 20000.0f, density = 0.0f;
    Vector4f params(0, 0, 0, 0);
    if (mode != kFogDisabled) {
        start = m_LinearFogStart;
        end = m_LinearFogEnd;
        density = m_FogDensity;
        // Both are filled for every active mode, linear included. Density 0.01 gives x of about
        // 0.0120 and y of about 0.0144.
        params.x = density * 1.2011224f;
        params.y = density * 1.442695f;
        if (mode == kFogLinear) {
            // Sets up z x distance + w as a ramp from 1 at the start to 0 at the end. Start 100
            // and end 300 give z = -0.005 and w = 1.5: 1 at distance 100, 0.5 at 200 and 0 at 300.
            const float span = end - start;
            // SetLinearFog stores its arguments unchecked, so start and end can be equal here; z
            // and w then become 0 and no division by zero takes place.
            const float inverse = std::fabs(span) <= 1e-4f ? 0.0f : 1.0f / span;
            params.z = -inverse;
            params.w = end * inverse;
        }
    }
    // Works on a copy: the member keeps its stored value, so repeated calls do not convert it
    // twice.
    ColorRGBAf color = m_FogColor;
    if (SettingsLinearColorSpace()) {
        color.r = GammaToLinearSpace(color.r);
        color.g = GammaToLinearSpace(color.g);
        color.b = GammaToLinearSpace(color.b);
    }
    if (IsGfxDevice()) {
        GfxDevice& device = GetGfxDevice();
        SetBuiltinVector(device, kShaderVecFogStart, Vector4f(start, start, start, start));
        SetBuiltinVector(device, kShaderVecFogEnd, Vector4f(end, end, end, end));
        SetBuiltinVector(device, kShaderVecFogDensity, Vector4f(density, density, density, density));
        SetBuiltinVector(device, kShaderVecFogParams, params);
        SetBuiltinVector(device, kShaderVecFogColor, SettingsVector(color));
    }
    if (Tessary::GlobalProperties* global = Tessary::GetGlobalProperties()) {
        // The order must follow FogMode, since the mode minus 1 is the index: kFogExp2 is 3 and
        // picks entry 2.
        static const int kFogKeywords[3] = {GetOrCreateShaderKeyword("FOG_LINEAR"), GetOrCreateShaderKeyword("FOG_EXP"),
                                            GetOrCreateShaderKeyword("FOG_EXP2")};
        // The global words also hold other keywords, so they are copied, only the fog bits are
        // changed, and the result is written back.
        ShaderKeywordSet set;
        set.words[0] = global->globalKeywords[0];
        set.words[1] = global->globalKeywords[1];
        for (int keyword : kFogKeywords)
            set.Disable(keyword);
        // At most one fog keyword ends up on. Mode 0 or a value outside the enum leaves all three
        // off.
        if (mode >= kFogLinear && mode <= kFogExp2)
            set.Enable(kFogKeywords[mode - 1]);
        global->globalKeywords[0] = set.words[0];
        global->globalKeywords[1] = set.words[1];
    }
}

float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    // With density 0.01, distance 100 gives d = 1 and a factor of about 0.63.
    const float d = m_FogDensity * distance;
    return 1.0f - std::exp(-(d * d));
}

void RenderSettings::UpdateAmbientProbe()
{
    // The calls below add to the probe, so without this clear each update would pile onto the last
    // one.
    ClearSHCoefficients(m_EffectiveAmbientProbe);
    // A skybox mode without a material skips this branch and falls through to the colours. Each
    // colour space has its own stored probe, and only the linear one takes a converted intensity.
    if (m_AmbientMode == kAmbientCustom || (m_AmbientMode == kAmbientSkybox && GetSkyboxMaterial() != nullptr)) {
        if (SettingsLinearColorSpace())
            SHAddScaled(m_EffectiveAmbientProbe, m_AmbientProbe, GammaToLinearSpace(m_AmbientIntensity));
        else
            SHAddScaled(m_EffectiveAmbientProbe, m_AmbientProbeInGamma, m_AmbientIntensity);
        return;
    }
    const ColorRGBAf sky = AmbientTerm(m_AmbientSkyColor, m_AmbientIntensity);
    ColorRGBAf equator = AmbientTerm(m_AmbientEquatorColor, m_AmbientIntensity);
    ColorRGBAf ground = AmbientTerm(m_AmbientGroundColor, m_AmbientIntensity);
    // With all three equal, the two differences below are zero and only the even ambient term
    // remains.
    if (m_AmbientMode == kAmbientSkybox || m_AmbientMode == kAmbientFlat)
        equator = ground = sky;
    // The equator colour is the base from all sides; sky and ground are added as lights from above
    // and below, holding only their difference from it. A difference may be negative: the default
    // ground red minus equator red is 0.047 - 0.114 = -0.067 before any conversion, which darkens
    // the underside.
    m_EffectiveAmbientProbe.AddAmbient(equator);
    SHAddDirectionalLight(m_EffectiveAmbientProbe, Vector3f(0, 1, 0), sky - equator);
    SHAddDirectionalLight(m_EffectiveAmbientProbe, Vector3f(0, -1, 0), ground - equator);
}

ColorRGBAf RenderSettings::GetFixedFunctionAmbient() const
{
    return AmbientTerm(m_AmbientSkyColor, m_AmbientIntensity) * 0.5f;
}

// Reads the colours directly, so it does not depend on UpdateAmbientProbe having run. The ambient
// mode plays no part: equator and ground go out as set, even in flat mode.
void RenderSettings::SetupAmbient(GfxDevice& device) const
{
    const ColorRGBAf fixedFunction = GetFixedFunctionAmbient();
    const float ambient[4] = {fixedFunction.r, fixedFunction.g, fixedFunction.b, fixedFunction.a};
    device.SetAmbient(ambient);
    SetBuiltinVector(device, kShaderVecAmbientSky, SettingsVector(AmbientTerm(m_AmbientSkyColor, m_AmbientIntensity)));
    SetBuiltinVector(device, kShaderVecAmbientEquator,
                     SettingsVector(AmbientTerm(m_AmbientEquatorColor, m_AmbientIntensity)));
    SetBuiltinVector(device, kShaderVecAmbientGround,
                     SettingsVector(AmbientTerm(m_AmbientGroundColor, m_AmbientIntensity)));
}

Vexil::Material* RenderSettings::GetSkyboxMaterial() const { return m_SkyboxMaterial; }

void RenderSettings::SetSkyboxMaterial(Vexil::Material* material)
{
    m_SkyboxMaterial = PPtr<Vexil::Material>(material);
}

void RenderSettings::ApplyHaloTexture() const
{
    Texture2D* halo = m_HaloTexture;
    SettingsBindGlobalTexture("_HaloFalloff", halo != nullptr ? halo : GetHaloTexture());
}

Texture2D* RenderSettings::GetSpotCookie() const { return m_SpotCookie; }

void RenderSettings::SetSpotCookie(Texture2D* cookie) { m_SpotCookie = PPtr<Texture2D>(cookie); }

void RenderSettings::UpdateAllLights(int what) const
{
    std::vector<Object*> lights;
    FindObjectsOfType(Light::GetClassIDStatic(), &lights, false);
    for (Object* object : lights) {
        // The cast relies on the search above being limited to Light's class.
        Light& light = *static_cast<Light*>(object);
        if (what == 0)
            light.ChooseLightTexture();
        if (what == 0 || what == 1)
            light.RefreshHalo();
        if (what == 0 || what == 2)
            light.RefreshFlare();
    }
}

void RenderSettings::SetCustomReflection(Cubemap* cubemap) { m_CustomReflection = PPtr<Cubemap>(cubemap); }

void RenderSettings::SetGeneratedSkyboxReflection(Cubemap* cubemap)
{
    m_GeneratedSkyboxReflection = PPtr<Cubemap>(cubemap);
}

void RenderSettings::UpdateDefaultReflection() const
{
    ReflectionProbes* probes = GetReflectionProbesPtr();
    if (probes == nullptr)
        return;
    // Any mode other than 0 selects the custom cubemap. When the chosen one is missing, id 0 is
    // passed on, still with the intensity.
    Cubemap* cubemap = m_DefaultReflectionMode == 0 ? m_GeneratedSkyboxReflection : m_CustomReflection;
    probes->SetDefaultReflection(cubemap != nullptr ? cubemap->GetInstanceID() : 0, m_ReflectionIntensity);
}

Light* RenderSettings::GetSun() const
{
    if (Light* sun = m_Sun)
        return sun;
    return FindMainLight(false);
}

void RenderSettings::SetSun(Light* light) { m_Sun = PPtr<Light>(light); }

RenderSettings* GetRenderSettingsPtr()
{
    Object* manager = GetManagerContext().GetManager(ManagerContext::kRenderSettings);
    // The class id is compared before the cast, so a manager of another class in this slot yields
    // null.
    return manager != nullptr && manager->GetClassID() == kRenderSettingsClassID ? static_cast<RenderSettings*>(manager)
                                                                                 : nullptr;
}

// For callers that know a scene's settings are loaded; others should use GetRenderSettingsPtr and
// test for null.
RenderSettings& GetRenderSettings()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    VEXIL_ASSERT(settings != nullptr);
    return *settings;
}

ReflectionProbes* GetReflectionProbesPtr() { return s_ReflectionProbes; }

void InitializeReflectionProbes()
{
    // A repeated call keeps the existing holder and its state.
    if (s_ReflectionProbes == nullptr)
        s_ReflectionProbes = new ReflectionProbes();
}

void CleanupReflectionProbes()
{
    delete s_ReflectionProbes;
    // Clearing the pointer makes UpdateDefaultReflection skip its work after clean-up and lets a
    // later initialisation create a new holder.
    s_ReflectionProbes = nullptr;
}

void RegisterRenderSettingsClassLifecycle()
{
    // Start-up is split into two callbacks because the built-in textures need the texture class to
    // be registered first.
    SetClassLifecycleCallbacks(RenderSettings::GetClassIDStatic(), &RenderSettings::RegisterClass,
                               &RenderSettings::InitializeClass, &RenderSettings::PostInitializeClass,
                               &RenderSettings::CleanupClass);
}

// Transfer's body is in this file and not in the header, so the instances that other files link to
// have to be produced here.
VEXIL_IMPLEMENT_OBJECT_CLASS(RenderSettings, kRenderSettingsClassID, false)
VEXIL_INSTANTIATE_TRANSFERS(RenderSettings)

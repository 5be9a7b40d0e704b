/*
 * Turns a light's stored settings into what drawing needs: world matrices, a final colour, a
 * texture and keyword choice, a halo, a flare and a cached device record. Loading runs Transfer,
 * then CheckConsistency, then AwakeFromLoad, which derives the rest through UpdateDerivedValues.
 * Joining the manager takes the pose from the Transform and links the light into the registry, and
 * leaving it undoes the link, halo and flare. The type, colour, intensity, range and spot angle
 * setters drop the cached device record and derive again, so a new setting that feeds the record
 * must do both. The render-side methods read the derived state and pass it to the device or the
 * global shader properties.
 */
#include "Runtime/Lighting/Light.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Lighting/FlareAsset.h"
#include "Runtime/Lighting/LightBuiltins.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/LightRegistry.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/FlareManager.h"
#include "Runtime/Rendering/HaloManager.h"
#include "Runtime/Renderers/ObjectLights.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/Cubemap.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLightClassID = 108;
constexpr UInt32 kLightShownInInspector = 0x800;
constexpr float kLightPi = 3.1415927f;
// The layers whose colliders never hide a light's flare.
constexpr SInt32 kLightFlareIgnoreLayers = 6;

// InitializeClass registers this for Light's own class ID, which is what makes the unchecked cast
// valid.
void HandleLightTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<Light*>(receiver)->OnTransformChanged();
}

// A value the data left non-finite takes the fallback.
float LightFiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Returns a * b without changing either input. GetLightTextureMatrix relies on the right-hand
// matrix being applied to a point first.
Matrix4x4f LightMatrixProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f product = a;
    product *= b;
    return product;
}

bool LightCookieIsCubemap(const Texture& cookie)
{
    return IsDerivedFromClassID(cookie.GetClassID(), Cubemap::GetClassIDStatic());
}

}  // namespace

Light::Light(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    // Identity matrices and a zero position stand in until RefreshWorldTransform finds a
    // Transform; a light without one keeps them.
    m_WorldToLight.SetIdentity();
    m_LightToWorld.SetIdentity();
    m_WorldPosition = Vector3f(0, 0, 0);
    m_FinalColor = ColorRGBAf(1, 1, 1, 1);
    m_ActuallyLightmapped = false;
    SetDefaultSettings();
}

// A light deleted without leaving its manager first (a low-level delete, a torn-down scene) is still linked: it
// unlinks itself, or the registry's next walk, and its own clean-up, would reach freed memory.
Light::~Light()
{
    if (LightRegistry* registry = GetLightRegistryPtr())
        registry->RemoveLight(*this);
}

void Light::Reset()
{
    // Restores the shadow settings and a full culling mask too, which the constructor's body does
    // not set itself.
    Super::Reset();
    m_Shadows.Reset();
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    SetDefaultSettings();
}

// The settings a new light starts with: a white point light of range 10 (its spot values for a 30 degree cone).
void Light::SetDefaultSettings()
{
    m_Color = ColorRGBAf(1, 1, 1, 1);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    // Cotangent and inverse cosine of 15 degrees, half of the 30 degree angle above. They must
    // agree with what UpdateDerivedValues computes, so change them together with the angle.
    m_CotanHalfSpotAngle = 3.7320508f;
    m_InvCosHalfSpotAngle = 1.0352762f;
    m_RenderMode = 0;
    m_Lightmapping = kLightmappingAuto;
    m_Type = kLightTypePoint;
    m_DrawHalo = false;
    m_BounceIntensity = 1.0f;
}

template <class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The order of the calls below is the stored layout. A change to it needs a higher version
    // here and a branch for older data, like the two StoredVersionAtMost tests.
    transfer.DeclareVersion(6);
    // A remap pass gets only the two object references, cookie and flare, and none of the plain
    // values. A new reference field must be added here as well as in the full list.
    if constexpr (kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_Cookie, "m_Cookie");
        transfer.Transfer(m_Flare, "m_Flare");
        return;
    }
    transfer.Transfer(m_Type, "m_Type", kLightShownInInspector);
    transfer.Transfer(m_Color, "m_Color", kLightShownInInspector | 0x200000);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", kLightShownInInspector);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", kLightShownInInspector);
    bool readCookieSize = true;
    // Only the checked read can ask for the stored version; the other kinds of transfer take the
    // layout as current and always carry the cookie size.
    if constexpr (kIsCheckedReadKind<TransferFunction>)
        readCookieSize = !transfer.StoredVersionAtMost(2);
    if (readCookieSize)
        transfer.Transfer(m_CookieSize, "m_CookieSize");
    else
        m_CookieSize = m_SpotAngle * 2.0f;
    // Data of version 2 or older stores no cookie size, so it was derived just above from the
    // angle: 30 degrees gives a size of 60.
    transfer.Transfer(m_Shadows, "m_Shadows");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", kLightShownInInspector);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped", 0x800001);
    // Pads after the two flags so that the flare reference starts on a four-byte boundary; a flag
    // added next to them belongs before this call.
    transfer.AlignTo4();
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
    transfer.Transfer(m_BounceIntensity, "m_BounceIntensity");
    if constexpr (kIsCheckedReadKind<TransferFunction>) {
        // Older data kept half the intensity, in gamma space.
        if (transfer.StoredVersionAtMost(5)) {
            // Doubling comes before the conversion, because the conversion is not linear and
            // swapping the two steps would give another value.
            m_Intensity *= 2.0f;
            if (GetActiveColorSpace() == kLinearColorSpace)
                m_Intensity = LinearToGammaSpace(m_Intensity);
        }
    }
}

void Light::InitializeClass()
{
    // Data that still uses the name m_IndirectIntensity is matched to m_BounceIntensity, so that
    // name must not be reused for a different field.
    RegisterFieldRename("Light", "m_IndirectIntensity", "m_BounceIntensity");
    RegisterMessageHandler(GetClassIDStatic(), kOnTransformChanged, &HandleLightTransformChanged, kMessageParameterInt);
}

void Light::CheckConsistency()
{
    Super::CheckConsistency();
    if (Texture* cookie = m_Cookie) {
        const bool cube = LightCookieIsCubemap(*cookie);
        // A point light takes only a cubemap cookie and every other type only a cookie that is not
        // a cubemap. A mismatch is dropped silently, while a spot cookie that is not square is
        // also reported.
        if (m_Type == kLightTypePoint ? !cube : cube) {
            m_Cookie = PPtr<Texture>();
        } else if (m_Type == kLightTypeSpot && cookie->GetDataWidth() != cookie->GetDataHeight()) {
            VEXIL_ERROR_OBJECT("Spotlight cookies must be square (width and height must be equal)", GetInstanceID());
            m_Cookie = PPtr<Texture>();
        }
    }
    // Later switches and comparisons on the type count on this range: a stored 99 becomes an area
    // light.
    m_Type = std::clamp(m_Type, int32_t(kLightTypeSpot), int32_t(kLightTypeArea));
    // Unlike the type, the mode is tested against its named values rather than clamped; anything
    // else falls back to automatic.
    if (m_Lightmapping != kLightmappingRealtimeOnly && m_Lightmapping != kLightmappingBakedOnly &&
        m_Lightmapping != kLightmappingAuto)
        m_Lightmapping = kLightmappingAuto;
    // Non-finite values (damaged data) take their reset values: a clamp keeps a NaN.
    m_Color = ColorRGBAf(LightFiniteOr(m_Color.r, 1.0f), LightFiniteOr(m_Color.g, 1.0f), LightFiniteOr(m_Color.b, 1.0f),
                         LightFiniteOr(m_Color.a, 1.0f));
    m_Intensity = LightFiniteOr(m_Intensity, 1.0f);
    m_Range = std::max(LightFiniteOr(m_Range, 10.0f), 0.0f);
    // Keeps the half angle between 0.5 and 89.5 degrees, so neither the sine nor the cosine that
    // UpdateDerivedValues divides by reaches zero. The finite test has to run first, inside the
    // clamp.
    m_SpotAngle = std::clamp(LightFiniteOr(m_SpotAngle, 30.0f), 1.0f, 179.0f);
    m_CookieSize = std::max(LightFiniteOr(m_CookieSize, 10.0f), 0.0f);
    m_BounceIntensity = LightFiniteOr(m_BounceIntensity, 1.0f);
    m_Shadows.m_Strength = LightFiniteOr(m_Shadows.m_Strength, 1.0f);
    m_Shadows.m_Bias = std::clamp(LightFiniteOr(m_Shadows.m_Bias, 0.05f), 0.0f, 10.0f);
    m_Shadows.m_NormalBias = std::clamp(LightFiniteOr(m_Shadows.m_NormalBias, 0.4f), 0.0f, 3.0f);
}

void Light::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // The pose has to be refreshed before UpdateDerivedValues, which hands the world position to
    // the halo and the flare.
    if ((awakeMode & 1) == 0 && IsActiveAndEnabled())
        RefreshWorldTransform();
    // The load may have changed any setting the record was built from, so the next SetDeviceLight
    // builds it again.
    m_DeviceRecordValid = false;
    UpdateDerivedValues();
}

void Light::AddToManager()
{
    // Comes first because the halo and flare refreshed below are placed at the world position it
    // stores.
    RefreshWorldTransform();
    if (LightRegistry* registry = GetLightRegistryPtr())
        registry->AddLight(*this);
    RefreshHalo();
    RefreshFlare();
}

void Light::RemoveFromManager()
{
    if (LightRegistry* registry = GetLightRegistryPtr())
        registry->RemoveLight(*this);
    else
        m_RegistryPrevious = m_RegistryNext = nullptr;
    // Handle 0 means no halo, while for flares the empty value is -1. Both are put back here, so a
    // second call does nothing and a later refresh asks for new handles.
    if (m_HaloHandle != 0) {
        if (HaloManager* halos = GetHaloManagerPtr())
            halos->DeleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
    if (m_FlareHandle != -1) {
        GetFlareManager().RemoveFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

bool Light::IsActiveAndEnabled() const
{
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    // A true result also proves that the game object exists; RefreshHalo relies on this when it
    // reads the layer without a null test.
    return GetEnabled() && gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Light::RefreshWorldTransform()
{
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    // Without a Transform the last known position and matrices stay in place.
    if (transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    m_WorldPosition = position;
    m_WorldToLight.SetTRInverse(position, rotation);
    m_LightToWorld.SetTR(position, rotation);
}

void Light::OnTransformChanged()
{
    // Only a light in the manager keeps its pose current here; AddToManager reads the pose afresh
    // for the others.
    if (IsAddedToManager()) {
        RefreshWorldTransform();
        UpdateDerivedValues();
    }
    // Dropped for every light, in the manager or not, because the record takes its direction
    // straight from the Transform.
    m_DeviceRecordValid = false;
}

Vector3f Light::GetWorldDirection() const
{
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    // The light shines along its local +Z axis. The direction is read live and not cached, unlike
    // m_WorldPosition.
    return transform != nullptr ? transform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
}

void Light::UpdateDerivedValues()
{
    // Colour is multiplied by intensity before the change to linear space, and the order matters:
    // 0.5 at intensity 2 gives 1.0, which stays 1.0, whereas converting 0.5 first would give about
    // 0.43.
    float r = m_Color.r * m_Intensity, g = m_Color.g * m_Intensity, b = m_Color.b * m_Intensity;
    if (GetActiveColorSpace() == kLinearColorSpace) {
        r = GammaToLinearSpace(r);
        g = GammaToLinearSpace(g);
        b = GammaToLinearSpace(b);
    }
    // Alpha carries intensity times the colour's alpha and is not converted, even in linear space.
    m_FinalColor = ColorRGBAf(r, g, b, m_Intensity * m_Color.a);
    // Degrees to radians of half the cone: 30 gives 15 degrees, about 0.2618, hence a cotangent of
    // 3.732 and an inverse cosine of 1.035.
    const float halfAngle = m_SpotAngle * 0.5f / 360.0f * 2.0f * kLightPi;
    m_CotanHalfSpotAngle = std::cos(halfAngle) / std::sin(halfAngle);
    m_InvCosHalfSpotAngle = 1.0f / std::cos(halfAngle);
    ChooseLightTexture();
    RefreshHalo();
    RefreshFlare();
}

// Picks three values that belong together: the texture's instance ID, the matrix form that
// GetLightTextureMatrix builds, and the shader keyword. An ID of 0 means no texture.
void Light::ChooseLightTexture()
{
    Texture* cookie = m_Cookie;
    switch (m_Type) {
    case kLightTypePoint:
        if (cookie != nullptr) {
            // Only the ID is kept, and SetLightColorAndTexture looks the object up again at each
            // use, so no texture pointer is held between frames.
            m_LightTextureID = cookie->GetInstanceID();
            m_LightKeyword = kLightKeywordPointCookie;
        } else {
            Texture2D* attenuation = GetAttenuationTexture();
            m_LightTextureID = attenuation != nullptr ? attenuation->GetInstanceID() : 0;
            m_LightKeyword = kLightKeywordPoint;
        }
        m_LightTextureMode = kLightTexturePoint;
        break;
    case kLightTypeDirectional:
        m_LightTextureID = cookie != nullptr ? cookie->GetInstanceID() : 0;
        // A directional light has no falloff texture, so without a cookie it needs no matrix
        // either and GetLightTextureMatrix returns false.
        m_LightTextureMode = cookie != nullptr ? kLightTextureDirectional : kLightTextureNone;
        m_LightKeyword = cookie != nullptr ? kLightKeywordDirectionalCookie : kLightKeywordDirectional;
        break;
    case kLightTypeSpot:
        if (cookie != nullptr) {
            m_LightTextureID = cookie->GetInstanceID();
        } else {
            // A spot light without its own cookie borrows the one from the render settings, but
            // only while it is active.
            RenderSettings* settings = GetRenderSettingsPtr();
            m_LightTextureID = settings != nullptr && IsActiveAndEnabled() ? settings->GetSpotCookieInstanceID() : 0;
        }
        m_LightTextureMode = kLightTextureSpot;
        m_LightKeyword = kLightKeywordSpot;
        break;
    default:
        break;
    }
}

void Light::RefreshHalo()
{
    HaloManager* halos = GetHaloManagerPtr();
    Vexil::GameObject* gameObject = GetGameObjectPtr();
    if (m_DrawHalo && halos != nullptr && IsActiveAndEnabled()) {
        RenderSettings* settings = GetRenderSettingsPtr();
        const float strength = settings != nullptr ? settings->GetHaloStrength() : 0.5f;
        if (m_HaloHandle == 0) {
            m_HaloHandle = halos->AddHalo();
            // A handle of 0 from AddHalo means none was given; the light simply goes without until
            // the next refresh tries again.
            if (m_HaloHandle == 0)
                return;
        }
        // The halo uses the raw colour and intensity, not m_FinalColor, which may already be in
        // linear space. With strength 0.5 and range 10 the size passed below is 5.
        const ColorRGBAf color = m_Color * (m_Intensity * LinearToGammaSpace(strength));
        halos->UpdateHalo(m_HaloHandle, color.ToColorRGBA32(), SInt32(1u << gameObject->GetLayer()), m_WorldPosition,
                          strength * m_Range);
        return;
    }
    if (m_HaloHandle != 0) {
        if (halos != nullptr)
            halos->DeleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
}

Flare* Light::GetFlare() const
{
    // A flare set at run time through SetFlare wins over the stored asset, which is looked up only
    // when there is none.
    if (m_FlareAsset != nullptr)
        return m_FlareAsset;
    auto* asset =
        static_cast<Vexil::Flare*>(PPtrToObjectOfClass(m_Flare.m_InstanceID, Vexil::Flare::GetClassIDStatic()));
    return asset != nullptr ? &asset->GetDescription() : nullptr;
}

void Light::RefreshFlare()
{
    // Resolved only for a light that draws: an inactive one loads no asset.
    Flare* flare = IsActiveAndEnabled() ? GetFlare() : nullptr;
    if (flare != nullptr) {
        const bool directional = m_Type == kLightTypeDirectional;
        // A directional light has no meaningful position, so the flare gets its direction as the
        // anchor and the flag tells the manager which of the two it received.
        const Vector3f anchor = directional ? GetWorldDirection() : m_WorldPosition;
        FlareManager& flares = GetFlareManager();
        // An existing handle is reused, so repeated refreshes update one flare instead of adding
        // more.
        if (m_FlareHandle == -1)
            m_FlareHandle = flares.AddFlare();
        RenderSettings* settings = GetRenderSettingsPtr();
        flares.UpdateFlare(m_FlareHandle, flare, anchor, directional, m_Color * m_Intensity, kLightFlareIgnoreLayers,
                           settings != nullptr ? settings->GetFlareStrength() : 1.0f,
                           settings != nullptr ? settings->GetFlareFadeSpeed() : 3.0f);
        return;
    }
    if (m_FlareHandle != -1) {
        GetFlareManager().RemoveFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::FillDeviceLight(GfxVertexLight& record) const
{
    // Clears every field first, since the cases below fill only what their type uses; an area
    // light gets just type, colour and range.
    record = GfxVertexLight{};
    record.type = m_Type;
    const Vector3f direction = GetWorldDirection();
    switch (m_Type) {
    case kLightTypeSpot:
        record.position[0] = m_WorldPosition.x, record.position[1] = m_WorldPosition.y;
        record.position[2] = m_WorldPosition.z;
        record.spotDirection[0] = direction.x, record.spotDirection[1] = direction.y;
        record.spotDirection[2] = direction.z;
        record.spotAngle = m_SpotAngle;
        record.quadAtten = LightQuadraticAttenuation(m_Range);
        break;
    case kLightTypeDirectional:
        // For a directional light the position slots carry the direction, and a zero quadratic
        // term leaves it without falloff over distance.
        record.position[0] = direction.x, record.position[1] = direction.y, record.position[2] = direction.z;
        record.spotDirection[0] = 1.0f;
        record.quadAtten = 0.0f;
        record.spotAngle = -1.0f;
        break;
    case kLightTypePoint:
        record.position[0] = m_WorldPosition.x, record.position[1] = m_WorldPosition.y;
        record.position[2] = m_WorldPosition.z;
        record.spotDirection[0] = 1.0f;
        record.spotAngle = -1.0f;
        record.quadAtten = LightQuadraticAttenuation(m_Range);
        break;
    case kLightTypeArea:
        break;
    default:
        VEXIL_ERROR_OBJECT("Unsupported light type", GetInstanceID());
        break;
    }
    record.color[0] = m_FinalColor.r, record.color[1] = m_FinalColor.g;
    record.color[2] = m_FinalColor.b, record.color[3] = m_FinalColor.a;
    record.range = m_Range;
}

void Light::SetDeviceLight(GfxDevice& device, SInt32 index, float intensityMultiplier)
{
    // Type, position, direction, angle and range come from the cache. Code that changes one of
    // them must clear the flag, or the device keeps the old values.
    if (!m_DeviceRecordValid) {
        FillDeviceLight(m_DeviceRecord);
        m_DeviceRecordValid = true;
    }
    // Works on a copy so the multiplier never gets into the cached record and cannot build up over
    // calls. Colour is taken from m_FinalColor each time, so it is current even when the cache is
    // reused.
    GfxVertexLight record = m_DeviceRecord;
    record.color[0] = m_FinalColor.r * intensityMultiplier;
    record.color[1] = m_FinalColor.g * intensityMultiplier;
    record.color[2] = m_FinalColor.b * intensityMultiplier;
    record.color[3] = 1.0f;
    device.SetLight(index, record);
}

void Light::SetLightColorAndTexture(GfxDevice& device, float intensityMultiplier) const
{
    // The multiplier scales alpha here as well, whereas SetDeviceLight fixes alpha at 1.
    const ColorRGBAf color = m_FinalColor * intensityMultiplier;
    device.GetBuiltinParamValues().SetVectorParam(LightBuiltins().lightColor,
                                                  Vector4f(color.r, color.g, color.b, color.a));
    Texture* texture = static_cast<Texture*>(PPtrToObjectOfClass(m_LightTextureID, Texture::GetClassIDStatic()));
    if (texture != nullptr) {
        static const FastPropertyName lightTexture = FastPropertyName::FromString("_LightTexture0");
        if (Tessary::GlobalProperties* global = Tessary::GetGlobalProperties())
            global->sheet.SetTexture(lightTexture, texture);
    }
}

void SetGlobalLightKeyword(int lightKeyword)
{
    Tessary::GlobalProperties* global = Tessary::GetGlobalProperties();
    if (global == nullptr)
        return;
    ShaderKeywordSet set;
    set.words[0] = global->globalKeywords[0];
    set.words[1] = global->globalKeywords[1];
    // Turns off every light keyword before setting one, so at most one is on. The loop needs the
    // light keywords to be numbered without gaps from the spot to the point cookie one, and a new
    // keyword must fall inside that range.
    for (int keyword = kLightKeywordSpot; keyword <= kLightKeywordPointCookie; ++keyword)
        set.Disable(keyword);
    // A negative keyword leaves all of them off.
    if (lightKeyword >= 0)
        set.Enable(lightKeyword);
    global->globalKeywords[0] = set.words[0];
    global->globalKeywords[1] = set.words[1];
}

void Light::SetLightKeyword() const { SetGlobalLightKeyword(m_LightKeyword); }

// Builds the matrix from world space to the light's texture space. When the texture mode needs
// none it returns false and leaves the output untouched.
bool Light::GetLightTextureMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const
{
    Matrix4x4f scale;
    switch (m_LightTextureMode) {
    case kLightTextureSpot: {
        const float inverseRange = 1.0f / m_Range;
        scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
        Matrix4x4f projection;
        projection.SetIdentity();
        // Makes w grow with depth so the cone's edge lands at 0.5 after the divide. For 30 degrees
        // the factor is 2 / 3.732 = 0.536; at depth 1 the edge is at x = 0.268, and 0.268 / 0.536
        // = 0.5.
        projection.Get(3, 2) = 2.0f / m_CotanHalfSpotAngle;
        projection.Get(3, 3) = 0.0f;
        out = LightMatrixProduct(LightMatrixProduct(projection, scale), worldToLight);
        return true;
    }
    case kLightTexturePoint: {
        const float inverseRange = 1.0f / m_Range;
        scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
        // Distances are measured in units of the range, so a point exactly at the range lies at
        // length 1 from the light.
        out = LightMatrixProduct(scale, worldToLight);
        return true;
    }
    case kLightTextureDirectional: {
        // A size of 0 passes the consistency check; the floor keeps the matrix finite.
        const float inverseSize = 1.0f / std::max(m_CookieSize, kMinimumCookieSize);
        // Depth is flattened to 0 because the cookie looks the same all along the light. With size
        // 10, x from -5 to 5 becomes -0.5 to 0.5, and the shift below moves it to 0 to 1.
        scale.SetScale(Vector3f(inverseSize, inverseSize, 0.0f));
        Matrix4x4f translate;
        translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        out = LightMatrixProduct(LightMatrixProduct(translate, scale), worldToLight);
        return true;
    }
    default:
        return false;
    }
}

int32_t Light::GetEffectiveShadowResolution() const
{
    // -1 means the light has no resolution of its own and follows the current quality level; 0 is
    // the answer when no quality settings exist.
    if (m_Shadows.m_Resolution != -1)
        return m_Shadows.m_Resolution;
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && !quality->GetQualitySettings().empty() ? quality->GetCurrent().shadowResolution : 0;
}

bool Light::HasValidShape() const
{
    // CheckConsistency lets a range of 0 through, so this is where a spot or point light too small
    // to draw is told apart. Directional and area lights always pass.
    if (m_Type == kLightTypeSpot)
        return !(m_Range < 0.001f) && !(m_SpotAngle < 0.001f);
    if (m_Type == kLightTypePoint)
        return !(m_Range < 1e-8f);
    return true;
}

float Light::AttenuationAtSquaredDistance(float squaredDistance) const
{
    // With range 10 the factor is 25 / 100 = 0.25, so light at distance 10 (squared 100) falls to
    // 1 / 26, about 0.04. It never reaches zero, even beyond the range.
    return 1.0f / (1.0f + LightQuadraticAttenuation(m_Range) * squaredDistance);
}

void Light::SetType(LightType type)
{
    m_Type = type;
    m_DeviceRecordValid = false;
    UpdateDerivedValues();
}

void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    m_DeviceRecordValid = false;
    UpdateDerivedValues();
}

void Light::SetIntensity(float intensity)
{
    m_Intensity = intensity;
    m_DeviceRecordValid = false;
    UpdateDerivedValues();
}

void Light::SetRange(float range)
{
    m_Range = range;
    m_DeviceRecordValid = false;
    UpdateDerivedValues();
}

void Light::SetSpotAngle(float angle)
{
    m_SpotAngle = angle;
    m_DeviceRecordValid = false;
    UpdateDerivedValues();
}

// Nothing to refresh: the size is read only when GetLightTextureMatrix builds the directional
// matrix.
void Light::SetCookieSize(float size) { m_CookieSize = size; }

void Light::SetCookie(Texture* cookie)
{
    m_Cookie = PPtr<Texture>(cookie);
    // The device record holds nothing about the cookie, so only the texture, mode and keyword are
    // chosen again.
    ChooseLightTexture();
}

void Light::SetDrawHalo(bool drawHalo)
{
    m_DrawHalo = drawHalo;
    RefreshHalo();
}

void Light::SetFlare(Flare* flare)
{
    // The pointer is kept as it is, without ownership; ReleaseFlare is the way to make the light
    // let go of it.
    m_FlareAsset = flare;
    RefreshFlare();
}

void Light::SetStoredFlare(Vexil::Flare* flare)
{
    // Replaces only the stored reference. A flare set through SetFlare still wins in GetFlare, so
    // the change may not show until that one is cleared.
    m_Flare.m_InstanceID = flare != nullptr ? flare->GetInstanceID() : 0;
    RefreshFlare();
}

void Light::ReleaseFlare(const Flare* flare)
{
    if (m_FlareAsset == flare)
        m_FlareAsset = nullptr;
    // The manager's record is checked separately because its flare may have come from the stored
    // asset, not from m_FlareAsset. The handle doubles as the index into the records, so it must
    // be tested against -1 first.
    if (m_FlareHandle != -1 && GetFlareManager().GetRecords()[size_t(m_FlareHandle)].flare == flare) {
        GetFlareManager().RemoveFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

float LightQuadraticAttenuation(float range) { return 25.0f / (range * range); }

float GetLightRenderModeBias(int32_t renderMode) { return LightRenderModeBias(renderMode); }

void RegisterLightClassLifecycle()
{
    // InitializeClass has to be passed here, as it is what connects transform changes and the old
    // field name to the class.
    SetClassLifecycleCallbacks(Light::GetClassIDStatic(), &Light::RegisterClass, &Light::InitializeClass, nullptr,
                               nullptr);
}

// The Transfer template is defined in this source file, so its instances for the transfer kinds
// are made here too.
VEXIL_IMPLEMENT_OBJECT_CLASS(Light, kLightClassID, false)
VEXIL_INSTANTIATE_TRANSFERS(Light)

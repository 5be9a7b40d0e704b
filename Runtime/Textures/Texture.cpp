/*
 * Keeps the sampling settings common to textures and passes them to the device through
 * TextureBaseHooks. A setter stores a changed value and calls ApplySettings, which sends the
 * parameters and then gives the mip bias to the texture environments registered with the texture.
 * File-wide state holds the anisotropy limits, the master texture limit and a map from IDs to
 * textures. Changing the anisotropy mode reapplies settings, and changing the master limit can
 * reload textures.
 */
#include "Runtime/Textures/Texture.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Textures/TextureBaseHooks.h"

#include <algorithm>
#include <map>

namespace {

int32_t s_UserMinAniso = 1;
int32_t s_UserMaxAniso = 16;
int32_t s_AnisoMode = 1;
constexpr int32_t kForcedMinAniso = 9;
constexpr int32_t kMaxAniso = 16;
int32_t s_MasterTextureLimit = 0;

std::map<TextureID, Texture*>& TextureRegistry()
{
    // A static inside the function is built on first use, so the map is ready even while other
    // files' statics are being initialised.
    static std::map<TextureID, Texture*> registry;
    return registry;
}

// Every live texture, resolved through the instance-ID map (loading it when it is not in memory), except the
// procedural textures, which their materials reload.
std::vector<Texture*> CollectReloadableTextures()
{
    std::vector<SInt32> ids;
    FindObjectIDsOfType(Texture::GetClassIDStatic(), &ids, false);
    std::vector<Texture*> textures;
    textures.reserve(ids.size());
    for (SInt32 id : ids) {
        Object* object = PPtrToObject(id);
        if (object == nullptr || object->GetClassID() == Texture::kProceduralTextureClassID)
            continue;
        textures.push_back(static_cast<Texture*>(object));
    }
    return textures;
}

}  // namespace

void GLTextureSettings::CheckConsistency()
{
    m_FilterMode = std::clamp(m_FilterMode, int32_t(kTexFilterNearest), int32_t(kTexFilterTrilinear));
    m_WrapMode = std::clamp(m_WrapMode, int32_t(kTexWrapRepeat), int32_t(kTexWrapClamp));
}

Texture::Texture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_TextureID = GetTextureBaseHooks().allocateTextureID();
}

// The list is empty once cleared, so clearing both here and in MainThreadCleanup reaches a
// registered environment only once.
Texture::~Texture() { ClearTexEnvUsers(); }

void Texture::MainThreadCleanup()
{
    // The map entry goes while the ID still belongs to this texture; once freed, the ID could be
    // given to another texture, whose entry would then be erased.
    UnregisterTextureID(m_TextureID);
    GetTextureBaseHooks().freeTextureID(m_TextureID);
    m_TextureID = 0;
    ClearTexEnvUsers();
    Super::MainThreadCleanup();
}

void Texture::CheckConsistency()
{
    Super::CheckConsistency();
    m_TextureSettings.CheckConsistency();
}

void Texture::Reset()
{
    Super::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = kTexColorSpaceLinear;
}

// Level 0 and nearest filtering give 1 even when higher levels are forced. With limits 9 to 16,
// level 4 becomes 9, 12 stays and 20 becomes 16; with limits 1 to 1, level 8 becomes 1.
int32_t Texture::EffectiveAnisotropy(const GLTextureSettings& settings)
{
    if (settings.m_Aniso == 0 || settings.m_FilterMode == kTexFilterNearest)
        return 1;
    if (settings.m_Aniso < s_UserMinAniso)
        return s_UserMinAniso;
    return std::min(settings.m_Aniso, s_UserMaxAniso);
}

void Texture::ApplySettingsToTexture(TextureID id, bool hasMipMaps)
{
    // The texture's own colour space counts only while the active one is linear; otherwise 0 is
    // passed.
    const int32_t colorSpace = GetActiveColorSpace() == kLinearColorSpace ? m_ColorSpace : 0;
    GetTextureBaseHooks().setTextureParams(id, GetDimension(), TextureFilterMode(m_TextureSettings.m_FilterMode),
                                           TextureWrapMode(m_TextureSettings.m_WrapMode),
                                           EffectiveAnisotropy(m_TextureSettings), hasMipMaps,
                                           TextureColorSpace(colorSpace));
}

void Texture::ApplySettings()
{
    ApplySettingsToTexture(m_TextureID, HasMipMap());
    // The mip bias reaches the device through the environments when they bind the texture.
    NotifyMipBiasChanged();
}

void Texture::SetFilterMode(int32_t mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int32_t level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetWrapMode(int32_t mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetMipMapBias(float bias)
{
    if (m_TextureSettings.m_MipBias == bias)
        return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::SetLightmapFormat(int32_t format)
{
    if (m_LightmapFormat == format)
        return;
    m_LightmapFormat = format;
    ApplySettings();
}

void Texture::SetColorSpace(int32_t colorSpace)
{
    if (m_ColorSpace == colorSpace)
        return;
    m_ColorSpace = colorSpace;
    ApplySettings();
}

// The returned index is the environment's slot in the list, the one RemoveTexEnvUser expects.
int32_t Texture::AddTexEnvUser(Tessary::TexEnv* env)
{
    m_TexEnvUsers.push_back(env);
    return int32_t(m_TexEnvUsers.size()) - 1;
}

// The last entry fills the gap, so removal is quick but changes an index. Removing 0 of three
// moves entry 2 to slot 0 and returns it, and the caller must note its new index. Null means
// nothing moved: the index was the last one or out of range.
Tessary::TexEnv* Texture::RemoveTexEnvUser(int32_t index)
{
    if (index < 0 || size_t(index) >= m_TexEnvUsers.size())
        return nullptr;
    Tessary::TexEnv* moved = nullptr;
    if (size_t(index) + 1 != m_TexEnvUsers.size()) {
        moved = m_TexEnvUsers.back();
        m_TexEnvUsers[size_t(index)] = moved;
    }
    m_TexEnvUsers.pop_back();
    return moved;
}

void Texture::NotifyMipBiasChanged()
{
    for (Tessary::TexEnv* env : m_TexEnvUsers)
        env->SetTextureFloat(m_TextureSettings.m_MipBias);
}

void Texture::NotifyUVScaleChanged()
{
    for (Tessary::TexEnv* env : m_TexEnvUsers)
        env->SetTextureScale(m_UVScaleX, m_UVScaleY);
}

void Texture::ClearTexEnvUsers()
{
    // ClearRegistration must not add to or remove from this list while the loop walks it. The swap
    // afterwards also frees the storage, which clear would keep.
    for (Tessary::TexEnv* env : m_TexEnvUsers)
        env->ClearRegistration();
    std::vector<Tessary::TexEnv*>().swap(m_TexEnvUsers);
}

void Texture::SetTexelSize(float width, float height)
{
    // A 256 x 128 texture stores 1/256, 1/128, 256, 128; a zero side gives 0 instead of a division
    // by zero.
    m_TexelSize[0] = width != 0.0f ? 1.0f / width : 0.0f;
    m_TexelSize[1] = height != 0.0f ? 1.0f / height : 0.0f;
    m_TexelSize[2] = width;
    m_TexelSize[3] = height;
}

// Only stores the scale; NotifyUVScaleChanged sends it to the environments.
void Texture::SetUVScale(float x, float y)
{
    m_UVScaleX = x;
    m_UVScaleY = y;
}

void Texture::SetAnisoLimits(int32_t minimum, int32_t maximum)
{
    // Storing the limits touches no texture; EffectiveAnisotropy reads them the next time settings
    // are applied.
    s_UserMinAniso = minimum;
    s_UserMaxAniso = maximum;
    if (minimum <= 0)
        VEXIL_ERROR("gUserMinAniso < 1");
    if (maximum > kMaxAniso)
        VEXIL_ERROR("gUserMaxAniso > 16");
}

void Texture::GetAnisoLimits(int32_t& minimum, int32_t& maximum)
{
    minimum = s_UserMinAniso;
    maximum = s_UserMaxAniso;
}

void Texture::SetAnisotropicFilteringMode(int32_t mode, bool force)
{
    if (mode == s_AnisoMode && !force)
        return;
    s_AnisoMode = mode;
    if (mode == 2)
        SetAnisoLimits(kForcedMinAniso, kMaxAniso);
    else if (mode == 0)
        SetAnisoLimits(1, 1);
    else
        SetAnisoLimits(1, kMaxAniso);
    std::vector<Object*> textures;
    FindObjectsOfType(GetClassIDStatic(), &textures, false);
    for (Object* texture : textures)
        static_cast<Texture*>(texture)->ApplySettings();
}

int32_t Texture::GetAnisotropicFilteringMode() { return s_AnisoMode; }

void Texture::SetMasterTextureLimit(int32_t limit, bool reloadTextures)
{
    if (limit == s_MasterTextureLimit)
        return;
    // Set before the reload, so an upload that asks for the limit gets the new one. A call with
    // the current limit has already returned, even with reloadTextures set.
    s_MasterTextureLimit = limit;
    if (!reloadTextures)
        return;
    for (Texture* texture : CollectReloadableTextures()) {
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
    // The loop left out procedural textures, so their materials are asked to reload them here.
    GetTextureBaseHooks().reloadProceduralMaterials(true, true);
    GetTextureBaseHooks().refreshSprites();
}

int32_t Texture::GetMasterTextureLimit() { return s_MasterTextureLimit; }

// forceUnloadAll and keepEnvironmentUsers matter only together with unload.
void Texture::ReloadAll(bool unload, bool reload, bool forceUnloadAll, bool keepEnvironmentUsers)
{
    for (Texture* texture : CollectReloadableTextures()) {
        if (unload) {
            texture->UnloadFromGfxDevice(forceUnloadAll);
            if (!keepEnvironmentUsers)
                texture->ClearTexEnvUsers();
        }
        if (reload)
            texture->UploadToGfxDevice();
    }
    GetTextureBaseHooks().reloadProceduralMaterials(unload, reload);
    GetTextureBaseHooks().refreshSprites();
}

// Uploads each collected texture again right after unloading it, and keeps the environment lists.
void Texture::ReleaseAllGPUData() { ReloadAll(true, true, false, true); }

// emplace keeps an existing entry, so an ID must be unregistered before another texture can take
// it.
void Texture::RegisterTextureID(TextureID id, Texture* texture) { TextureRegistry().emplace(id, texture); }

void Texture::UnregisterTextureID(TextureID id) { TextureRegistry().erase(id); }

Texture* Texture::FindTextureByID(TextureID id)
{
    auto found = TextureRegistry().find(id);
    return found != TextureRegistry().end() ? found->second : nullptr;
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Texture, 27, true)
VEXIL_INSTANTIATE_TRANSFERS(Texture)

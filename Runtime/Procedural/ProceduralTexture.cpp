#include "Runtime/Procedural/ProceduralTexture.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ObjectFromCode.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/PixelImage.h"
#include "Runtime/Textures/PixelImageView.h"
#include "Runtime/Procedural/ProceduralMaterial.h"
#include "Runtime/Procedural/ProceduralMaterialQueue.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <cstring>

namespace {

GfxDevice* Device() { return IsGfxDevice() ? &GetGfxDevice() : nullptr; }

}  // namespace

TextureFormat ProceduralTextureFormatFor(int32_t format)
{
    switch (format) {
    case 1:
    case 3:
        return kTexFormatRGBA32;
    case 2:
        return kTexFormatPVRTC_RGB4;
    default:
        return kTexFormatPVRTC_RGBA4;
    }
}

ProceduralTexture::ProceduralTexture(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

ProceduralTexture::~ProceduralTexture() = default;

ProceduralTexture* ProceduralTexture::CreateFromCode(int awakeMode, MemoryLabel label)
{
    return CreateObjectOfClassFromCode<ProceduralTexture>(awakeMode, label);
}

ProceduralTexture* ProceduralTexture::CloneFor(const ProceduralTexture& source, ProceduralMaterial* material)
{
    ProceduralTexture* texture = CreateFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
    if (texture == nullptr)
        return nullptr;
    texture->m_TextureKitMaterial = PPtr<ProceduralMaterial>(material);
    texture->m_Owner = material;
    texture->m_TextureKitTextureUID = source.m_TextureKitTextureUID;
    texture->m_Type = source.m_Type;
    texture->m_AlphaSource = source.m_AlphaSource;
    texture->m_AlphaSourceUID = source.m_AlphaSourceUID;
    texture->m_AlphaSourceIsGrayscale = source.m_AlphaSourceIsGrayscale;
    texture->m_AlphaSourceIsInverted = source.m_AlphaSourceIsInverted;
    texture->m_Mipmaps = source.m_Mipmaps;
    texture->m_Format = source.m_Format;
    texture->m_TextureFormat = source.m_TextureFormat;
    texture->m_ReplacedTextureID = source.GetTextureID();
    texture->SetName(source.GetName());
    texture->m_RuntimeFlags |= kFlagRebindPending;
    texture->SetLightmapFormat(source.m_LightmapFormat);
    texture->SetColorSpace(source.m_ColorSpace);
    return texture;
}

void ProceduralTexture::SetFormat(int32_t format)
{
    m_Format = format > 3 ? 0 : format;
    UpdateTextureFormat();
}

void ProceduralTexture::SetTextureKitMaterial(ProceduralMaterial* material)
{
    if (m_Owner == nullptr)
        m_Owner = material;
}

ProceduralMaterial* ProceduralTexture::GetTextureKitMaterial()
{
    if (m_TextureKitMaterial.GetInstanceID() == 0)
        return nullptr;
    return m_TextureKitMaterial;
}

void ProceduralTexture::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if ((awakeMode & 2) == 0)
        GetTextureKitMaterial();
    if (m_BakedParameters.width != 0) {
        if (!m_BakedData.empty() && (m_UploadState == kUploadNone || m_UploadState == kUploadPlaceholder))
            UploadBakedData();
        else if (m_BakedData.empty() && m_UploadState == kUploadNone)
            UploadPlaceholder();
    } else if (m_UploadState == kUploadNone) {
        UploadPlaceholder();
    }
    UpdateTextureFormat();
}

void ProceduralTexture::UpdateTextureFormat()
{
    m_TextureFormat = ProceduralTextureFormatFor(m_Format);
    if (m_LightmapFormat == 3)
        m_TextureFormat = kTexFormatARGB32;
}

TextureColorSpace ProceduralTexture::UploadColorSpace() const
{
    return GetActiveColorSpace() == 1 ? TextureColorSpace(m_ColorSpace) : kTexColorSpaceLinear;
}

void ProceduralTexture::ApplyUploadedSettings(bool hasMipMaps, TextureColorSpace colorSpace)
{
    m_HasMipMap = hasMipMaps;
    const int32_t saved = m_ColorSpace;
    m_ColorSpace = colorSpace;
    ApplySettingsToTexture(m_TextureID, hasMipMaps);
    m_ColorSpace = saved;
}

void ProceduralTexture::UploadBakedData()
{
    ReleaseGPUTexture();
    UploadTexture2DData(m_TextureID, m_BakedData.data(), int32_t(m_BakedData.size()), m_BakedParameters.width,
                        m_BakedParameters.height, m_BakedParameters.mipLevels,
                        TextureFormat(m_BakedParameters.textureFormat), 2, m_LightmapFormat, UploadColorSpace(),
                        GetMasterTextureLimit());
    RegisterTextureID(m_TextureID, this);
    m_RuntimeFlags |= kFlagUploaded;
    m_UploadState = kUploadBaked;
    ApplyUploadedSettings(m_BakedParameters.mipLevels != 1, UploadColorSpace());
    m_UploadedWidth = m_BakedParameters.width;
    m_UploadedHeight = m_BakedParameters.height;
    m_UploadedMipCount = m_BakedParameters.mipLevels;
    m_UploadedFormat = m_BakedParameters.textureFormat;
    m_BakedData.clear();  // the capacity stays: a later re-upload reads the object again
}

void ProceduralTexture::UploadPlaceholder()
{
    ReleaseGPUTexture();
    static const uint8_t kOpaqueBlue[4] = {0xFF, 0x00, 0x00, 0xFF};
    if (GfxDevice* device = Device())
        device->UploadTexture2D(m_TextureID, kTexDim2D, kOpaqueBlue, 4, 1, 1, kTexFormatARGB32, 1, 2,
                                TextureUsageMode(m_LightmapFormat), kTexColorSpaceLinear);
    RegisterTextureID(m_TextureID, this);
    m_RuntimeFlags |= kFlagUploaded;
    m_UploadState = kUploadPlaceholder;
    ApplyUploadedSettings(false, kTexColorSpaceLinear);
}

void ProceduralTexture::UploadGeneratedImage(ProceduralOutputImage& image)
{
    if (image.mipCount == 0)
        image.mipCount = uint8_t(CalculateMipMapCount(image.width, image.height, 1));
    const int32_t width = image.width, height = image.height, mips = image.mipCount;
    uint32_t flags = 0;
    if (width != m_UploadedWidth || height != m_UploadedHeight || mips != m_UploadedMipCount ||
        m_TextureFormat != m_UploadedFormat) {
        ReleaseGPUTexture();
        flags = 2;
    }
    const int32_t size = CalculateMipMapOffset(width, height, m_TextureFormat, mips);
    UploadTexture2DData(m_TextureID, image.pixels, size, width, height, mips, m_TextureFormat, flags, m_LightmapFormat,
                        UploadColorSpace(), GetMasterTextureLimit());
    RegisterTextureID(m_TextureID, this);
    m_RuntimeFlags |= kFlagUploaded;
    m_UploadedWidth = width;
    m_UploadedHeight = height;
    m_UploadedMipCount = mips;
    m_UploadedFormat = m_TextureFormat;
    if (m_Owner != nullptr && m_Owner->IsFlagSet(kProceduralReadable) &&
        (m_TextureFormat == kTexFormatRGBA32 || m_TextureFormat == kTexFormatARGB32)) {
        m_BakedData.assign(image.pixels, image.pixels + size_t(width) * size_t(height) * 4);
        m_BakedParameters = {width, height, mips, m_TextureFormat};
    }
    if ((m_RuntimeFlags & kFlagRebindPending) != 0)
        RebindInMaterial();
    ApplyUploadedSettings(mips != 1, UploadColorSpace());
    m_UploadState = kUploadGenerated;
}

void ProceduralTexture::RebindInMaterial()
{
    if (m_Owner != nullptr) {
        m_Owner->RebuildPropertySheet();
        if (const Tessary::PropertySheet* sheet = m_Owner->GetPropertySheet()) {
            std::vector<FastPropertyName> rebound;
            for (const auto& [name, property] : sheet->GetTexEnvsMap()) {
                const Texture* current = m_Owner->GetTexture(FastPropertyName{name});
                if (current != nullptr && current->GetTextureID() == m_ReplacedTextureID)
                    rebound.push_back(FastPropertyName{name});
            }
            for (FastPropertyName name : rebound)
                m_Owner->SetTexture(name, this);
        }
    }
    m_RuntimeFlags &= ~uint32_t(kFlagRebindPending);
}

void ProceduralTexture::ReleaseGPUTexture()
{
    if ((m_RuntimeFlags & kFlagUploaded) == 0)
        return;
    if (GfxDevice* device = Device())
        device->DeleteTexture(m_TextureID);
    m_RuntimeFlags &= ~uint32_t(kFlagUploaded);
    m_UploadState = kUploadNone;
}

void ProceduralTexture::ForgetUploadedSize()
{
    m_UploadedWidth = m_UploadedHeight = m_UploadedMipCount = 0;
    m_UploadedFormat = kNoTextureFormat;
}

void ProceduralTexture::UploadToGfxDevice()
{
    if (m_BakedParameters.width == 0)
        return;
    if (!m_BakedData.empty()) {
        UploadBakedData();
        return;
    }
    // The baked pixels went to the device: read the object from its file again.
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->ReadObject(GetInstanceID());
}

void ProceduralTexture::MainThreadCleanup()
{
    if (m_Owner == nullptr && m_TextureKitMaterial.GetInstanceID() != 0) {
        Object* object = PPtrToObject(m_TextureKitMaterial.GetInstanceID());
        if (object != nullptr && IsDerivedFromClassID(object->GetClassID(), ProceduralMaterial::kClassID))
            m_Owner = static_cast<ProceduralMaterial*>(object);
    }
    if (ProceduralMaterialQueue* queue = GetProceduralMaterialQueue()) {
        UnlockObjectMutex();
        queue->RemoveTexture(*this);
        LockObjectMutex();
    }
    ReleaseGPUTexture();
    Super::MainThreadCleanup();
}

bool ProceduralTexture::ReadPixels32(uint8_t* destination) const
{
    const char* owner = m_Owner != nullptr ? m_Owner->GetName() : "";
    if (m_Format != 1) {
        VEXIL_WARNING(FormatString("TextureKit %s should be set to RAW in order to use GetPixels32 on its texture "
                                   "outputs.",
                                   owner)
                          .c_str());
        return false;
    }
    if (m_Owner == nullptr || !m_Owner->IsFlagSet(kProceduralReadable)) {
        VEXIL_WARNING(FormatString("The isReadable property of TextureKit %s should be set to true in order to use "
                                   "GetPixels32 on its texture outputs.",
                                   owner)
                          .c_str());
        return false;
    }
    const TextureFormat format = TextureFormat(m_BakedParameters.textureFormat);
    if (m_BakedData.empty() || (format != kTexFormatRGBA32 && format != kTexFormatARGB32))
        return false;
    const int32_t width = m_BakedParameters.width, height = m_BakedParameters.height;
    PixelImageView source(width, height, width * 4, format, const_cast<uint8_t*>(m_BakedData.data()));
    PixelImageView target(width, height, width * 4, kTexFormatRGBA32, destination);
    target.BlitImage(source);
    return true;
}

bool ProceduralTexture::ExtractImage(PixelImageView& destination, int) const
{
    if (destination.GetData() == nullptr)
        return false;
    bool read = false;
    if (destination.GetFormat() == kTexFormatRGBA32 && destination.GetWidth() == m_BakedParameters.width &&
        destination.GetHeight() == m_BakedParameters.height) {
        read = ReadPixels32(destination.GetData());
    } else {
        PixelImage temporary(m_BakedParameters.width, m_BakedParameters.height, kTexFormatRGBA32);
        read = ReadPixels32(temporary.GetData());
        if (read)
            destination.BlitImage(temporary, 1);
    }
    if (!read)
        VEXIL_ERROR_OBJECT("Texture data not accessible.", GetInstanceID());
    return read;
}

template <class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_TextureKitMaterial, "m_TextureKitMaterial");
    if constexpr (!kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_TextureKitTextureUID, "m_TextureKitTextureUID");
        transfer.Transfer(m_Type, "Type");
        transfer.Transfer(m_AlphaSource, "AlphaSource");
        transfer.Transfer(m_AlphaSourceUID, "m_AlphaSourceUID");
        transfer.Transfer(m_AlphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
        transfer.AlignTo4();
        transfer.Transfer(m_AlphaSourceIsInverted, "m_AlphaSourceIsInverted");
        transfer.AlignTo4();
        transfer.Transfer(m_Mipmaps, "m_Mipmaps");
        transfer.Transfer(m_Format, "Format");
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
        transfer.Transfer(m_BakedData, "m_BakedData");
        transfer.AlignTo4();
        transfer.Transfer(m_BakedParameters, "m_BakedParameters");
        transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
        transfer.Transfer(m_ColorSpace, "m_ColorSpace");
        if (m_Format > 3)
            m_Format = 0;
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(ProceduralTexture, Texture::kProceduralTextureClassID, false)
VEXIL_INSTANTIATE_TRANSFERS(ProceduralTexture)

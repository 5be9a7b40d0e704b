#pragma once
// Cubemap: a Texture2D whose pixel store holds six square faces one after another, each with its mip chain,
// uploaded as one cube texture. It keeps references to the 2D textures it was made from. Main thread.
#include "Runtime/Objects/PPtr.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <vector>

class Cubemap : public Texture2D {
    VEXIL_DECLARE_OBJECT_CLASS(Cubemap, Texture2D)
public:
    static constexpr int32_t kFaceCount = 6;

    Cubemap(MemoryLabel label, ObjectCreationMode mode);
    ~Cubemap() override;

    TextureDimension GetDimension() const override { return kTexDimCUBE; }
    // The image count is always six; the faces must be square powers of two (logged otherwise).
    bool InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags = kMipmapFlag,
                     int32_t imageCount = 1, intptr_t nativeTexture = 0) override;
    void UploadTexture(bool forceFullUpload) override;
    void RebuildMipMap() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    std::vector<PPtr<Texture2D>>& GetSourceTextures() { return m_SourceTextures; }
    const std::vector<PPtr<Texture2D>>& GetSourceTextures() const { return m_SourceTextures; }

protected:
    const char* CheckStoredShape(int32_t width, int32_t height, int32_t imageCount) const override;

private:
    std::vector<PPtr<Texture2D>> m_SourceTextures;
};

template <class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.AlignTo4();
}

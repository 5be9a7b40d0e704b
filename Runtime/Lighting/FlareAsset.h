#pragma once
// The flare asset (class "Flare"): the sprites of a lens flare as stored, and the description the flare manager
// draws from (Runtime/Rendering/FlareManager.h), rebuilt from the stored fields whenever they load or change. A
// light's stored flare reference resolves to it. Main thread.
#include "Runtime/Foundation/Color.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Rendering/FlareManager.h"
#include "Runtime/Textures/Texture.h"

#include <vector>

// One sprite as stored ("FlareElement": four 4-byte fields, the colour, four bool bytes).
struct FlareElementRecord {
    UInt32 m_ImageIndex = 0;
    float m_Position = 0.0f;
    float m_Size = 10.0f;
    ColorRGBAf m_Color = ColorRGBAf(1, 1, 1, 1);
    bool m_UseLightColor = true;
    bool m_Rotate = false;
    bool m_Zoom = false;
    bool m_Fade = true;

    static const char* GetTypeString() { return "FlareElement"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ImageIndex, "m_ImageIndex");
        transfer.Transfer(m_Position, "m_Position");
        transfer.Transfer(m_Size, "m_Size");
        transfer.Transfer(m_Color, "m_Color");
        transfer.Transfer(m_UseLightColor, "m_UseLightColor");
        transfer.Transfer(m_Rotate, "m_Rotate");
        transfer.Transfer(m_Zoom, "m_Zoom");
        transfer.Transfer(m_Fade, "m_Fade");
        transfer.AlignTo4();
    }
};

namespace Vexil {

class Flare : public NamedObject {
    VEXIL_DECLARE_OBJECT_CLASS(Flare, NamedObject)
public:
    Flare(MemoryLabel label, ObjectCreationMode mode);
    ~Flare() override;

    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int awakeMode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const std::vector<FlareElementRecord>& GetElements() const { return m_Elements; }
    void SetElements(const std::vector<FlareElementRecord>& elements);
    Texture* GetFlareTexture() const { return m_FlareTexture; }
    void SetFlareTexture(Texture* texture);
    SInt32 GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(SInt32 layout);
    bool GetUseFog() const { return m_UseFog; }
    void SetUseFog(bool useFog);

    // What the flare manager draws; its address stays the asset's for the asset's life.
    ::Flare& GetDescription() { return m_Description; }

private:
    void RebuildDescription();

    std::vector<FlareElementRecord> m_Elements;
    PPtr<Texture> m_FlareTexture;
    SInt32 m_TextureLayout = 0;
    bool m_UseFog = true;
    ::Flare m_Description;
};

}  // namespace Vexil

void RegisterFlareAssetClassLifecycle();

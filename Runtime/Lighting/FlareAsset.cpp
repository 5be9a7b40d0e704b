/*
 * Keeps a lens flare in two forms: the stored fields that are saved and edited, and m_Description,
 * the copy that gets drawn. Transfer fills the stored fields, CheckConsistency mends them and
 * AwakeFromLoad rebuilds the copy, so mending has to come before waking for its results to be
 * drawn. Reset and the setters rebuild the copy themselves. Lights and flare records hold the
 * copy's address, so it is refilled in place and the destructor has the lights let go of it.
 */
#include "Runtime/Lighting/FlareAsset.h"

#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightRegistry.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"

#include <algorithm>
#include <cmath>

namespace Vexil {

namespace {

constexpr int kFlareAssetClassID = 121;

float FlareFiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

Flare::Flare(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

// The lights drawing this flare let it go first: the flare manager's records and the lights hold its
// description's address.
Flare::~Flare()
{
    // With no registry there are no lights to walk. Otherwise each registered light is handed the
    // address, whether or not it draws this flare, as the asset keeps no list of its users.
    LightRegistry* registry = GetLightRegistryPtr();
    if (registry == nullptr)
        return;
    for (Light* light = registry->First(); light != nullptr; light = registry->Next(*light))
        light->ReleaseFlare(&m_Description);
}

void Flare::Reset()
{
    Super::Reset();
    m_Elements.clear();
    m_FlareTexture = PPtr<Texture>();
    m_TextureLayout = 0;
    m_UseFog = true;
    RebuildDescription();
}

void Flare::CheckConsistency()
{
    // Touches the stored fields only: m_Description keeps its earlier values until the next
    // RebuildDescription.
    Super::CheckConsistency();
    // Damaged data: a non-finite number takes its new element's value, a layout below 0 the first layout.
    const FlareElementRecord fresh;
    for (FlareElementRecord& element : m_Elements) {
        element.m_Position = FlareFiniteOr(element.m_Position, fresh.m_Position);
        element.m_Size = FlareFiniteOr(element.m_Size, fresh.m_Size);
        // Channels are mended one by one, so (0.5, NaN, 1, 0.75) becomes (0.5, 1, 1, 0.75).
        element.m_Color = ColorRGBAf(FlareFiniteOr(element.m_Color.r, 1.0f), FlareFiniteOr(element.m_Color.g, 1.0f),
                                     FlareFiniteOr(element.m_Color.b, 1.0f), FlareFiniteOr(element.m_Color.a, 1.0f));
    }
    m_TextureLayout = std::max(m_TextureLayout, SInt32(0));
}

void Flare::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    RebuildDescription();
}

template <class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The texture is the one object reference among these fields, so a remap pass needs nothing
    // else.
    if constexpr (kIsRemapKind<TransferFunction>) {
        transfer.Transfer(m_FlareTexture, "m_FlareTexture");
        return;
    }
    // The order of these calls is the stored layout. The closing bool takes one byte, and the
    // alignment pads after it.
    transfer.Transfer(m_FlareTexture, "m_FlareTexture");
    transfer.Transfer(m_Elements, "m_Elements");
    transfer.Transfer(m_TextureLayout, "m_TextureLayout");
    transfer.Transfer(m_UseFog, "m_UseFog");
    transfer.AlignTo4();
}

void Flare::SetElements(const std::vector<FlareElementRecord>& elements)
{
    m_Elements = elements;
    RebuildDescription();
}

void Flare::SetFlareTexture(Texture* texture)
{
    m_FlareTexture = PPtr<Texture>(texture);
    RebuildDescription();
}

void Flare::SetTextureLayout(SInt32 layout)
{
    m_TextureLayout = layout;
    RebuildDescription();
}

void Flare::SetUseFog(bool useFog)
{
    m_UseFog = useFog;
    RebuildDescription();
}

void Flare::RebuildDescription()
{
    // Emptied and refilled, not replaced: the description's own address holds, but pointers to
    // single elements do not survive a rebuild.
    m_Description.elements.clear();
    for (const FlareElementRecord& stored : m_Elements) {
        FlareElement element;
        element.imageIndex = stored.m_ImageIndex;
        element.position = stored.m_Position;
        element.size = stored.m_Size;
        element.color = stored.m_Color;
        element.useLightColor = stored.m_UseLightColor;
        element.rotate = stored.m_Rotate;
        element.zoom = stored.m_Zoom;
        element.fade = stored.m_Fade;
        m_Description.elements.push_back(element);
    }
    m_Description.flareTexture = m_FlareTexture.GetInstanceID();
    m_Description.textureLayout = m_TextureLayout;
    m_Description.useFog = m_UseFog;
    m_Description.halfTexelX = m_Description.halfTexelY = -1.0f;  // the sheet may have changed
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Flare, kFlareAssetClassID, false)
VEXIL_INSTANTIATE_TRANSFERS(Flare)

}  // namespace Vexil

void RegisterFlareAssetClassLifecycle()
{
    SetClassLifecycleCallbacks(Vexil::Flare::GetClassIDStatic(), &Vexil::Flare::RegisterClass, nullptr, nullptr,
                               nullptr);
}

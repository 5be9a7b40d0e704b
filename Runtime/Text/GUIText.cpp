/*
 * Draws a text element over a camera's image and reports the rectangle it covers. Drawing and hit
 * testing share one path: GetFontAndMaterial picks the font, GetCacheEntry fetches the laid-out
 * text for the current fields, and the anchor and the transform then place it. RenderGUIElement
 * and GetScreenRect each work out the placement themselves, so a change to the rounding, the 0.05
 * scale or the y flip in one must be made in the other, or the text is drawn away from where it is
 * hit.
 */
#include "Runtime/Text/GUIText.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Rendering/DrawMeshDynamic.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/Internal/FontHooks.h"
#include "Runtime/Text/TextMeshCache.h"

#include <cmath>
#include <vector>

namespace TextRenderingPrivate {

namespace {

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
// Steps between pixels therefore stay even on both sides of zero.
float GUITextRound(float v) { return std::floor(v + 0.5f); }

}  // namespace

GUIText::GUIText(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

GUIText::~GUIText() = default;

// Sets only the fields listed here. The text, font, material, font size, style, colour and
// rich-text flag keep what they held.
void GUIText::Reset()
{
    Super::Reset();
    m_PixelCorrect = true;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelOffset = Vector2f(0.0f, 0.0f);
}

// The order of these calls is the order of the stored data, so a field added or moved changes the
// layout that version 3 stands for.
template <class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    // The text has any length, so the stream is brought back to a multiple of four before the
    // fixed-size fields. The two 16-bit fields that follow fill four bytes together and need no
    // padding of their own.
    transfer.AlignTo4();
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_PixelOffset, "m_PixelOffset");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.AlignTo4();
}

bool GUIText::GetFontAndMaterial(Font*& font, Vexil::Material*& material) const
{
    font = m_Font;
    material = m_Material;
    // A material set on the element wins over the font's. With no font set, the element's own
    // material is kept and only the font is filled in below.
    if (font != nullptr && material == nullptr)
        material = font->m_DefaultMaterial;
    if (font != nullptr && material != nullptr)
        return true;
    Font* builtin = GetBuiltinFont();
    if (builtin == nullptr) {
        VEXIL_LOG("Couldn't load default font!");
        return false;
    }
    // The built-in font must have a default material even when only its font is wanted, otherwise
    // the call fails. On false the outputs may be null or half filled, so callers must not draw
    // with them.
    Vexil::Material* builtinMaterial = builtin->m_DefaultMaterial;
    if (builtinMaterial == nullptr) {
        VEXIL_LOG("Couldn't load default font material!");
        return false;
    }
    if (font == nullptr)
        font = builtin;
    if (material == nullptr)
        material = builtinMaterial;
    return true;
}

Vexil::Material* GUIText::GetMaterialForScripts()
{
    Font* font = nullptr;
    Vexil::Material* material = nullptr;
    if (!GetFontAndMaterial(font, material) || material == nullptr) {
        DefaultResourceRegistry* registry = DefaultResourceRegistry::InstanceIfCreated();
        if (registry != nullptr && registry->IsRegistered())
            material = static_cast<Vexil::Material*>(registry->Find(Vexil::Material::GetClassIDStatic(), "Font.mat"));
    }
    if (material == nullptr)
        return nullptr;
    Vexil::Material* instance = Vexil::Material::GetInstantiated(material, this, false);
    // Once kept, the instance is what GetFontAndMaterial finds first, so changes a script makes to
    // it show up in the next draw.
    if (instance != nullptr && instance != material)
        m_Material = instance;
    return instance;
}

// Every field that shapes the layout is passed on each call, so changing one needs no
// notification: the next draw or hit test asks with the new values. Callers must be ready for
// null.
TextMeshCacheEntry* GUIText::GetCacheEntry(Font* font) const
{
    return TextMeshCache::Get(UTF16FromUTF8(m_Text), font, m_Anchor, m_Alignment, m_RichText, m_PixelCorrect, m_Color,
                              m_FontSize, 0.0f, m_TabSize, m_LineSpacing, m_FontStyle);
}

Vector2f GUIText::GetTextOffset(const TextMeshCacheEntry& entry) const
{
    const float w = entry.textRect.width, h = entry.textRect.height;
    // The same anchor call is made in GetScreenRect, with the same rectangle.
    const Vector2f anchor = GetTextAnchorPosition(entry, Rectf(0.0f, 0.0f, -w, 2.0f * h));
    float d = anchor.x;
    // Alignment moves the mesh's origin, not the box of the text: GetScreenRect leaves this share
    // out. For a width of 41, centre alignment adds 21 when pixel correct and 20.5 otherwise, and
    // right alignment adds 41.
    if (m_Alignment == 1)
        d += m_PixelCorrect ? GUITextRound(w * 0.5f) : w * 0.5f;
    else if (m_Alignment == 2)
        d += w;
    return Vector2f(d, anchor.y);
}

void GUIText::RenderGUIElement(const Rectf& c)
{
    if (m_Text.empty())
        return;
    Font* font = nullptr;
    Vexil::Material* material = nullptr;
    if (!GetFontAndMaterial(font, material))
        return;
    GfxDevice* device = GetUncheckedGfxDevice();
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (device == nullptr || globals == nullptr)
        return;
    TextMeshCacheEntry* entry = GetCacheEntry(font);
    Mesh* mesh = entry != nullptr ? entry->GetMesh() : nullptr;
    if (mesh == nullptr || mesh->GetVertexCount() == 0)
        return;

    // An element without a game object or transform is placed at the origin with a scale of 1.
    Vector3f position(0.0f, 0.0f, 0.0f), scale(1.0f, 1.0f, 1.0f);
    if (const Transform* transform = IsAttached() ? GetGameObject().GetTransformPtr() : nullptr) {
        position = transform->GetPosition();
        scale = transform->GetLossyScale();
    }
    const Vector2f offset = GetTextOffset(*entry);
    // Has to come before the projection and world matrix are changed below, and stays in scope
    // until the mesh is drawn.
    SavedDeviceMatrices saved(*device);
    Matrix4x4f world;
    if (m_PixelCorrect) {
        LoadPixelMatrix(Rectf(0.0f, 0.0f, c.width, c.height), *device, true, false);
        // The sum is rounded, not its parts: a position of 0.5 in a width of 1025 with an offset
        // of 0.4 gives 512.9, hence 513.
        world.SetTranslate(Vector3f(GUITextRound(position.x * c.width + m_PixelOffset.x),
                                    GUITextRound(position.y * c.height + m_PixelOffset.y), 0.0f));
        // The mesh's y runs down and the screen's runs up, hence the flip. The offset's y is
        // negated as well, so that after the flip it moves the text the way GetScreenRect adds it.
        world.Scale(Vector3f(1.0f, -1.0f, 1.0f));
        world.Translate(Vector3f(offset.x, -offset.y, 0.0f));
    } else {
        LoadUnitOrthoProjection(0, *device, -1.0f, 100.0f);
        const float s = font->m_PixelScale;
        // One font pixel is 0.05 of the viewport at a scale and pixel scale of 1, so 20 font
        // pixels span its whole width. The minus sign in my is the y flip of this branch.
        const float mx = scale.x * s * 0.05f, my = scale.y * s * -0.05f;
        world.SetTranslate(Vector3f(position.x + offset.x * mx, position.y - offset.y * my, 0.0f));
        world.Scale(Vector3f(mx, my, 1.0f));
    }
    device->SetWorldMatrix(world);

    // The entry's mesh as position, colour and uv0, all of its sub-meshes drawn with the one material.
    DrawMeshDynamic(*mesh, *material);
}

// Needs no graphics device. An empty text, a missing font or material and a missing cache entry
// all give a rectangle of zeros.
Rectf GUIText::GetScreenRect(const Rectf& c)
{
    Font* font = nullptr;
    Vexil::Material* material = nullptr;
    if (m_Text.empty() || !GetFontAndMaterial(font, material))
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    TextMeshCacheEntry* entry = GetCacheEntry(font);
    if (entry == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    Vector3f position(0.0f, 0.0f, 0.0f), scale(1.0f, 1.0f, 1.0f);
    if (const Transform* transform = IsAttached() ? GetGameObject().GetTransformPtr() : nullptr) {
        position = transform->GetPosition();
        scale = transform->GetLossyScale();
    }
    const float w = entry->textRect.width, h = entry->textRect.height;
    const Vector2f anchor = GetTextAnchorPosition(*entry, Rectf(0.0f, 0.0f, -w, 2.0f * h));
    Rectf rect;
    if (m_PixelCorrect) {
        const float px = GUITextRound(m_PixelOffset.x + c.width * position.x);
        const float py = GUITextRound(c.height * position.y + m_PixelOffset.y);
        rect = Rectf(anchor.x + px, anchor.y + py, w, -h);
    } else {
        const float s = font->m_PixelScale;
        const float mx = scale.x * s * 0.05f, my = scale.y * s * -0.05f;
        // Positions and sizes here are in viewport units, so they are multiplied by the camera's
        // size to give pixels.
        rect = Rectf((position.x + anchor.x * mx) * c.width, (position.y - anchor.y * my) * c.height, w * mx * c.width,
                     h * my * c.height);
    }
    // The height comes out negative because the text hangs down from its anchor. A y of 384 with a
    // height of -16 becomes a y of 368 with a height of 16, the same area counted from its bottom
    // edge.
    if (rect.height < 0.0f) {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    return rect;
}

VEXIL_IMPLEMENT_OBJECT_CLASS(GUIText, 132, false)

}  // namespace TextRenderingPrivate

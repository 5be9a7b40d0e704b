/*
 * Shows a text through the MeshRenderer on the same game object. ApplyText takes the laid-out mesh
 * from TextMeshCache, transforms it into a mesh the component owns and hands that to the renderer;
 * ApplyToMeshRenderer connects the mesh and supplies a material where none resolves. Both run on
 * load, and a font texture rebuild flushes the cache and applies every text mesh found again.
 */
#include "Runtime/Text/TextMesh.h"

#include "Runtime/Foundation/AABB.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/Internal/FontHooks.h"
#include "Runtime/Text/TextMeshCache.h"

#include <cmath>

namespace TextRenderingPrivate {

namespace {

constexpr int kTextMeshRendererClassID = 23;

// Runs when a component is added to the game object, so a renderer that arrives after the text
// mesh is still connected.
void TextMeshDidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<TextMesh*>(receiver)->ApplyToMeshRenderer();
}

void TextMeshFontsRebuilt()
{
    // The flush must come first, or applying the meshes could pick up entries laid out before the
    // rebuild.
    TextMeshCache::Flush();
    ApplyAllTextMeshes();
}

}  // namespace

TextMesh::TextMesh(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

TextMesh::~TextMesh() = default;

void TextMesh::Reset()
{
    Super::Reset();
    m_OffsetZ = 0.0f;
    m_CharacterSize = 1.0f;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
}

template <class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_RichText, "m_RichText");
    // Pads after m_RichText so that the font reference starts on a four-byte boundary; the order
    // of these calls is the order of the stored data.
    transfer.AlignTo4();
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Color, "m_Color");
}

VEXIL_IMPLEMENT_OBJECT_CLASS(TextMesh, 102, false)

void TextMesh::InitializeClass()
{
    RegisterMessageHandler(GetClassIDStatic(), kOnDidAddComponent, TextMeshDidAddComponent, 2);
    // The hook is a plain function without an object, which is why the callback goes through all
    // text meshes.
    SetFontTextureRebuiltHook(&TextMeshFontsRebuilt);
}

void TextMesh::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (IsAttached() && GetGameObject().IsActiveInHierarchy()) {
        ApplyToMeshRenderer();
        ApplyText();
    }
}

void TextMesh::MainThreadCleanup()
{
    // The mesh may already have been destroyed, so the ID is resolved before it is used.
    if (static_cast<Mesh*>(PPtr<Mesh>::FromInstanceID(m_MeshID)) != nullptr)
        DestroyObjectByInstanceID(m_MeshID);
    m_MeshID = 0;
    Super::MainThreadCleanup();
}

// Made on first use, and again if the stored ID no longer resolves. Keeping the ID instead of a
// pointer is what lets a destroyed mesh be noticed.
Mesh* TextMesh::GetMesh()
{
    Mesh* mesh = PPtr<Mesh>::FromInstanceID(m_MeshID);
    if (mesh == nullptr) {
        mesh = static_cast<Mesh*>(CreateObjectFromClassID(Mesh::GetClassIDStatic(), 0, kMemFont, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeFromLoad(4);
        mesh->SetHideFlags(61);
        m_MeshID = mesh->GetInstanceID();
    }
    return mesh;
}

// Can still be null when no built-in font is set; callers check.
Font* TextMesh::GetFont() const
{
    if (Font* font = m_Font)
        return font;
    return GetBuiltinFont();
}

void TextMesh::ApplyToMeshRenderer()
{
    if (!IsAttached() || !GetGameObject().IsActiveInHierarchy())
        return;
    Component* found = GetGameObject().FindComponentByClassID(kTextMeshRendererClassID);
    if (found == nullptr)
        return;
    MeshRenderer* renderer = static_cast<MeshRenderer*>(found);
    renderer->SetSharedMesh(GetMesh()->GetInstanceID());
    // Fills slot 0 only when it exists and its material does not resolve, so a material chosen for
    // the renderer is kept.
    if (renderer->GetMaterialCount() > 0 && static_cast<Vexil::Material*>(PPtr<Vexil::Material>::FromInstanceID(
                                                renderer->GetMaterial(0).GetInstanceID())) == nullptr) {
        if (Font* font = GetFont())
            renderer->SetMaterial(PPtr<::Material>::FromInstanceID(font->m_DefaultMaterial.GetInstanceID()), 0);
    }
}

void TextMesh::ApplyText()
{
    Mesh* mesh = GetMesh();
    Font* font = GetFont();
    // Character size and z offset are not passed here; they enter through the matrix below, so
    // changing them needs no new layout.
    TextMeshCacheEntry* entry =
        TextMeshCache::Get(UTF16FromUTF8(m_Text), font, m_Anchor, m_Alignment, m_RichText, false, m_Color, m_FontSize,
                           0.0f, m_TabSize, m_LineSpacing, m_FontStyle);
    // Returns before the component's mesh is touched, and guards the font read below.
    if (entry == nullptr || entry->GetMesh() == nullptr || font == nullptr)
        return;
    const float w = entry->textRect.width, h = entry->textRect.height;
    const Vector2f anchor = GetTextAnchorPosition(*entry, Rectf(0.0f, 0.0f, -w, 2.0f * h));
    const float e = m_CharacterSize * font->m_PixelScale;
    // Moves the origin by the alignment: with a width of 10, alignment 1 adds 5 and alignment 2
    // adds 10.
    float x = anchor.x;
    if (m_Alignment == 1)
        x += w * 0.5f;
    else if (m_Alignment == 2)
        x += w;
    Matrix4x4f matrix;
    // x and y are in layout units and need the factor e themselves; m_OffsetZ is used as it is.
    // The negative y scale mirrors the layout vertically: with e = 0.1, a height of 20 maps to -2.
    matrix.SetTranslate(Vector3f(x * e, anchor.y * e, m_OffsetZ));
    matrix.Scale(Vector3f(e, -e, e));
    // Writes a transformed copy, leaving the cached mesh unchanged for other users of the entry.
    mesh->CopyTransformed(*entry->GetMesh(), matrix);
    AABB bounds;
    // Uses the same matrix as the vertices, so the bounds follow the mirrored geometry.
    AABB::TransformByMatrixCorners(entry->GetMesh()->GetBounds(), matrix, bounds);
    mesh->SetBounds(bounds);
    // Repeated here because ApplyAllTextMeshes calls this method without ApplyToMeshRenderer, and
    // GetMesh may just have made a new mesh.
    if (IsAttached()) {
        if (Component* renderer = GetGameObject().FindComponentByClassID(kTextMeshRendererClassID))
            static_cast<MeshRenderer*>(renderer)->SetSharedMesh(mesh->GetInstanceID());
    }
}

void ApplyAllTextMeshes()
{
    std::vector<Object*> meshes;
    // The list is complete before the first ApplyText, which may itself create Mesh objects.
    FindObjectsOfType(TextMesh::GetClassIDStatic(), &meshes, false);
    for (Object* object : meshes)
        static_cast<TextMesh*>(object)->ApplyText();
}

}  // namespace TextRenderingPrivate

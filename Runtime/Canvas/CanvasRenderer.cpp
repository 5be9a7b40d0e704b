/*
 * Carries a renderer's vertices, colour, materials and place in the hierarchy into the elements
 * its canvas holds. Setters and messages change members, and MarkDirty records what changed and
 * queues the renderer with the canvas manager; a later flush calls ApplyDirtyFlags, which writes
 * the changed fields through UpdateElement. Changes to which elements exist, or to their order,
 * mark the canvas's element list dirty instead, and the rebuild comes back through Attach.
 * Elements borrow the vertex buffer, so the slots must be detached before the renderer gives it up
 * for good.
 */
#include "Runtime/Canvas/CanvasRenderer.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <cmath>
#include <cstring>

namespace UI {

namespace {

constexpr UInt32 kMaskMaterialHideFlags = 61;

void CanvasRendererTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<CanvasRenderer*>(receiver)->OnTransformChanged(data.GetInt());
}

void CanvasRendererGroupChanged(Object* receiver, int, MessageData&)
{
    static_cast<CanvasRenderer*>(receiver)->OnCanvasGroupChanged();
}

bool RendererMaterialHas(Vexil::Material& material, const char* name)
{
    return material.HasProperty(FastPropertyName::FromString(name));
}

float RendererMaterialFloat(Vexil::Material& material, const char* name)
{
    return material.GetFloat(FastPropertyName::FromString(name));
}

void RendererSetFloat(Vexil::Material& material, const char* name, float value)
{
    material.SetFloat(FastPropertyName::FromString(name), value);
}

}  // namespace

CanvasRenderer::CanvasRenderer(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

// Frees the vertex memory only; the mask materials are objects of their own and go in
// MainThreadCleanup.
CanvasRenderer::~CanvasRenderer() { FreeVertices(); }

template <class TransferFunction>
void CanvasRenderer::Transfer(TransferFunction& transfer)
{
    // Vertices, colour, materials and the mask flag are not transferred, so they have to be set
    // again through the setters after loading.
    Super::Transfer(transfer);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(CanvasRenderer, 222, false)
VEXIL_INSTANTIATE_TRANSFERS(CanvasRenderer)

void CanvasRenderer::InitializeClass()
{
    RegisterMessageHandler(GetClassIDStatic(), kOnTransformChanged, CanvasRendererTransformChanged,
                           kMessageParameterInt);
    RegisterMessageHandler(GetClassIDStatic(), kOnCanvasGroupChanged, CanvasRendererGroupChanged, 0);
}

// Without a canvas or a manager the bits are still kept, and they are written once the renderer
// has a slot and is flushed.
void CanvasRenderer::MarkDirty(uint16_t bits)
{
    m_DirtyFlags |= bits;
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->MarkPending(m_Canvas, this);
}

void CanvasRenderer::FreeVertices()
{
    if (m_Vertices != nullptr)
        FreeWithLabel(m_Vertices, GetMemoryLabel());
    m_Vertices = nullptr;
    m_VertexCount = 0;
}

void CanvasRenderer::SetVertices(const UIVertex* data, int32_t count)
{
    // A null pointer or a negative count is taken as no vertices, which also releases the old
    // buffer.
    if (count < 0 || data == nullptr)
        count = 0;
    // The buffer is reallocated only when the count changes; an update of equal size is copied
    // over the old vertices in place.
    if (count != m_VertexCount) {
        FreeVertices();
        if (count != 0)
            m_Vertices = static_cast<UIVertex*>(
                MallocWithLabel(size_t(count) * sizeof(UIVertex), 16, GetMemoryLabel(), 0, __FILE__, __LINE__));
        m_VertexCount = count;
    }
    if (count != 0)
        std::memcpy(m_Vertices, data, size_t(count) * sizeof(UIVertex));
    // The element holds the pointer and the count, so the vertices bit has to go with any new
    // buffer. Box and rect are derived from the positions and follow.
    MarkDirty(kCanvasDirtyRect | kCanvasDirtyBounds | kCanvasDirtyVertices);
}

void CanvasRenderer::SetColor(const ColorRGBAf& colour)
{
    m_Colour = colour;
    MarkDirty(kCanvasDirtyColour);
}

void CanvasRenderer::SetMaterial(int32_t materialID, int32_t textureID)
{
    bool changed = false;
    if (materialID != m_Material) {
        m_Material = materialID;
        // The mask materials are copies of the content material, so a new one means new copies.
        // The old ones go first, because CreateMaskMaterials overwrites their IDs and they could
        // no longer be found. A change of texture leaves them alone.
        DestroyMaskMaterials();
        if (m_IsMask)
            CreateMaskMaterials();
        changed = true;
    }
    if (textureID != m_Texture) {
        m_Texture = textureID;
        changed = true;
    }
    if (changed)
        MarkDirty(kCanvasDirtyMaterial);
}

void CanvasRenderer::SetIsMask(bool value)
{
    if (value == (m_IsMask != 0))
        return;
    m_IsMask = value ? 1 : 0;
    if (value)
        CreateMaskMaterials();
    else
        DestroyMaskMaterials();
    // Being a mask decides whether there is a mask end, which is an element of its own, so the
    // canvas has to rebuild its list. The slot's owner comes first because it holds the present
    // elements; after a move it may differ from m_Canvas.
    if (m_ContentSlot.owner != nullptr)
        m_ContentSlot.owner->SetElementsDirty();
    else if (m_Canvas != nullptr)
        m_Canvas->SetElementsDirty();
    MarkDirty(kCanvasDirtyMaterial);
}

void CanvasRenderer::Clear()
{
    FreeVertices();
    m_Colour = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    if (m_Material != 0) {
        m_Material = 0;
        DestroyMaskMaterials();
        // The source is now 0, so the lookup finds nothing and both mask IDs stay 0.
        if (m_IsMask)
            CreateMaskMaterials();
    }
    m_Texture = 0;
    // The last bit lets the flush write this state even while the game object is inactive. Without
    // it the element would go on pointing to the vertices freed above.
    MarkDirty(kCanvasDirtyRect | kCanvasDirtyBounds | kCanvasDirtyMaterial | kCanvasDirtyVertices | kCanvasDirtyColour |
              kCanvasDirtyApplyWhenInactive);
}

int32_t CanvasRenderer::GetAbsoluteDepth() const
{
    return m_ContentSlot.IsAttached() ? m_ContentSlot.absoluteDepth : -1;
}

// Makes two copies of the content material, one drawn as the mask and one as its end, and keeps
// their IDs. Without a source material neither is made.
void CanvasRenderer::CreateMaskMaterials()
{
    Vexil::Material* source = PPtr<Vexil::Material>::FromInstanceID(m_Material);
    if (source == nullptr)
        return;
    const bool hasStencil = RendererMaterialHas(*source, "_Stencil");
    const int s = hasStencil ? int(RendererMaterialFloat(*source, "_Stencil")) : 0;
    // The mask's own bit is 1 shifted by the stencil value s, and both adds the value it started
    // from. For s = 0 they are 1 and 1; for s = 1 they are 2 and 3. The & 31 keeps the shift
    // within the width of the type.
    const float bit = float(1u << (unsigned(s) & 31u));
    const float both = float((1u << (unsigned(s) & 31u)) | unsigned(s));

    Vexil::Material* mask = Vexil::Material::CreateWithMaterial(*source, kMaskMaterialHideFlags);
    if (RendererMaterialHas(*source, "_StencilOp"))
        RendererSetFloat(*mask, "_StencilOp", 2.0f);
    // The read mask holds the parents' bits alone. For s = 1 the reference set below is 3 but only
    // bit 1 is compared, so the mask's own bit need not be there yet.
    if (hasStencil && RendererMaterialHas(*source, "_StencilReadMask"))
        RendererSetFloat(*mask, "_StencilReadMask", RendererMaterialFloat(*source, "_Stencil"));
    // An outermost mask (stencil 0) owns the whole stencil inside its shape: it replaces every bit there, so that
    // what an earlier pass left in the buffer (a deferred path's marks of its geometry and lights) can neither cut
    // its content nor pass for a mask's bit. A nested mask adds its own bit where its parents' are set.
    if (hasStencil && RendererMaterialHas(*source, "_StencilWriteMask"))
        RendererSetFloat(*mask, "_StencilWriteMask", s == 0 ? 255.0f : bit);
    if (hasStencil)
        RendererSetFloat(*mask, "_Stencil", both);
    m_MaskMaterial = mask->GetInstanceID();

    Vexil::Material* end = Vexil::Material::CreateWithMaterial(*source, kMaskMaterialHideFlags);
    RendererSetFloat(*end, "_StencilOp", 1.0f);
    RendererSetFloat(*end, "_ColorMask", 0.0f);
    // The end compares the parents' bits and the mask's own, but writes only the latter: for s = 1
    // it reads with 3 and writes with 2, so the parent's bit survives.
    if (hasStencil && RendererMaterialHas(*source, "_StencilReadMask"))
        RendererSetFloat(*end, "_StencilReadMask", both);
    if (hasStencil && RendererMaterialHas(*source, "_StencilWriteMask"))
        RendererSetFloat(*end, "_StencilWriteMask", bit);
    if (hasStencil)
        RendererSetFloat(*end, "_Stencil", both);
    m_MaskEndMaterial = end->GetInstanceID();
}

void CanvasRenderer::DestroyMaskMaterials()
{
    for (int32_t* id : {&m_MaskMaterial, &m_MaskEndMaterial}) {
        // The material may already be gone, so it is looked up before it is destroyed. The ID is
        // zeroed either way, and a second call does nothing.
        if (*id != 0 && static_cast<Vexil::Material*>(PPtr<Vexil::Material>::FromInstanceID(*id)) != nullptr)
            DestroyObjectByInstanceID(*id);
        *id = 0;
    }
}

// Called for a canvas that is rebuilding its elements, with the kind choosing the content or the
// mask end slot. The nearest canvas is looked up afresh, and the slot is registered only when that
// is the rebuilding one; otherwise the caller learns from the result which canvas it is, or null.
Canvas* CanvasRenderer::Attach(Canvas& rebuilding, CanvasSlotKind kind)
{
    m_Canvas = IsAttached() ? FindCanvasAtOrAbove(GetGameObject()) : nullptr;
    if (m_Canvas == &rebuilding) {
        rebuilding.RegisterSlot(kind == kCanvasSlotContent ? m_ContentSlot : m_MaskEndSlot);
        // The slot's new element has none of this renderer's values yet, and an earlier flush may
        // have cleared the flags, so without this nothing would be written. It comes after
        // m_Canvas is set, which decides the queue.
        MarkDirty(0x1FF);
    }
    return m_Canvas;
}

// Writes the fields behind one dirty bit into one slot's element. An unattached slot is passed
// over, so ApplyDirtyFlags can call this for both slots whether or not there is a mask end.
void CanvasRenderer::UpdateElement(CanvasElementSlot& slot, bool maskEnd, uint16_t bit)
{
    if (!slot.IsAttached())
        return;
    Canvas& owner = *slot.owner;
    CanvasRenderElement& e = owner.GetElement(slot.elementIndex);
    switch (bit) {
    case kCanvasDirtyIndex:
        // A mask end points back to its mask: with the content at 4 and the end at 9, the end's
        // index is 4.
        e.index = maskEnd ? (m_ContentSlot.IsAttached() ? m_ContentSlot.elementIndex : -1) : slot.elementIndex;
        break;
    case kCanvasDirtyMatrix: {
        Matrix4x4f world = GetGameObject().GetTransformPtr()->GetLocalToWorldMatrix();
        Matrix4x4f::TransformAffine(owner.GetRootWorldToLocal(), world, e.matrix);
        break;
    }
    case kCanvasDirtyVertices:
        e.vertices = m_Vertices;
        e.vertexCount = m_VertexCount;
        break;
    case kCanvasDirtyBounds:
        // Starts from a fresh box, so that it can shrink when the vertices do.
        e.localBox = MinMaxAABB();
        for (int32_t i = 0; i < m_VertexCount; ++i)
            e.localBox.Encapsulate(m_Vertices[i].position);
        break;
    case kCanvasDirtyRect: {
        MinMaxAABB box = e.localBox;
        // A corner with NaN in it falls back to 0 in x and y together: a minimum of (NaN, 2, 0)
        // becomes (0, 0, 0).
        if (std::isnan(box.m_Min.x) || std::isnan(box.m_Min.y) || std::isnan(box.m_Min.z))
            box.m_Min.x = box.m_Min.y = 0.0f;
        if (std::isnan(box.m_Max.x) || std::isnan(box.m_Max.y) || std::isnan(box.m_Max.z))
            box.m_Max.x = box.m_Max.y = 0.0f;
        // All eight corners are transformed, because under rotation any of them may be the
        // outermost. A 10 by 10 box turned by 45 degrees is about 14.1 wide, while its minimum and
        // maximum corners alone would land on the same x and give width 0.
        Vector3f corners[8];
        box.GetCorners(corners);
        MinMaxAABB out;
        for (const Vector3f& corner : corners)
            out.Encapsulate(e.matrix.MultiplyPoint3(corner));
        e.rect = Rectf{out.m_Min.x, out.m_Min.y, out.m_Max.x - out.m_Min.x, out.m_Max.y - out.m_Min.y};
        break;
    }
    case kCanvasDirtyMaskKind:
        e.maskKind = maskEnd ? kCanvasElementMaskEnd : (m_IsMask ? kCanvasElementMask : kCanvasElementPlain);
        break;
    case kCanvasDirtyColour:
        e.colour = m_Colour;
        break;
    case kCanvasDirtyAlpha: {
        // The owning canvas's transform is handed over as the stop. The canvas's own alpha is no
        // part of this value; the batch build takes it separately.
        const Transform* stop = owner.IsAttached() ? owner.GetGameObject().GetTransformPtr() : nullptr;
        e.groupAlpha = CanvasGroupAlphaWalk(GetGameObject().GetTransformPtr(), stop, 1.0f, nullptr);
        break;
    }
    case kCanvasDirtyMaterial:
        // Goes by the mask kind already in the element, which must therefore be written before the
        // material.
        e.material = e.maskKind == kCanvasElementMask      ? m_MaskMaterial
                     : e.maskKind == kCanvasElementMaskEnd ? m_MaskEndMaterial
                                                           : m_Material;
        e.texture = m_Texture;
        break;
    default:
        break;
    }
    owner.SetBatchesDirty();
}

void CanvasRenderer::ApplyDirtyFlags()
{
    // Returning here keeps the flags, so changes made before the renderer has a slot are not lost.
    if (m_DirtyFlags == 0 || (!m_ContentSlot.IsAttached() && !m_MaskEndSlot.IsAttached()))
        return;
    if (!IsAttached())
        return;
    // An inactive renderer keeps its flags for later, unless Clear has asked for its changes to be
    // written at once.
    if (!GetGameObject().IsActiveInHierarchy() && (m_DirtyFlags & kCanvasDirtyApplyWhenInactive) == 0)
        return;
    // The order matters: the rect is computed from the element's matrix and local box, and the
    // material is chosen by its mask kind. Written the other way round, they would use the values
    // of the previous flush.
    static const uint16_t kOrder[] = {kCanvasDirtyIndex,  kCanvasDirtyMatrix, kCanvasDirtyVertices,
                                      kCanvasDirtyBounds, kCanvasDirtyRect,   kCanvasDirtyMaskKind,
                                      kCanvasDirtyColour, kCanvasDirtyAlpha,  kCanvasDirtyMaterial};
    for (uint16_t bit : kOrder) {
        if ((m_DirtyFlags & bit) == 0)
            continue;
        UpdateElement(m_ContentSlot, false, bit);
        UpdateElement(m_MaskEndSlot, true, bit);
    }
    m_DirtyFlags = 0;
}

// Marks the canvas and its parents up to and including the first parent that has slots. If the
// canvas lies in A without slots, A in B with three and B in C, then A and B are marked and C is
// not.
void CanvasRenderer::MarkCanvasesAbove(Canvas* canvas)
{
    canvas->SetElementsDirty();
    for (Canvas* parent = canvas->GetParentCanvas(); parent != nullptr; parent = parent->GetParentCanvas()) {
        parent->SetElementsDirty();
        if (parent->GetSlotCount() != 0)
            break;
    }
}

void CanvasRenderer::OnTransformChanged(int changeBits)
{
    if ((changeBits & kParentChanged) != 0) {
        // Must run before m_Canvas changes, because the pending set is found by the old canvas;
        // otherwise that set would keep a pointer to this renderer.
        if (CanvasManager* manager = GetCanvasManagerPtr())
            manager->UnmarkPending(m_Canvas, this);
        m_Canvas = IsAttached() ? FindCanvasAtOrAbove(GetGameObject()) : nullptr;
        if (m_Canvas != nullptr) {
            // The old owner still holds an element of this renderer and has to rebuild to drop it,
            // besides the new canvas that gains one.
            if (m_ContentSlot.IsAttached() && m_ContentSlot.owner != m_Canvas)
                m_ContentSlot.owner->SetElementsDirty();
            MarkCanvasesAbove(m_Canvas);
        } else if (m_ContentSlot.IsAttached()) {
            // No canvas lies above any more, so only the former owner has something to rebuild.
            m_ContentSlot.owner->SetElementsDirty();
        }
    }
    if ((changeBits & kSiblingOrderChanged) != 0 && m_ContentSlot.IsAttached())
        m_ContentSlot.owner->SetElementsDirty();
    // With pixel-perfect placement outside world space, a move, turn or scale is reported to the
    // components beside this one as a change of dimensions.
    if ((changeBits & (kPositionChanged | kRotationChanged | kScaleChanged)) != 0 && m_Canvas != nullptr &&
        m_Canvas->GetRenderMode() != kRenderWorldSpace && m_Canvas->GetPixelPerfect() && IsAttached()) {
        MessageData none;
        GetGameObject().SendMessageToComponents(kOnRectTransformDimensionsChange, none);
    }
    // The owner is going to rebuild its list, and Attach marks the renderer then, so marking it
    // now would be wasted.
    if (m_ContentSlot.IsAttached() && m_ContentSlot.owner->IsElementsDirty())
        return;
    // The local box is in element space and stays as it is; only its image in root space, the
    // rect, changes with the matrix.
    MarkDirty(kCanvasDirtyIndex | kCanvasDirtyAlpha | kCanvasDirtyMaskKind | kCanvasDirtyMatrix | kCanvasDirtyRect);
}

void CanvasRenderer::OnCanvasGroupChanged() { MarkDirty(kCanvasDirtyAlpha); }

// Clears the references on this side without calling the canvas. The three are compared one by
// one, since after a move the slots may still belong to another canvas than m_Canvas.
void CanvasRenderer::ForgetCanvas(Canvas* canvas)
{
    if (m_Canvas == canvas)
        m_Canvas = nullptr;
    if (m_ContentSlot.owner == canvas)
        m_ContentSlot.Reset();
    if (m_MaskEndSlot.owner == canvas)
        m_MaskEndSlot.Reset();
}

void CanvasRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // A renderer that already has a slot is known to its canvas; only one without asks for a
    // rebuild, which will attach it.
    if (IsAttached() && GetGameObject().IsActiveInHierarchy() && !m_ContentSlot.IsAttached() &&
        (awakeMode & 0x1) == 0) {
        m_Canvas = FindCanvasAtOrAbove(GetGameObject());
        if (m_Canvas != nullptr)
            MarkCanvasesAbove(m_Canvas);
    }
}

void CanvasRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_ContentSlot.IsAttached())
        m_ContentSlot.owner->SetElementsDirty();
}

void CanvasRenderer::MainThreadCleanup()
{
    // The slots go first, so that no element still points to the vertices when Clear frees them.
    if (m_ContentSlot.IsAttached())
        m_ContentSlot.owner->DetachSlot(m_ContentSlot);
    if (m_MaskEndSlot.IsAttached())
        m_MaskEndSlot.owner->DetachSlot(m_MaskEndSlot);
    Clear();
    DestroyMaskMaterials();
    // Clear has just queued this renderer again through MarkDirty, so it is taken out after that,
    // and before m_Canvas, the key to its set, is reset.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->UnmarkPending(m_Canvas, this);
    m_Canvas = nullptr;
    Super::MainThreadCleanup();
}

}  // namespace UI

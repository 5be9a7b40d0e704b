#pragma once
// CanvasRenderer (class 222): the per-element component through which the script-layer UI hands geometry to a
// canvas. It owns a copy of the vertices, a colour, a material, a texture and a mask flag; the nearest active
// canvas above records it through one or two element slots, and every change is noted as a dirty bit and
// written into those elements only when that canvas is next prepared. Main thread.
#include "Runtime/Canvas/CanvasBatchBuilder.h"
#include "Runtime/Objects/Component.h"

namespace UI {

class Canvas;

enum CanvasRendererDirtyFlags : uint16_t {
    kCanvasDirtyRect = 0x001,
    kCanvasDirtyMatrix = 0x002,
    kCanvasDirtyBounds = 0x004,
    kCanvasDirtyMaterial = 0x008,
    kCanvasDirtyMaskKind = 0x010,
    kCanvasDirtyVertices = 0x020,
    kCanvasDirtyColour = 0x040,
    kCanvasDirtyAlpha = 0x080,
    kCanvasDirtyIndex = 0x100,
    kCanvasDirtyApplyWhenInactive = 0x200,
};

enum CanvasSlotKind { kCanvasSlotContent = 0, kCanvasSlotMaskEnd = 1 };

class CanvasRenderer : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(CanvasRenderer, Vexil::Component)
public:
    CanvasRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~CanvasRenderer() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();

    // ---- What the script layer sets ----
    void SetVertices(const UIVertex* data, int32_t count);
    void SetColor(const ColorRGBAf& colour);
    const ColorRGBAf& GetColor() const { return m_Colour; }
    void SetMaterial(int32_t materialID, int32_t textureID);
    void SetIsMask(bool value);
    bool GetIsMask() const { return m_IsMask != 0; }
    void Clear();
    int32_t GetAbsoluteDepth() const;
    int32_t GetVertexCount() const { return m_VertexCount; }
    const UIVertex* GetVertices() const { return m_Vertices; }
    int32_t GetMaterialID() const { return m_Material; }
    int32_t GetTextureID() const { return m_Texture; }
    int32_t GetMaskMaterialID() const { return m_MaskMaterial; }
    int32_t GetMaskEndMaterialID() const { return m_MaskEndMaterial; }
    uint16_t GetDirtyFlags() const { return m_DirtyFlags; }

    // ---- The canvas's side ----
    // Finds the canvas above; registers the slot of the kind only when it is the rebuilding canvas.
    Canvas* Attach(Canvas& rebuilding, CanvasSlotKind kind);
    void ApplyDirtyFlags();
    Canvas* GetCanvas() const { return m_Canvas; }
    const CanvasElementSlot& GetContentSlot() const { return m_ContentSlot; }
    const CanvasElementSlot& GetMaskEndSlot() const { return m_MaskEndSlot; }
    CanvasElementSlot& GetContentSlotInternal() { return m_ContentSlot; }
    CanvasElementSlot& GetMaskEndSlotInternal() { return m_MaskEndSlot; }
    // The canvas has forgotten its slots (its element rebuild or its leaving).
    void ResetSlot(CanvasElementSlot& slot) { slot.Reset(); }
    void OnTransformChanged(int changeBits);
    void OnCanvasGroupChanged();
    // The canvas is going: the renderer keeps no pointer to it.
    void ForgetCanvas(Canvas* canvas);

private:
    void MarkDirty(uint16_t bits);
    void CreateMaskMaterials();
    void DestroyMaskMaterials();
    void UpdateElement(CanvasElementSlot& slot, bool maskEnd, uint16_t bit);
    void FreeVertices();
    void MarkCanvasesAbove(Canvas* canvas);

    ColorRGBAf m_Colour{1.0f, 1.0f, 1.0f, 1.0f};
    UIVertex* m_Vertices = nullptr;
    int32_t m_VertexCount = 0;
    int32_t m_Material = 0;
    int32_t m_MaskMaterial = 0;
    int32_t m_MaskEndMaterial = 0;
    int32_t m_Texture = 0;
    uint16_t m_DirtyFlags = 0;
    uint8_t m_IsMask = 0;
    Canvas* m_Canvas = nullptr;
    CanvasElementSlot m_ContentSlot;
    CanvasElementSlot m_MaskEndSlot;
};

}  // namespace UI

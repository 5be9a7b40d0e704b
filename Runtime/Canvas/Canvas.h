#pragma once
// Canvas (class 223): turns a hierarchy of CanvasRenderer elements into batched meshes. A canvas keeps the
// elements of the renderers below it (up to the next canvas), nests inside the nearest active canvas above it
// (drawn in its parent's batches unless it overrides sorting) and, as a root in overlay or camera mode, drives
// its RectTransform over the screen or the camera's view. The UI module draws the batches (CanvasRendering.h).
// Main thread.
#include "Runtime/Canvas/CanvasBatchBuilder.h"
#include "Runtime/Foundation/AABB.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

#include <vector>

class Camera;

namespace UI {

class CanvasRenderer;
class RectTransform;

enum RenderMode : int32_t { kRenderOverlay = 0, kRenderCamera = 1, kRenderWorldSpace = 2 };

class Canvas : public Behaviour {
    VEXIL_DECLARE_OBJECT_CLASS(Canvas, Behaviour)
public:
    Canvas(MemoryLabel label, ObjectCreationMode mode);
    ~Canvas() override;

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Class start-up: the two message handlers, the canvas manager and the UI module's frame slots.
    static void InitializeClass();
    static void CleanupClass();

    // ---- Tree ----
    // The root's mode, overlay for a camera-mode root without a live camera.
    int GetRenderMode() const;
    bool IsRoot() const { return m_ParentCanvas == nullptr; }
    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    Canvas& GetRootCanvas();
    const Canvas& GetRootCanvas() const;
    const std::vector<Canvas*>& GetChildren() const { return m_Children; }
    // The root's "m_Camera", or null.
    Camera* GetWorldCamera() const;
    // The first canvas up from this one that overrides sorting or is a root.
    Canvas& GetSortingCanvas();

    // ---- Values ----
    float GetScaleFactor() const { return GetRootCanvas().m_ScaleFactor; }
    void SetScaleFactor(float value);
    float GetReferencePixelsPerUnit() const { return GetRootCanvas().m_ReferencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value);
    bool GetPixelPerfect() const;
    int32_t GetSortingLayerID() const { return m_SortingLayerID; }
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    int16_t GetSortingLayerIndex() const { return m_SortingLayerIndex; }
    bool GetOverrideSorting() const { return m_OverrideSorting; }
    int GetRenderOrder() const;
    float GetPlaneDistance() const { return m_PlaneDistance; }
    int32_t GetStoredRenderMode() const { return m_RenderMode; }
    // Product of the enabled canvas groups up to the parent canvas, times the parent canvas's alpha.
    float GetCanvasAlpha() const;
    // Centre and half-extent in root space of the batch meshes of this canvas and its children.
    AABB GetBounds();

    // Setters for code that builds canvases (the stored fields).
    void SetRenderMode(int32_t mode) { m_RenderMode = mode; }
    void SetCamera(Camera* camera);
    void SetPlaneDistance(float distance) { m_PlaneDistance = distance; }
    void SetPixelPerfect(bool value) { m_PixelPerfect = value; }
    void SetOverrideSorting(bool value) { m_OverrideSorting = value; }
    void SetOverridePixelPerfect(bool value) { m_OverridePixelPerfect = value; }
    void SetSortingLayerID(int32_t id);
    void SetSortingOrder(int16_t order) { m_SortingOrder = order; }

    // ---- Hierarchy bookkeeping ----
    void UpdateParentCanvas();
    void OnTransformChanged(int changeBits);
    void DriveRootRectTransform(bool placeInFrontOfCamera);
    // The transform-change bits of moving a camera-mode root in front of its camera (0 when nothing moved).
    int PlaceInFrontOfCamera();
    void UpdateRootWorldToLocal();
    const Matrix4x4f& GetRootWorldToLocal() const { return m_RootWorldToLocal; }
    void SetElementsDirty() { m_ElementsDirty = true; }
    void SetBatchesDirty() { m_BatchesDirty = true; }
    bool IsElementsDirty() const { return m_ElementsDirty; }
    bool IsBatchesDirty() const { return m_BatchesDirty; }
    void SetBoundsDirtyUpwards();
    float GetSiblingOrder() const { return m_SiblingOrder; }
    void SetSiblingOrder(float order) { m_SiblingOrder = order; }
    void RemoveChild(Canvas* child);
    void AddChild(Canvas* child);
    void SortChildren();

    // ---- Elements and batches (CanvasBatchBuilder.h) ----
    // A new element for the slot: the slot's owner becomes this canvas; both dirty flags set.
    void RegisterSlot(CanvasElementSlot& slot);
    void DetachSlot(CanvasElementSlot& slot);
    void DetachAllSlots();
    void RebuildElements();
    void AssignAbsoluteDepths();
    CanvasRenderElement& GetElement(int32_t index) { return m_Elements[size_t(index)]; }
    const dynamic_array<CanvasRenderElement>& GetElements() const { return m_Elements; }
    size_t GetSlotCount() const { return m_Slots.size(); }
    const CanvasBatchMap& GetBatches() const { return m_Batches; }
    // The alpha walk, the element rebuild, the pending renderer changes, the batch rebuild; whether any batch
    // has a sub-mesh.
    bool PrepareForRendering();
    bool HasSubMeshes() const;

private:
    void AssignAbsoluteDepthsFrom(Canvas& canvas, int32_t& counter);
    void AppendNestedPlaceholder(Canvas& nested);
    void DestroyBatches();
    // Off the list it sorts in: the manager's roots (no parent, or sorting on its own) or its parent's children.
    void LeaveSortingParent();

    int32_t m_RenderMode;
    PPtr<Camera> m_Camera;
    float m_PlaneDistance;
    bool m_PixelPerfect;
    bool m_ReceivesEvents;
    bool m_OverrideSorting;
    bool m_OverridePixelPerfect;
    int32_t m_SortingLayerID;
    int16_t m_SortingOrder;

    Canvas* m_ParentCanvas = nullptr;
    std::vector<Canvas*> m_Children;
    float m_SiblingOrder = 0.0f;
    float m_ScaleFactor = 1.0f;
    float m_ReferencePixelsPerUnit = 100.0f;
    int16_t m_SortingLayerIndex = 0;
    Matrix4x4f m_RootWorldToLocal;
    dynamic_array<CanvasElementSlot*> m_Slots{kMemDynamicArray};
    dynamic_array<CanvasRenderElement> m_Elements{kMemDynamicArray};
    CanvasBatchMap m_Batches;
    bool m_BatchesDirty = true;
    bool m_ElementsDirty = true;
    bool m_BoundsDirty = true;
    MinMaxAABB m_Bounds;
};

// The nearest Canvas at or above the game object (any, active or not), or null.
Canvas* FindCanvasAtOrAbove(Vexil::GameObject& gameObject);
// The product of the enabled canvas groups from the transform up to (not including) stop, starting at factor;
// a group that ignores parent groups ends the walk (stopped set).
float CanvasGroupAlphaWalk(Transform* from, const Transform* stop, float factor, bool* stopped);

}  // namespace UI

// The lifecycle entries of Canvas (223), CanvasRenderer (222) and CanvasGroup (225).
void RegisterCanvasClassLifecycles();

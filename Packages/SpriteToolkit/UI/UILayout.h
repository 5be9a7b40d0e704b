/*
 * Declares boxes that are reshaped by how far their corners move, not by new corner positions:
 * dMin is added to the minimum corner and dMax to the maximum one. Calls enter through non-virtual
 * wrappers such as Reshape and DoChildLayout, which dispatch to a slot method that a derived type
 * declares again. A layout reaches what it moves through its list of items, and each item carries
 * the object, its snap flags and its share in a sizer. The mask takes the same pair of corner
 * deltas, so a layout can pass its change on in one form.
 */
#pragma once
// Layouts of the toolkit's UI: a box (bMin, bMax in local space, the transform kept at its top-left corner)
// whose reshaping moves or resizes its items by their edge snaps (sk2dUILayout, sk2dUILayoutItem); containers
// that place child layouts themselves (sk2dUILayoutContainer) and the row or column sizer
// (sk2dUILayoutContainerSizer); and the mask quad that hides content behind it (sk2dUIMask).
#include "Packages/SpriteToolkit/BaseSprite.h"

#include "Runtime/ScriptingAPI/MeshAPI.h"

namespace SpriteToolkit {

struct sk2dUILayout;
struct sk2dUIMask;

using ReshapeEvent = Transil::Event<Transil::Action<Vector3, Vector3>>;

struct sk2dUILayoutItem : Transil::Object {
    TRANSIL_CLASS(sk2dUILayoutItem);
    TRANSIL_DECLARE_FIELD(sk2dBaseSprite*, sprite);
    TRANSIL_DECLARE_FIELD(sk2dUIMask*, UIMask);
    TRANSIL_DECLARE_FIELD(sk2dUILayout*, layout);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, gameObj);
    TRANSIL_DECLARE_FIELD(bool, snapLeft);
    TRANSIL_DECLARE_FIELD(bool, snapRight);
    TRANSIL_DECLARE_FIELD(bool, snapTop);
    TRANSIL_DECLARE_FIELD(bool, snapBottom);
    TRANSIL_DECLARE_FIELD(bool, fixedSize);
    TRANSIL_DECLARE_FIELD(float, fillPercentage);
    TRANSIL_DECLARE_FIELD(float, sizeProportion);
    TRANSIL_DECLARE_FIELD(bool, inLayoutList);
    TRANSIL_DECLARE_FIELD(int32_t, childDepth);
    TRANSIL_DECLARE_FIELD(Vector3, oldPos);

    // A negative fillPercentage means that no percentage is set, so a sizer goes by sizeProportion
    // instead; with 1 as the default, untouched items share the space equally.
    void Ctor()
    {
        fillPercentage = -1.0f;
        sizeProportion = 1.0f;
    }
    static sk2dUILayoutItem* FixedSizeLayoutItem();
};

using LayoutItems = Transil::List<sk2dUILayoutItem*>;

struct sk2dUILayout : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dUILayout);
    TRANSIL_DECLARE_FIELD(Vector3, bMin);
    TRANSIL_DECLARE_FIELD(Vector3, bMax);
    TRANSIL_DECLARE_FIELD(LayoutItems*, layoutItems);
    TRANSIL_DECLARE_FIELD(bool, autoResizeCollider);
    TRANSIL_DECLARE_FIELD(ReshapeEvent, OnReshape);

    void Ctor();
    // A missing list counts as empty, so callers may ask before any item exists.
    int32_t get_ItemCount() { return layoutItems != nullptr ? layoutItems->get_Count() : 0; }
    // Call this rather than ReshapeSlot: the slot is picked by the object's runtime type, so a
    // container reached through a sk2dUILayout pointer still runs its own version.
    void Reshape(Vector3 dMin, Vector3 dMax, bool updateChildren)
    {
        Transil::CallVirtual<&sk2dUILayout::ReshapeSlot>(this, dMin, dMax, updateChildren);
    }
    void ReshapeSlot(Vector3 dMin, Vector3 dMax, bool updateChildren);
    void SetBounds(Vector3 pMin, Vector3 pMax);
    // Takes the local corner to world space. Under a rotated or mirrored transform the result is
    // still that same corner, and need not have the smallest world coordinates.
    Vector3 GetMinBounds() { return get_transform()->get_localToWorldMatrix().MultiplyPoint(bMin); }
    Vector3 GetMaxBounds() { return get_transform()->get_localToWorldMatrix().MultiplyPoint(bMax); }
    // Zero deltas leave the edges where they are but still run the whole reshape, children
    // included.
    void Refresh() { Reshape(Vector3{0, 0, 0}, Vector3{0, 0, 0}, true); }
    void Reset();
};

struct sk2dUILayoutContainer : sk2dUILayout {
    TRANSIL_CLASS(sk2dUILayoutContainer);
    TRANSIL_DECLARE_FIELD(Vector2, innerSize, .Flags(Transil::kFieldFamily | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Event<Transil::Action<>>, OnChangeContent);

    Vector2 GetInnerSize() { return innerSize; }
    void ReshapeSlot(Vector3 dMin, Vector3 dMax, bool updateChildren);
    // Same wrapper and slot pair as Reshape. The slot of this type places nothing; the sizer
    // declares its own with the row or column arithmetic.
    void DoChildLayout() { Transil::CallVirtual<&sk2dUILayoutContainer::DoChildLayoutSlot>(this); }
    void DoChildLayoutSlot() {}
    void AddLayout(sk2dUILayout* layout, sk2dUILayoutItem* item);
    void AddLayoutAtIndex(sk2dUILayout* layout, sk2dUILayoutItem* item, int32_t index);
    void RemoveLayout(sk2dUILayout* layout);
};

struct sk2dUILayoutContainerSizer : sk2dUILayoutContainer {
    TRANSIL_CLASS(sk2dUILayoutContainerSizer);
    TRANSIL_DECLARE_FIELD(bool, horizontal);
    TRANSIL_DECLARE_FIELD(bool, expand);
    TRANSIL_DECLARE_FIELD(Vector2, margin);
    TRANSIL_DECLARE_FIELD(float, spacing);

    void Ctor();
    void DoChildLayoutSlot();
};

struct sk2dUIMask : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dUIMask);
    TRANSIL_DECLARE_FIELD(Anchor, anchor);
    TRANSIL_DECLARE_FIELD(Vector2, size);
    TRANSIL_DECLARE_FIELD(float, depth);
    TRANSIL_DECLARE_FIELD(bool, createBoxCollider);
    TRANSIL_DECLARE_FIELD(VexilEngine::MeshFilter*, _thisMeshFilter,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(VexilEngine::BoxCollider*, _thisBoxCollider,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    void Ctor();
    VexilEngine::MeshFilter* get_ThisMeshFilter();
    VexilEngine::BoxCollider* get_ThisBoxCollider();
    // The quad is built from the fields as they are at this moment, so anchor, size and depth must
    // be set before the object wakes, or Build called again after a change.
    void Awake() { Build(); }
    void Build();
    VexilEngine::Mesh* FillMesh(VexilEngine::Mesh* mesh);
    void ReshapeBounds(Vector3 dMin, Vector3 dMax);
    void OnDestroy();
    Vector3 AnchorOffset();
};

}  // namespace SpriteToolkit

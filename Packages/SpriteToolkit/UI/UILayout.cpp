/*
 * Resizes rectangular areas and carries their contents along. A layout keeps its box in local
 * space with the top left corner at its origin; a reshape adds offsets to two corners, moves the
 * transform to the new corner and then adjusts the items by their snap flags. Containers replace
 * that last step with a layout pass of their own: the sizer divides its length among its children
 * and calls SetBounds on each, which reshapes the child and so descends into nested containers.
 * The mask is a rectangle with mesh and collider, rebuilt whenever its size changes.
 */
#include "Packages/SpriteToolkit/UI/UILayout.h"

#include "Runtime/ScriptingAPI/PhysicsAPI.h"

#include "Platform/Transil/CoreClasses.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace VexilEngine;

namespace SpriteToolkit {

namespace {
// Picks the axis along which a sizer lines up its children, so the size code is written once for
// both directions.
float LayoutAlong(Vector3 v, bool horizontal) { return horizontal ? v.x : v.y; }
}  // namespace

// sk2dUILayoutItem

sk2dUILayoutItem* sk2dUILayoutItem::FixedSizeLayoutItem()
{
    auto* item = Transil::New<sk2dUILayoutItem>();
    item->fixedSize = true;
    return item;
}

TRANSIL_DEFINE_CLASS(sk2dUILayoutItem, "", "sk2dUILayoutItem", "Packages", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(FixedSizeLayoutItem);
}

// sk2dUILayout

void sk2dUILayout::Ctor()
{
    // A unit square hanging down and right from the origin: bMin.x and bMax.y are 0, which the
    // reshape restores after each change.
    bMin = Vector3{0, -1, 0};
    bMax = Vector3{1, 0, 0};
    layoutItems = LayoutItems::New();
}

// dMin and dMax are the changes of the lower left and upper right corners, in local space.
// Example: the box (0,-1) to (1,0) with dMin (-1,0) becomes (-1,-1) to (1,0). The transform then
// moves one unit left, and the box reads (0,-1) to (2,0).
void sk2dUILayout::ReshapeSlot(Vector3 dMin, Vector3 dMax, bool updateChildren)
{
    const int32_t count = get_ItemCount();
    for (int32_t i = 0; i < count; ++i) {
        sk2dUILayoutItem* item = layoutItems->get_Item(i);
        // Taken before the transform moves, since items below it are dragged along; the last loop
        // needs the old places to undo that.
        item->oldPos = Transil::CheckNull(item->gameObj)->get_transform()->get_position();
    }
    bMin = bMin + dMin;
    bMax = bMax + dMax;
    Transform* t = get_transform();
    Vector3 origin{bMin.x, bMax.y, 0.0f};
    if (origin.x != 0.0f || origin.y != 0.0f) {  // a corner that stays put moves nothing
        t->set_position(t->TransformPoint(origin));
        bMin = bMin - origin;
        bMax = bMax - origin;
    }
    if (autoResizeCollider) {
        BoxCollider* box = GetComponent<BoxCollider>();
        if (Alive(box)) {
            // The center moves by half the sum of both changes, less the shift of the origin. In
            // the example above x goes from 0.5 to 0.5 - 0.5 + 1 = 1, the middle of a box now 2
            // wide.
            box->set_center(box->get_center() + (dMin + dMax) / 2.0f - origin);
            box->set_size(box->get_size() + dMax - dMin);
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        sk2dUILayoutItem* item = layoutItems->get_Item(i);
        Transform* itemTransform = item->gameObj->get_transform();
        // How far the item was dragged by the move above. Starting from its negative keeps an item
        // in place when updateChildren is false or nothing is snapped.
        Vector3 moved = t->get_worldToLocalMatrix().MultiplyVector(itemTransform->get_position() - item->oldPos);
        Vector3 iMin = -moved;
        Vector3 iMax = -moved;
        if (updateChildren) {
            // An edge follows the side it is snapped to. If only the opposite side is snapped, it
            // follows that one, so the item slides and keeps its size. With dMax.x = 2, snapRight
            // alone moves both edges by 2, while both snaps leave the left edge and widen the item
            // by 2.
            iMin.x += item->snapLeft ? dMin.x : (item->snapRight ? dMax.x : 0.0f);
            iMin.y += item->snapBottom ? dMin.y : (item->snapTop ? dMax.y : 0.0f);
            iMax.x += item->snapRight ? dMax.x : (item->snapLeft ? dMin.x : 0.0f);
            iMax.y += item->snapTop ? dMax.y : (item->snapBottom ? dMin.y : 0.0f);
        }
        bool reshapes = Alive(item->sprite) || Alive(item->UIMask) || Alive(item->layout);
        if (reshapes) {
            Matrix4x4 m = t->get_localToWorldMatrix() * itemTransform->get_worldToLocalMatrix();
            iMin = m.MultiplyVector(iMin);
            iMax = m.MultiplyVector(iMax);
        }
        // Only the first match is reshaped: an item with a sprite and a layout passes the change
        // to the sprite alone.
        if (Alive(item->sprite)) {
            item->sprite->ReshapeBounds(iMin, iMax);
        } else if (Alive(item->UIMask)) {
            item->UIMask->ReshapeBounds(iMin, iMax);
        } else if (Alive(item->layout)) {
            item->layout->Reshape(iMin, iMax, true);
        } else {
            // A plain object cannot stretch. Snapped to both sides it moves by the mean, so edges
            // that change by 0 and 2 shift it by 1.
            float x = item->snapLeft && item->snapRight ? (iMin.x + iMax.x) * 0.5f : iMin.x;
            float y = item->snapTop && item->snapBottom ? (iMin.y + iMax.y) * 0.5f : iMin.y;
            itemTransform->set_position(itemTransform->get_position() + Vector3{x, y, iMin.z});
        }
    }
    // Raised after the items are done, with the changes as they were passed in.
    OnReshape.Raise(dMin, dMax);
}

void sk2dUILayout::SetBounds(Vector3 pMin, Vector3 pMax)
{
    // The corners come in world space and are turned into changes against the present box: a local
    // lower edge of -3 against bMin.y = -1 gives -2.
    Matrix4x4 w2l = get_transform()->get_worldToLocalMatrix();
    Reshape(w2l.MultiplyPoint(pMin) - bMin, w2l.MultiplyPoint(pMax) - bMax, true);
}

void sk2dUILayout::Reset()
{
    // The collider is the source of the new box; without one, nothing changes.
    BoxCollider* box = GetComponent<BoxCollider>();
    if (!Alive(box))
        return;
    Transform* t = get_transform();
    Matrix4x4 w2l = t->get_worldToLocalMatrix();
    Bounds b = box->get_bounds();
    Vector3 oldPosition = t->get_position();
    Reshape(w2l.MultiplyPoint(b.get_min()) - bMin, w2l.MultiplyPoint(b.get_max()) - bMax, true);
    // The matrix dates from before the move, but a vector ignores translation, so it still serves.
    // Subtracting the shift below keeps a direct child that the reshape did not itself move at its
    // place in the world.
    Vector3 shift = w2l.MultiplyVector(t->get_position() - oldPosition);
    for (int32_t i = 0; i < t->get_childCount(); ++i) {
        Transform* child = t->GetChild(i);
        child->set_localPosition(child->get_localPosition() - shift);
    }
    box->set_center(box->get_center() - shift);
    // From here on, later reshapes carry the collider along.
    autoResizeCollider = true;
}

TRANSIL_DEFINE_CLASS(sk2dUILayout, "", "sk2dUILayout", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_ItemCount);
    // Registered as virtual under the name Reshape. The container registers its own version under
    // that name, which is how a nested container gets laid out by the same call.
    TRANSIL_METHOD_AS(ReshapeSlot, "Reshape").Virtual();
    TRANSIL_METHOD(SetBounds);
    TRANSIL_METHOD(GetMinBounds);
    TRANSIL_METHOD(GetMaxBounds);
    TRANSIL_METHOD(Refresh);
    TRANSIL_METHOD(Reset);
}

// sk2dUILayoutContainer

void sk2dUILayoutContainer::ReshapeSlot(Vector3 dMin, Vector3 dMax, bool)
{
    // The flag for updating children has no name here because it is not used: a container ignores
    // snapping and lays out its children anew.
    bMin = bMin + dMin;
    bMax = bMax + dMax;
    Vector3 origin{bMin.x, bMax.y, 0.0f};
    Transform* t = get_transform();
    t->set_position(t->get_position() + origin);
    bMin = bMin - origin;
    bMax = bMax - origin;
    // Has to follow the changes to box and transform, which the sizer reads. The event comes last,
    // when the children are in place.
    DoChildLayout();
    OnChangeContent.Raise();
}

void sk2dUILayoutContainer::AddLayout(sk2dUILayout* layout, sk2dUILayoutItem* item)
{
    AddLayoutAtIndex(layout, item, get_ItemCount());
}

void sk2dUILayoutContainer::AddLayoutAtIndex(sk2dUILayout* layout, sk2dUILayoutItem* item, int32_t index)
{
    // The sizer needs both fields of each item, so they are filled in before the item enters the
    // list. The index may equal the count, which is how AddLayout appends.
    item->layout = layout;
    item->gameObj = layout->get_gameObject();
    layoutItems->Insert(index, item);
    layout->get_transform()->set_parent(get_transform());
    Refresh();
}

void sk2dUILayoutContainer::RemoveLayout(sk2dUILayout* layout)
{
    for (int32_t i = 0; i < get_ItemCount(); ++i) {
        if (layoutItems->get_Item(i)->layout == layout) {
            layoutItems->RemoveAt(i);
            // The removed layout is not destroyed; it becomes a root object. Only the first
            // matching entry goes, and the refresh below runs even if none matched.
            layout->get_transform()->set_parent(nullptr);
            break;
        }
    }
    Refresh();
}

TRANSIL_DEFINE_CLASS(sk2dUILayoutContainer, "", "sk2dUILayoutContainer", "Packages", sk2dUILayout)
{
    TRANSIL_METHOD(GetInnerSize);
    TRANSIL_METHOD_AS(ReshapeSlot, "Reshape").Virtual();
    TRANSIL_METHOD_AS(DoChildLayoutSlot, "DoChildLayout").Virtual();
    TRANSIL_METHOD(AddLayout);
    TRANSIL_METHOD(AddLayoutAtIndex);
    TRANSIL_METHOD(RemoveLayout);
}

// sk2dUILayoutContainerSizer

void sk2dUILayoutContainerSizer::Ctor()
{
    // The base constructor supplies the unit box and the item list, without which the sizer would
    // have nothing to work on.
    sk2dUILayout::Ctor();
    expand = true;
}

// Fixed children take their size first, percentages take theirs, and proportional children divide
// the rest. Example: width 100, margin 5, spacing 10 and three children leave 100 - 10 - 20 = 70.
// A fixed child of 20, one of 50 percent (35) and one proportional child (15) fill it exactly.
void sk2dUILayoutContainerSizer::DoChildLayoutSlot()
{
    const int32_t n = get_ItemCount();
    // Leaves innerSize as it was, and keeps n - 1 below from becoming negative.
    if (n == 0)
        return;
    const bool h = horizontal;
    const float marginAlong = h ? margin.x : margin.y;
    const float available = LayoutAlong(bMax - bMin, h) - 2.0f * marginAlong - float(n - 1) * spacing;
    float remaining = available;
    float fraction = 1.0f;
    float proportionSum = 0.0f;
    // Plain numbers, on the stack for the usual counts: no script object and no allocation per reshape (a
    // nested sizer, reshaped from the loop below, has its own).
    constexpr int32_t kStackSizes = 128;
    float stackSizes[kStackSizes];
    std::vector<float> heapSizes;
    if (n > kStackSizes)
        heapSizes.resize(size_t(n));
    float* sizes = n > kStackSizes ? heapSizes.data() : stackSizes;
    std::fill(sizes, sizes + n, 0.0f);
    for (int32_t i = 0; i < n; ++i) {
        sk2dUILayoutItem* item = layoutItems->get_Item(i);
        // fixedSize wins over a percentage. The present size of the child's box counts, so the
        // item must have a layout.
        if (item->fixedSize) {
            sk2dUILayout* child = Transil::CheckNull(item->layout);
            sizes[size_t(i)] = LayoutAlong(child->bMax - child->bMin, h);
            remaining -= sizes[size_t(i)];
        } else if (item->fillPercentage > 0.0f) {
            // A percentage applies to the share not yet claimed by earlier percentages, so order
            // matters: two children of 50 percent get 1/2 and 1/4 of the available length.
            float share = fraction * item->fillPercentage / 100.0f;
            sizes[size_t(i)] = available * share;
            remaining -= sizes[size_t(i)];
            fraction -= share;
        } else {
            proportionSum += item->sizeProportion;
        }
    }
    // A second pass, because the rest and the sum of proportions are known only after all children
    // were seen. A rest of 30 with proportions 1 and 2 gives 10 and 20.
    for (int32_t i = 0; i < n; ++i) {
        sk2dUILayoutItem* item = layoutItems->get_Item(i);
        if (item->fixedSize || item->fillPercentage > 0.0f)
            continue;
        // Proportional children whose proportions add up to nothing get no space (never a division by zero).
        sizes[size_t(i)] = proportionSum != 0.0f ? remaining * item->sizeProportion / proportionSum : 0.0f;
    }
    // Along the axis this starts with margins and gaps only; the loop adds each child's size.
    // Across the axis it is the full box.
    innerSize = h ? Vector2{2.0f * margin.x + float(n - 1) * spacing, bMax.y - bMin.y}
                  : Vector2{bMax.x - bMin.x, 2.0f * margin.y + float(n - 1) * spacing};
    Transform* t = get_transform();
    Matrix4x4 l2w = t->get_localToWorldMatrix();
    float pos = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        sk2dUILayoutItem* item = layoutItems->get_Item(i);
        sk2dUILayout* child = Transil::CheckNull(item->layout);
        float left, right, bottom, top;
        auto m3 = [&] {
            return Transil::CheckNull(item->gameObj)->get_transform()->get_localToWorldMatrix() *
                   t->get_worldToLocalMatrix();
        };
        if (h) {
            // Children run from left to right. Sizes 20, 35 and 15 with margin 5 and spacing 10
            // start at 5, 35 and 80, and the last ends at 95.
            left = bMin.x + margin.x + pos;
            right = left + sizes[size_t(i)];
            if (expand) {
                bottom = bMin.y + margin.y;
                top = bMax.y - margin.y;
            } else {
                Matrix4x4 m = m3();
                bottom = m.MultiplyPoint(child->bMin).y;
                top = m.MultiplyPoint(child->bMax).y;
            }
        } else {
            // Vertical children run downwards from the top edge, so the first item in the list is
            // the topmost.
            top = bMax.y - margin.y - pos;
            bottom = top - sizes[size_t(i)];
            if (expand) {
                left = bMin.x + margin.x;
                right = bMax.x - margin.x;
            } else {
                Matrix4x4 m = m3();
                left = m.MultiplyPoint(child->bMin).x;
                right = m.MultiplyPoint(child->bMax).x;
            }
        }
        // SetBounds expects world corners. A child that is a container lays out its own children
        // within this call.
        child->SetBounds(l2w.MultiplyPoint(Vector3{left, bottom, 0.0f}), l2w.MultiplyPoint(Vector3{right, top, 0.0f}));
        if (h)
            innerSize.x += sizes[size_t(i)];
        else
            innerSize.y += sizes[size_t(i)];
        pos += spacing + sizes[size_t(i)];
    }
}

TRANSIL_DEFINE_CLASS(sk2dUILayoutContainerSizer, "", "sk2dUILayoutContainerSizer", "Packages", sk2dUILayoutContainer)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD_AS(DoChildLayoutSlot, "DoChildLayout").Virtual();
}

// sk2dUIMask

namespace {
Transil::Array<Vector2>* MaskUVs()
{
    // Same order as the vertices in FillMesh: lower left, lower right, upper left, upper right.
    // Both lists must change together.
    auto* uv = Transil::Array<Vector2>::New(4);
    (*uv)[0] = Vector2{0, 0};
    (*uv)[1] = Vector2{1, 0};
    (*uv)[2] = Vector2{0, 1};
    (*uv)[3] = Vector2{1, 1};
    return uv;
}

Transil::Array<int32_t>* MaskIndices()
{
    auto* indices = Transil::Array<int32_t>::New(6);
    // Two triangles that share the diagonal from corner 0 to corner 3, both wound clockwise with x
    // to the right and y up; reversing one would turn that half to face the other way.
    const int32_t values[6] = {0, 3, 1, 2, 3, 0};
    for (int32_t i = 0; i < 6; ++i)
        (*indices)[i] = values[i];
    return indices;
}

// Where the anchor lies, as a fraction of the size counted from the lower left corner.
Vector3 MaskAnchorFraction(Anchor anchor)
{
    switch (anchor) {
    case Anchor::LowerLeft:
        return {0, 0, 0};
    case Anchor::LowerCenter:
        return {0.5f, 0, 0};
    case Anchor::LowerRight:
        return {1, 0, 0};
    case Anchor::MiddleLeft:
        return {0, 0.5f, 0};
    case Anchor::MiddleCenter:
        return {0.5f, 0.5f, 0};
    case Anchor::MiddleRight:
        return {1, 0.5f, 0};
    case Anchor::UpperLeft:
        return {0, 1, 0};
    case Anchor::UpperCenter:
        return {0.5f, 1, 0};
    case Anchor::UpperRight:
        return {1, 1, 0};
    }
    return {0, 0, 0};
}
}  // namespace

void sk2dUIMask::Ctor()
{
    anchor = Anchor::MiddleCenter;
    size = Vector2{1, 1};
    depth = 1.0f;
    createBoxCollider = true;
}

MeshFilter* sk2dUIMask::get_ThisMeshFilter()
{
    // The lookup is repeated until it finds a component, then the result is kept. A kept component
    // may since have been destroyed, so callers also test Alive.
    if (_thisMeshFilter == nullptr)
        _thisMeshFilter = GetComponent<MeshFilter>();
    return _thisMeshFilter;
}

BoxCollider* sk2dUIMask::get_ThisBoxCollider()
{
    if (_thisBoxCollider == nullptr)
        _thisBoxCollider = GetComponent<BoxCollider>();
    return _thisBoxCollider;
}

Vector3 sk2dUIMask::AnchorOffset()
{
    Vector3 f = MaskAnchorFraction(anchor);
    // Leads from the anchor, which is the local origin, to the lower left corner: size (4,2) with
    // MiddleCenter gives (-2,-1).
    return Vector3{-f.x * size.x, -f.y * size.y, 0.0f};
}

Mesh* sk2dUIMask::FillMesh(Mesh* mesh)
{
    Vector3 o = AnchorOffset();
    auto* vertices = Transil::Array<Vector3>::New(4);
    (*vertices)[0] = o + Vector3{0, 0, depth};
    (*vertices)[1] = o + Vector3{size.x, 0, depth};
    (*vertices)[2] = o + Vector3{0, size.y, depth};
    (*vertices)[3] = o + Vector3{size.x, size.y, depth};
    mesh->set_vertices(vertices);
    mesh->set_uv(MaskUVs());
    mesh->set_triangles(MaskIndices());
    Bounds bounds{};
    // The bounds are set by hand after the triangles and lie flat at z = 0, although the vertices
    // are at depth. Build takes the collider's center and size from their x and y.
    bounds.SetMinMax(o, o + Vector3{size.x, size.y, 0.0f});
    mesh->set_bounds(bounds);
    return mesh;
}

void sk2dUIMask::Build()
{
    MeshFilter* filter = Transil::CheckNull(get_ThisMeshFilter());
    Mesh* mesh = filter->get_sharedMesh();
    // A live mesh is refilled in place, so repeated builds create no further meshes.
    if (mesh == nullptr || !Alive(mesh)) {
        mesh = Transil::New<Mesh>();
        mesh->MarkDynamic();
        mesh->set_hideFlags(52);
        filter->set_mesh(FillMesh(mesh));
    } else {
        FillMesh(mesh);
    }
    BoxCollider* box = get_ThisBoxCollider();
    if (!createBoxCollider) {
        if (box != nullptr && Alive(box))
            Object::Destroy(box);
        // Forgets the destroyed component, so that a later build with a collider does not start
        // from it.
        _thisBoxCollider = nullptr;
        return;
    }
    if (box == nullptr || !Alive(box)) {
        box = get_gameObject()->AddComponent<BoxCollider>();
        _thisBoxCollider = box;
    }
    Bounds b = mesh->get_bounds();
    // A thin slab at -depth, on the other side of the origin from the vertices, which lie at
    // +depth.
    box->set_center(Vector3{b.get_center().x, b.get_center().y, -depth});
    box->set_size(Vector3{b.get_size().x, b.get_size().y, 0.0002f});
}

// Moves the edges by the given changes while the anchor keeps its place within the rectangle.
// Example: size (2,2), MiddleCenter, dMax.x = 2. The width becomes 4, the left edge relative to
// the anchor goes from -1 to -2, and the shift is -1 + 0 + 2 = 1. The edges then lie at -1 and 3,
// so only the right one moved.
void sk2dUIMask::ReshapeBounds(Vector3 dMin, Vector3 dMax)
{
    Vector3 oldSize{size.x, size.y, 0.0f};
    Vector3 f = MaskAnchorFraction(anchor);
    Vector3 oldMin = -Vector3::Scale(f, oldSize);
    Vector3 newSize = oldSize + dMax - dMin;
    // The old offset is scaled with the size. An axis of zero size has no ratio to scale by, so
    // its offset is taken as 0 instead of dividing by zero.
    Vector3 newMin{Mathf::Approximately(oldSize.x, 0.0f) ? 0.0f : newSize.x * oldMin.x / oldSize.x,
                   Mathf::Approximately(oldSize.y, 0.0f) ? 0.0f : newSize.y * oldMin.y / oldSize.y, 0.0f};
    Vector3 shift = oldMin + dMin - newMin;
    Transform* t = get_transform();
    t->set_position(t->TransformPoint(Vector3{shift.x, shift.y, 0.0f}));
    // Must be set before Build, which computes vertices and collider from it.
    size = Vector2{newSize.x, newSize.y};
    Build();
}

void sk2dUIMask::OnDestroy()
{
    MeshFilter* filter = get_ThisMeshFilter();
    if (filter == nullptr || !Alive(filter))
        return;
    // The mesh is an object of its own and does not go away with the filter, so it is destroyed
    // here.
    Mesh* mesh = filter->get_sharedMesh();
    if (mesh != nullptr && Alive(mesh))
        Object::Destroy(mesh);
}

TRANSIL_DEFINE_CLASS(sk2dUIMask, "", "sk2dUIMask", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_ThisMeshFilter);
    TRANSIL_METHOD(get_ThisBoxCollider);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(Build);
    TRANSIL_METHOD(FillMesh);
    TRANSIL_METHOD(ReshapeBounds);
    TRANSIL_METHOD(OnDestroy);
}

}  // namespace SpriteToolkit

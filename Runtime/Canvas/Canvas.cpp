/*
 * Keeps the tree of canvases and turns the renderers below each canvas into an ordered element
 * list and then into batches. A canvas is listed either among its parent's children or among the
 * manager's roots, and hierarchy messages move it between the two as transforms are reparented.
 * Changes only set dirty flags; PrepareForRendering later rebuilds the elements first and the
 * batches second, because the batches are made from the elements. Render mode, camera and scale
 * factor belong to the root canvas, so nested canvases read them, and pass scale changes, up the
 * parent links.
 */
#include "Runtime/Canvas/Canvas.h"

#include "Runtime/Canvas/CanvasGroup.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/Canvas/CanvasRendering.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ObjectsOfType.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Rendering/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace UI {

namespace {

constexpr UInt32 kCanvasShownInInspector = 0x800;
constexpr UInt32 kCanvasSimpleEditor = 0x1;

// The unchecked cast relies on InitializeClass registering this handler under the Canvas class ID
// only.
void CanvasTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Canvas*>(receiver)->OnTransformChanged(data.GetInt());
}

// A canvas that is not added is skipped, because UpdateParentCanvas would otherwise enter it in a
// root or child list.
void CanvasHierarchyChanged(Object* receiver, int, MessageData&)
{
    Canvas* canvas = static_cast<Canvas*>(receiver);
    if (canvas->IsAddedToManager())
        canvas->UpdateParentCanvas();
}

// Computes q * v * conjugate(q) with the vector as a quaternion of zero w. The quaternion must
// have unit length, otherwise the result is also scaled by its squared length.
Vector3f CanvasRotate(const Quaternionf& q, const Vector3f& v)
{
    const Quaternionf p = q * Quaternionf(v.x, v.y, v.z, 0.0f) * Conjugate(q);
    return Vector3f(p.x, p.y, p.z);
}

// The message, with no data, to the canvas's transform and everything below it.
void Broadcast(Canvas& canvas, const MessageIdentifier& message)
{
    if (!canvas.IsAttached())
        return;
    if (Transform* transform = canvas.GetGameObject().GetTransformPtr()) {
        MessageData none;
        transform->BroadcastMessage(message, none);
    }
}

// Orders sibling canvases by sorting layer, then sorting order, then place in the parent's
// hierarchy. Overlay canvases skip the layer. Equal canvases compare false both ways, as std::sort
// requires.
bool ChildCanvasLess(const Canvas* a, const Canvas* b)
{
    if (a->GetRenderMode() != kRenderOverlay && a->GetSortingLayerIndex() != b->GetSortingLayerIndex())
        return a->GetSortingLayerIndex() < b->GetSortingLayerIndex();
    if (a->GetSortingOrder() != b->GetSortingOrder())
        return a->GetSortingOrder() < b->GetSortingOrder();
    // A sibling order of -1 means that no place was found for the canvas, and it sorts after those
    // with one: 0 comes before 3, and 3 before -1. Two canvases at -1 count as equal.
    return a->GetSiblingOrder() != -1.0f &&
           (b->GetSiblingOrder() == -1.0f || a->GetSiblingOrder() < b->GetSiblingOrder());
}

// Returns null both for a component without a game object and for an object without a transform,
// so callers need a single check.
Transform* TransformOf(const Vexil::Component& component)
{
    return component.IsAttached() ? component.GetGameObject().GetTransformPtr() : nullptr;
}

// Appends the renderers depth first, a parent before its children and children in sibling order.
// The walk does not stop at nested canvases, so the list also holds renderers that belong to them;
// RebuildElements tells them apart.
void CollectCanvasRenderers(Transform& transform, std::vector<CanvasRenderer*>& out)
{
    Vexil::GameObject& gameObject = transform.GetGameObject();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (gameObject.GetComponentClassIDAtIndex(i) == CanvasRenderer::GetClassIDStatic())
            out.push_back(static_cast<CanvasRenderer*>(&gameObject.GetComponentAtIndex(i)));
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        CollectCanvasRenderers(transform.GetChild(i), out);
}

// The test is strict: a transform is not its own ancestor. The mask handling in RebuildElements
// depends on that.
bool IsAncestorOf(const Transform& ancestor, const Transform& of)
{
    for (const Transform* t = of.GetParent(); t != nullptr; t = t->GetParent())
        if (t == &ancestor)
            return true;
    return false;
}

}  // namespace

// The search starts at the object itself and returns the nearest canvas, added to the manager or
// not. UpdateParentCanvas checks that separately.
Canvas* FindCanvasAtOrAbove(Vexil::GameObject& gameObject)
{
    for (Transform* t = gameObject.GetTransformPtr(); t != nullptr; t = t->GetParent()) {
        Vexil::GameObject& go = t->GetGameObject();
        if (Vexil::Component* found = go.FindComponentByClassID(Canvas::GetClassIDStatic()))
            return static_cast<Canvas*>(found);
    }
    return nullptr;
}

// Multiplies factor by the alpha of each enabled group from one transform upwards, not counting
// the stop transform. Two groups of 0.5 turn 1 into 0.25; if the lower one ignores its parents,
// the result is 0.5 and stopped is set. A null start returns factor unchanged.
float CanvasGroupAlphaWalk(Transform* from, const Transform* stop, float factor, bool* stopped)
{
    if (stopped != nullptr)
        *stopped = false;
    for (Transform* t = from; t != nullptr && t != stop; t = t->GetParent()) {
        Vexil::GameObject& go = t->GetGameObject();
        for (int i = 0; i < go.GetComponentCount(); ++i) {
            if (go.GetComponentClassIDAtIndex(i) != CanvasGroup::GetClassIDStatic())
                continue;
            CanvasGroup& group = static_cast<CanvasGroup&>(go.GetComponentAtIndex(i));
            // A disabled group counts for nothing, so its ignore-parents setting does not end the
            // walk either.
            if (!group.GetEnabled())
                continue;
            factor *= group.GetAlpha();
            if (group.GetIgnoreParentGroups()) {
                if (stopped != nullptr)
                    *stopped = true;
                return factor;
            }
        }
    }
    return factor;
}

Canvas::Canvas(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode),
      m_RenderMode(kRenderWorldSpace),
      m_PlaneDistance(100.0f),
      m_PixelPerfect(false),
      m_ReceivesEvents(true),
      m_OverrideSorting(false),
      m_OverridePixelPerfect(false),
      m_SortingLayerID(0),
      m_SortingOrder(0)
{
    m_RootWorldToLocal.SetIdentity();
}

// Unlinks the canvas from everything that may hold a pointer to it: the renderers, the manager's
// root list and the children's parent links.
Canvas::~Canvas()
{
    DestroyBatches();
    // Renderers keep the canvas they last found: none may keep this one.
    ForEachObjectOfType<CanvasRenderer>([this](CanvasRenderer& renderer) { renderer.ForgetCanvas(this); });
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->RemoveRoot(this);
    // Only links that still point here are cleared; a child that has found another parent keeps
    // it.
    for (Canvas* child : m_Children)
        if (child->m_ParentCanvas == this)
            child->m_ParentCanvas = nullptr;
}

// The order of these calls is the order of the stored fields, so moving, adding or removing one
// changes the data layout. The cached sorting layer index is not stored and has to be worked out
// again after loading.
template <class TransferFunction>
void Canvas::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.DeclareVersion(2);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_Camera, "m_Camera", kCanvasShownInInspector);
    transfer.Transfer(m_PlaneDistance, "m_PlaneDistance");
    transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
    transfer.Transfer(m_ReceivesEvents, "m_ReceivesEvents");
    transfer.Transfer(m_OverrideSorting, "m_OverrideSorting");
    transfer.Transfer(m_OverridePixelPerfect, "m_OverridePixelPerfect");
    // Closes the run of flags, so the integers after it begin on a four-byte boundary however many
    // flags come before.
    transfer.AlignTo4();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kCanvasSimpleEditor);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kCanvasSimpleEditor);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Canvas, 223, false)
VEXIL_INSTANTIATE_TRANSFERS(Canvas)

void Canvas::InitializeClass()
{
    RegisterMessageHandler(GetClassIDStatic(), kOnTransformChanged, CanvasTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(GetClassIDStatic(), kOnCanvasHierarchyChanged, CanvasHierarchyChanged, 0);
    CreateCanvasManager();
    InstallCanvasFrameHooks();
}

void Canvas::CleanupClass()
{
    // Undoes InitializeClass in reverse: the hooks go first, so none is still installed when the
    // manager is destroyed.
    RemoveCanvasFrameHooks();
    DestroyCanvasManager();
}

// ---- Tree ----

Canvas& Canvas::GetRootCanvas()
{
    // Follows parent links to the top and pays no attention to sorting overrides. A canvas without
    // a parent is its own root.
    Canvas* c = this;
    while (c->m_ParentCanvas != nullptr)
        c = c->m_ParentCanvas;
    return *c;
}

const Canvas& Canvas::GetRootCanvas() const { return const_cast<Canvas*>(this)->GetRootCanvas(); }

Camera* Canvas::GetWorldCamera() const { return GetRootCanvas().m_Camera; }

// Answers for the whole tree from its root. Camera mode without a camera is reported as overlay,
// while the stored mode stays as it was, so setting a camera later brings camera mode back. Code
// that gets camera mode from here may rely on the root having a camera.
int Canvas::GetRenderMode() const
{
    const Canvas& root = GetRootCanvas();
    if (root.m_RenderMode == kRenderCamera && static_cast<Camera*>(root.m_Camera) == nullptr)
        return kRenderOverlay;
    return root.m_RenderMode;
}

// Climbs only as far as the first canvas that overrides sorting. With root A, an overriding B
// below it and C below B, the answer for C is B, while GetRootCanvas gives A.
Canvas& Canvas::GetSortingCanvas()
{
    Canvas* c = this;
    while (c->m_ParentCanvas != nullptr && !c->m_OverrideSorting)
        c = c->m_ParentCanvas;
    return *c;
}

// Sets this canvas's own camera. On a nested canvas GetWorldCamera still answers with the root's.
void Canvas::SetCamera(Camera* camera) { m_Camera = camera; }

// Keeps the layer's index beside its ID, so that sorting needs no lookup. ID 0, or a missing tag
// manager, gives index 0.
void Canvas::SetSortingLayerID(int32_t id)
{
    m_SortingLayerID = id;
    TagManager* tags = GetTagManagerPtr();
    m_SortingLayerIndex = tags != nullptr && id != 0 ? int16_t(tags->SortingLayerIDToIndex(UInt32(id))) : int16_t(0);
}

// ---- Values ----

void Canvas::SetScaleFactor(float value)
{
    Canvas& root = GetRootCanvas();
    if (&root != this) {
        root.SetScaleFactor(value);
        return;
    }
    // NaN fails every comparison, so neither the clamp nor the equality test below would catch it,
    // and it would be stored.
    if (std::isnan(value))
        return;
    // The lower limit keeps the divisions by the scale factor in DriveRootRectTransform away from
    // zero.
    value = std::max(value, 0.0001f);
    if (value == m_ScaleFactor)
        return;
    m_ScaleFactor = value;
    // The rect is resized before the message goes out, so receivers already read the new
    // dimensions.
    DriveRootRectTransform(true);
    Broadcast(*this, kOnRectTransformDimensionsChange);
}

void Canvas::SetReferencePixelsPerUnit(float value)
{
    Canvas& root = GetRootCanvas();
    if (&root != this) {
        root.SetReferencePixelsPerUnit(value);
        return;
    }
    if (!std::isnan(value))
        value = std::max(value, 0.0001f);
    if (value == m_ReferencePixelsPerUnit)
        return;
    m_ReferencePixelsPerUnit = value;
    Broadcast(*this, kOnRectTransformDimensionsChange);
}

// Taken from the nearest canvas that overrides it, or from the root if none does. This override is
// independent of the sorting one.
bool Canvas::GetPixelPerfect() const
{
    const Canvas* c = this;
    while (c->m_ParentCanvas != nullptr && !c->m_OverridePixelPerfect)
        c = c->m_ParentCanvas;
    return c->m_PixelPerfect;
}

int Canvas::GetRenderOrder() const
{
    CanvasManager* manager = GetCanvasManagerPtr();
    return manager != nullptr ? manager->GetRenderOrder(this) : 0;
}

// Walks the groups up to the parent canvas and leaves the rest to the parent's own alpha. A group
// of 0.5 under a parent with alpha 0.8 gives 0.4. Groups on the parent's own object are left to
// the parent's walk, so they count once. A group that ignores its parents also ends the recursion.
float Canvas::GetCanvasAlpha() const
{
    const Transform* stop = m_ParentCanvas != nullptr ? TransformOf(*m_ParentCanvas) : nullptr;
    bool stopped = false;
    const float own = CanvasGroupAlphaWalk(TransformOf(*this), stop, 1.0f, &stopped);
    if (stopped || m_ParentCanvas == nullptr)
        return own;
    return own * m_ParentCanvas->GetCanvasAlpha();
}

// Every ancestor's box contains this one, so the whole chain is marked, and the walk does not stop
// at a canvas that is already dirty.
void Canvas::SetBoundsDirtyUpwards()
{
    for (Canvas* c = this; c != nullptr; c = c->m_ParentCanvas)
        c->m_BoundsDirty = true;
}

// Merges the boxes of the batches and the child canvases, and keeps the result until
// SetBoundsDirtyUpwards marks it stale. A child's box is merged without conversion, so the boxes
// must share one space.
AABB Canvas::GetBounds()
{
    if (m_BoundsDirty) {
        MinMaxAABB box;
        for (const auto& [index, batch] : m_Batches) {
            if (Mesh* mesh = batch.GetMesh()) {
                const AABB& b = mesh->GetBounds();
                box = MinMaxAABB::Merge(box, MinMaxAABB(b.GetMin(), b.GetMax()));
            } else {
                box.Encapsulate(Vector3f(0, 0, 0));
            }
        }
        for (Canvas* child : m_Children) {
            const AABB b = child->GetBounds();
            // A negative extent marks an empty child. Centre 0 with extent -1 would give a minimum
            // of 1 and a maximum of -1, which is no box to merge.
            if (b.m_Extent.x >= 0.0f)
                box = MinMaxAABB::Merge(box, MinMaxAABB(b.GetMin(), b.GetMax()));
        }
        m_Bounds = box;
        m_BoundsDirty = false;
    }
    if (m_Bounds.IsEmpty())
        return AABB(Vector3f(0, 0, 0), Vector3f(-1, -1, -1));  // empty: a negative extent
    // Converts corners to centre and half size: a span from 0 to 10 becomes centre 5, extent 5.
    return AABB((m_Bounds.m_Min + m_Bounds.m_Max) * 0.5f, (m_Bounds.m_Max - m_Bounds.m_Min) * 0.5f);
}

// ---- Hierarchy ----

void Canvas::RemoveChild(Canvas* child)
{
    // A child that is not in the list is tolerated. The child's own parent link is left alone;
    // that is up to the caller.
    auto it = std::find(m_Children.begin(), m_Children.end(), child);
    if (it != m_Children.end())
        m_Children.erase(it);
    m_ElementsDirty = true;
}

// Does not look for duplicates, so callers must know that the child is not listed yet.
// UpdateParentCanvas takes it out of its old list first, and CheckConsistency searches before it
// adds.
void Canvas::AddChild(Canvas* child)
{
    m_Children.push_back(child);
    m_ElementsDirty = true;
}

void Canvas::SortChildren() { std::sort(m_Children.begin(), m_Children.end(), ChildCanvasLess); }

void Canvas::UpdateParentCanvas()
{
    Canvas* found = nullptr;
    Transform* own = TransformOf(*this);
    Transform* parent = own != nullptr ? own->GetParent() : nullptr;
    // Looks for the nearest canvas above that is added to the manager. A candidate that is not
    // added is stepped over, and the search goes on from its transform's parent.
    while (parent != nullptr) {
        Canvas* candidate = FindCanvasAtOrAbove(parent->GetGameObject());
        if (candidate == nullptr)
            break;
        if (candidate->IsAddedToManager()) {
            found = candidate;
            break;
        }
        Transform* at = TransformOf(*candidate);
        parent = at != nullptr ? at->GetParent() : nullptr;
    }
    // An unchanged parent needs no work. That includes none before and none now, where the canvas
    // stays in the root list AddToManager put it in.
    if (found == m_ParentCanvas)
        return;
    // The old chain has to be marked before the parent link changes, because the walk follows that
    // link. The new chain is marked separately.
    SetBoundsDirtyUpwards();
    if (found != nullptr)
        found->SetBoundsDirtyUpwards();
    // Must run while m_ParentCanvas still holds the old parent, since it chooses the list to leave
    // by that link.
    LeaveSortingParent();
    m_ParentCanvas = found;
    CanvasManager* manager = GetCanvasManagerPtr();
    // A canvas that overrides sorting keeps its parent link but is listed with the manager's
    // roots, not among the parent's children.
    if (found == nullptr || m_OverrideSorting) {
        if (manager != nullptr)
            manager->AddRoot(this);
    } else {
        found->AddChild(this);
    }
}

void Canvas::UpdateRootWorldToLocal()
{
    Transform* root = TransformOf(GetRootCanvas());
    if (root != nullptr)
        m_RootWorldToLocal = root->GetWorldToLocalMatrix();
    else
        m_RootWorldToLocal.SetIdentity();
}

void Canvas::OnTransformChanged(int changeBits)
{
    if (!IsAddedToManager())
        return;
    // Comes first because a new parent can mean a new root, and the matrix stored further down is
    // the root's.
    if ((changeBits & kParentChanged) != 0)
        UpdateParentCanvas();
    // The parent's element list follows hierarchy order, so a changed sibling order calls for a
    // rebuild and not just new batches.
    if ((changeBits & kSiblingOrderChanged) != 0 && m_ParentCanvas != nullptr)
        m_ParentCanvas->SetElementsDirty();
    UpdateRootWorldToLocal();
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->SetBatchesDirty();
}

// Puts a root canvas at the plane distance along the camera's forward axis and gives it the
// camera's rotation. It returns the change bits instead of notifying, so that the caller can send
// one message for all its changes. Zero means nothing moved or the canvas does not qualify.
int Canvas::PlaceInFrontOfCamera()
{
    if (m_ParentCanvas != nullptr || GetRenderMode() != kRenderCamera)
        return 0;
    Camera* camera = m_Camera;
    Transform* own = TransformOf(*this);
    Transform* cameraTransform = camera != nullptr ? TransformOf(*camera) : nullptr;
    // A camera at or below the canvas would move along with it, so each placement would chase the
    // one before.
    if (own == nullptr || cameraTransform == nullptr || Transform::IsChildOrSame(cameraTransform, own))
        return 0;
    Vector3f position;
    Quaternionf rotation;
    cameraTransform->GetPositionAndRotation(position, rotation);
    const Vector3f target = position + CanvasRotate(rotation, Vector3f(0.0f, 0.0f, m_PlaneDistance));
    int bits = 0;
    if (!(own->GetPosition() == target)) {
        own->SetPositionWithoutNotification(target);
        bits |= kPositionChanged;
    }
    if (!(own->GetRotation() == rotation)) {
        own->SetRotationWithoutNotification(rotation);
        bits |= kRotationChanged;
    }
    return bits;
}

// Fits a root canvas in overlay or camera mode to the screen or to the camera's pixel rect. A
// world-space root keeps its own rect. Change bits are gathered along the way and sent as one
// message at the end.
void Canvas::DriveRootRectTransform(bool placeInFrontOfCamera)
{
    if (m_ParentCanvas == nullptr && (m_RenderMode == kRenderOverlay || m_RenderMode == kRenderCamera)) {
        Transform* own = TransformOf(*this);
        if (own != nullptr && own->GetClassID() == kRectTransformClassID) {
            RectTransform& rect = static_cast<RectTransform&>(*own);
            // With both anchors on one point the size delta is the full size, and the centred
            // pivot makes the anchored position the centre of the canvas.
            rect.SetAnchorMin(Vector2f(0.0f, 0.0f));
            rect.SetAnchorMax(Vector2f(0.0f, 0.0f));
            rect.SetPivot(Vector2f(0.5f, 0.5f));
            // Uses the effective mode, not the stored one: camera mode without a camera counts as
            // overlay here, so the camera used below is not null.
            const int mode = GetRenderMode();
            float w = 0.0f, h = 0.0f, s = m_ScaleFactor;
            if (mode != kRenderOverlay) {
                Camera& camera = *static_cast<Camera*>(m_Camera);
                const ::Rectf pixels = camera.GetPixelRect();
                w = pixels.width;
                h = pixels.height;
                if (h != 0.0f && !std::isnan(h)) {
                    // World height visible at the plane distance. For a perspective camera with a
                    // 60 degree field of view and distance 100 it is 2 * 100 * tan(30°), about
                    // 115.5.
                    const float height =
                        camera.GetOrthographic()
                            ? 2.0f * camera.GetOrthographicSize()
                            : 2.0f * m_PlaneDistance *
                                  std::tan(camera.GetFieldOfView() * 0.5f * 3.14159265358979f / 180.0f);
                    // World units per pixel times the scale factor. A height of 115.5 over 1080
                    // pixels gives about 0.107 at factor 1. With a zero or NaN pixel height the
                    // division is skipped and the plain scale factor stays.
                    s = height / h * m_ScaleFactor;
                }
            } else {
                if (const ScreenManager* screen = GetScreenManagerPtr()) {
                    w = float(screen->GetWidth());
                    h = float(screen->GetHeight());
                }
            }
            // Size in canvas units: 1920 x 1080 pixels at scale factor 2 give 960 x 540, which the
            // scale enlarges again to fill the view.
            const Vector2f size(w / m_ScaleFactor, h / m_ScaleFactor);
            if (!(rect.GetSizeDelta() == size))
                rect.SetSizeDelta(size);
            int bits = 0;
            if (!(rect.GetLocalScale() == Vector3f(s, s, s))) {
                rect.SetLocalScale(Vector3f(s, s, s));
                bits |= kScaleChanged;
            }
            if (mode == kRenderOverlay) {
                // Half the screen size puts the centre in the middle, so the lower left corner
                // lies at the origin.
                rect.SetAnchoredPosition(Vector2f(w * 0.5f, h * 0.5f));
                if (!(rect.GetLocalRotation() == Quaternionf::identity())) {
                    rect.SetLocalRotation(Quaternionf::identity());
                    bits |= kRotationChanged;
                }
            } else if (placeInFrontOfCamera) {
                bits |= PlaceInFrontOfCamera();
            }
            if (bits != 0)
                rect.SendTransformChanged(bits);
        }
    }
    for (Canvas* child : m_Children)
        child->DriveRootRectTransform(true);
}

// ---- Lifecycle ----

void Canvas::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    m_ElementsDirty = m_BatchesDirty = true;
    if (IsAddedToManager() && awakeMode == 0) {
        DriveRootRectTransform(true);
        Broadcast(*this, kOnRectTransformDimensionsChange);
    }
    // Sets the loaded ID again for the sake of its side effect: the layer index is not stored and
    // is looked up here.
    if ((awakeMode & (0x1 | 0x4 | 0x8)) != 0)
        SetSortingLayerID(m_SortingLayerID);
}

void Canvas::CheckConsistency()
{
    Super::CheckConsistency();
    m_ScaleFactor = std::max(m_ScaleFactor, 0.001f);
    CanvasManager* manager = GetCanvasManagerPtr();
    // The sorting override can change without a hierarchy change, which leaves the canvas in the
    // wrong list. Newly overriding, it moves from the parent's children to the roots; no longer
    // overriding, it moves back. The parent link stays the same in both cases.
    if (m_ParentCanvas != nullptr && manager != nullptr) {
        const bool inChildren = std::find(m_ParentCanvas->m_Children.begin(), m_ParentCanvas->m_Children.end(), this) !=
                                m_ParentCanvas->m_Children.end();
        if (inChildren && m_OverrideSorting) {
            m_ParentCanvas->RemoveChild(this);
            manager->AddRoot(this);
        } else if (!inChildren && !m_OverrideSorting) {
            manager->RemoveRoot(this);
            m_ParentCanvas->AddChild(this);
        }
    }
    if (manager != nullptr && GetRenderMode() == kRenderOverlay)
        manager->SortRoots();
}

void Canvas::AddToManager()
{
    // Starts as a root. The broadcast that follows also reaches this canvas, so its handler can
    // move it under a parent, and canvases below can choose it as theirs. The root matrix is read
    // after that, when the root is settled.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->AddRoot(this);
    Broadcast(*this, kOnCanvasHierarchyChanged);
    UpdateRootWorldToLocal();
    m_ElementsDirty = m_BatchesDirty = true;
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->m_ElementsDirty = m_ParentCanvas->m_BatchesDirty = true;
}

// Leaves whichever list UpdateParentCanvas or AddToManager put the canvas in. The choice depends
// on the parent link and the override flag, so both must still have their old values.
void Canvas::LeaveSortingParent()
{
    if (m_ParentCanvas != nullptr && !m_OverrideSorting)
        m_ParentCanvas->RemoveChild(this);
    else if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->RemoveRoot(this);
}

void Canvas::RemoveFromManager()
{
    LeaveSortingParent();
    // Saved because the link is cleared next, while the old ancestors still have to be told that
    // their bounds changed.
    Canvas* oldParent = m_ParentCanvas;
    m_ParentCanvas = nullptr;
    // Nested canvases below look for another parent: this one no longer counts.
    Broadcast(*this, kOnCanvasHierarchyChanged);
    // Works on a copy, because each child that finds a new parent removes itself from m_Children
    // during the loop.
    for (Canvas* child : std::vector<Canvas*>(m_Children))
        if (child->m_ParentCanvas == this)
            child->UpdateParentCanvas();
    if (oldParent != nullptr)
        oldParent->SetBoundsDirtyUpwards();
    DestroyBatches();
    // Resets the slots before their list is released, so no slot goes on naming this canvas as its
    // owner.
    DetachAllSlots();
    m_Slots.release();
    m_Elements.release();
}

void Canvas::DestroyBatches() { CanvasBatchBuilder::ClearBatches(m_Batches); }

// ---- Elements ----

void Canvas::RegisterSlot(CanvasElementSlot& slot)
{
    // Adds one blank element and records two positions, because placeholders take an element but
    // no slot. With content, a placeholder and more content, the second slot has slot index 1 and
    // element index 2. The list holds a pointer to the slot, so the slot must be detached before
    // it is destroyed.
    slot.owner = this;
    slot.elementIndex = int32_t(m_Elements.size());
    slot.slotIndex = int32_t(m_Slots.size());
    m_Elements.push_back(CanvasRenderElement());
    m_Slots.push_back(&slot);
    m_ElementsDirty = m_BatchesDirty = true;
}

void Canvas::DetachSlot(CanvasElementSlot& slot)
{
    if (slot.owner != this)
        return;
    // The entry is set to null and not erased, because erasing would shift the positions that
    // later slots have recorded.
    if (slot.slotIndex >= 0 && size_t(slot.slotIndex) < m_Slots.size() && m_Slots[size_t(slot.slotIndex)] == &slot)
        m_Slots[size_t(slot.slotIndex)] = nullptr;
    // The element keeps no pointer into the renderer that goes.
    if (slot.elementIndex >= 0 && size_t(slot.elementIndex) < m_Elements.size()) {
        m_Elements[size_t(slot.elementIndex)].vertices = nullptr;
        m_Elements[size_t(slot.elementIndex)].vertexCount = 0;
    }
    // Resetting comes last, since the steps above still need the slot's indexes.
    slot.Reset();
    m_ElementsDirty = m_BatchesDirty = true;
}

void Canvas::DetachAllSlots()
{
    for (CanvasElementSlot* slot : m_Slots)
        if (slot != nullptr && slot->owner == this)
            slot->Reset();
    m_Slots.clear();
    m_Elements.clear();
}

void Canvas::AppendNestedPlaceholder(Canvas& nested)
{
    CanvasRenderElement e;
    Transform* t = TransformOf(nested);
    Rectf r{0.0f, 0.0f, 0.0f, 0.0f};
    if (t != nullptr) {
        Matrix4x4f world = t->GetLocalToWorldMatrix();
        // Combines local-to-world with world-to-root, so the nested canvas's rect ends up in the
        // root canvas's space.
        Matrix4x4f::TransformAffine(nested.m_RootWorldToLocal, world, e.matrix);
        if (t->GetClassID() == kRectTransformClassID)
            r = static_cast<RectTransform*>(t)->GetRect();
    }
    // A rect may have a negative size: x 10 with width -4 covers 6 to 10, so the smaller end is
    // picked as the minimum.
    e.localBox = MinMaxAABB(Vector3f(std::min(r.x, r.x + r.width), std::min(r.y, r.y + r.height), 0.0f),
                            Vector3f(std::max(r.x, r.x + r.width), std::max(r.y, r.y + r.height), 0.0f));
    Vector3f corners[8];
    e.localBox.GetCorners(corners);
    MinMaxAABB out;
    // All corners are transformed because a rotation can make any of them the outermost one.
    for (const Vector3f& corner : corners)
        out.Encapsulate(e.matrix.MultiplyPoint3(corner));
    e.rect = Rectf{out.m_Min.x, out.m_Min.y, out.m_Max.x - out.m_Min.x, out.m_Max.y - out.m_Min.y};
    e.nestedCanvas = 1;
    // Fixed keys: the placeholder sorts as material 0, texture 0, at its own position.
    e.material = 0;
    e.texture = 0;
    e.index = int32_t(m_Elements.size());
    m_Elements.push_back(e);
}

// Rebuilds the element list from the hierarchy: content in depth-first order, a closing entry for
// each mask, and one placeholder for each nested canvas at the point where its first renderer is
// met.
void Canvas::RebuildElements()
{
    std::vector<CanvasRenderer*> renderers;
    if (Transform* own = TransformOf(*this))
        CollectCanvasRenderers(*own, renderers);
    DetachAllSlots();
    // Marks each child as not yet met. One that no renderer leads to keeps -1 and sorts last.
    for (Canvas* child : m_Children)
        child->m_SiblingOrder = -1.0f;
    std::vector<CanvasRenderer*> masks;
    int nestedSeen = 0;
    for (CanvasRenderer* r : renderers) {
        Transform* rt = TransformOf(*r);
        // Closes the masks that the walk has left. For a mask M with child A and a following
        // sibling B, the order is M, A, the end of M, B. The stack holds open masks with the
        // innermost on top, so the loop can stop at the first one that is still an ancestor.
        while (!masks.empty()) {
            Transform* mt = TransformOf(*masks.back());
            if (rt != nullptr && mt != nullptr && IsAncestorOf(*mt, *rt))
                break;
            masks.back()->Attach(*this, kCanvasSlotMaskEnd);
            masks.pop_back();
        }
        if (r->GetIsMask())
            masks.push_back(r);
        Canvas* c = r->Attach(*this, kCanvasSlotContent);
        if (c != nullptr && c != this) {
            // The renderer may sit several canvases down, so the climb ends at the one directly
            // below this canvas, or at null if there is none.
            Canvas* n = c;
            while (n != nullptr && n->m_ParentCanvas != this)
                n = n->m_ParentCanvas;
            // The -1 test gives each child a single placeholder. Children that override sorting
            // get none, as they are not drawn within this canvas's order.
            if (n != nullptr && !n->m_OverrideSorting && n->m_SiblingOrder == -1.0f) {
                AppendNestedPlaceholder(*n);
                n->m_SiblingOrder = float(nestedSeen++);
            }
        }
    }
    // Masks whose descendants end the list are still open here and are closed innermost first.
    while (!masks.empty()) {
        masks.back()->Attach(*this, kCanvasSlotMaskEnd);
        masks.pop_back();
    }
    // Sorting needs the sibling orders given above, and the depths are counted through the sorted
    // children, so the order of these steps matters.
    SortChildren();
    AssignAbsoluteDepths();
    m_BatchesDirty = true;
    m_ElementsDirty = false;
}

// Counts from the sorting canvas and not from this one, because depths run through all the
// canvases that sort together.
void Canvas::AssignAbsoluteDepths()
{
    int32_t counter = 0;
    AssignAbsoluteDepthsFrom(GetSortingCanvas(), counter);
}

// Gives the slots consecutive depths, with each child's slots in the place of its placeholder. p
// follows the element position: with slots at elements 0 and 2 and a child of two slots between
// them, the first gets 0, the child 1 and 2, and the last 3.
void Canvas::AssignAbsoluteDepthsFrom(Canvas& canvas, int32_t& counter)
{
    size_t nextChild = 0;
    int32_t p = 0;
    for (CanvasElementSlot* slot : canvas.m_Slots) {
        if (slot != nullptr) {
            while (p < slot->elementIndex && nextChild < canvas.m_Children.size()) {
                AssignAbsoluteDepthsFrom(*canvas.m_Children[nextChild++], counter);
                ++p;
            }
            slot->absoluteDepth = counter++;
        }
        // A detached slot still has its element, so the position moves on without using up a
        // depth.
        ++p;
    }
    // Children not reached through a gap between slots come after all of this canvas's own
    // content.
    while (nextChild < canvas.m_Children.size())
        AssignAbsoluteDepthsFrom(*canvas.m_Children[nextChild++], counter);
}

bool Canvas::HasSubMeshes() const
{
    for (const auto& [index, batch] : m_Batches)
        if (batch.GetSubMeshCount() > 0)
            return true;
    return false;
}

// Brings the canvas up to date for drawing and tells whether there is anything to draw. Group
// alpha is read each time but reaches the batches only when they are rebuilt, so a change of alpha
// needs m_BatchesDirty to be set.
bool Canvas::PrepareForRendering()
{
    const float alpha = GetCanvasAlpha();
    if (m_ElementsDirty)
        RebuildElements();
    // Placed before the test below, so that batches marked dirty during the flush are rebuilt in
    // this same call.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->FlushPending(this);
    if (m_BatchesDirty) {
        // At alpha 0 the element count is passed as 0, so a fully transparent canvas gives the
        // builder nothing to draw.
        CanvasBatchBuilder::RebuildBatches(m_Batches, m_Elements.data(), alpha > 0.0f ? m_Elements.size() : 0, alpha);
        m_BatchesDirty = false;
        SetBoundsDirtyUpwards();
    }
    return HasSubMeshes();
}

}  // namespace UI

/*
 * Keeps the set of live GUI elements and uses it to draw them and to find the one under a point.
 * Elements queue their instance IDs as they come and go, and RenderGUILayer replays that queue
 * before drawing, so HitTest sees the set as of the last draw. Both work from the camera on the
 * layer's own game object and resolve IDs to pointers at the time of use. The registry exists
 * between InitializeClass and CleanupClass.
 */
#include "Runtime/Rendering/GUILayer.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

std::unique_ptr<GUIElementRegistry> s_Registry;

constexpr UInt32 kIgnoreRaycastLayerBit = 1u << 2;

// Elements without a game object or transform count as z 0, so they still have a place in the
// order.
float LocalZ(const GUIElement& element)
{
    const Transform* transform = element.IsAttached() ? element.GetGameObject().GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

// An unattached element yields 0, which matches no culling mask, so it is neither drawn nor hit.
// The shift needs a layer from 0 to 31.
UInt32 LayerBit(const GUIElement& element)
{
    return element.IsAttached() ? 1u << element.GetGameObject().GetLayer() : 0u;
}

Camera* CameraOf(const GUILayer& layer)
{
    if (!layer.IsAttached())
        return nullptr;
    return static_cast<Camera*>(layer.GetGameObject().FindComponentByClassID(Camera::GetClassIDStatic()));
}

}  // namespace

// ---- GUIElement ----

GUIElement::GUIElement(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

GUIElement::~GUIElement() = default;

void GUIElement::AddToManager()
{
    // Outside the registry's lifetime the change is dropped, not kept for later.
    if (s_Registry != nullptr)
        s_Registry->QueueAdd(GetInstanceID());
}

void GUIElement::RemoveFromManager()
{
    if (s_Registry != nullptr)
        s_Registry->QueueRemove(GetInstanceID());
}

// ---- Registry ----

void GUIElementRegistry::ApplyPendingChanges()
{
    // Replayed in queue order, so the last change for an ID decides: add then remove leaves it
    // out, remove then add keeps it in. Repeated adds and removals of absent IDs do nothing to a
    // set.
    for (const Change& change : m_Pending) {
        if (change.add)
            m_Registered.insert(change.instanceID);
        else
            m_Registered.erase(change.instanceID);
    }
    m_Pending.clear();
}

GUIElementRegistry* GetGUIElementRegistry() { return s_Registry.get(); }

// ---- GUILayer ----

GUILayer::GUILayer(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

GUILayer::~GUILayer() = default;

void GUILayer::RenderGUILayer()
{
    if (s_Registry == nullptr)
        return;
    // Runs before the camera check, so a layer without a camera still brings the registry up to
    // date.
    s_Registry->ApplyPendingChanges();
    if (s_Registry->GetRegistered().empty())
        return;
    // Pointers are collected first and drawn from this list, so drawing never walks the set
    // itself. IDs that no longer resolve to an object are left out.
    std::vector<GUIElement*> elements;
    elements.reserve(s_Registry->GetRegistered().size());
    for (SInt32 id : s_Registry->GetRegistered()) {
        if (GUIElement* element = PPtr<GUIElement>::FromInstanceID(id))
            elements.push_back(element);
    }
    std::sort(elements.begin(), elements.end(),
              [](const GUIElement* a, const GUIElement* b) { return LocalZ(*a) < LocalZ(*b); });
    Camera* camera = CameraOf(*this);
    if (camera == nullptr)
        return;
    const UInt32 mask = camera->GetCullingMask();
    const Rectf pixelRect = camera->GetPixelRect();
    for (GUIElement* element : elements) {
        if ((LayerBit(*element) & mask) != 0)
            element->RenderGUIElement(pixelRect);
    }
}

GUIElement* GUILayer::HitTest(const Vector3f& screenPosition)
{
    Camera* camera = CameraOf(*this);
    CameraManager* cameras = GetCameraManagerPtr();
    if (camera == nullptr || cameras == nullptr || s_Registry == nullptr)
        return nullptr;
    // The test is written as a negation so that a NaN coordinate is rejected too.
    const Vector3f v = camera->ScreenToViewportPoint(screenPosition);
    if (!(v.x >= 0.0f && v.x < 1.0f && v.y >= 0.0f && v.y < 1.0f))
        return nullptr;
    // The viewport fraction is scaled by the whole window's size, not by the camera's pixel rect.
    const Rectf& window = cameras->GetWindowRect();
    const float px = v.x * window.width;
    const float py = v.y * window.height;
    const UInt32 mask = camera->GetCullingMask() & ~kIgnoreRaycastLayerBit;
    const Rectf pixelRect = camera->GetPixelRect();
    GUIElement* best = nullptr;
    // Starts below any finite z. IDs come in ascending order and the comparison is strict, so a
    // later element of equal z can't replace an earlier one.
    float bestZ = -std::numeric_limits<float>::infinity();
    for (SInt32 id : s_Registry->GetRegistered()) {
        GUIElement* element = PPtr<GUIElement>::FromInstanceID(id);
        if (element == nullptr || (LayerBit(*element) & mask) == 0)
            continue;
        const Rectf r = element->GetScreenRect(pixelRect);
        if (!(r.x <= px && px < r.x + r.width && r.y <= py && py < r.y + r.height))
            continue;
        const float z = LocalZ(*element);
        if (z > bestZ) {
            bestZ = z;
            best = element;
        }
    }
    return best;
}

void RenderCameraGUILayer(Camera& camera)
{
    if (!camera.IsAttached())
        return;
    auto* layer = static_cast<GUILayer*>(camera.GetGameObject().FindComponentByClassID(GUILayer::GetClassIDStatic()));
    if (layer != nullptr && layer->GetEnabled())
        layer->RenderGUILayer();
}

void GUILayer::InitializeClass() { s_Registry = std::make_unique<GUIElementRegistry>(); }

void GUILayer::CleanupClass() { s_Registry.reset(); }

void RegisterGUILayerClassLifecycles()
{
    SetClassLifecycleCallbacks(GUIElement::GetClassIDStatic(), &GUIElement::RegisterClass, nullptr, nullptr, nullptr);
    // The registry's creation and destruction hang on GUILayer's callbacks; GUIElement needs none
    // beyond its registration.
    SetClassLifecycleCallbacks(GUILayer::GetClassIDStatic(), &GUILayer::RegisterClass, &GUILayer::InitializeClass,
                               nullptr, &GUILayer::CleanupClass);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(GUIElement, 133, true)
VEXIL_IMPLEMENT_OBJECT_CLASS(GUILayer, 92, false)

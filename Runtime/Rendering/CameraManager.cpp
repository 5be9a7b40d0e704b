/*
 * Keeps the live cameras as instance IDs in two lists sorted by depth and runs the per-frame walks
 * that cull and render them. IDs are resolved anew at each use, so a camera destroyed by a
 * callback turns up as null and is skipped. While m_Rendering is set, AddCamera and RemoveCamera
 * write to the pending queues and leave both lists alone; each walk clears the flag and then calls
 * ApplyPendingChanges, which replays the queues through the same two methods.
 */
#include "Runtime/Rendering/CameraManager.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"
#include "Runtime/Platform/iOS/PlatformCameraHooks.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/SkyboxHooks.h"
#include "Runtime/Renderers/RendererScene.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include <algorithm>

namespace {

CameraManager* s_CameraManager = nullptr;

Camera* Resolve(SInt32 id) { return PPtr<Camera>::FromInstanceID(id); }

// One listed camera: a fresh cull result, the cull, then the render unless its OnPreCull disabled it.
void CullAndRender(Camera& camera)
{
    CameraCullResults results;
    // A camera disabled earlier in the walk is still listed, because its removal is queued, so the
    // enabled state is tested here.
    if (camera.GetEnabled()) {
        camera.Cull(results);
        if (camera.GetEnabled())
            camera.Render(results, kRenderFlagSetRenderTarget);
    }
}

}  // namespace

CameraManager::CameraManager() { m_RenderObjectList.InitAsListHead(); }

CameraManager::~CameraManager()
{
    // Behaviours still linked keep a node pointing into this head: unlink them all.
    while (!m_RenderObjectList.IsListEmpty())
        m_RenderObjectList.next->RemoveFromList();
}

// An absent ID is a no-op, so callers clear an ID from every list without first asking where it
// is.
void CameraManager::EraseAll(std::vector<SInt32>& list, SInt32 id)
{
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

// Inserts before the first camera of strictly greater depth: adding depth 0 to {-1, 0, 0, 5} lands
// at index 3, after its equals. Depth is read at insertion, so a later change of depth moves
// nothing until the camera is added again. Entries that resolve to null are stepped over.
void CameraManager::InsertSorted(std::vector<SInt32>& list, Camera& camera)
{
    const float depth = camera.GetDepth();
    auto where = list.begin();
    for (; where != list.end(); ++where) {
        Camera* listed = Resolve(*where);
        if (listed != nullptr && listed->GetDepth() > depth)
            break;
    }
    list.insert(where, camera.GetInstanceID());
}

void CameraManager::AddCamera(Camera& camera)
{
    const SInt32 id = camera.GetInstanceID();
    if (m_Rendering) {
        // The later request wins: an addition cancels a queued removal, and RemoveCamera cancels a
        // queued addition.
        EraseAll(m_PendingRemovals, id);
        m_PendingAdditions.push_back(id);
        return;
    }
    EraseAll(m_PendingAdditions, id);
    EraseAll(m_PendingRemovals, id);
    // Erasing from both lists first makes a repeated add a re-sort, and moves a re-targeted camera
    // from one list to the other without leaving a duplicate.
    EraseAll(m_ScreenCameras, id);
    EraseAll(m_OffscreenCameras, id);
    InsertSorted(camera.GetTargetTexture() != nullptr ? m_OffscreenCameras : m_ScreenCameras, camera);
}

void CameraManager::RemoveCamera(Camera& camera)
{
    const SInt32 id = camera.GetInstanceID();
    EraseAll(m_PendingAdditions, id);
    EraseAll(m_PendingRemovals, id);
    if (m_Rendering) {
        m_PendingRemovals.push_back(id);
    } else {
        EraseAll(m_ScreenCameras, id);
        EraseAll(m_OffscreenCameras, id);
    }
    // Outside a walk the ID has left the lists by now, so front() is another camera; with no
    // screen camera left, 0 makes GetCurrentCamera return null.
    if (m_CurrentCamera == id)
        m_CurrentCamera = m_ScreenCameras.empty() ? 0 : m_ScreenCameras.front();
}

void CameraManager::ApplyPendingChanges()
{
    // Copies: each call edits the pending lists it walks.
    const std::vector<SInt32> removals = std::move(m_PendingRemovals);
    // A moved-from vector has an unspecified content, so it is emptied explicitly before the calls
    // below use it again.
    m_PendingRemovals.clear();
    for (SInt32 id : removals) {
        if (Camera* camera = Resolve(id)) {
            RemoveCamera(*camera);
        } else {
            // RemoveCamera needs a live camera; for a destroyed one the bare ID is erased.
            EraseAll(m_ScreenCameras, id);
            EraseAll(m_OffscreenCameras, id);
        }
    }
    const std::vector<SInt32> additions = std::move(m_PendingAdditions);
    m_PendingAdditions.clear();
    for (SInt32 id : additions) {
        if (Camera* camera = Resolve(id))
            AddCamera(*camera);
    }
}

void CameraManager::RenderOffscreenCameras()
{
    m_Rendering = true;
    // Restored after the walk, so that a pixel rect set during off-screen rendering does not
    // outlast it.
    const RectInt lastPixelRect = m_LastPixelRect;
    // No entry leaves the list while the flag is set, so indices stay valid; additions wait in the queue.
    for (size_t i = 0; i < m_OffscreenCameras.size(); ++i) {
        Camera* camera = Resolve(m_OffscreenCameras[i]);
        m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
        if (camera != nullptr)
            CullAndRender(*camera);
    }
    // Runs with m_Rendering still set, so cameras added or removed by the hook are queued too.
    GetSkyboxHooks().updateReflectionProbes();
    m_LastPixelRect = lastPixelRect;
    // Must be cleared before the replay, or AddCamera and RemoveCamera would queue the same
    // changes again.
    m_Rendering = false;
    ApplyPendingChanges();
}

void CameraManager::RenderCameras()
{
    m_Rendering = true;
    for (size_t i = 0; i < m_ScreenCameras.size(); ++i) {
        Camera* camera = Resolve(m_ScreenCameras[i]);
        // A camera on an inactive extra display is skipped before it becomes current. Display 0 is
        // drawn without asking.
        if (camera != nullptr && camera->GetTargetDisplay() != 0 &&
            !VexilIsDisplayActive(SInt32(camera->GetTargetDisplay())))
            continue;
        if (IsRendererSceneCreated())
            GetRendererScene().SyncOcclusionIfNeeded();
        m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
        // This platform never reports stereo output: every camera takes the mono path.
        if (camera != nullptr)
            CullAndRender(*camera);
        if (IsRendererSceneCreated())
            GetRendererScene().ApplyPendingRemovals();
    }
    m_Rendering = false;
    ApplyPendingChanges();
}

Camera* CameraManager::GetCurrentCamera() const { return Resolve(m_CurrentCamera); }
void CameraManager::SetCurrentCamera(Camera* camera)
{
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
}

void CameraManager::SetWindowRect(const Rectf& rect)
{
    // Stored before the loop so that the aspects are derived from the new rect.
    m_WindowRect = rect;
    for (SInt32 id : m_ScreenCameras) {
        Camera* camera = Resolve(id);
        if (camera != nullptr && camera->IsAspectImplicit())
            camera->ResetAspect();
    }
}

Camera* CameraManager::GetCamera(size_t index) const
{
    if (index < m_ScreenCameras.size())
        return Resolve(m_ScreenCameras[index]);
    // Continues into the off-screen list: with 4 screen cameras, index 4 becomes off-screen index
    // 0. An index past both lists gives null.
    index -= m_ScreenCameras.size();
    return index < m_OffscreenCameras.size() ? Resolve(m_OffscreenCameras[index]) : nullptr;
}

void CameraManager::AddRenderable(Renderable& renderable, int queueIndex)
{
    // A multimap inserts after the entries of an equal key.
    m_Renderables.emplace(queueIndex, &renderable);
}

void CameraManager::RemoveRenderable(Renderable& renderable)
{
    // The map is keyed by queue index, not by renderable, so every entry is checked; erase returns
    // the next valid iterator.
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();) {
        if (it->second == &renderable)
            it = m_Renderables.erase(it);
        else
            ++it;
    }
}

void CameraManager::SendOnRenderObject()
{
    // The list moves to a temporary head; each behaviour goes back to the manager's list before its call, so
    // whatever a callback unlinks is simply no longer in the temporary list.
    ListNode<TransilBehaviour> pending;
    pending.InitAsListHead();
    while (!m_RenderObjectList.IsListEmpty())
        m_RenderObjectList.next->InsertBefore(pending);
    while (!pending.IsListEmpty()) {
        ListNode<TransilBehaviour>* node = pending.next;
        // Relinked at the tail, which keeps the order. The node is not touched after the call, so
        // the callback may unlink it.
        node->InsertBefore(m_RenderObjectList);
        node->owner->CallOnRenderObject();
    }
}

CameraManager& GetCameraManager()
{
    VEXIL_ASSERT(s_CameraManager != nullptr);
    return *s_CameraManager;
}
CameraManager* GetCameraManagerPtr() { return s_CameraManager; }

void CreateCameraManager()
{
    if (s_CameraManager != nullptr)
        return;
    s_CameraManager = new CameraManager();
    // A surface sized before the class started left its rect on the platform side.
    float kept[4];
    PlatformCameraHooks::KeptWindowRect(kept);
    // Without a positive width and height the manager keeps its default rect.
    if (kept[2] > 0.0f && kept[3] > 0.0f)
        s_CameraManager->SetWindowRect(Rectf(kept[0], kept[1], kept[2], kept[3]));
}

void DestroyCameraManager()
{
    delete s_CameraManager;
    // Reset so that CreateCameraManager can make a new manager later.
    s_CameraManager = nullptr;
}

#pragma once
// CameraManager: the one registry of live cameras and the per-frame camera walk. Screen cameras and off-screen
// cameras (those with a target texture) sit in two lists ordered by depth, a camera added later going after
// cameras of equal depth. The player's render step walks the off-screen list, then the screen list; each
// listed camera is culled and rendered. Cameras added or removed while a walk runs are queued and applied when
// it ends, so callbacks can create, enable, disable, re-target or destroy cameras safely. The manager also
// keeps the current camera, the window rect, the renderables drawn at a render queue index and the behaviours
// that receive OnRenderObject. Main thread only.
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <cstddef>
#include <map>
#include <vector>

class Camera;
class TransilBehaviour;
struct CameraCullResults;

// Something the render loops draw when the sorted queue reaches its queue index.
class Renderable {
public:
    virtual ~Renderable() = default;
    virtual void RenderRenderable(const CameraCullResults& cullResults) = 0;
};

class CameraManager {
public:
    CameraManager();
    ~CameraManager();
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    // Registers or re-sorts a camera; queued while a walk runs.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    // Queued removals, then queued additions; entries whose camera is gone are dropped.
    void ApplyPendingChanges();

    void RenderOffscreenCameras();
    void RenderCameras();
    bool IsRendering() const { return m_Rendering; }

    // The camera being set up, culled or rendered; null when none. Kept after a walk.
    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera);

    const Rectf& GetWindowRect() const { return m_WindowRect; }
    // Also re-derives the aspect of every implicit-aspect screen camera.
    void SetWindowRect(const Rectf& rect);
    const RectInt& GetLastPixelRect() const { return m_LastPixelRect; }
    void SetLastPixelRect(const RectInt& rect) { m_LastPixelRect = rect; }

    // Screen cameras in list order, then the off-screen ones.
    size_t GetCameraCount() const { return m_ScreenCameras.size() + m_OffscreenCameras.size(); }
    // Null for an entry whose camera is gone.
    Camera* GetCamera(size_t index) const;
    const std::vector<SInt32>& GetScreenCameraIDs() const { return m_ScreenCameras; }
    const std::vector<SInt32>& GetOffscreenCameraIDs() const { return m_OffscreenCameras; }

    void AddRenderable(Renderable& renderable, int queueIndex);
    // Every entry of that renderable, whatever its queue index.
    void RemoveRenderable(Renderable& renderable);
    const std::multimap<int, Renderable*>& GetRenderables() const { return m_Renderables; }

    ListNode<TransilBehaviour>& GetRenderObjectList() { return m_RenderObjectList; }
    // OnRenderObject to every listed behaviour; a behaviour unlinking itself or another leaves the pass intact,
    // one linked during the pass is called from the next camera on.
    void SendOnRenderObject();

private:
    static void EraseAll(std::vector<SInt32>& list, SInt32 id);
    void InsertSorted(std::vector<SInt32>& list, Camera& camera);

    SInt32 m_CurrentCamera = 0;
    std::vector<SInt32> m_ScreenCameras;
    std::vector<SInt32> m_OffscreenCameras;
    std::vector<SInt32> m_PendingAdditions;
    std::vector<SInt32> m_PendingRemovals;
    bool m_Rendering = false;
    Rectf m_WindowRect = Rectf(0, 0, 128, 128);
    RectInt m_LastPixelRect = {0, 0, 128, 128};
    std::multimap<int, Renderable*> m_Renderables;
    ListNode<TransilBehaviour> m_RenderObjectList;
};

// The manager, made by the Camera class's start-up and freed by its clean-up.
CameraManager& GetCameraManager();
CameraManager* GetCameraManagerPtr();
void CreateCameraManager();
void DestroyCameraManager();

#pragma once
// The pictures far trees are drawn with: one horizontal strip per tree prototype in a render texture, drawn by a
// hidden orthographic camera whenever the viewing camera turns, and once into a mip-mapped second texture after
// the view has stood still for 16 frames. The layout, the view test, the state machine and the billboard
// parameters stand alone so that they run without a device. Main thread.
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Rect.h"

#include <limits>
#include <vector>

class Camera;
class RenderTexture;

namespace Vexil {

class GameObject;
class TreeDatabase;
struct TreePrototypeRecord;

constexpr int kTreeImposterHeight = 256;
constexpr int kTreeImposterMaximumWidth = 2048;

// The atlas width (0 without prototypes) and each prototype's strip, one texel free on either side.
int ComputeTreeImposterLayout(const std::vector<TreePrototypeRecord>& records, std::vector<Rectf>& areas);
// False when both angle changes (radians, wrapped into -pi..pi) stay below a tenth of a degree.
bool TreeViewTurned(float lastPitch, float lastYaw, float pitch, float yaw);
// From the pitch (radians) of the last render: 1 - cos a, and the smoothstep of |a| from 40 to 90 degrees, at
// least 0.1.
void ComputeTreeBillboardParameters(float lastPitch, float& first, float& second);

// Which texture is drawn into and when.
struct TreeImposterState {
    float lastPitch = std::numeric_limits<float>::infinity();
    float lastYaw = std::numeric_limits<float>::infinity();
    bool useSecond = true;
    int stableFrames = 0;

    struct Step {
        bool render;
        bool switched;
    };
    // One update with the view's angles; currentCreated: the current texture exists on the device.
    Step Update(float pitch, float yaw, bool currentCreated);
};

class TreeImposter {
public:
    explicit TreeImposter(TreeDatabase& database);
    ~TreeImposter();
    TreeImposter(const TreeImposter&) = delete;
    TreeImposter& operator=(const TreeImposter&) = delete;

    // True when the current texture changed: the caller binds the new one.
    bool Update(Camera& viewer);
    void GetBillboardParameters(float& first, float& second) const
    {
        ComputeTreeBillboardParameters(m_State.lastPitch, first, second);
    }
    // Null when render textures are unavailable.
    RenderTexture* GetTexture() const { return m_Textures[m_State.useSecond ? 1 : 0]; }
    const std::vector<Rectf>& GetAreas() const { return m_Areas; }
    const Matrix4x4f& GetCameraToWorld() const { return m_CameraToWorld; }
    const TreeImposterState& GetState() const { return m_State; }
    int GetWidth() const { return m_Width; }
    // The number of renders so far.
    int GetRenderCount() const { return m_RenderCount; }

private:
    void Render(Camera& viewer);
    void RenderPrototype(size_t index);

    TreeDatabase& m_Database;
    std::vector<Rectf> m_Areas;
    Camera* m_Camera = nullptr;
    RenderTexture* m_Textures[2] = {nullptr, nullptr};
    bool m_Supported = false;
    TreeImposterState m_State;
    int m_Width = 0;
    int m_RenderCount = 0;
    Matrix4x4f m_CameraToWorld;
};

}  // namespace Vexil

/*
 * Draws each tree prototype, as seen from the viewer's direction, into its own strip of one shared
 * texture. The constructor lays out the strips from the database's records, so those must be
 * filled first, and makes two textures and a disabled camera. Update asks TreeImposterState
 * whether to draw: while the view turns, the texture without mip maps is used, and after sixteen
 * still calls the mip-mapped one is drawn once. Render then clears the whole texture and has
 * RenderPrototype fill the strips, using the angles kept in the state.
 */
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Terrain/TreeImposter.h"

#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/DrawUtil.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/SubShader.h"
#include "Runtime/TextureObjects/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace Vexil {

namespace {

constexpr float kTreeImposterPi = 3.14159265f;
// A tenth of a degree in radians.
constexpr float kTreeImposterStillAngle = 0.0017453292f;

// Brings a difference of angles into the range above -pi up to pi, so that views on either side of
// the full turn count as close. From 359.98 to 0.01 degrees the difference is -359.97, which
// becomes 0.03.
float WrapTreeAngle(float delta)
{
    const float turn = 2 * kTreeImposterPi;
    delta -= std::floor(delta / turn) * turn;
    if (delta > kTreeImposterPi)
        delta -= turn;
    return delta;
}

// Returns null when the object can't be created. TreeImposter::Update checks for that before it
// draws.
RenderTexture* MakeTreeImposterTexture(int width, bool mipMaps)
{
    auto* texture = static_cast<RenderTexture*>(
        CreateObjectFromClassID(RenderTexture::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(61);
    texture->SetName("Tree Imposter Texture");
    texture->SetWidth(width);
    texture->SetHeight(kTreeImposterHeight);
    texture->SetColorFormat(RenderTextureFormat(0));
    texture->SetDepthFormat(1);
    texture->SetMipMap(mipMaps);
    // A negative bias samples a sharper mip level.
    texture->SetMipMapBias(-1.0f);
    texture->SetSRGBReadWrite(false);
    texture->AwakeFromLoad(4);
    return texture;
}

// Whether the quality level in use turns soft vegetation on.
bool TreeImposterSoftVegetation()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    // The list is checked for being empty before the current level is read. Without settings or
    // levels the answer is no.
    return quality != nullptr && !quality->GetQualitySettings().empty() && quality->GetCurrent().softVegetation != 0;
}

// Whether that pass of the material's active subshader asks for soft vegetation.
bool TreePassNeedsSoftVegetation(const Material& material, int pass)
{
    const Shader* shader = material.GetShader();
    const Tessary::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    // Without a parsed form or a valid active subshader the answer is false, so the pass is drawn.
    if (parsed == nullptr || parsed->activeSubShader < 0 ||
        size_t(parsed->activeSubShader) >= parsed->subShaders.size())
        return false;
    const std::vector<Tessary::Pass*>& passes = parsed->subShaders[size_t(parsed->activeSubShader)]->passes;
    return pass >= 0 && size_t(pass) < passes.size() && passes[size_t(pass)] != nullptr &&
           passes[size_t(pass)]->softVegetation;
}

}  // namespace

int ComputeTreeImposterLayout(const std::vector<TreePrototypeRecord>& records, std::vector<Rectf>& areas)
{
    areas.clear();
    float sum = 0.0f;
    for (const TreePrototypeRecord& record : records)
        sum += float(kTreeImposterHeight) * std::min(record.treeAspectRatio, 1.0f) + 1.0f;
    // The smallest power of two not below c is found first, then the nearer of it and its half is
    // taken. For 319 the distances are 63 to 256 and 193 to 512, so 256 wins, and a tie goes to
    // the larger. No records give 0.
    const unsigned c = unsigned(sum + 0.5f);
    unsigned p = 1;
    while (p < c)
        p *= 2;
    int width = int(c - p / 2 < p - c ? p / 2 : p);
    // The limit must apply before the strips are placed, because their one-texel margins depend on
    // the final width.
    width = std::min(width, kTreeImposterMaximumWidth);
    float accumulated = 0.0f;
    for (const TreePrototypeRecord& record : records) {
        // Shares are fractions of the sum and not of the width, so the strips fill the texture
        // even when the width was rounded down.
        const float w = float(kTreeImposterHeight) * std::min(record.treeAspectRatio, 1.0f) / sum;
        areas.push_back(Rectf(accumulated + 1.0f / float(width), 0, w - 2.0f / float(width), 1));
        accumulated += w;
    }
    return width;
}

bool TreeViewTurned(float lastPitch, float lastYaw, float pitch, float yaw)
{
    // An infinite pitch means that nothing was rendered yet. It needs its own test, because
    // wrapping an infinite difference gives NaN, which would not compare as a turn.
    if (std::isinf(lastPitch))
        return true;
    return std::fabs(WrapTreeAngle(pitch - lastPitch)) >= kTreeImposterStillAngle ||
           std::fabs(WrapTreeAngle(yaw - lastYaw)) >= kTreeImposterStillAngle;
}

void ComputeTreeBillboardParameters(float lastPitch, float& first, float& second)
{
    float a = lastPitch * 0.5f / kTreeImposterPi * 360.0f;
    // Pitches past 90 degrees are taken as negative, so 350 becomes -10.
    if (a > 90.0f)
        a -= 360.0f;
    first = 1.0f - std::cos(a / 360.0f * 2.0f * kTreeImposterPi);
    second = 0.0f;
    if (std::fabs(a) >= 40.0f) {
        // A smooth step from 40 to 90 degrees: at 65, s is 0.5 and so is the result.
        const float s = std::clamp((std::fabs(a) - 40.0f) / 50.0f, 0.0f, 1.0f);
        second = 3 * s * s - 2 * s * s * s;
    }
    second = std::max(second, 0.1f);
}

TreeImposterState::Step TreeImposterState::Update(float pitch, float yaw, bool currentCreated)
{
    Step step{true, false};
    // The still count is not cleared here. The test of useSecond keeps this branch from running
    // again until a turn has gone back to the first texture.
    if (stableFrames >= 16 && !useSecond) {
        useSecond = true;
        step.switched = true;
    } else if (currentCreated) {
        // The comparison is with the last rendered view, so a slow drift adds up until it reaches
        // the limit.
        if (!TreeViewTurned(lastPitch, lastYaw, pitch, yaw)) {
            ++stableFrames;
            return Step{false, false};
        }
        stableFrames = 0;
        if (useSecond) {
            useSecond = false;
            step.switched = true;
        }
    }
    // Stored only when a render follows, since Render takes its angles from here.
    lastPitch = pitch;
    lastYaw = yaw;
    return step;
}

TreeImposter::TreeImposter(TreeDatabase& database) : m_Database(database)
{
    m_CameraToWorld.SetIdentity();
    RenderTextureForcedEnableScope forced;
    if (!RenderTexture::IsEnabled())
        return;
    m_Supported = true;
    m_Width = ComputeTreeImposterLayout(database.GetRecords(), m_Areas);
    // With no records there is no camera either, and Update then does nothing.
    if (m_Width <= 0)
        return;
    m_Textures[0] = MakeTreeImposterTexture(m_Width, false);
    m_Textures[1] = MakeTreeImposterTexture(m_Width, true);
    GameObject& gameObject = CreateGameObject("Imposter Camera", true, 61, "Camera", nullptr);
    m_Camera = static_cast<Camera*>(gameObject.FindComponentDerivedFrom(Camera::GetClassIDStatic()));
    if (m_Camera == nullptr)
        return;
    m_Camera->SetTargetTexture(m_Textures[1]);
    m_Camera->SetClearFlags(2);
    m_Camera->SetBackgroundColor(ColorRGBAf(0.2f, 0.2f, 0.2f, 0.0f));
    m_Camera->SetOrthographic(true);
    // The camera draws no layers of the scene itself. The trees are drawn directly in
    // RenderPrototype.
    m_Camera->SetCullingMask(0);
    m_Camera->SetEnabled(false);
}

TreeImposter::~TreeImposter()
{
    // Any of these can be null if the constructor returned early. The camera goes before the
    // textures it targets.
    if (m_Camera != nullptr)
        DestroyGameObjectHierarchy(m_Camera->GetGameObject());
    for (RenderTexture*& texture : m_Textures) {
        if (texture != nullptr)
            DestroyObjectByInstanceID(texture->GetInstanceID());
        texture = nullptr;
    }
}

// Returns whether the texture in use changed, not whether it was drawn: a redraw into the same
// texture gives false.
bool TreeImposter::Update(Camera& viewer)
{
    if (m_Camera == nullptr || m_Textures[0] == nullptr || m_Textures[1] == nullptr)
        return false;
    GfxDevice& device = GetGfxDevice();
    if (!device.IsInsideFrame())
        device.BeginFrame();
    const Vector3f euler = QuaternionToEuler(viewer.GetGameObject().GetTransformPtr()->GetRotation());
    const TreeImposterState::Step step = m_State.Update(euler.x, euler.y, GetTexture()->IsCreated());
    if (!step.render)
        return false;
    // The texture is asked for again because the state's step may have switched it.
    m_Camera->SetTargetTexture(GetTexture());
    Render(viewer);
    return step.switched;
}

void TreeImposter::Render(Camera& viewer)
{
    ++m_RenderCount;
    Transform& transform = *m_Camera->GetGameObject().GetTransformPtr();
    // The state keeps radians, while the transform takes degrees. The viewer's roll is left out.
    transform.SetLocalEulerAngles(Vector3f(m_State.lastPitch * 57.29578f, m_State.lastYaw * 57.29578f, 0));
    m_CameraToWorld = m_Camera->GetCameraToWorldMatrix();
    CameraManager& cameras = GetCameraManager();
    Camera* saved = cameras.GetCurrentCamera();
    // The previous render left the viewport on its last strip, so it is widened again for the
    // clear to reach the whole texture.
    m_Camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    m_Camera->SetClearFlags(2);
    cameras.SetCurrentCamera(m_Camera);
    m_Camera->SetupRender(kSetupRenderTarget);
    m_Camera->Clear();
    for (size_t i = 0; i < m_Database.GetRecords().size(); ++i)
        RenderPrototype(i);
    cameras.SetCurrentCamera(saved);
    // The saved camera is set up again because drawing here changed the device's target and
    // matrices.
    if (saved != nullptr)
        saved->SetupRender(kSetupRenderTarget);
    (void)viewer;
}

void TreeImposter::RenderPrototype(size_t index)
{
    const TreePrototypeRecord& record = m_Database.GetRecords()[index];
    Mesh* mesh = record.mesh;
    // The strips were laid out in the constructor, so a record added later has none and is
    // skipped.
    if (record.imposterMaterials.empty() || mesh == nullptr || index >= m_Areas.size())
        return;
    Transform& transform = *m_Camera->GetGameObject().GetTransformPtr();
    const Vector3f center(0, record.treeVisibleHeight - record.treeHeight / 2, 0);
    const Vector3f forward = transform.TransformDirection(Vector3f(0, 0, 1));
    // The view is orthographic, so the distance doesn't affect the size. It only puts the camera
    // clear of the tree: 2 x (10 + 3.8) = 27.6 for a tree of those sizes.
    transform.SetPosition(center - forward * (2 * (record.treeHeight + record.treeWidth)));
    m_Camera->SetClearFlags(4);
    m_Camera->SetNormalizedViewportRect(m_Areas[index]);
    m_Camera->SetAspect(std::min(record.treeAspectRatio, 1.0f));
    // Half the larger side fits both shapes. A 10 by 3.8 tree gets 5 up and 5 x 0.38 = 1.9 across.
    // One 4 high and 19 wide gets 9.5 both ways, as its aspect is capped at 1.
    m_Camera->SetOrthographicSize(std::max(record.treeHeight, record.treeWidth) / 2);
    m_Camera->SetupRender(kSetupRenderTarget);
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (globals == nullptr)
        return;
    Matrix4x4f identity;
    identity.SetIdentity();
    const bool softVegetation = TreeImposterSoftVegetation();
    for (size_t j = 0; j < record.imposterMaterials.size(); ++j) {
        Material* material = record.imposterMaterials[j];
        // Material j draws submesh j, so materials beyond the last submesh are ignored.
        if (material == nullptr || j >= mesh->GetSubMeshCount())
            continue;
        for (int pass = 0; pass < material->GetPassCount(); ++pass) {
            // A pass for soft vegetation only is left out at a quality level without it.
            if (!softVegetation && TreePassNeedsSoftVegetation(*material, pass))
                continue;
            const ShaderChannelAssignment* channels = material->SetPass(pass, *globals);
            if (channels != nullptr)
                DrawMeshNow(*channels, *mesh, identity, SInt32(j), 0);
        }
    }
}

}  // namespace Vexil

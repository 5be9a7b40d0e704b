/*
 * Keeps a list of flares and, for each camera, a parallel list of how visible every flare
 * currently is. RenderCameraFlares starts a draw for a camera with an enabled FlareLayer;
 * RenderFlares then moves the fades on by ray casts, binds each flare's texture and has DrawFlare
 * write one quad per element in camera space. A flare's handle is its index in both lists, so they
 * must stay equally long. FlareLayer adds and removes its camera's list, and the class clean-up
 * drops the manager.
 */
#include "Runtime/Rendering/FlareManager.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/EffectVertices.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

FlareRaycastHooks s_RaycastHooks;
// Takes a reference to the hooks above, so it has to be defined after them.
const SeamTableRegistration kFlareSeamTables(s_RaycastHooks);
// An instance ID is held instead of a pointer, so a material that is gone is looked up as null and
// can be created again.
SInt32 s_FlareMaterialID = 0;
FastPropertyName s_FlareTexture;

Vexil::Material* FindFlareMaterial() { return PPtr<Vexil::Material>::FromInstanceID(s_FlareMaterialID); }

void TryCreateFlareMaterial()
{
    // Repeated calls are cheap once the material exists. Without a mapper or the shader the ID
    // stays as it is, and a later call tries again.
    if (FindFlareMaterial() != nullptr)
        return;
    ScriptMapper* mapper = ScriptMapper::Instance();
    Shader* shader = mapper != nullptr ? mapper->ShaderByName("Hidden/Internal-Flare") : nullptr;
    if (shader == nullptr)
        return;
    Vexil::Material* material = Vexil::Material::CreateWithShader(shader, Object::kHideAndDontSave);
    s_FlareMaterialID = material != nullptr ? material->GetInstanceID() : 0;
}

// The function-local static is built on first use, and CleanupClass can empty it so that a new
// manager may follow.
std::unique_ptr<FlareManager>& ManagerStorage()
{
    static std::unique_ptr<FlareManager> manager;
    return manager;
}

}  // namespace

const FlareRaycastHooks& GetFlareRaycastHooks() { return s_RaycastHooks; }

void SetFlareRaycastHooks(const FlareRaycastHooks& hooks, const char* owner)
{
    // A null raycast restores the default, taken from a freshly constructed set of hooks.
    const FlareRaycastHooks defaults;
    s_RaycastHooks.raycast = hooks.raycast != nullptr ? hooks.raycast : defaults.raycast;
}

FlareManager& GetFlareManager()
{
    std::unique_ptr<FlareManager>& manager = ManagerStorage();
    if (manager == nullptr)
        manager = std::make_unique<FlareManager>();
    // Tried on every call, not just the first, because the shader may become available after the
    // manager was made.
    TryCreateFlareMaterial();
    return *manager;
}

// Gives the part of the texture sheet that holds an image. The w values count down from the top of
// the sheet, which is why DrawFlare writes 1 - w as the texture coordinate.
FlareCell GetFlareCell(SInt32 layout, UInt32 image, float hx, float hy)
{
    // The starting cell is the full width of the upper half, which image 0 uses in layouts 0 and
    // 1.
    FlareCell cell = {0, 1, 0, 0.5f};
    bool keepMinEdges = false;
    const int k = int(image);
    if (layout == 0) {
        if (k >= 1) {
            // Two columns of half-width cells fill the lower half: image 4 gives c = 1 and q = 1,
            // so u is 0.5..1 and w is 0.75..1.
            const int c = (k - 1) % 2, q = (k - 1) / 2;
            cell = {c * 0.5f, (c + 1) * 0.5f, 0.5f + q * 0.25f, 0.5f + (q + 1) * 0.25f};
        }
    } else if (layout == 1) {
        keepMinEdges = k <= 2;
        if (k == 1) {
            cell = {0, 0.5f, 0.5f, 0.75f};
        } else if (k == 2) {
            cell = {0, 0.5f, 0.75f, 1};
        } else if (k >= 3) {
            // Small cells fill the lower right quarter, two to a row: image 5 gives c = 0 and q =
            // 1, so u is 0.5..0.75 and w is 0.625..0.75.
            const int c = (k - 3) % 2, q = (k - 3) / 2;
            cell = {0.5f + c * 0.25f, 0.5f + (c + 1) * 0.25f, 0.5f + q * 0.125f, 0.5f + (q + 1) * 0.125f};
        }
    } else {
        // Other layouts are square grids: layout 4 has 3 columns, so image 5 lies in column 2 of
        // row 1. The lower bound of 1 prevents a division by zero.
        const int n = std::max(layout - 1, 1);
        const int c = k % n, q = k / n;
        cell = {float(c) / float(n), float(c + 1) / float(n), float(q) / float(n), float(q + 1) / float(n)};
    }
    // Pulling the edges in by half a texel keeps filtering from blending in the neighbouring cell.
    // Images 0 to 2 of layout 1 are pulled in only at their maximum edges.
    if (!keepMinEdges) {
        cell.uMin += hx;
        cell.wMin += hy;
    }
    cell.uMax -= hx;
    cell.wMax -= hy;
    return cell;
}

int FlareManager::AddFlare()
{
    // Freed slots are used first: after flare 1 of 0, 1 and 2 is removed, the next flare gets
    // handle 1 again.
    for (size_t i = 0; i < m_Records.size(); ++i) {
        if (m_Records[i].used)
            continue;
        m_Records[i].used = true;
        // Cleared for every camera, so the new flare fades in from dark and does not inherit the
        // brightness of the slot's previous owner.
        for (auto& [camera, brightness] : m_CameraBrightness)
            brightness[i] = 0.0f;
        return int(i);
    }
    m_Records.emplace_back();
    // Every camera's list grows with the records; the indexing by slot above relies on this.
    for (auto& [camera, brightness] : m_CameraBrightness)
        brightness.push_back(0.0f);
    return int(m_Records.size() - 1);
}

void FlareManager::UpdateFlare(int handle, Flare* flare, const Vector3f& position, bool directional,
                               const ColorRGBAf& color, SInt32 ignoreLayers, float brightness, float fadeSpeed)
{
    // A handle out of range, such as -1, is ignored.
    if (handle < 0 || size_t(handle) >= m_Records.size())
        return;
    FlareRecord& record = m_Records[size_t(handle)];
    record.flare = flare;
    record.position = position;
    record.directional = directional;
    record.color = color;
    record.ignoreLayers = ignoreLayers;
    record.brightness = brightness;
    record.fadeSpeed = fadeSpeed;
}

void FlareManager::RemoveFlare(int handle)
{
    // The slot is only marked free, never erased, because erasing would shift the handles of later
    // flares.
    if (handle >= 0 && size_t(handle) < m_Records.size())
        m_Records[size_t(handle)].used = false;
}

// Adding a camera again resets its list, so all of its flares fade in anew.
void FlareManager::AddCamera(Camera& camera) { m_CameraBrightness[&camera].assign(m_Records.size(), 0.0f); }

void FlareManager::RemoveCamera(Camera& camera) { m_CameraBrightness.erase(&camera); }

const std::vector<float>* FlareManager::GetBrightness(const Camera& camera) const
{
    // Null means the camera was never added or has been removed.
    auto found = m_CameraBrightness.find(&camera);
    return found != m_CameraBrightness.end() ? &found->second : nullptr;
}

void FlareManager::UpdateVisibility(Camera& camera, float dt)
{
    auto found = m_CameraBrightness.find(&camera);
    if (found == m_CameraBrightness.end() || m_Records.empty())
        return;
    std::vector<float>& brightness = found->second;
    const float far = camera.GetFar();
    const Vector3f origin = camera.GetPosition();
    for (size_t i = 0; i < m_Records.size() && i < brightness.size(); ++i) {
        const FlareRecord& record = m_Records[i];
        if (!record.used)
            continue;
        float& b = brightness[i];
        // With a fade speed of 3 and a dt of 0.1 the step is 0.3: a visible flare goes 0, 0.3,
        // 0.6, 0.9, 1, and a hidden one loses 0.15 a call.
        const float step = record.fadeSpeed * dt;
        // Stays 0 for a flare that is off screen or out of range, so it fades out instead of
        // vanishing at once.
        float target = 0.0f;
        bool inRange = true;
        Vector3f v;
        if (record.directional) {
            v = camera.WorldToViewportPoint(origin + record.position);
        } else {
            v = camera.WorldToViewportPoint(record.position);
            // Only flares with a position are held to the far plane; a direction has no distance
            // to compare.
            inRange = far > v.z;
        }
        // The viewport's edges count as off screen.
        if (inRange && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f) {
            // The record names the layers to ignore, while the ray cast takes the layers to test,
            // hence the inversion.
            const UInt32 mask = ~UInt32(record.ignoreLayers);
            bool hit = false;
            if (record.directional) {
                // For a directional flare the position field holds the direction the light
                // travels, so the ray goes the opposite way.
                hit = s_RaycastHooks.raycast(origin, -record.position, 10000.0f, mask);
            } else {
                const Vector3f toLight = record.position - origin;
                const float distance = Magnitude(toLight);
                // The ray ends at the light, so objects behind it do not hide it. At distance 0
                // there is no direction to divide out, and the flare counts as unobstructed.
                hit = distance > 0.0f && s_RaycastHooks.raycast(origin, toLight / distance, distance, mask);
            }
            target = hit ? 0.0f : 1.0f;
        }
        // In at the fade speed, out at half of it.
        if (target > b)
            b = std::min(b + step, 1.0f);
        else if (target < b)
            b = std::max(b - step * 0.5f, 0.0f);
    }
}

void FlareManager::RenderFlares()
{
    Vexil::Material* material = FindFlareMaterial();
    GfxDevice* device = GetUncheckedGfxDevice();
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (material == nullptr || device == nullptr || globals == nullptr)
        return;
    Shader* shader = material->GetShaderOrError();
    if (shader == nullptr)
        return;
    const int subShader = shader->ChosenSubShaderIndex();
    CameraManager* cameras = GetCameraManagerPtr();
    Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    const float near = camera->GetNear();
    const TimeManager* time = GetTimeManagerPtr();
    // The fades move once per rendered camera, before the brightness is read below. Without a time
    // manager dt is 1, so a visible flare with a fade speed of 1 or more is fully lit at once.
    UpdateVisibility(*camera, time != nullptr ? time->GetDeltaTime() : 1.0f);
    const std::vector<float>* brightness = GetBrightness(*camera);
    if (brightness == nullptr)
        return;
    if (!s_FlareTexture.IsValid())
        s_FlareTexture = FastPropertyName::FromString("_FlareTexture");

    const Matrix4x4f view = device->GetViewMatrix();
    const Matrix4x4f world = device->GetWorldMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    // The quads are already in camera space, so the view must be identity while they are drawn. No
    // return follows this point, so the saved matrices are always restored.
    device->SetViewMatrix(identity);
    const Matrix4x4f worldToCamera = camera->GetWorldToCameraMatrix();
    const Texture* lastTexture = nullptr;
    const ShaderChannelAssignment* channels = nullptr;
    for (size_t i = 0; i < m_Records.size() && i < brightness->size(); ++i) {
        const FlareRecord& record = m_Records[i];
        const float b = (*brightness)[i];
        // Written as a negated comparison so that a NaN brightness is skipped too.
        if (!record.used || !(b > 0.0f) || record.flare == nullptr)
            continue;
        Texture* texture = PPtr<Texture>::FromInstanceID(record.flare->flareTexture);
        if (texture == nullptr)
            continue;
        // A light direction sits at twice the near plane, where the light comes from.
        const Vector3f p = record.directional ? worldToCamera.MultiplyVector3(record.position * (-2.0f * near))
                                              : worldToCamera.MultiplyPoint3(record.position);
        // Consecutive flares with the same texture share one SetPass. The texture goes into the
        // globals first, because the pass is set from them. If the pass gives no channels, flares
        // are skipped until the texture changes.
        if (texture != lastTexture) {
            globals->sheet.SetTexture(s_FlareTexture, texture);
            channels = material->SetPass(0, *globals, subShader);
            lastTexture = texture;
        }
        if (channels != nullptr)
            DrawFlare(*record.flare, p, record, *channels, b * record.brightness);
    }
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
}

void FlareManager::DrawFlare(Flare& flare, const Vector3f& p, const FlareRecord& record,
                             const ShaderChannelAssignment& channels, float x)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr || flare.elements.empty())
        return;
    // -1 marks a half texel that has not been worked out yet; the result is then kept on the
    // flare. Without a texture it becomes 0, which leaves the cells at full size.
    if (flare.halfTexelX == -1.0f) {
        const Texture* sheet = PPtr<Texture>::FromInstanceID(flare.flareTexture);
        flare.halfTexelX = sheet != nullptr ? sheet->GetTexelSize()[0] * 0.5f : 0.0f;
        flare.halfTexelY = sheet != nullptr ? sheet->GetTexelSize()[1] * 0.5f : 0.0f;
    }
    // The unit vector from the view's centre to the flare, used to turn rotating elements. A flare
    // almost at the centre keeps (1, 0), which avoids dividing by a length near zero.
    float dx = 1.0f, dy = 0.0f;
    const float lengthSq = p.x * p.x + p.y * p.y;
    if (lengthSq > 0.00001f) {
        const float length = std::sqrt(lengthSq);
        dx = p.x / length;
        dy = p.y / length;
    }
    // Fog stays off until the render settings carry it.
    DynamicVBO& vbo = device->GetDynamicVBO();
    void* out = nullptr;
    // Four vertices per element drawn as quads, so no indices are requested.
    const UInt32 vertexCount = UInt32(flare.elements.size() * 4);
    if (!vbo.GetChunk(sizeof(EffectVertex), vertexCount, 0, kPrimitiveQuads, &out, nullptr))
        return;
    // The gamma value dims the colours, while the plain x scales the size of zooming elements.
    const float g = LinearToGammaSpace(x);
    auto* vertex = static_cast<EffectVertex*>(out);
    for (const FlareElement& e : flare.elements) {
        const FlareCell cell = GetFlareCell(flare.textureLayout, e.imageIndex, flare.halfTexelX, flare.halfTexelY);
        // Multiplying by depth cancels the perspective divide, so size on screen does not depend
        // on distance: size 5 at a depth of 10 gives 0.5 in magnitude, and at 20 it gives 1.
        const float a = e.size * p.z * (e.zoom ? x * 0.01f : 0.01f);
        // The corners are the centre plus or minus (ox, oy) and its perpendicular. Without
        // rotation that is a square of half-width a; with it the diagonal points along (dx, dy),
        // and 1.4, about the square root of 2, keeps the size the same.
        const float ox = e.rotate ? 1.4f * a * dx : a;
        const float oy = e.rotate ? 1.4f * a * dy : a;
        // Position 0 lies on the light, 1 at the centre of the view, and larger values on the far
        // side: with p.x = 4, position 1.5 gives -2.
        const float cx = (1.0f - e.position) * p.x;
        const float cy = (1.0f - e.position) * p.y;
        ColorRGBAf c = e.color;
        if (e.useLightColor) {
            c = ColorRGBAf(c.r * record.color.r, c.g * record.color.g, c.b * record.color.b, c.a * record.color.a);
            // Elements tinted by the light dim with the flare only when they ask for fading;
            // untinted ones always do.
            if (e.fade)
                c = ColorRGBAf(c.r * g, c.g * g, c.b * g, c.a * g);
        } else {
            c = ColorRGBAf(c.r * g, c.g * g, c.b * g, c.a * g);
        }
        // Converted after tinting and dimming, so those multiplications work on the unconverted
        // colour values.
        const ColorRGBA32 color = EffectColorForColorSpace(EffectColorToRGBA32(c));
        *vertex++ = {cx - ox, cy - oy, p.z, color, cell.uMax, 1.0f - cell.wMin};
        *vertex++ = {cx + oy, cy - ox, p.z, color, cell.uMin, 1.0f - cell.wMin};
        *vertex++ = {cx + ox, cy + oy, p.z, color, cell.uMin, 1.0f - cell.wMax};
        *vertex++ = {cx - oy, cy + ox, p.z, color, cell.uMax, 1.0f - cell.wMax};
    }
    vbo.ReleaseChunk(vertexCount, 0);
    vbo.DrawChunk(channels, GetEffectVertexDeclaration(*device, channels));
}

void RenderCameraFlares(Camera& camera)
{
    if (!camera.IsAttached())
        return;
    auto* layer =
        static_cast<FlareLayer*>(camera.GetGameObject().FindComponentByClassID(FlareLayer::GetClassIDStatic()));
    // With the layer missing or disabled nothing is drawn, and the camera's fades stand still as
    // well.
    if (layer != nullptr && layer->GetEnabled())
        GetFlareManager().RenderFlares();
}

// ---- FlareLayer ----

FlareLayer::FlareLayer(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

FlareLayer::~FlareLayer() = default;

void FlareLayer::AddToManager()
{
    if (!IsAttached())
        return;
    // A layer whose object has no camera adds nothing, and RenderFlares finds no brightness list
    // to draw from.
    if (auto* camera = static_cast<Camera*>(GetGameObject().FindComponentByClassID(Camera::GetClassIDStatic())))
        GetFlareManager().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager()
{
    if (!IsAttached())
        return;
    if (auto* camera = static_cast<Camera*>(GetGameObject().FindComponentByClassID(Camera::GetClassIDStatic())))
        GetFlareManager().RemoveCamera(*camera);
}

// Engine clean-up: the manager and its material go with the class.
void FlareLayer::CleanupClass()
{
    // The next GetFlareManager call starts afresh, with an empty manager and a new search for the
    // shader.
    s_FlareMaterialID = 0;
    ManagerStorage().reset();
}

void RegisterFlareLayerClassLifecycle()
{
    SetClassLifecycleCallbacks(FlareLayer::GetClassIDStatic(), &FlareLayer::RegisterClass, nullptr, nullptr,
                               &FlareLayer::CleanupClass);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(FlareLayer, 124, false)

/*
 * Draws a soft glow for every recorded halo that the current camera can see, all in one triangle
 * strip. Owners change the records by handle, and waking the manager enters it in the camera
 * manager's render queue. On each render call it reserves vertices for the largest possible strip,
 * lets BuildStrip fill them in camera space, gives back the unused rest and draws under an
 * identity view matrix. The records and the cached material's ID are the state that lasts between
 * draws.
 */
#include "Runtime/Rendering/HaloManager.h"

#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/EffectVertices.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/PropertySheet.h"

#include <algorithm>
#include <cmath>

namespace {

// An instance ID instead of a pointer: once the material is gone the ID no longer resolves, and
// the next draw makes a new one. 0 means none yet.
SInt32 s_HaloMaterialID = 0;

Vexil::Material* GetHaloMaterial()
{
    if (Vexil::Material* material = PPtr<Vexil::Material>::FromInstanceID(s_HaloMaterialID))
        return material;
    // Without a mapper or the shader the answer is null and nothing is cached, so the next draw
    // tries again.
    ScriptMapper* mapper = ScriptMapper::Instance();
    Shader* shader = mapper != nullptr ? mapper->ShaderByName("Hidden/Internal-Halo") : nullptr;
    if (shader == nullptr)
        return nullptr;
    Vexil::Material* material = Vexil::Material::CreateWithShader(shader, Object::kHideAndDontSave);
    s_HaloMaterialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Closer than twice its radius a halo fades out towards the camera, gone when the camera reaches its rim.
ColorRGBA32 FadedColor(ColorRGBA32 color, float depth, float size)
{
    // Depth is negative in front of the camera. For size 1 at depth -1.5, k = floor(127.5 + 0.5) =
    // 128, and a channel of 200 becomes 200 * 129 >> 8 = 100. At depth -1, k is 0 and every
    // channel becomes 0; at -2 and beyond the colour is left alone. A size of 0 never reaches the
    // division, because BuildStrip has already dropped positive depths.
    if (depth > -2.0f * size) {
        const int k = int(std::floor(-255.0f * (depth / size + 1.0f) + 0.5f));
        const auto scale = [k](uint8_t c) { return uint8_t((unsigned(c) * unsigned(k + 1)) >> 8); };
        color = ColorRGBA32(scale(color.r), scale(color.g), scale(color.b), scale(color.a));
    }
    // The colour space conversion comes last, so the fade works on the colour as it was recorded.
    return EffectColorForColorSpace(color);
}

}  // namespace

HaloManager::HaloManager(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

HaloManager::~HaloManager() = default;

void HaloManager::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    if (CameraManager* cameras = GetCameraManagerPtr()) {
        // Removing first keeps a repeated awake from entering the manager twice.
        cameras->RemoveRenderable(*this);
        cameras->AddRenderable(*this, kRenderQueue);
    }
}

void HaloManager::MainThreadCleanup()
{
    // The list refers to this very object, so it has to leave before it goes away.
    if (CameraManager* cameras = GetCameraManagerPtr())
        cameras->RemoveRenderable(*this);
    Super::MainThreadCleanup();
}

SInt32 HaloManager::AddHalo()
{
    // Records are appended and erased in order, so the last one holds the highest handle. Deleting
    // the last of 1, 2, 3 makes the next handle 3 again, so an owner must forget a handle once it
    // has deleted it.
    const SInt32 handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back({Vector3f(0, 0, 0), ColorRGBA32(0, 0, 0, 255), 1.0f, handle, 1});
    return handle;
}

void HaloManager::UpdateHalo(SInt32 handle, ColorRGBA32 color, SInt32 layers, const Vector3f& position, float size)
{
    auto found =
        std::find_if(m_Halos.begin(), m_Halos.end(), [handle](const HaloRecord& r) { return r.handle == handle; });
    if (found == m_Halos.end())
        return;
    found->position = position;
    found->color = color;
    found->size = size;
    found->layers = layers;
}

void HaloManager::DeleteHalo(SInt32 handle)
{
    auto found =
        std::find_if(m_Halos.begin(), m_Halos.end(), [handle](const HaloRecord& r) { return r.handle == handle; });
    // erase keeps the remaining order, on which AddHalo's choice of handle depends; swapping the
    // last record into the gap could produce duplicates.
    if (found != m_Halos.end())
        m_Halos.erase(found);
}

// The caller provides room for 21 vertices for each record considered, at most 3120 of them,
// whether or not they end up drawn.
int HaloManager::BuildStrip(UInt32 cullingMask, const Matrix4x4f& worldToCamera, void* out) const
{
    auto* vertex = static_cast<EffectVertex*>(out);
    // The limit counts records before any are skipped, so a masked halo among the first 3120 still
    // uses up a place.
    const size_t count = std::min(m_Halos.size(), size_t(kMaxHalos));
    int drawn = 0;
    for (size_t i = 0; i < count; ++i) {
        const HaloRecord& halo = m_Halos[i];
        // The corners are offset along x and y after this transform, which makes the square face
        // the camera.
        const Vector3f p = worldToCamera.MultiplyPoint3(halo.position);
        // The depth test below is negated so that a NaN depth is skipped as well.
        const float s = halo.size;
        // The camera looks down -z: the whole radius must lie in front of it.
        if (!(p.z <= -s) || (UInt32(halo.layers) & cullingMask) == 0)
            continue;
        const ColorRGBA32 color = FadedColor(halo.color, p.z, s);
        // The centre is lifted towards the camera by a third of the radius: at depth -5 with size
        // 2 it lies at -4.334.
        const float zc = p.z + 0.333f * s;
        const EffectVertex centre = {p.x, p.y, zc, color, 0.5f, 0.5f};
        auto rim = [&](float dx, float dy, float u, float v) {
            return EffectVertex{p.x + dx * s, p.y + dy * s, p.z, color, u, v};
        };
        // Around the square from the west, each rim point followed by the raised centre; the doubled centres at
        // both ends join consecutive halos with degenerate triangles.
        const EffectVertex ring[8] = {rim(-1, 0, 0, 0.5f), rim(-1, -1, 0, 0), rim(0, -1, 0.5f, 0), rim(1, -1, 1, 0),
                                      rim(1, 0, 1, 0.5f),  rim(1, 1, 1, 1),   rim(0, 1, 0.5f, 1),  rim(-1, 1, 0, 1)};
        *vertex++ = centre;
        *vertex++ = centre;
        // Two centres, eight pairs, then the first rim point again to close the ring and two more
        // centres: 2 + 16 + 3 = 21 vertices.
        for (const EffectVertex& point : ring) {
            *vertex++ = point;
            *vertex++ = centre;
        }
        *vertex++ = ring[0];
        *vertex++ = centre;
        *vertex++ = centre;
        ++drawn;
    }
    return drawn;
}

void HaloManager::RenderRenderable(const CameraCullResults& cullResults)
{
    // Halos are left out when the camera renders with a replacement shader.
    if (m_Halos.empty() || cullResults.replacementShader != 0)
        return;
    GfxDevice* device = GetUncheckedGfxDevice();
    CameraManager* cameras = GetCameraManagerPtr();
    Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    Vexil::Material* material = GetHaloMaterial();
    if (device == nullptr || camera == nullptr || globals == nullptr || material == nullptr)
        return;
    Shader* shader = material->GetShaderOrError();
    const int subShader = shader->ChosenSubShaderIndex();
    // How many halos pass the mask and depth tests is not known until the strip is built, so the
    // chunk is sized for all of them.
    const UInt32 considered = UInt32(std::min(m_Halos.size(), size_t(kMaxHalos)));
    DynamicVBO& vbo = device->GetDynamicVBO();
    void* vertices = nullptr;
    if (!vbo.GetChunk(sizeof(EffectVertex), considered * kVerticesPerHalo, 0, kPrimitiveTriangleStrip, &vertices,
                      nullptr))
        return;
    const int drawn = BuildStrip(camera->GetCullingMask(), camera->GetWorldToCameraMatrix(), vertices);
    vbo.ReleaseChunk(UInt32(drawn * kVerticesPerHalo), 0);

    // The vertices are already in camera space, so the view must be identity for this draw. Both
    // matrices are saved and put back for whatever is drawn next.
    const Matrix4x4f view = device->GetViewMatrix();
    const Matrix4x4f world = device->GetWorldMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    device->SetViewMatrix(identity);
    // Without a usable pass the draw is skipped, but the matrices below are still restored.
    if (const ShaderChannelAssignment* channels = material->SetPass(0, *globals, subShader))
        vbo.DrawChunk(*channels, GetEffectVertexDeclaration(*device, *channels));
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
}

void HaloManager::CleanupClass() { s_HaloMaterialID = 0; }

HaloManager* GetHaloManagerPtr()
{
    Object* manager = GetManagerContext().GetManager(ManagerContext::kHaloManager);
    // The slot is typed as a plain Object, so the class ID is checked before the cast.
    return manager != nullptr && manager->ClassIDQuery() == HaloManager::GetClassIDStatic()
               ? static_cast<HaloManager*>(manager)
               : nullptr;
}

void RegisterHaloManagerClassLifecycle()
{
    SetClassLifecycleCallbacks(HaloManager::GetClassIDStatic(), &HaloManager::RegisterClass, nullptr, nullptr,
                               &HaloManager::CleanupClass);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(HaloManager, 127, false)

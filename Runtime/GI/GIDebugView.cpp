/*
 * Draws a GI debug texture, the selected object's lightmap layout and its bounds over a camera's
 * image, from one view object kept for the module. The camera entry passes the view and the
 * runtime manager to the main draw function, which steps the selection when a cycle is due,
 * refreshes the texture when its hash changed, and then draws. The texture and the materials stay
 * in the view between frames. Viewport, sRGB writing, wireframe and the texture's filter mode are
 * put back after use, and the early returns come before the first of these is changed.
 */
#include "Runtime/GI/GIDebugView.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/GI/GIKit/GIKitRuntimeManager.h"
#include "Runtime/GI/GIKit/MetaPass.h"
#include "Runtime/GI/GIModule.h"
#include "Runtime/GraphicsDevice/DeviceMatrices.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ModuleInterfaces.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/TerrainManagerInterface.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace GIDebugViewDetail {

// Null means there is no view, and the camera entry then does nothing. Set by CreateGIDebugView
// and cleared by DestroyGIDebugView.
GIDebugView* s_View = nullptr;
const ColorRGBAf kLayoutColor(0.490f, 0.690f, 0.980f, 0.373f);

// Returns the material in slot, making it on first use. While the mapper or the shader is missing,
// slot stays null and the next call looks again, so callers must cope with null.
Vexil::Material* DebugMaterial(Vexil::Material*& slot, const char* shaderName)
{
    if (slot)
        return slot;
    ScriptMapper* mapper = ScriptMapper::Instance();
    Shader* shader = mapper ? mapper->FindShaderInMap(shaderName) : nullptr;
    if (!shader)
        return nullptr;
    slot = Vexil::Material::CreateWithShader(shader, 61);
    return slot;
}

// Writes the same scale and offset to the lightmap vector and to the one right after it, which
// relies on the two being neighbours in the enumeration.
void SetLightmapST(GfxDevice& device, const Vector4f& st)
{
    BuiltinShaderParamValues& builtins = device.GetBuiltinParamValues();
    builtins.SetVectorParam(kShaderVecLightmapST, st);
    builtins.SetVectorParam(BuiltinShaderVector(kShaderVecLightmapST + 1), st);
}

// The 12 edges of the box, grown by 1 % of its extent on each side.
void DrawBounds(GfxDevice& device, const AABB& bounds, const ShaderChannelAssignment& channels)
{
    const Vector3f extent = bounds.m_Extent * 1.01f;
    const Vector3f centre = bounds.m_Center;
    Vector3f corners[8];
    // Bits 0, 1 and 2 of the index choose the sign along x, y and z: corner 5 (binary 101) lies at
    // +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        corners[i] =
            centre + Vector3f(i & 1 ? extent.x : -extent.x, i & 2 ? extent.y : -extent.y, i & 4 ? extent.z : -extent.z);
    // The two corners of a pair differ in exactly one bit, so each pair is an edge along one axis:
    // the first four along x, the next four along y, the last four along z. Renumbering the
    // corners would break this table.
    static const int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                      {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    device.ImmediateBegin(kPrimitiveLines, &channels);
    for (const auto& edge : kEdges)
        for (int end : edge)
            device.ImmediateVertex(corners[end].x, corners[end].y, corners[end].z);
    device.ImmediateEnd();
}

// At depth z of the preview's projection (1: its near plane, in front of whatever the camera drew).
void DrawQuad(GfxDevice& device, const ShaderChannelAssignment& channels, float x0, float y0, float x1, float y1,
              float z = 0.0f)
{
    device.ImmediateBegin(kPrimitiveQuads, &channels);
    // A texture coordinate applies to the vertex that follows it. In the preview's projection y
    // grows downwards, so y0 is the upper edge and gets v = 1, and y1 gets v = 0.
    device.ImmediateTexCoordAll(0, 0, 0);
    device.ImmediateVertex(x0, y1, z);
    device.ImmediateTexCoordAll(0, 1, 0);
    device.ImmediateVertex(x0, y0, z);
    device.ImmediateTexCoordAll(1, 1, 0);
    device.ImmediateVertex(x1, y0, z);
    device.ImmediateTexCoordAll(1, 0, 0);
    device.ImmediateVertex(x1, y1, z);
    device.ImmediateEnd();
}

}  // namespace GIDebugViewDetail

bool HasGIDebugView() { return GIDebugViewDetail::s_View != nullptr; }

GIDebugView* GetGIDebugView() { return GIDebugViewDetail::s_View; }

void CreateGIDebugView()
{
    if (!GIDebugViewDetail::s_View)
        GIDebugViewDetail::s_View = new GIDebugView();
}

void DestroyGIDebugView()
{
    if (GIDebugView* view = GIDebugViewDetail::s_View) {
        // The texture belongs to the view and has to go before the struct that points to it. With
        // no view nothing is deleted, so a repeated call has no effect.
        if (view->texture)
            DeleteObject(view->texture);
        delete view;
    }
    GIDebugViewDetail::s_View = nullptr;
}

// The manager is passed on unchecked; the overload below returns when it is null.
void DrawGIDebugView(Camera& camera)
{
    if (GIDebugView* view = GetGIDebugView())
        DrawGIDebugView(*view, camera, GetGIKitRuntimeManager());
}

// The candidates are gathered anew on each call, because systems may have been loaded or dropped
// since the last one. selectionIndex is therefore an index into a list that can change, and is
// brought back into range against the present count.
void StepGIDebugSelection(GIDebugView& view, int32_t steps, GIKitRuntimeManager& manager)
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    if (!settings)
        return;
    const GIKitSceneMapping& mapping = settings->GetGIKitSceneMapping();
    struct Entry {
        int32_t object;
        gikit::Guid system;
    };
    std::vector<Entry> entries;
    for (const GIKitRendererInformation& record : mapping.m_Renderers) {
        // A negative index or one past the system table means the renderer has no usable system,
        // so it is passed over before the table is read.
        if (record.systemId < 0 || size_t(record.systemId) >= mapping.m_Systems.size())
            continue;
        const RadiosityData* data =
            manager.GetDataStore().FindSystemData(mapping.m_Systems[size_t(record.systemId)].radiositySystemHash);
        // The system's GUID comes from the header of its core, so a system without a loaded core
        // cannot be selected.
        if (!data || !data->systemCore)
            continue;
        entries.push_back(Entry{record.renderer.GetInstanceID(), gikit::GetGuid(data->systemCore->header)});
    }
    // The old selection stays as it is, and the division by zero below is avoided.
    if (entries.empty())
        return;
    const int32_t count = int32_t(entries.size());
    // The remainder of a negative number is negative in C++, hence the added count and the second
    // remainder. With 5 entries, index 0 and steps -1: -1 % 5 is -1, plus 5 is 4, so the selection
    // wraps to the last entry.
    view.selectionIndex = ((view.selectionIndex + steps) % count + count) % count;
    view.selectedObject = entries[size_t(view.selectionIndex)].object;
    view.systemGuid = entries[size_t(view.selectionIndex)].system;
}

void DrawGIDebugView(GIDebugView& view, Camera& camera, GIKitRuntimeManager* manager)
{
    using namespace GIDebugViewDetail;
    if (!IsInPlayMode() || !manager)
        return;
    // Runs before the selection is looked at, so cycling can choose an object when none is
    // selected yet. The index starts at 0 and steps by 1, so with several entries the first choice
    // is entry 1.
    if (view.autoCycle && !view.cyclePaused) {
        const double now = GetTimeSinceStartup();
        if (now > view.nextCycleTime) {
            // Counted from now and not from the missed time, so a long gap between draws gives one
            // step and not a burst of them.
            view.nextCycleTime = now + double(view.cycleInterval);
            StepGIDebugSelection(view, 1, *manager);
        }
    }
    // A mesh renderer or a terrain (through the terrain module).
    MeshRenderer* renderer =
        view.selectedObject != 0
            ? dynamic_cast<MeshRenderer*>(InstanceIDToObject(view.selectedObject, kInstanceIDToObjectNoLoad))
            : nullptr;
    // Terrains are asked only when the ID is not 0 and is no mesh renderer. A non-null terrain
    // implies a non-null terrains, and past the check below exactly one of renderer and terrain is
    // set; the drawing code dereferences them on that ground.
    ITerrainManager* terrains = renderer || view.selectedObject == 0 ? nullptr : GetTerrainManagerInterface();
    Vexil::Terrain* terrain = terrains ? terrains->FindTerrain(view.selectedObject) : nullptr;
    if ((!renderer && !terrain) || !IsGfxDevice())
        return;
    const Hash128 hash = manager->GetDebugTextureHash(view.systemGuid, view.textureType);
    // The texture is rebuilt only when its content hash changes. While none could be made the
    // pointer stays null, and creation is tried again on each draw.
    if (!view.texture || !(hash == view.textureHash)) {
        if (view.texture)
            DeleteObject(view.texture);
        view.texture = manager->CreateDebugTexture(view.systemGuid, view.textureType);
        view.textureHash = hash;
    }
    Tessary::GlobalProperties* globals = Tessary::GetGlobalProperties();
    if (!globals)
        return;
    GfxDevice& device = GetGfxDevice();
    static const FastPropertyName colorName = FastPropertyName::FromString("_Color");
    static const FastPropertyName mainTexName = FastPropertyName::FromString("_MainTex");
    static const FastPropertyName staticUVName = FastPropertyName::FromString("_StaticUV1");
    static const FastPropertyName decodeName = FastPropertyName::FromString("_Decode_HDR");
    static const FastPropertyName linearName = FastPropertyName::FromString("_ConvertToLinearSpace");
    // Remembered to be put back at the end, as the preview samples with the view's own filter.
    // Without a texture the 0 is not used.
    const int32_t filterMode = view.texture ? view.texture->GetSettings().m_FilterMode : 0;
    if (view.texture)
        view.texture->SetFilterMode(view.filterMode);
    // Has to stay in scope to the end of the function: no other statement here puts back the
    // matrices replaced below.
    SavedDeviceMatrices saved(device);
    Matrix4x4f identity;
    identity.SetIdentity();
    if (Vexil::Material* color = DebugMaterial(view.colorMaterial, "Unlit/Color")) {
        color->SetColor(colorName, kLayoutColor);
        // The box is given in world space, so it must be drawn while the camera's view and
        // projection are still set, before the preview replaces them.
        device.SetWorldMatrix(identity);
        if (const ShaderChannelAssignment* channels = color->SetPass(0, *globals))
            DrawBounds(device, terrain ? terrains->GetTerrainBounds(*terrain) : renderer->GetWorldAABB(), *channels);
    }
    Vexil::Material* textureMaterial = DebugMaterial(view.textureMaterial, "Hidden/GIDebug/TextureUV");
    Vexil::Material* colorMaterial = DebugMaterial(view.colorMaterial, "Unlit/Color");
    if (view.texture && textureMaterial) {
        const Rectf screen = camera.GetPixelRect(true);
        const float width = float(view.texture->GetDataWidth());
        const float height = float(view.texture->GetDataHeight());
        const float availableWidth = screen.width - 10.0f;
        const float availableHeight = screen.height - 10.0f;
        // The largest size with the texture's proportions that fits the free area. On an 800 by
        // 600 screen the area is 790 by 590: a 512 by 256 texture gets h = min(590, 395) = 395 and
        // w = 790, a square one gets 590 by 590.
        const float h = std::min(availableHeight, availableWidth * height / width);
        const float w = h * width / height;
        SInt32 viewport[4];
        device.GetViewport(viewport);
        Matrix4x4f projection;
        // One unit is one pixel of the camera's rectangle, with the origin at the top left and y
        // growing downwards.
        projection.SetOrtho(0, screen.width, screen.height, 0, -1, 1);
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);
        const bool sRGB = device.GetSRGBWrite();
        device.SetSRGBWrite(GetActiveColorSpace() == kLinearColorSpace);
        if (colorMaterial) {
            // A white backing that shows as a border one pixel wide: for w = 395 it spans 4 to 401
            // in x, and the preview spans 5 to 400. The material also drew the bounds, so its
            // colour must be set again before SetPass.
            colorMaterial->SetColor(colorName, ColorRGBAf(1, 1, 1, 1));
            if (const ShaderChannelAssignment* channels = colorMaterial->SetPass(0, *globals))
                DrawQuad(device, *channels, 4.0f, 4.0f, 4.0f + w + 2.0f, 4.0f + h + 2.0f, 1.0f);
        }
        // How the type steers the shader: the default 3 gets static UV 0, decode value 5 and, in
        // gamma colour space, conversion to linear; type 5 also gets 5, but with static UV 1 and
        // no conversion.
        const int32_t type = view.textureType;
        textureMaterial->SetTexture(mainTexName, view.texture);
        textureMaterial->SetFloat(staticUVName, type == 5 || type == 6 ? 1.0f : 0.0f);
        const float decode = type == 2 ? 97.0f : (type == 3 || type == 5 ? 5.0f : -1.0f);
        textureMaterial->SetColor(decodeName, ColorRGBAf(decode, 1, 0, 0));
        textureMaterial->SetFloat(linearName,
                                  (type == 2 || type == 3) && GetActiveColorSpace() == kGammaColorSpace ? 1.0f : 0.0f);
        // Scale 1 and offset 0 show the whole texture. The layout below sets its own values, so
        // the order of the two draws matters.
        SetLightmapST(device, Vector4f(1, 1, 0, 0));
        if (const ShaderChannelAssignment* channels = textureMaterial->SetPass(0, *globals))
            DrawQuad(device, *channels, 5.0f, 5.0f, 5.0f + w, 5.0f + h);
        // The object's realtime lightmap layout over the preview, in wireframe.
        Vexil::Material* layout = DebugMaterial(view.layoutMaterial, "Hidden/GIDebug/UV1sAsPositions");
        const LightmapSettings* settings = GetLightmapSettingsPtr();
        const GIKitRendererInformation* record =
            settings ? settings->GetGIKitSceneMapping().FindRendererInformation(view.selectedObject) : nullptr;
        Mesh* mesh = terrain ? terrains->GetTerrainGIMesh(*terrain) : renderer->GetCachedMesh();
        if (layout && record && mesh) {
            layout->SetColor(colorName, kLayoutColor);
            layout->SetFloat(staticUVName, 0.0f);
            Matrix4x4f place;
            place.SetTranslate(Vector3f(5.0f, 5.0f, 0.0f));
            Matrix4x4f scale;
            scale.SetScale(Vector3f(w, h, 1.0f));
            Matrix4x4f world;
            // The scale applies first and the translation second, which maps the unit square onto
            // the preview's rectangle: with w = 790 and h = 395 the point (1, 1) lands at (795,
            // 400).
            MultiplyMatrices4x4(place.m_Data, scale.m_Data, world.m_Data);
            device.SetWorldMatrix(world);
            SetLightmapST(device,
                          terrain ? GetTerrainLightmapSTInSystem(*terrains, *terrain, record->dynamicLightmapSTInSystem)
                                  : GetRealtimeLightmapScaleOffsetInSystem(renderer, *record));
            // Only as lines: a device without wireframe (it stays off) would cover the preview with the layout.
            const bool wireframe = device.GetWireframe();
            device.SetWireframe(true);
            // The state is read back because a device may ignore the request; without lines there
            // is no pass and nothing is drawn.
            const ShaderChannelAssignment* channels = device.GetWireframe() ? layout->SetPass(0, *globals) : nullptr;
            if (channels) {
                if (terrain)
                    DrawMeshRaw(*channels, *mesh, 0);
                else
                    for (int subMesh = 0; subMesh < int(mesh->GetSubMeshCount()); ++subMesh)
                        renderer->Render(subMesh, *channels);
            }
            device.SetWireframe(wireframe);
        }
        device.SetSRGBWrite(sRGB);
        device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
    // Outside the preview's branch, because the filter was changed above even when the preview
    // material is missing.
    if (view.texture)
        view.texture->SetFilterMode(filterMode);
}

// The detail database's run time: prototype meshes (a prefab's mesh or a standing quad for a grass texture),
// the texture atlas every prototype's uvs point into, and the check of the loaded patch grid.
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/ShaderChannels.h"
#include "Runtime/Terrain/TerrainData.h"

#include <algorithm>
#include <set>

namespace Vexil {

namespace {

constexpr UInt32 kDetailAtlasHideFlags = 61;
// Size limit handed to PackAtlas, both on the loading thread and in the main-thread refresh.
constexpr int kDetailAtlasMaximumSize = 2048;
// Patch meshes index their vertices with 16 bits: a prototype must fit in them on its own.
constexpr size_t kDetailPrototypeMaximumVertices = 65535;

// A prototype that cannot be drawn is emptied but keeps its place in the list, because patches
// refer to prototypes by index.
void ClearDetailPrototypeMesh(DetailPrototype& prototype)
{
    prototype.vertices.clear();
    prototype.uvs.clear();
    prototype.colors.clear();
    prototype.triangles.clear();
}

// The prefab's single-material mesh into the prototype's lists; the texture its material shows, or null.
// False (lists cleared) when the prefab cannot give a usable mesh.
bool SetUpDetailMeshPrototype(DetailPrototype& prototype, GameObject& prefab, const char* terrainName, SInt32 terrainID,
                              Texture2D*& texture)
{
    Component* found = prefab.FindComponentDerivedFrom(::Renderer::GetClassIDStatic());
    ::Renderer* renderer = static_cast<::Renderer*>(found);
    // Exactly one material is required because a prototype has a single texture slot, and so a
    // single rectangle in the atlas.
    if (renderer == nullptr || renderer->GetMaterialCount() != 1)
        return false;
    Material* material = PPtr<Material>::FromInstanceID(renderer->GetMaterial(0).GetInstanceID());
    MeshFilter* filter = static_cast<MeshFilter*>(prefab.FindComponentDerivedFrom(MeshFilter::GetClassIDStatic()));
    Mesh* mesh = filter != nullptr ? static_cast<Mesh*>(filter->GetMeshPPtr()) : nullptr;
    if (material == nullptr || mesh == nullptr)
        return false;

    const UInt32 count = mesh->GetVertexCount();
    if (count == 0)
        return false;
    if (count > kDetailPrototypeMaximumVertices) {
        VEXIL_ERROR_OBJECT(FormatString("Terrain data '%s': the detail mesh '%s' has %u vertices, more than a detail "
                                        "patch can index (65535); the detail layer is not drawn",
                                        terrainName, prefab.GetName(), count)
                               .c_str(),
                           terrainID);
        return false;
    }
    const UInt32 channels = mesh->GetAvailableChannels();
    // Without a first UV set there is nothing to point into the atlas.
    if ((channels & (1u << kShaderChannelTexCoord0)) == 0)
        return false;
    std::vector<SInt32> triangles;
    mesh->GetTriangles(triangles);
    if (triangles.empty())
        return false;
    // Every refusal comes before this line, so a false return has not touched the prototype's
    // lists. The caller does the clearing.
    prototype.vertices.resize(count);
    mesh->GetVertices(prototype.vertices.data());
    // Colours and normals are filled with white and straight up first, so a mesh that lacks either
    // channel still has one entry per vertex.
    prototype.colors.assign(count, ColorRGBA32(255, 255, 255, 255));
    if ((channels & (1u << kShaderChannelColor)) != 0)
        mesh->GetColors32(prototype.colors.data());
    prototype.normals.assign(count, Vector3f(0, 1, 0));
    if ((channels & (1u << kShaderChannelNormal)) != 0)
        mesh->GetNormals(prototype.normals.data());
    prototype.uvs.resize(count);
    // Writes two floats per vertex straight into the list, which relies on Vector2f being two
    // packed floats.
    mesh->GetUvs(0, reinterpret_cast<float*>(prototype.uvs.data()), 2);
    prototype.triangles.resize(triangles.size());
    // The narrowing keeps its value because the count was limited to 65535 above, so the highest
    // vertex index is 65534.
    for (size_t i = 0; i < triangles.size(); ++i)
        prototype.triangles[i] = UInt16(triangles[i]);
    Texture* mainTexture = material->GetTexture(FastPropertyName::FromString("_MainTex"));
    // Null when the material has no main texture or one that is not a Texture2D. The mesh is still
    // accepted, and its atlas slot stays empty.
    texture = dynamic_cast<Texture2D*>(mainTexture);
    return true;
}

// A unit quad standing on its base: bottom corners grey and transparent (they do not wave), top corners white.
void SetUpDetailTexturePrototype(DetailPrototype& prototype)
{
    // Corners run bottom left, top left, top right, bottom right. Colours and uvs follow the same
    // order, and the two triangles share the diagonal from corner 0 to corner 2.
    prototype.vertices = {Vector3f(-0.5f, 0, 0), Vector3f(-0.5f, 1, 0), Vector3f(0.5f, 1, 0), Vector3f(0.5f, 0, 0)};
    prototype.colors = {ColorRGBA32(160, 160, 160, 0), ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
                        ColorRGBA32(160, 160, 160, 0)};
    prototype.uvs = {Vector2f(0, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0)};
    prototype.triangles = {0, 1, 2, 2, 3, 0};
}

// Maps 0-1 uvs into the prototype's atlas rectangle: with x 0.5, y 0, width 0.25 and height 0.5,
// the uv (1, 1) becomes (0.75, 0.5). It works in place, so it may run only once on freshly built
// uvs; a second pass would shrink them again.
void RewriteDetailUvs(DetailPrototype& prototype, const Rectf& rect)
{
    for (Vector2f& uv : prototype.uvs)
        uv = Vector2f(rect.x + rect.width * uv.x, rect.y + rect.height * uv.y);
}

}  // namespace

DetailDatabase::~DetailDatabase() = default;

void DetailDatabase::ReleaseAtlas()
{
    if (m_Atlas == nullptr)
        return;
    // An atlas from the loading thread has no instance ID until RefreshPrototypes completes it, so
    // it cannot be destroyed by ID and is deleted directly. Clearing the pointer makes a repeated
    // call harmless and lets a new atlas be made.
    if (m_Atlas->GetInstanceID() != 0)
        DestroyObjectByInstanceID(m_Atlas->GetInstanceID());
    else
        DeleteObject(m_Atlas);
    m_Atlas = nullptr;
}

// Packs the atlas ahead of time on the loading thread. Success leaves m_Atlas without an instance
// ID and m_PreloadedRects filled, which RefreshPrototypes recognises. Each early return leaves
// m_Atlas as it was, and the dirty flag is set in all cases.
void DetailDatabase::ThreadedPrepare()
{
    m_PrototypesDirty = true;
    if (m_PreloadTextureAtlasData.empty() || m_Atlas != nullptr)
        return;
    std::vector<Texture2D*> textures;
    for (const PPtr<Texture2D>& entry : m_PreloadTextureAtlasData) {
        // The lookup must not trigger a load from this thread, so only textures already in memory
        // are found.
        Object* object = InstanceIDToObject(entry.GetInstanceID(), kInstanceIDToObjectNoLoad);
        Texture2D* texture = dynamic_cast<Texture2D*>(object);
        // One missing texture gives up the whole preload. Skipping it would shift the later
        // rectangles, which are matched to prototypes by index.
        if (texture == nullptr)
            return;  // the main-thread refresh packs the prototypes' textures instead
        textures.push_back(texture);
    }
    // Made without an instance ID: the main thread gives it one when it completes the atlas.
    Texture2D* atlas =
        static_cast<Texture2D*>(ProduceObjectOfClass<Texture2D, false>(kMemBaseObject, kCreateObjectFromNonMainThread));
    if (atlas == nullptr)
        return;
    atlas->Reset();
    atlas->AwakeFromLoadThreaded();
    atlas->SetHideFlags(kDetailAtlasHideFlags);
    bool colorSpace = false;
    // One texture with a nonzero colour space is enough to give the whole atlas colour space 1.
    for (Texture2D* texture : textures)
        colorSpace = colorSpace || texture->GetColorSpace() != 0;
    atlas->SetColorSpace(colorSpace ? 1 : 0);
    // PackAtlas writes one rectangle per texture through the raw pointer, so the list needs its
    // full size beforehand.
    m_PreloadedRects.assign(textures.size(), Rectf(0, 0, 0, 0));
    if (!Texture2D::PackAtlas(atlas, kDetailAtlasMaximumSize, SInt32(textures.size()), textures.data(),
                              m_PreloadedRects.data(), 0, false, false)) {
        DeleteObject(atlas);
        m_PreloadedRects.clear();
        return;
    }
    // Stored only after packing succeeded, so a non-null atlas without an ID means that its
    // rectangles are ready.
    m_Atlas = atlas;
}

// Rebuilds each prototype's mesh with its original uvs, then either completes the atlas from the
// loading thread or packs one here, and finally moves the uvs into it. The rebuild has to come
// first because the uv rewrite is not repeatable. All ways out clear m_PrototypesDirty.
void DetailDatabase::RefreshPrototypes()
{
    const char* terrainName = m_Owner != nullptr ? m_Owner->GetName() : "";
    const SInt32 terrainID = m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
    // One slot per prototype, null where there is no texture, so that slot, rectangle and
    // prototype share an index.
    std::vector<Texture2D*> textures(m_DetailPrototypes.size(), nullptr);
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i) {
        DetailPrototype& prototype = m_DetailPrototypes[i];
        GameObject* prefab = prototype.prototype;
        Texture2D* texture = prototype.prototypeTexture;
        if (prototype.usePrototypeMesh != 0 && prefab != nullptr) {
            if (!SetUpDetailMeshPrototype(prototype, *prefab, terrainName, terrainID, textures[i])) {
                // Also drops what an earlier refresh may have left in the lists.
                ClearDetailPrototypeMesh(prototype);
                textures[i] = nullptr;
            }
        } else if (prototype.usePrototypeMesh != 0 || texture == nullptr) {
            // Reached when a mesh prototype has no prefab or a grass prototype has no texture.
            ClearDetailPrototypeMesh(prototype);
        } else {
            SetUpDetailTexturePrototype(prototype);
            textures[i] = texture;
        }
        // Billboards are expanded from the standing quad's four corners and nothing else.
        if (prototype.renderMode == 0 && prototype.vertices.size() != 4)
            ClearDetailPrototypeMesh(prototype);
    }

    // A zero ID marks the atlas that ThreadedPrepare left. The textures collected above are not
    // needed on this path.
    if (m_Atlas != nullptr && m_Atlas->GetInstanceID() == 0) {
        // Packed on the loading thread: only the ID, the uvs and the upload are left.
        AssignNewInstanceID(m_Atlas);
        m_Atlas->SetWrapMode(1);
        // The preloaded list can be shorter than the prototype list. Prototypes beyond its end
        // keep their own uvs.
        for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
            if (i < m_PreloadedRects.size())
                RewriteDetailUvs(m_DetailPrototypes[i], m_PreloadedRects[i]);
        m_PreloadedRects.clear();
        Texture2D::ApplyWithMipmaps(*m_Atlas, false);
        m_PrototypesDirty = false;
        return;
    }
    // An atlas that already has an ID is kept and packed again, so the texture object stays the
    // same across refreshes.
    if (m_Atlas == nullptr) {
        m_Atlas = static_cast<Texture2D*>(
            CreateObjectFromClassID(Texture2D::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        // The prototypes keep their meshes with uvs outside any atlas, and the cleared flag stops
        // this from being tried again at once.
        if (m_Atlas == nullptr) {
            m_PrototypesDirty = false;
            return;
        }
        m_Atlas->Reset();
        m_Atlas->InitTexture(2, 2, TextureFormat(5), Texture2D::kMipmapFlag, 1);
        m_Atlas->SetHideFlags(kDetailAtlasHideFlags);
        m_Atlas->SetWrapMode(1);
    }
    bool colorSpace = false;
    for (Texture2D* texture : textures)
        colorSpace = colorSpace || (texture != nullptr && texture->GetColorSpace() != 0);
    m_Atlas->SetColorSpace(colorSpace ? 1 : 0);
    std::vector<Rectf> rects(textures.size(), Rectf(0, 0, 0, 0));
    if (!textures.empty())
        Texture2D::PackAtlas(m_Atlas, kDetailAtlasMaximumSize, SInt32(textures.size()), textures.data(), rects.data(),
                             0, true, false);
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
        RewriteDetailUvs(m_DetailPrototypes[i], rects[i]);
    m_PrototypesDirty = false;
}

// Checks from the outside in: the grid's size, then each patch's counts against its layers, then
// each layer against the prototypes. The later steps index by what the earlier ones established.
void DetailDatabase::ValidateDetails()
{
    const char* terrainName = m_Owner != nullptr ? m_Owner->GetName() : "";
    const SInt32 terrainID = m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
    const SInt64 count = m_PatchCount;
    // A grid of 4 per side needs 16 patches. The product is taken in 64 bits because squaring a
    // large damaged count would overflow 32.
    if (m_PatchCount < 0 || m_PatchSamples < 0 || SInt64(m_Patches.size()) != count * count) {
        // With no patches and a count of 0, only a negative sample number leads here, and it is
        // set to 0 without a message.
        if (!m_Patches.empty() || m_PatchCount != 0)
            VEXIL_ERROR_OBJECT(FormatString("Terrain data '%s': the detail patch grid does not match its size (%zu "
                                            "patches for %d per side at %d samples); no details are drawn",
                                            terrainName, m_Patches.size(), m_PatchCount, m_PatchSamples)
                                   .c_str(),
                               terrainID);
        m_Patches.clear();
        m_PatchCount = 0;
        m_PatchSamples = std::max(m_PatchSamples, SInt32(0));
        return;
    }
    const size_t kinds = m_DetailPrototypes.size();
    // Counts are stored layer after layer: with 8 samples per side a layer takes 64 entries, so
    // three layers take 192.
    const size_t block = size_t(m_PatchSamples) * size_t(m_PatchSamples);
    // A set, so an invalid index found in many patches is reported once.
    std::set<int> removed;
    bool damaged = false;
    for (DetailPatch& patch : m_Patches) {
        // Counts that do not match the layers cannot be split by layer: the patch is emptied.
        if (patch.numberOfObjects.size() != patch.layerIndices.size() * block && !patch.numberOfObjects.empty()) {
            damaged = true;
            patch.layerIndices.clear();
            patch.numberOfObjects.clear();
            continue;
        }
        size_t k = 0;
        while (k < patch.layerIndices.size()) {
            // A negative index would become a huge unsigned value here, so this one comparison
            // rejects it too.
            if (size_t(patch.layerIndices[k]) < kinds) {
                ++k;
                continue;
            }
            removed.insert(patch.layerIndices[k]);
            // Erasing moves the next layer to position k, so k stays put and that layer is tested
            // next. Its block of counts must go as well: with 64 per layer and k = 1, entries 64
            // to 127 are removed.
            patch.layerIndices.erase(patch.layerIndices.begin() + std::ptrdiff_t(k));
            if (block != 0 && (k + 1) * block <= patch.numberOfObjects.size())
                patch.numberOfObjects.erase(patch.numberOfObjects.begin() + std::ptrdiff_t(k * block),
                                            patch.numberOfObjects.begin() + std::ptrdiff_t((k + 1) * block));
        }
    }
    if (damaged)
        VEXIL_ERROR_OBJECT(FormatString("Terrain data '%s': detail patches whose counts do not match their layers are "
                                        "emptied",
                                        terrainName)
                               .c_str(),
                           terrainID);
    for (int index : removed)
        VEXIL_ERROR_OBJECT(FormatString("Detail removed: invalid detail layer %d", index).c_str(), terrainID);
}

// Patches are stored row by row along x: with 4 per side, (1, 2) is index 9. Coordinates outside
// the grid give null, which callers have to expect.
const DetailPatch* DetailDatabase::GetPatch(int x, int z) const
{
    if (x < 0 || z < 0 || x >= m_PatchCount || z >= m_PatchCount)
        return nullptr;
    const size_t index = size_t(x) + size_t(z) * size_t(m_PatchCount);
    return index < m_Patches.size() ? &m_Patches[index] : nullptr;
}

// A position outside the grid counts as empty, and so does a patch that has layers but no counts.
bool DetailDatabase::IsPatchEmpty(int x, int z) const
{
    const DetailPatch* patch = GetPatch(x, z);
    return patch == nullptr || patch->numberOfObjects.empty();
}

// Outside the grid there is nothing to rebuild, so the answer is false.
bool DetailDatabase::IsPatchDirty(int x, int z) const
{
    const DetailPatch* patch = GetPatch(x, z);
    return patch != nullptr && patch->dirty;
}

}  // namespace Vexil

/*
 * Gathers drawing helpers for image effects: a rotated distortion blit, quads drawn vertex by
 * vertex, and grid meshes whose cells a vertex program spreads out. Quads and Triangles differ
 * only in the shape of a cell and share the rest: GetMeshes goes through CachedGrid, which returns
 * the stored array or has BuildGrid destroy it and make a new one. Each class holds one grid at a
 * time in static fields, so all callers share it, and Cleanup destroys it for all of them.
 */
#include "Packages/ImageEffects/EffectHelpers.h"

#include "Packages/ImageEffects/PostEffectsBase.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/String.h"

#include <cmath>

namespace CameraFx {

using namespace VexilEngine;

namespace {

// The shader properties these effects set, looked up once: a frame passes the IDs.
struct EffectHelpersIds {
    int32_t angle = PropertyId("_Angle");
    int32_t centerRadius = PropertyId("_CenterRadius");
    int32_t mainTex = PropertyId("_MainTex");
    int32_t rotationMatrix = PropertyId("_RotationMatrix");
};

const EffectHelpersIds& IdsEffectHelpers() { return IdsOnce<EffectHelpersIds>(); }

}  // namespace

// Static, so the meshes outlive any component that asked for them and stay until Cleanup or a
// rebuild.
Transil::Array<Mesh*>* Quads::meshes = nullptr;
int32_t Quads::currentQuads = 0;
Transil::Array<Mesh*>* Triangles::meshes = nullptr;
int32_t Triangles::currentTris = 0;

namespace {

// Pi / 180, so 90 degrees become about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;

void QuadVertex(float x, float y, float u, float v)
{
    // The texture coordinate has to be set first, because a vertex takes the one current at the
    // moment it is issued.
    GL::TexCoord2(u, v);
    GL::Vertex3(x, y, 0.1f);
}

// False for a missing array and for one with a destroyed mesh in it, but true for an empty array,
// which is the complete grid for zero cells.
bool AllPresent(Transil::Array<Mesh*>* cache)
{
    if (cache == nullptr)
        return false;
    for (Mesh* mesh : *cache)
        if (!Present(mesh))
            return false;
    return true;
}

// Takes the cache by reference so it can clear the caller's pointer. The slots are emptied too, so
// whoever still holds the old array finds null there and not destroyed meshes.
void DestroyAll(Transil::Array<Mesh*>*& cache)
{
    if (cache == nullptr)
        return;
    for (int32_t i = 0; i < cache->m_Length; ++i) {
        if (Present(cache->Get(i)))
            Object::DestroyImmediate(cache->Get(i));
        cache->Set(i, nullptr);
    }
    cache = nullptr;
}

// The cell of grid index q: (x, y) in 0..1, the point the items of that cell sit at in clip space.
Vector2 Cell(int32_t q, int32_t totalWidth, int32_t totalHeight)
{
    // The remainder gives the column and the quotient the row. In a grid of 4 x 2, index 5 is
    // column 1, row 1, so the cell is (0.25, 0.5). Both values stay below 1, and neither size may
    // be 0.
    const float x = static_cast<float>(q % totalWidth) / static_cast<float>(totalWidth);
    const float y = static_cast<float>(q / totalWidth) / static_cast<float>(totalHeight);
    return Vector2{x, y};
}

// The shape each cell of a grid mesh gets: its corners (uv) and the triangle list over them.
struct CellShape {
    const Vector2* corners;
    int32_t cornerCount;
    const int32_t* order;
    int32_t orderCount;
};

// count cells from cell offset of a totalWidth x totalHeight grid, each the shape's vertices all at the cell's
// point (uv2 the cell, uv the corner), for the vertex program to spread.
Mesh* CellGridMesh(const CellShape& shape, int32_t count, int32_t offset, int32_t totalWidth, int32_t totalHeight)
{
    auto* mesh = Transil::New<Mesh>();
    // Keeps the mesh out of saved scenes. Such an object is not cleaned up along with a scene, so
    // DestroyAll has to do it.
    mesh->set_hideFlags(kDontSave);
    const int32_t vertices = count * shape.cornerCount;
    auto* verts = Transil::Array<Vector3>::New(vertices);
    auto* uvs = Transil::Array<Vector2>::New(vertices);
    auto* uvs2 = Transil::Array<Vector2>::New(vertices);
    auto* tris = Transil::Array<int32_t>::New(count * shape.orderCount);
    for (int32_t i = 0; i < count; ++i) {
        const Vector2 cell = Cell(offset + i, totalWidth, totalHeight);
        // Maps 0..1 to the clip range -1..1: cell (0.25, 0.5) lands at (-0.5, 0). All corners
        // share this point, so the triangles have no area until the vertex program moves them
        // apart.
        const Vector3 position{cell.x * 2.0f - 1.0f, cell.y * 2.0f - 1.0f, 1.0f};
        for (int32_t v = 0; v < shape.cornerCount; ++v) {
            (*verts)[i * shape.cornerCount + v] = position;
            (*uvs)[i * shape.cornerCount + v] = shape.corners[v];
            (*uvs2)[i * shape.cornerCount + v] = cell;
        }
        // Shifts the shape's indices to the vertices of this cell: with four corners, corner 3 of
        // cell 2 is vertex 2 * 4 + 3 = 11. The numbering starts anew in each mesh, so offset plays
        // no part here.
        for (int32_t k = 0; k < shape.orderCount; ++k)
            (*tris)[i * shape.orderCount + k] = i * shape.cornerCount + shape.order[k];
    }
    // The vertices go in before the triangles, whose indices refer to them.
    mesh->set_vertices(verts);
    mesh->set_triangles(tris);
    mesh->set_uv(uvs);
    mesh->set_uv2(uvs2);
    return mesh;
}

// Builds the array for total items, perMesh a mesh, each mesh from make (count, offset); the replaced meshes go.
template <class Make>
Transil::Array<Mesh*>* BuildGrid(Transil::Array<Mesh*>*& cache, int32_t total, int32_t perMesh, Make make)
{
    DestroyAll(cache);
    // Rounded up so that a remainder gets a mesh of its own: 25 cells at 10 a mesh give 3 meshes
    // with 10, 10 and 5 cells. A total of zero or less gives an empty array, and the loop below
    // does not run.
    const int32_t count = Mathf::CeilToInt(static_cast<float>(total / static_cast<double>(perMesh)));
    auto* built = Transil::Array<Mesh*>::New(count < 0 ? 0 : count);
    cache = built;
    for (int32_t i = 0; i < total; i += perMesh) {
        // The last mesh takes what is left, so the count never runs past the end of the grid.
        const int32_t items = Mathf::FloorToInt(static_cast<float>(Mathf::ClampInt(total - i, 0, perMesh)));
        built->Set(i / perMesh, make(items, i));
    }
    return built;
}

// The cached grid of totalWidth x totalHeight cells, rebuilt by make (count, offset, width, height) when its size
// changed or one of its meshes was destroyed.
Transil::Array<Mesh*>* CachedGrid(Transil::Array<Mesh*>*& cache, int32_t& current, int32_t totalWidth,
                                  int32_t totalHeight, int32_t perMesh,
                                  Mesh* (*make)(int32_t, int32_t, int32_t, int32_t))
{
    // The number of cells is what is remembered and compared between calls. Callers that take
    // turns with different totals rebuild the meshes on each call, which is costly within a frame.
    const int32_t total = totalWidth * totalHeight;
    if (AllPresent(cache) && current == total)
        return cache;
    current = total;
    return BuildGrid(cache, total, perMesh,
                     [&](int32_t count, int32_t offset) { return make(count, offset, totalWidth, totalHeight); });
}

}  // namespace

// Sets the rotation, centre and radius on the material and draws source through it. angle is in
// degrees; the rotation takes it as it is, while the shader property receives radians.
void ImageEffects::RenderDistortion(Material* material, RenderTexture* source, RenderTexture* destination, float angle,
                                    Vector2 center, Vector2 radius)
{
    Transil::Ref<Material> mat = material;
    // A negative texel height marks an image stored upside down. The centre is mirrored and the
    // turn reversed to match: a centre at y 0.3 with 30 degrees becomes 0.7 with -30. Both are
    // copies, so the caller's values stay as they were.
    if (Transil::Ref<RenderTexture>(source)->get_texelSize().y < 0.0f) {
        center.y = 1.0f - center.y;
        angle = -angle;
    }
    const Matrix4x4 rotation = Matrix4x4::TRS(Vector3{0, 0, 0}, Quaternion::Euler(0.0f, 0.0f, angle), Vector3{1, 1, 1});
    mat->SetMatrix(IdsEffectHelpers().rotationMatrix, rotation);
    mat->SetColor(IdsEffectHelpers().centerRadius, AsColor(Vector4{center.x, center.y, radius.x, radius.y}));
    mat->SetFloat(IdsEffectHelpers().angle, angle * kDegreesToRadians);
    Graphics::Blit(source, destination, material);
}

void ImageEffects::Blit(RenderTexture* source, RenderTexture* dest) { Graphics::Blit(source, dest); }

void ImageEffects::BlitWithMaterial(Material* material, RenderTexture* source, RenderTexture* dest)
{
    Graphics::Blit(source, dest, material);
}

void PostEffectsHelper::OnRenderImage(RenderTexture*, RenderTexture*)
{
    Debug::Log(Transil::String::New("OnRenderImage in Helper called ..."));
}

// Draws source on a plane that stands dist in front of the camera and exactly fills its view, once
// for each pass of the material. dest is still the active target on return.
void PostEffectsHelper::DrawLowLevelPlaneAlignedWithCamera(float dist, RenderTexture* source, RenderTexture* dest,
                                                           Material* material, Camera* cameraForProjectionMatrix)
{
    Transil::Ref<Material> mat = material;
    Transil::Ref<Camera> camera = cameraForProjectionMatrix;
    RenderTexture::set_active(dest);
    mat->SetTexture(IdsEffectHelpers().mainTex, source);
    GL::PushMatrix();
    GL::LoadIdentity();
    // The camera's own projection with an identity view puts the vertices below in camera space.
    // PushMatrix and PopMatrix keep this change from reaching later drawing.
    GL::LoadProjectionMatrix(camera->get_projectionMatrix());
    const float half = camera->get_fieldOfView() * 0.5f * kDegreesToRadians;
    // Half the plane's height is dist divided by this cotangent, and half its width is that times
    // the aspect. A field of view of 60 and a dist of 10 give a cotangent of 1.732 and y from
    // -5.77 to 5.77; with an aspect of 1.6, x runs from -9.24 to 9.24.
    const float cotangent = std::cos(half) / std::sin(half);
    const float asp = camera->get_aspect();
    const float x1 = asp / -cotangent * dist, x2 = asp / cotangent * dist;
    const float y1 = 1.0f / -cotangent * dist, y2 = 1.0f / cotangent * dist;
    // Camera space looks along negative z, so a plane in front of the camera needs the minus sign.
    const float z = -dist;
    for (int32_t pass = 0; pass < mat->get_passCount(); ++pass) {
        mat->SetPass(pass);
        GL::Begin(GL::kQuads);
        // v is 1 at the lower edge y1 and 0 at the upper edge y2, so the texture is drawn mirrored
        // from top to bottom. DrawLowLevelQuad uses the same layout.
        GL::TexCoord2(0.0f, 1.0f);
        GL::Vertex3(x1, y1, z);
        GL::TexCoord2(1.0f, 1.0f);
        GL::Vertex3(x2, y1, z);
        GL::TexCoord2(1.0f, 0.0f);
        GL::Vertex3(x2, y2, z);
        GL::TexCoord2(0.0f, 0.0f);
        GL::Vertex3(x1, y2, z);
        GL::End();
    }
    GL::PopMatrix();
}

void PostEffectsHelper::DrawBorder(RenderTexture* dest, Material* material) { DrawOnePixelBorder(dest, material); }

void PostEffectsHelper::DrawLowLevelQuad(float x1, float x2, float y1, float y2, RenderTexture* source,
                                         RenderTexture* dest, Material* material)
{
    Transil::Ref<Material> mat = material;
    RenderTexture::set_active(dest);
    mat->SetTexture(IdsEffectHelpers().mainTex, source);
    GL::PushMatrix();
    // Coordinates run from 0 to 1 across the target, so x1 = 0, x2 = 1, y1 = 0, y2 = 1 covers all
    // of it.
    GL::LoadOrtho();
    for (int32_t pass = 0; pass < mat->get_passCount(); ++pass) {
        // Has to come before Begin, since it selects the state that the vertices are drawn with.
        // Later passes draw over the result of earlier ones.
        mat->SetPass(pass);
        GL::Begin(GL::kQuads);
        QuadVertex(x1, y1, 0.0f, 1.0f);
        QuadVertex(x2, y1, 1.0f, 1.0f);
        QuadVertex(x2, y2, 1.0f, 0.0f);
        QuadVertex(x1, y2, 0.0f, 0.0f);
        GL::End();
    }
    GL::PopMatrix();
}

bool Quads::HasMeshes() { return AllPresent(meshes); }

void Quads::Cleanup() { DestroyAll(meshes); }

Transil::Array<Mesh*>* Quads::GetMeshes(int32_t totalWidth, int32_t totalHeight)
{
    return CachedGrid(meshes, currentQuads, totalWidth, totalHeight, kPerMesh, &GetMesh);
}

// triCount and triOffset count cells here, not triangles: 10 cells make 40 vertices and 60
// indices, that is 20 triangles.
Mesh* Quads::GetMesh(int32_t triCount, int32_t triOffset, int32_t totalWidth, int32_t totalHeight)
{
    // Two triangles a cell over its four corners.
    static constexpr Vector2 kCorners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // The two triangles share the edge from corner 1 to corner 2 and wind in opposite directions,
    // so a shader that culls one side would lose half of each quad.
    static constexpr int32_t kOrder[6] = {0, 1, 2, 1, 2, 3};
    return CellGridMesh({kCorners, 4, kOrder, 6}, triCount, triOffset, totalWidth, totalHeight);
}

bool Triangles::HasMeshes() { return AllPresent(meshes); }

void Triangles::Cleanup() { DestroyAll(meshes); }

Transil::Array<Mesh*>* Triangles::GetMeshes(int32_t totalWidth, int32_t totalHeight)
{
    return CachedGrid(meshes, currentTris, totalWidth, totalHeight, kPerMesh, &GetMesh);
}

Mesh* Triangles::GetMesh(int32_t triCount, int32_t triOffset, int32_t totalWidth, int32_t totalHeight)
{
    // One triangle a cell, with its corners at uv (0, 0), (1, 0) and (0, 1): 10 cells make 30
    // vertices and 30 indices, half the indices that Quads needs.
    static constexpr Vector2 kCorners[3] = {{0, 0}, {1, 0}, {0, 1}};
    static constexpr int32_t kOrder[3] = {0, 1, 2};
    return CellGridMesh({kCorners, 3, kOrder, 3}, triCount, triOffset, totalWidth, totalHeight);
}

TRANSIL_DEFINE_CLASS(ImageEffects, "CameraFx", "ImageEffects", "Packages", Transil::Object)
{
    b.Attribute<AddComponentMenu>("");
    TRANSIL_METHOD(RenderDistortion);
    TRANSIL_METHOD(Blit);
    TRANSIL_METHOD(BlitWithMaterial);
}

TRANSIL_DEFINE_CLASS(PostEffectsHelper, "CameraFx", "PostEffectsHelper", "Packages", VexilEngine::TransilBehaviour)
{
    // The attribute ensures a camera beside the component, and the next one lets it run outside
    // play mode as well.
    b.Attribute<RequireComponent>(Camera::StaticClass());
    b.Attribute<ExecuteInEditMode>();
    TRANSIL_METHOD(Start);
    TRANSIL_METHOD(OnRenderImage);
    TRANSIL_METHOD(DrawLowLevelPlaneAlignedWithCamera);
    TRANSIL_METHOD(DrawBorder);
    TRANSIL_METHOD(DrawLowLevelQuad);
}

TRANSIL_DEFINE_CLASS(Quads, "CameraFx", "Quads", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(HasMeshes);
    TRANSIL_METHOD(Cleanup);
    TRANSIL_METHOD(GetMeshes);
    TRANSIL_METHOD(GetMesh);
}

TRANSIL_DEFINE_CLASS(Triangles, "CameraFx", "Triangles", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(HasMeshes);
    TRANSIL_METHOD(Cleanup);
    TRANSIL_METHOD(GetMeshes);
    TRANSIL_METHOD(GetMesh);
}

}  // namespace CameraFx

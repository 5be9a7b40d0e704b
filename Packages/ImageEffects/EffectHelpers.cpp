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

Transil::Array<Mesh*>* Quads::meshes = nullptr;
int32_t Quads::currentQuads = 0;
Transil::Array<Mesh*>* Triangles::meshes = nullptr;
int32_t Triangles::currentTris = 0;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

void QuadVertex(float x, float y, float u, float v)
{
    GL::TexCoord2(u, v);
    GL::Vertex3(x, y, 0.1f);
}

bool AllPresent(Transil::Array<Mesh*>* cache)
{
    if (cache == nullptr)
        return false;
    for (Mesh* mesh : *cache)
        if (!Present(mesh))
            return false;
    return true;
}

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
    const float x = static_cast<float>(q % totalWidth) / static_cast<float>(totalWidth);
    const float y = static_cast<float>(q / totalWidth) / static_cast<float>(totalHeight);
    return Vector2{x, y};
}

// Builds the array for total items, perMesh a mesh, each mesh from make (count, offset); the replaced meshes go.
template <class Make>
Transil::Array<Mesh*>* BuildGrid(Transil::Array<Mesh*>*& cache, int32_t total, int32_t perMesh, Make make)
{
    DestroyAll(cache);
    const int32_t count = Mathf::CeilToInt(static_cast<float>(total / static_cast<double>(perMesh)));
    auto* built = Transil::Array<Mesh*>::New(count < 0 ? 0 : count);
    cache = built;
    for (int32_t i = 0; i < total; i += perMesh) {
        const int32_t items = Mathf::FloorToInt(static_cast<float>(Mathf::ClampInt(total - i, 0, perMesh)));
        built->Set(i / perMesh, make(items, i));
    }
    return built;
}

}  // namespace

void ImageEffects::RenderDistortion(Material* material, RenderTexture* source, RenderTexture* destination, float angle,
                                    Vector2 center, Vector2 radius)
{
    Transil::Ref<Material> mat = material;
    if (Transil::Ref<RenderTexture>(source)->get_texelSize().y < 0.0f) {
        center.y = 1.0f - center.y;
        angle = -angle;
    }
    const Matrix4x4 rotation = Matrix4x4::TRS(Vector3{0, 0, 0}, Quaternion::Euler(0.0f, 0.0f, angle), Vector3{1, 1, 1});
    mat->SetMatrix(Transil::String::New("_RotationMatrix"), rotation);
    mat->SetVector(Transil::String::New("_CenterRadius"), Vector4{center.x, center.y, radius.x, radius.y});
    mat->SetFloat(Transil::String::New("_Angle"), angle * kDegreesToRadians);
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

void PostEffectsHelper::DrawLowLevelPlaneAlignedWithCamera(float dist, RenderTexture* source, RenderTexture* dest,
                                                           Material* material, Camera* cameraForProjectionMatrix)
{
    Transil::Ref<Material> mat = material;
    Transil::Ref<Camera> camera = cameraForProjectionMatrix;
    RenderTexture::set_active(dest);
    mat->SetTexture(Transil::String::New("_MainTex"), source);
    GL::PushMatrix();
    GL::LoadIdentity();
    GL::LoadProjectionMatrix(camera->get_projectionMatrix());
    const float half = camera->get_fieldOfView() * 0.5f * kDegreesToRadians;
    const float cotangent = std::cos(half) / std::sin(half);
    const float asp = camera->get_aspect();
    const float x1 = asp / -cotangent * dist, x2 = asp / cotangent * dist;
    const float y1 = 1.0f / -cotangent * dist, y2 = 1.0f / cotangent * dist;
    const float z = -dist;
    for (int32_t pass = 0; pass < mat->get_passCount(); ++pass) {
        mat->SetPass(pass);
        GL::Begin(GL::kQuads);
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
    mat->SetTexture(Transil::String::New("_MainTex"), source);
    GL::PushMatrix();
    GL::LoadOrtho();
    for (int32_t pass = 0; pass < mat->get_passCount(); ++pass) {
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
    const int32_t total = totalWidth * totalHeight;
    if (HasMeshes() && currentQuads == total)
        return meshes;
    currentQuads = total;
    return BuildGrid(meshes, total, kPerMesh,
                     [&](int32_t count, int32_t offset) { return GetMesh(count, offset, totalWidth, totalHeight); });
}

Mesh* Quads::GetMesh(int32_t triCount, int32_t triOffset, int32_t totalWidth, int32_t totalHeight)
{
    auto* mesh = Transil::New<Mesh>();
    mesh->set_hideFlags(kDontSave);
    auto* verts = Transil::Array<Vector3>::New(triCount * 4);
    auto* uvs = Transil::Array<Vector2>::New(triCount * 4);
    auto* uvs2 = Transil::Array<Vector2>::New(triCount * 4);
    auto* tris = Transil::Array<int32_t>::New(triCount * 6);
    for (int32_t i = 0; i < triCount; ++i) {
        const Vector2 cell = Cell(triOffset + i, totalWidth, totalHeight);
        const Vector3 position{cell.x * 2.0f - 1.0f, cell.y * 2.0f - 1.0f, 1.0f};
        const Vector2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int32_t v = 0; v < 4; ++v) {
            (*verts)[i * 4 + v] = position;
            (*uvs)[i * 4 + v] = corners[v];
            (*uvs2)[i * 4 + v] = cell;
        }
        const int32_t order[6] = {0, 1, 2, 1, 2, 3};
        for (int32_t k = 0; k < 6; ++k)
            (*tris)[i * 6 + k] = i * 4 + order[k];
    }
    mesh->set_vertices(verts);
    mesh->set_triangles(tris);
    mesh->set_uv(uvs);
    mesh->set_uv2(uvs2);
    return mesh;
}

bool Triangles::HasMeshes() { return AllPresent(meshes); }

void Triangles::Cleanup() { DestroyAll(meshes); }

Transil::Array<Mesh*>* Triangles::GetMeshes(int32_t totalWidth, int32_t totalHeight)
{
    const int32_t total = totalWidth * totalHeight;
    if (HasMeshes() && currentTris == total)
        return meshes;
    currentTris = total;
    return BuildGrid(meshes, total, kPerMesh,
                     [&](int32_t count, int32_t offset) { return GetMesh(count, offset, totalWidth, totalHeight); });
}

Mesh* Triangles::GetMesh(int32_t triCount, int32_t triOffset, int32_t totalWidth, int32_t totalHeight)
{
    auto* mesh = Transil::New<Mesh>();
    mesh->set_hideFlags(kDontSave);
    auto* verts = Transil::Array<Vector3>::New(triCount * 3);
    auto* uvs = Transil::Array<Vector2>::New(triCount * 3);
    auto* uvs2 = Transil::Array<Vector2>::New(triCount * 3);
    auto* tris = Transil::Array<int32_t>::New(triCount * 3);
    for (int32_t i = 0; i < triCount; ++i) {
        const Vector2 cell = Cell(triOffset + i, totalWidth, totalHeight);
        const Vector3 position{cell.x * 2.0f - 1.0f, cell.y * 2.0f - 1.0f, 1.0f};
        const Vector2 corners[3] = {{0, 0}, {1, 0}, {0, 1}};
        for (int32_t v = 0; v < 3; ++v) {
            (*verts)[i * 3 + v] = position;
            (*uvs)[i * 3 + v] = corners[v];
            (*uvs2)[i * 3 + v] = cell;
            (*tris)[i * 3 + v] = i * 3 + v;
        }
    }
    mesh->set_vertices(verts);
    mesh->set_triangles(tris);
    mesh->set_uv(uvs);
    mesh->set_uv2(uvs2);
    return mesh;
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

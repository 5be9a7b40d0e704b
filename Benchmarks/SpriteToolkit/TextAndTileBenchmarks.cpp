// The sprite toolkit's text meshes and tile maps against plain loops making the same meshes, in the same run:
// - BM_TextMeshCommit/64: 64 characters of an sk2dTextMesh changed (two texts in turn), word-wrapped, laid out
//   and uploaded by its commit, against BM_PlainGlyphQuads/64, the same 64 glyph quads written by a plain loop
//   into kept arrays with the same mesh calls (vertices, uv, bounds) on a mesh holding the same triangles.
//   Goal: at most 2x.
// - BM_TileChunkBuild/1024: a 32 x 32 chunk of tiles of two materials rebuilt by the tile map's mesh builder,
//   against BM_PlainQuadWrite/1024, 1,024 quads written by a plain loop with the same mesh calls (clear,
//   vertices, uv, colours, two sub-meshes, materials, bounds, filter). Goal: at most 2x.
#include "Benchmarks/Common/BenchmarkRatio.h"

#include "Packages/SpriteToolkit/Text/TextMesh.h"
#include "Packages/SpriteToolkit/TileMaps/TileMapBuilders.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

void StartSpriteToolkitBenchmarkEngine();

namespace TextAndTileBenchmarksFile {

namespace {

using namespace VexilEngine;
using namespace SpriteToolkit;

// ---- text ----

// 128 glyphs of 7 x 12 texels, advance 8, on a 1024-wide atlas row.
sk2dFontData* TextBenchFont()
{
    auto* font = Transil::New<GameObject>(Transil::String::New("Font"))->AddComponent<sk2dFontData>();
    font->version = sk2dFontData::CURRENT_VERSION;
    font->lineHeight = 14;
    font->texelSize = Vector2{1, 1};
    font->material = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
    font->material->CtorShader(nullptr);
    font->chars = Transil::Array<sk2dFontChar*>::New(128);
    for (int32_t c = 0; c < 128; ++c) {
        auto* glyph = Transil::New<sk2dFontChar>();
        glyph->p0 = Vector3{0, 12, 0};
        glyph->p1 = Vector3{7, 0, 0};
        glyph->uv0 = Vector3{float(c * 8) / 1024.0f, 1, 0};
        glyph->uv1 = Vector3{float(c * 8 + 7) / 1024.0f, 0, 0};
        glyph->advance = 8;
        (*font->chars)[c] = glyph;
    }
    return font;
}

const char* const kTextBenchTexts[2] = {
    "The quick brown fox jumps over the lazy dog while five boxers wh",
    "Pack my box with five dozen liquor jugs and then sphinx of quart",
};

void BM_TextMeshCommit(benchmark::State& state)
{
    StartSpriteToolkitBenchmarkEngine();
    sk2dFontData* font = TextBenchFont();
    auto* go = Transil::New<GameObject>(Transil::String::New("Text"));
    go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>();
    auto* text = go->AddComponent<sk2dTextMesh>();
    text->set_font(font);
    text->set_maxChars(int32_t(state.range(0)));
    text->set_formatting(true);
    text->set_wordWrapWidth(200);
    text->set_text(Transil::String::New(kTextBenchTexts[0]));
    text->Commit();
    Transil::String* texts[2] = {Transil::String::New(kTextBenchTexts[0]), Transil::String::New(kTextBenchTexts[1])};
    uint32_t handles[2] = {Transil::GCHandleNew(texts[0]), Transil::GCHandleNew(texts[1])};
    int turn = 0;
    for (auto _ : state) {
        text->set_text(texts[turn ^= 1]);
        text->Commit();
    }
    for (uint32_t handle : handles)
        Transil::GCHandleFree(handle);
    VexilEngine::Object::DestroyImmediate(go);
    VexilEngine::Object::DestroyImmediate(font->get_gameObject());
    Transil::Heap::RunPendingFinalizers();
}
BENCHMARK(BM_TextMeshCommit)->Arg(64);

void BM_PlainGlyphQuads(benchmark::State& state)
{
    StartSpriteToolkitBenchmarkEngine();
    sk2dFontData* font = TextBenchFont();
    int32_t count = int32_t(state.range(0));
    auto* mesh = Transil::New<Mesh>();
    auto* vertices = Transil::Array<Vector3>::New(4 * count);
    auto* uvs = Transil::Array<Vector2>::New(4 * count);
    uint32_t handles[3] = {Transil::GCHandleNew(mesh), Transil::GCHandleNew(vertices), Transil::GCHandleNew(uvs)};
    // The quads' triangles, as the text mesh holds them.
    auto* indices = Transil::Array<int32_t>::New(6 * count);
    for (int32_t q = 0; q < count; ++q) {
        int32_t n = 4 * q;
        int32_t quad[6] = {n, n + 1, n + 3, n + 2, n, n + 3};
        for (int32_t k = 0; k < 6; ++k)
            (*indices)[6 * q + k] = quad[k];
    }
    mesh->set_vertices(vertices);
    mesh->set_triangles(indices);
    std::u16string texts[2] = {std::u16string(kTextBenchTexts[0], kTextBenchTexts[0] + 64),
                               std::u16string(kTextBenchTexts[1], kTextBenchTexts[1] + 64)};
    int turn = 0;
    for (auto _ : state) {
        const std::u16string& s = texts[turn ^= 1];
        float x = 0;
        for (int32_t i = 0; i < count; ++i) {
            sk2dFontChar* g = (*font->chars)[s[size_t(i)] & 127];
            int32_t b = 4 * i;
            (*vertices)[b + 0] = Vector3{x + g->p0.x, g->p0.y, 0};
            (*vertices)[b + 1] = Vector3{x + g->p1.x, g->p0.y, 0};
            (*vertices)[b + 2] = Vector3{x + g->p0.x, g->p1.y, 0};
            (*vertices)[b + 3] = Vector3{x + g->p1.x, g->p1.y, 0};
            (*uvs)[b + 0] = Vector2{g->uv0.x, g->uv0.y};
            (*uvs)[b + 1] = Vector2{g->uv1.x, g->uv0.y};
            (*uvs)[b + 2] = Vector2{g->uv0.x, g->uv1.y};
            (*uvs)[b + 3] = Vector2{g->uv1.x, g->uv1.y};
            x += g->advance;
        }
        mesh->set_vertices(vertices);
        mesh->set_uv(uvs);
        mesh->RecalculateBounds();
        Bounds bounds = mesh->get_bounds();
        mesh->set_bounds(bounds);
    }
    for (uint32_t handle : handles)
        Transil::GCHandleFree(handle);
    VexilEngine::Object::DestroyImmediate(mesh);
    VexilEngine::Object::DestroyImmediate(font->get_gameObject());
    Transil::Heap::RunPendingFinalizers();
}
BENCHMARK(BM_PlainGlyphQuads)->Arg(64);

// ---- tiles ----

sk2dSpriteDefinition* TileBenchSprite(int32_t materialId, Material* material)
{
    auto* d = Transil::New<sk2dSpriteDefinition>();
    d->name = Transil::String::New("tile");
    d->positions = Transil::Array<Vector3>::New(4);
    (*d->positions)[1] = Vector3{16, 0, 0};
    (*d->positions)[2] = Vector3{0, 16, 0};
    (*d->positions)[3] = Vector3{16, 16, 0};
    d->uvs = Transil::Array<Vector2>::New(4);
    (*d->uvs)[1] = Vector2{0.25f, 0};
    (*d->uvs)[2] = Vector2{0, 0.25f};
    (*d->uvs)[3] = Vector2{0.25f, 0.25f};
    d->indices = Transil::Array<int32_t>::New(6);
    int32_t quad[6] = {0, 3, 1, 2, 3, 0};
    for (int32_t i = 0; i < 6; ++i)
        (*d->indices)[i] = quad[i];
    d->normals = Transil::Array<Vector3>::New(0);
    d->tangents = Transil::Array<Vector4>::New(0);
    d->boundsData = Transil::Array<Vector3>::New(2);
    d->untrimmedBoundsData = Transil::Array<Vector3>::New(2);
    (*d->untrimmedBoundsData)[0] = Vector3{8, 8, 0};
    d->materialId = materialId;
    d->material = material;
    return d;
}

struct TileBench {
    sk2dTileMap* map = nullptr;
    GameObject* atlas = nullptr;

    explicit TileBench(int32_t side)
    {
        atlas = Transil::New<GameObject>(Transil::String::New("Tiles"));
        auto* collection = atlas->AddComponent<sk2dSpriteCollectionData>();
        collection->version = sk2dSpriteCollectionData::CURRENT_VERSION;
        auto* materials = Transil::Array<Material*>::New(2);
        for (int32_t m = 0; m < 2; ++m) {
            (*materials)[m] = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
            (*materials)[m]->CtorShader(nullptr);
        }
        collection->materials = materials;
        collection->spriteDefinitions = Transil::Array<sk2dSpriteDefinition*>::New(2);
        for (int32_t m = 0; m < 2; ++m)
            (*collection->spriteDefinitions)[m] = TileBenchSprite(m, (*materials)[m]);
        auto* data = Transil::Cast<sk2dTileMapData>(
            ScriptableObject::CreateInstanceOfType(Transil::TypeObjectOf<sk2dTileMapData>()));
        data->tileSize = Vector3{16, 16, 0};
        map = Transil::New<GameObject>(Transil::String::New("Map"))->AddComponent<sk2dTileMap>();
        map->width = side;
        map->height = side;
        map->partitionSizeX = side;
        map->partitionSizeY = side;
        map->data = data;
        map->spriteCollection = collection;
        TileMapBuilderUtil::InitDataStore(map);
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                map->SetTile(x, y, 0, (x + y) & 1);
        map->ForceBuild();
    }
    ~TileBench()
    {
        VexilEngine::Object::DestroyImmediate(map->get_gameObject());
        VexilEngine::Object::DestroyImmediate(atlas);
        Transil::Heap::RunPendingFinalizers();
    }
    SpriteChunk* Chunk() { return (*map->layers)[0]->GetChunk(0, 0); }
};

int32_t TileBenchSide(benchmark::State& state)
{
    int32_t side = 1;
    while (side * side < state.range(0))
        ++side;
    return side;
}

void BM_TileChunkBuild(benchmark::State& state)
{
    StartSpriteToolkitBenchmarkEngine();
    TileBench bench(TileBenchSide(state));
    SpriteChunk* chunk = bench.Chunk();
    for (auto _ : state) {
        chunk->mesh->Clear();
        TileMapRenderMeshBuilder::BuildForChunk(bench.map, chunk, nullptr, false, true, 0, 0);
    }
}
BENCHMARK(BM_TileChunkBuild)->Arg(1024);

void BM_PlainQuadWrite(benchmark::State& state)
{
    StartSpriteToolkitBenchmarkEngine();
    int32_t side = TileBenchSide(state);
    TileBench bench(side);
    SpriteChunk* chunk = bench.Chunk();
    sk2dSpriteCollectionData* collection = bench.map->get_SpriteCollectionInst();
    int32_t quads = side * side;
    auto* vertices = Transil::Array<Vector3>::New(4 * quads);
    auto* uvs = Transil::Array<Vector2>::New(4 * quads);
    auto* colors = Transil::Array<Color>::New(4 * quads);
    auto* first = Transil::Array<int32_t>::New(6 * ((quads + 1) / 2));
    auto* second = Transil::Array<int32_t>::New(6 * (quads / 2));
    auto* materials = Transil::Array<Material*>::New(2);
    (*materials)[0] = (*collection->materialInsts)[0];
    (*materials)[1] = (*collection->materialInsts)[1];
    uint32_t handles[6] = {Transil::GCHandleNew(vertices), Transil::GCHandleNew(uvs),
                           Transil::GCHandleNew(colors),   Transil::GCHandleNew(first),
                           Transil::GCHandleNew(second),   Transil::GCHandleNew(materials)};
    Renderer* renderer = chunk->gameObject->GetComponent<Renderer>();
    MeshFilter* filter = chunk->gameObject->GetComponent<MeshFilter>();
    for (auto _ : state) {
        int32_t a = 0, b = 0;
        for (int32_t y = 0; y < side; ++y) {
            for (int32_t x = 0; x < side; ++x) {
                int32_t raw = (*chunk->spriteIds)[y * side + x];
                sk2dSpriteDefinition* d = (*collection->spriteDefinitions)[raw & 0xFFFFFF];
                int32_t v = 4 * (y * side + x);
                for (int32_t j = 0; j < 4; ++j) {
                    Vector3 p = (*d->positions)[j];
                    (*vertices)[v + j] = Vector3{p.x + 16.0f * float(x), p.y + 16.0f * float(y), 0};
                    (*uvs)[v + j] = (*d->uvs)[j];
                    (*colors)[v + j] = Color{1, 1, 1, 1};
                }
                Transil::Array<int32_t>* list = d->materialId == 0 ? first : second;
                int32_t& at = d->materialId == 0 ? a : b;
                for (int32_t j = 0; j < 6; ++j)
                    (*list)[at++] = v + (*d->indices)[j];
            }
        }
        Mesh* mesh = chunk->mesh;
        mesh->Clear();
        mesh->set_vertices(vertices);
        mesh->set_uv(uvs);
        mesh->set_colors(colors);
        mesh->set_subMeshCount(2);
        renderer->set_sharedMaterials(materials);
        mesh->SetTriangles(first, 0);
        mesh->SetTriangles(second, 1);
        mesh->RecalculateBounds();
        filter->set_sharedMesh(mesh);
    }
    for (uint32_t handle : handles)
        Transil::GCHandleFree(handle);
}
BENCHMARK(BM_PlainQuadWrite)->Arg(1024);

}  // namespace

VEXIL_BENCHMARK_RATIO("BM_TextMeshCommit/64", "BM_PlainGlyphQuads/64", 2.0);
VEXIL_BENCHMARK_RATIO("BM_TileChunkBuild/1024", "BM_PlainQuadWrite/1024", 2.0);

}  // namespace TextAndTileBenchmarksFile

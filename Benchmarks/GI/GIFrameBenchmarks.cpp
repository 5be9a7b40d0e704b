// The realtime GI's frame with a light moved and its meta pass, on the OpenGL ES benchmark device, against their
// bare forms: the stand-in's solve over the same texels with a bare texture upload per atlas, and the meta shader's
// GLSL drawn into a bare framebuffer, read back and halved.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Benchmarks/Lighting/LightingBenchmarkEngine.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/GI/GIKit/GIKitRuntimeManager.h"
#include "Runtime/GI/GIKit/GILightDescription.h"
#include "Runtime/GI/GIKit/HLRTManager.h"
#include "Runtime/GI/GIKit/MetaPass.h"
#include "Runtime/GI/GISceneManager.h"
#include "Runtime/GI/TestSupport/GIDataWriter.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Renderers/RendererScene.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace GIFrameBenchmarkDetail {

// These numbers depend on one another: 64 systems over 4 atlases make 16 each, laid out 4 by 4,
// and 4 x 32 texels give the atlas side of 128. GIFrameRig writes the row length of 4 as a
// literal, so a change here has to be carried over there.
constexpr int kSystems = 64;
constexpr int kLights = 100;
constexpr int kSystemSide = 32;
constexpr int kAtlases = 4;
constexpr int kAtlasSide = 128;  // 4 x 4 systems each
// The side of the finished meta image. Both meta benchmarks draw at twice this, 512, and halve the
// result.
constexpr int kMetaSide = 256;

// Makes an object through its class ID, so T has to be among the classes that
// StartGIFrameObjectSystem registers. The cast holds because the ID passed in is T's own.
template <class T>
T* Make()
{
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

// A constant mode for the rig's GISceneManager, which takes it as a callback.
int32_t ReadFrameGIMode() { return 1; }

// The object model the lighting benchmarks' engine starts, with the mesh renderers the meta pass draws.
void StartGIFrameObjectSystem()
{
    // The order matters: the object system comes first, the class registrations next, then the
    // class registry that is set up from them. The class callbacks follow, and the message handler
    // table is built last.
    InitializeObjectSystem();
    InitializeObjectEventPool();
    RegisterSceneGraphClassLifecycles();
    RegisterBehaviourClassLifecycle();
    RegisterTextureObjectClassLifecycles();
    RegisterShaderAssetClassLifecycles();
    RegisterMeshClassLifecycles();
    RegisterMeshRendererClassLifecycles();
    RegisterRenderingClassLifecycles();
    RegisterLightingClassLifecycles();
    InitializeClassRegistry();
    InitializeMessageHandlers();
    RunClassInitializeCallbacks();
    RunClassPostInitializeCallbacks();
    BuildMessageHandlerTable();
}
// Evaluated during static initialisation: the comma expression stores the starter's address in the
// slot that ObjectSystemStarterForBenchmarks returns by reference, then yields true. The constant
// exists for that side effect.
const bool s_GIFrameStarter = (ObjectSystemStarterForBenchmarks() = &StartGIFrameObjectSystem, true);

// The albedo every system is solved with.
uint8_t AlbedoByte(size_t index) { return uint8_t(64 + (index * 13) % 128); }

// 64 systems of 32 x 32 in four 128 x 128 atlases, 100 realtime lights (a third directional), loaded into a
// runtime manager on one worker; every system's albedo the fixed pattern.
struct GIFrameRig {
    // Each early return leaves ok false, which the benchmarks check before they touch any other
    // member. The steps build on one another: engine, settings with the atlas mapping, files on
    // disk, lights, then the managers that read all of it.
    GIFrameRig()
    {
        // The first use starts the engine, and the objects below cannot be made without it.
        if (!GetLightingBenchmarkEngine().ok)
            return;
        char pattern[] = "/tmp/GIFrameBenchmarksXXXXXX";
        if (!mkdtemp(pattern))
            return;
        root = pattern;
        const std::string folder = root + "/GI/level";
        settings = Make<LightmapSettings>();
        settings->Reset();
        // The settings are installed before the runtime manager is made and the level is loaded.
        GetManagerContext().SetManager(ManagerContext::kLightmapSettings, settings);
        settings->GetGISettings().m_EnableBakedLightmaps = false;
        GIKitSceneMapping& mapping = settings->GetGIKitSceneMapping();
        for (int atlas = 0; atlas < kAtlases; ++atlas) {
            GIKitSystemAtlasInformation information;
            information.atlasSize = kAtlasSide;
            information.atlasHash = GIDataWriter::MakeHash(5000 + uint32_t(atlas));
            // With 16 systems to an atlas, the first IDs are 0, 16, 32 and 48.
            information.firstSystemId = atlas * (kSystems / kAtlases);
            mapping.m_SystemAtlases.push_back(information);
        }
        for (int i = 0; i < kSystems; ++i) {
            systems.push_back(GIDataWriter::MakeSystem(3000 + uint32_t(i), kSystemSide, kSystemSide));
            GIKitSystemInformation information;
            // The hash is the link between this entry, the files written below and the data looked
            // up in the store later.
            information.radiositySystemHash = systems.back().hash;
            information.atlasIndex = i / (kSystems / kAtlases);
            // The place in the atlas counts along rows of four. System 21 lands in atlas 1 at slot
            // 5, which is column 1 and row 1, so its offset is (32, 32). BM_PlainGIFrameLoop reads
            // the same offsets to place its texels.
            const int slot = i % (kSystems / kAtlases);
            information.atlasOffsetX = (slot % 4) * kSystemSide;
            information.atlasOffsetY = (slot / 4) * kSystemSide;
            mapping.m_Systems.push_back(information);
        }
        // The files must be on disk before LoadLevelGI reads the folder.
        if (!GIDataWriter::WriteFolder(folder, systems, {}))
            return;
        for (int i = 0; i < kLights; ++i) {
            auto* gameObject = Make<Vexil::GameObject>();
            auto* transform = Make<Transform>();
            transform->Reset();
            gameObject->AddComponentInternal(transform);
            // A 10 x 10 grid at height 1: light 37 stands at (7, 1, 3).
            transform->SetPosition(Vector3f(float(i % 10), 1.0f, float(i / 10)));
            // Tilts about x from 0.3 to 1.29 radians, so the directional lights point in different
            // directions.
            transform->SetRotation(EulerToQuaternion(Vector3f(0.3f + 0.01f * float(i), 0.0f, 0.0f)));
            auto* light = Make<Light>();
            light->Reset();
            // Of the 100 lights, 34 become directional (0, 3, ... 99) and 66 point lights. Light 0
            // has to be directional: TurnLight changes nothing but its rotation, and
            // BM_PlainGIFrameLoop changes nothing but its direction.
            light->SetType(i % 3 == 0 ? kLightTypeDirectional : kLightTypePoint);
            light->SetColor(ColorRGBAf(0.01f, 0.012f, 0.008f, 1.0f));
            light->SetRange(10.0f);
            light->SetLightmapping(4);
            gameObject->AddComponentInternal(light);
            gameObject->Activate();
            light->AwakeFromLoad(kDefaultAwakeFromLoad);
            // The order is kept, as index 0 is the light that both frame benchmarks turn.
            lights.push_back(light);
        }
        registry = new GISceneManager(&ReadFrameGIMode);
        manager = new GIKitRuntimeManager(registry, 1);
        manager->LoadLevelGI(folder);
        // One frame runs between loading the level and writing the albedo, so the store's data is
        // looked up after the manager has had an update.
        registry->Update();
        for (const GIDataWriter::System& system : systems) {
            RadiosityData* data = manager->GetDataStore().FindSystemData(system.hash);
            uint8_t* albedo = data ? data->GetAlbedoPixels() : nullptr;
            // One system without albedo pixels ends the set-up with ok still false, so a partly
            // loaded level is not timed.
            if (!albedo)
                return;
            // The index runs over bytes, four to a texel, and starts again at 0 for each system.
            // Colour bytes follow AlbedoByte, which stays within 64 to 191: index 10 gives 64 +
            // 130 % 128 = 66. Every fourth byte is alpha and is set to 255.
            for (size_t t = 0; t < size_t(kSystemSide * kSystemSide) * 4; ++t)
                albedo[t] = t % 4 == 3 ? 255 : AlbedoByte(t);
            // Called after the bytes are in place, since the manager has to be told to upload the
            // pixels changed here.
            manager->UploadSystemAlbedo(system.description.guid);
        }
        // A second frame with the new albedo, so this first round of work falls outside the timed
        // loop.
        registry->Update();
        // Demands the full level, 64 current systems and 4 atlas texture sets; with fewer, the
        // frame would do less work than the plain loop it is set against.
        ok = manager->GetCurrentSystems().size() == size_t(kSystems) && manager->GetAtlasTextureSetCount() == kAtlases;
    }

    // Light 0 turned one way or the other: each frame sees it removed and added again.
    void TurnLight(int frame)
    {
        // Even frames use 0.5 radians and odd ones 0.7, so two successive frames differ. An
        // unturned light would leave the solve nothing to do.
        Transform* transform = lights[0]->GetGameObject().GetTransformPtr();
        transform->SetRotation(EulerToQuaternion(Vector3f(frame % 2 == 0 ? 0.5f : 0.7f, 0.0f, 0.0f)));
    }

    std::string root;
    std::vector<GIDataWriter::System> systems;
    std::vector<Light*> lights;
    LightmapSettings* settings = nullptr;
    GISceneManager* registry = nullptr;
    GIKitRuntimeManager* manager = nullptr;
    bool ok = false;
};

GIFrameRig& GetGIFrameRig()
{
    // Built on the first call and kept for the rest of the process, so both frame benchmarks work
    // on the same lights and mapping and neither times the set-up. Changes made to light 0 carry
    // over from one run to the next.
    static GIFrameRig rig;
    return rig;
}

// The stand-in's light sum: a directional light as a surface facing up takes it, the others by the falloff
// table's first sample.
void SumLights(const std::vector<gikit::InputLight>& lights, float sum[3])
{
    // The sum is cleared here, so the caller may pass an uninitialised array.
    sum[0] = sum[1] = sum[2] = 0.0f;
    for (const gikit::InputLight& light : lights) {
        // A direction with y of -0.48 points down and weighs 0.48; one pointing up would come out
        // negative and is held at 0. For the other types falloff is read directly, so it must be
        // set.
        const float weight =
            light.type == gikit::kLightDirectional ? std::max(0.0f, -light.direction[1]) : light.falloff->samples[0];
        for (int c = 0; c < 3; ++c)
            sum[c] += light.color[c] * weight;
    }
}

std::string ReadFrameBenchmarkFile(const std::string& path)
{
    // Binary mode keeps the line ends as they are. A file that cannot be opened gives an empty
    // string, in which MetaProgramText then finds no pass.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A grid of 32 x 32 quads over the unit square of both UV sets: every texel of the atlas covered.
struct MetaGrid {
    // The constructor makes 33 x 33 = 1089 vertices and 32 x 32 x 6 = 6144 indices. Positions and
    // UVs are parallel arrays, and BM_BareGLMetaDraw interleaves them by index.
    std::vector<Vector3f> positions;
    std::vector<Vector2f> uvs;
    std::vector<SInt32> indices;
    MetaGrid()
    {
        const int cells = 32;
        // The bounds are inclusive, because 32 cells need 33 vertices along a side; the last one
        // gets a UV of exactly 1.
        for (int y = 0; y <= cells; ++y)
            for (int x = 0; x <= cells; ++x) {
                positions.push_back(Vector3f(float(x), 0.0f, float(y)));
                uvs.push_back(Vector2f(float(x) / cells, float(y) / cells));
            }
        for (int y = 0; y < cells; ++y)
            for (int x = 0; x < cells; ++x) {
                // Each row holds 33 vertices, so the one above a is a + 33. The cell at x 1, y 1
                // has a = 34 and makes the triangles 34, 67, 68 and 34, 68, 35, which share the
                // diagonal from 34 to 68.
                const SInt32 a = y * (cells + 1) + x;
                const SInt32 quad[6] = {a, a + cells + 1, a + cells + 2, a, a + cells + 2, a + 1};
                indices.insert(indices.end(), quad, quad + 6);
            }
    }
};

// Goes into the material in one meta benchmark and into the _Color uniform in the other, so that
// their pictures can be compared.
const ColorRGBAf kMetaColor(0.3f, 0.5f, 0.7f, 1.0f);

// The lit test shader's "Meta" sub-program for OpenGL ES 3 as its GLSL text (both stages behind their #ifdef).
std::string MetaProgramText(const std::string& shader)
{
    // Finds the pass by its LightMode tag, then takes the first GLES3 program after it. Searching
    // for the program from the start of the file could pick up another pass's text. If either is
    // absent the result is an empty string.
    const size_t pass = shader.find("\"LightMode\" = \"Meta\"");
    const size_t start = pass == std::string::npos ? pass : shader.find("\"!!GLES3", pass);
    if (start == std::string::npos)
        return "";
    const size_t body = start + strlen("\"!!GLES3");
    // The program ends at a quote directly followed by a line break, so quotes inside a line do
    // not cut it short.
    const size_t end = shader.find("\"\n", body);
    return shader.substr(body, end - body);
}

GLuint CompileMetaStage(GLenum stage, const std::string& text)
{
    // The stage's define goes in after the first line, because GLSL takes a #version line only
    // ahead of all other code. When there is no line break, find returns npos, line + 1 wraps to
    // 0, and the define comes before the whole text.
    const size_t line = text.find('\n');
    const std::string source = text.substr(0, line + 1) +
                               (stage == GL_VERTEX_SHADER ? "#define VERTEX 1\n" : "#define FRAGMENT 1\n") +
                               text.substr(line + 1);
    const GLuint shader = glCreateShader(stage);
    const char* sources[1] = {source.c_str()};
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // Zero stands for a failed compile; the caller tests both stages together with the link
    // result.
    return compiled ? shader : 0;
}

// The meta pass's halving, as a plain loop.
void HalveImage(const unsigned char* image, int side, unsigned char* out)
{
    // Each output texel covers a 2 x 2 block of the input, so out needs half * half * 4 bytes: a
    // side of 512 gives 256 x 256 x 4 = 262144.
    const int half = side / 2;
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x)
            for (int c = 0; c < 4; ++c) {
                // Here a is channel c of the block's first texel and b the same channel one row
                // on; adding 4 to either moves to the next texel of the row.
                const size_t a = (size_t(2 * y) * size_t(side) + size_t(2 * x)) * 4 + size_t(c);
                const size_t b = a + size_t(side) * 4;
                // The sum is taken in 32 bits, as four bytes can reach 1020, and the shift drops
                // the remainder: 10, 20, 30 and 41 add up to 101 and give 25.
                out[(size_t(y) * size_t(half) + size_t(x)) * 4 + size_t(c)] =
                    uint8_t((uint32_t(image[a]) + image[a + 4] + image[b] + image[b + 4]) >> 2);
            }
}

}  // namespace GIFrameBenchmarkDetail

// Slot 28's whole frame with light 0 turned: the lights' change found and sent, every system solved by the kit
// (one worker) and the four written atlas textures uploaded.
static void BM_GIFrameLightMoved(benchmark::State& state)
{
    GIFrameBenchmarkDetail::GIFrameRig& rig = GIFrameBenchmarkDetail::GetGIFrameRig();
    if (!rig.ok) {
        state.SkipWithError("the GI rig could not be made");
        return;
    }
    int frame = 0;
    // Read before the loop, so the uploads counter below leaves out those made while the rig was
    // set up.
    const int32_t versions = rig.manager->GetTextureVersion();
    for (auto _ : state) {
        // The step in frame flips its parity, which is what turns the light between successive
        // iterations.
        rig.TurnLight(frame++);
        rig.registry->Update();
        // Waits for the GL work, so the texture uploads count towards the iteration that issued
        // them.
        glFinish();
    }
    // The version's growth divided by the frames run, as frame has been raised once per iteration.
    state.counters["uploads"] = double(rig.manager->GetTextureVersion() - versions) / double(frame);
}
// The solve runs on a worker thread, so wall-clock time is measured. Name replaces the function's
// name, and /real_time is appended to it in the ratio line further down.
BENCHMARK(BM_GIFrameLightMoved)->Name("BM_GIFrameLightMoved/64x100")->UseRealTime();

// The same solve as a plain loop over the same texels (the light sum, then each texel's albedo times it, in the
// kit's RGBM) and a bare glTexSubImage2D of each atlas.
static void BM_PlainGIFrameLoop(benchmark::State& state)
{
    using namespace GIFrameBenchmarkDetail;
    GIFrameRig& rig = GetGIFrameRig();
    if (!rig.ok) {
        state.SkipWithError("the GI rig could not be made");
        return;
    }
    std::vector<gikit::InputLight> lights;
    // Converts the rig's own lights into the kit's records and keeps those that FillKitInputLight
    // accepts. The order stays, so entry 0 is the light that the loop turns.
    for (Light* light : rig.lights) {
        gikit::InputLight record = MakeBlankKitInputLight();
        if (FillKitInputLight(*light, record))
            lights.push_back(record);
    }
    // Default values, used for the two scales that go into each texel.
    const gikit::UpdateManagerWorkerProperties properties;
    // One grey level for the three channels, converted from gamma to linear because it is added to
    // the linear light sum.
    std::vector<float> environment(3, GIGammaToLinear(0.2f));
    std::vector<std::vector<uint8_t>> atlases(kAtlases, std::vector<uint8_t>(size_t(kAtlasSide * kAtlasSide) * 4));
    GLuint textures[kAtlases] = {};
    glGenTextures(kAtlases, textures);
    for (GLuint texture : textures) {
        glBindTexture(GL_TEXTURE_2D, texture);
        // Null data reserves the storage up front, so the loop pays for filling the textures and
        // not for creating them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kAtlasSide, kAtlasSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    int frame = 0;
    for (auto _ : state) {
        // These are the y parts of the directions TurnLight gives: -sin(0.5) is about -0.48 and
        // -sin(0.7) about -0.64, in the same even and odd order. The x and z parts can stay, as
        // SumLights reads y alone.
        lights[0].direction[1] = frame++ % 2 == 0 ? -0.48f : -0.64f;
        float sum[3];
        SumLights(lights, sum);
        const float scale = properties.indirectOutputScale * properties.bounceScale;
        for (int i = 0; i < kSystems; ++i) {
            const GIKitSystemInformation& system = rig.settings->GetGIKitSceneMapping().m_Systems[size_t(i)];
            uint8_t* atlas = atlases[size_t(system.atlasIndex)].data();
            for (int y = 0; y < kSystemSide; ++y) {
                // Steps down the atlas by whole atlas rows, then in by the system's offset. For
                // system 21, at (32, 32), row 0 starts at byte (32 * 128 + 32) * 4 = 16512.
                uint8_t* row = atlas + (size_t(system.atlasOffsetY + y) * kAtlasSide + size_t(system.atlasOffsetX)) * 4;
                for (int x = 0; x < kSystemSide; ++x) {
                    // Counts within the system and not within the atlas, so AlbedoByte gives the
                    // same bytes that GIFrameRig wrote.
                    const size_t t = (size_t(y) * kSystemSide + size_t(x)) * 4;
                    float color[3];
                    for (int c = 0; c < 3; ++c)
                        color[c] =
                            float(AlbedoByte(t + size_t(c))) / 255.0f * (environment[size_t(c)] + sum[c]) * scale;
                    gikit::EncodeRGBM(color, row + size_t(x) * 4);
                }
            }
        }
        for (int a = 0; a < kAtlases; ++a) {
            glBindTexture(GL_TEXTURE_2D, textures[a]);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasSide, kAtlasSide, GL_RGBA, GL_UNSIGNED_BYTE,
                            atlases[size_t(a)].data());
        }
        // Matches the glFinish of BM_GIFrameLightMoved, so both sides include the finished
        // uploads.
        glFinish();
    }
    glDeleteTextures(kAtlases, textures);
    // The bindings were changed by direct GL calls that the device did not see, so it is told to
    // drop what it assumes about the GL state.
    GetGfxDevice().InvalidateState();
}
BENCHMARK(BM_PlainGIFrameLoop)->Name("BM_PlainGIFrameLoop/64x100")->UseRealTime();
VEXIL_BENCHMARK_RATIO("BM_GIFrameLightMoved/64x100/real_time", "BM_PlainGIFrameLoop/64x100/real_time", 1.5);

// One system's albedo at 256 x 256 through the meta pass: drawn at 512 x 512 (and again in wireframe), read back,
// dilated once and halved.
static void BM_MetaPassAlbedo(benchmark::State& state)
{
    using namespace GIFrameBenchmarkDetail;
    if (!GetLightingBenchmarkEngine().ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    // The library may call this function several times while it settles on an iteration count. The
    // static keeps the scene objects from being made again each time, and keeps their cost out of
    // the loop.
    static MeshRenderer* renderer = [] {
        CreateRendererScene();
        MetaGrid grid;
        Mesh* mesh = Make<Mesh>();
        mesh->SetVertices(grid.positions.data(), UInt32(grid.positions.size()));
        mesh->SetUv(0, grid.uvs.data(), UInt32(grid.uvs.size()));
        // Both UV sets get the same coordinates, as in the bare draw, where each vertex carries
        // the pair twice.
        mesh->SetUv(1, grid.uvs.data(), UInt32(grid.uvs.size()));
        mesh->SetIndexData(grid.indices.data(), UInt32(grid.indices.size()), 0, kPrimitiveTriangles, 0);
        mesh->RecalculateBounds();
        auto* shader = Make<Shader>();
        shader->Reset();
        // The same file that BM_BareGLMetaDraw takes its GLSL from, so both run the same shader
        // source.
        shader->SetScriptTextAndProcess(ReadFrameBenchmarkFile(VEXIL_SCENE_SHADERS_DIR "/Lit.shader"));
        Vexil::Material* material = Vexil::Material::CreateWithShader(shader, 0);
        material->SetColor(FastPropertyName::FromString("_Color"), kMetaColor);
        auto* gameObject = Make<Vexil::GameObject>();
        auto* transform = Make<Transform>();
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        auto* filter = Make<MeshFilter>();
        gameObject->AddComponentInternal(filter);
        auto* made = Make<MeshRenderer>();
        made->Reset();
        gameObject->AddComponentInternal(made);
        filter->SetSharedMesh(mesh->GetInstanceID());
        made->SetMaterialCount(1);
        made->SetMaterial(PPtr<::Material>::FromInstanceID(material->GetInstanceID()), 0);
        gameObject->Activate();
        // Handles the renderer's pending update here, ahead of the first timed pass.
        Renderer::UpdatePendingRenderers();
        return made;
    }();
    // A scale of 1 and an offset of 0 map the UVs onto the whole target; the bare draw sets the
    // same values in its two lightmap ST uniforms.
    const MetaPassRecord record{renderer->GetInstanceID(), {1, 1, 0, 0}, {1, 1}, {0, 0}};
    // Sized for the halved image of 256 x 256, although the pass is asked to draw at 512 x 512.
    std::vector<uint8_t> out(size_t(kMetaSide * kMetaSide) * 4);
    for (auto _ : state) {
        if (!RenderAlbedo(kMetaSide * 2, kMetaSide * 2, &record, 1, out.data(), 1, 1, kMetaAlbedo, true, nullptr))
            state.SkipWithError("the meta pass failed");
        benchmark::DoNotOptimize(out.data());
    }
    // The picture is the material's colour: the bare draw must make the same.
    state.counters["red"] = double(out[(size_t(kMetaSide / 2) * kMetaSide + kMetaSide / 2) * 4]);
}
BENCHMARK(BM_MetaPassAlbedo)->Arg(GIFrameBenchmarkDetail::kMetaSide)->UseRealTime();

// The same mesh drawn with the same GLSL program into a bare 512 x 512 framebuffer, read back and halved by a plain
// loop.
static void BM_BareGLMetaDraw(benchmark::State& state)
{
    using namespace GIFrameBenchmarkDetail;
    if (!GetLightingBenchmarkEngine().ok) {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    const std::string text = MetaProgramText(ReadFrameBenchmarkFile(VEXIL_SCENE_SHADERS_DIR "/Lit.shader"));
    const GLuint vertex = CompileMetaStage(GL_VERTEX_SHADER, text);
    const GLuint fragment = CompileMetaStage(GL_FRAGMENT_SHADER, text);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // One test covers both stages and the link, and it comes before any buffer or texture is made.
    if (!vertex || !fragment || !linked) {
        state.SkipWithError("the meta program did not build");
        return;
    }
    const int side = kMetaSide * 2;
    MetaGrid grid;
    std::vector<float> vertices;
    for (size_t i = 0; i < grid.positions.size(); ++i) {
        // Seven floats to a vertex: position, then the UV pair twice. That is 28 bytes, with the
        // pairs at bytes 12 and 20, and the attribute pointers below depend on this layout.
        const float v[7] = {grid.positions[i].x, grid.positions[i].y, grid.positions[i].z, grid.uvs[i].x,
                            grid.uvs[i].y,       grid.uvs[i].x,       grid.uvs[i].y};
        vertices.insert(vertices.end(), v, v + 7);
    }
    // The highest index is 1088, so 16 bits are enough. The buffer size of two bytes per index and
    // GL_UNSIGNED_SHORT in the draw have to agree with this type.
    std::vector<unsigned short> indices(grid.indices.begin(), grid.indices.end());
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    GLuint target = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    glUseProgram(program);
    // The unit square's orthographic projection (left 0, right 1, bottom 0, top 1, near -1, far 1).
    const float mvp[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    // The matrix is stored column by column, so it is passed without transposing and its last four
    // values are the translation. It takes 0 to -1 and 1 to 1, so the unit square fills the
    // viewport.
    glUniformMatrix4fv(glGetUniformLocation(program, "glstate_matrix_mvp"), 1, GL_FALSE, mvp);
    // glUniform calls act on the program in use, so these must follow glUseProgram. A name the
    // linked program lacks gives location -1, which GL ignores without an error.
    glUniform4f(glGetUniformLocation(program, "vexil_DynamicLightmapST"), 1, 1, 0, 0);
    glUniform4f(glGetUniformLocation(program, "vexil_LightmapST"), 1, 1, 0, 0);
    glUniform4f(glGetUniformLocation(program, "vexil_MetaVertexControl"), 0, 1, 0, 0);
    glUniform4f(glGetUniformLocation(program, "vexil_MetaFragmentControl"), 1, 0, 0, 0);
    glUniform1f(glGetUniformLocation(program, "vexil_OneOverOutputBoost"), 1.0f);
    glUniform1f(glGetUniformLocation(program, "vexil_MaxOutputValue"), 0.97f);
    glUniform4f(glGetUniformLocation(program, "_Color"), kMetaColor.r, kMetaColor.g, kMetaColor.b, kMetaColor.a);
    const GLint position = glGetAttribLocation(program, "_glesVertex");
    const GLint uv0 = glGetAttribLocation(program, "_glesMultiTexCoord0");
    const GLint uv1 = glGetAttribLocation(program, "_glesMultiTexCoord1");
    glEnableVertexAttribArray(GLuint(position));
    glVertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, 28, nullptr);
    // The linker may drop an input that the program does not use, and its location is then -1. It
    // must not be passed on as an attribute index, so this set is optional here and again in the
    // clean-up.
    if (uv0 >= 0) {
        glEnableVertexAttribArray(GLuint(uv0));
        glVertexAttribPointer(GLuint(uv0), 2, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<const void*>(12));
    }
    glEnableVertexAttribArray(GLuint(uv1));
    glVertexAttribPointer(GLuint(uv1), 2, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<const void*>(20));
    // The device may have left any of these on. Depth testing or culling could lose triangles of
    // the flat grid, and blending would mix the colour with the cleared background.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    std::vector<unsigned char> image(size_t(side) * size_t(side) * 4);
    std::vector<unsigned char> out(size_t(kMetaSide) * size_t(kMetaSide) * 4);
    for (auto _ : state) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, side, side);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        // Waits until the draw is finished, so the loop needs no glFinish. A row of 512 x 4 bytes
        // is a multiple of 4, so the default pack alignment adds no padding.
        glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
        HalveImage(image.data(), side, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    // The red byte of the texel at (128, 128), which is byte (128 * 256 + 128) * 4 = 131584.
    // BM_MetaPassAlbedo reports the same one, so the two counters show whether the pictures agree.
    state.counters["red"] = double(out[(size_t(kMetaSide / 2) * kMetaSide + kMetaSide / 2) * 4]);
    // Enabled arrays would stay on in the context for later draws, while the buffers behind them
    // are deleted below.
    glDisableVertexAttribArray(GLuint(position));
    if (uv0 >= 0)
        glDisableVertexAttribArray(GLuint(uv0));
    glDisableVertexAttribArray(GLuint(uv1));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    glDeleteBuffers(2, buffers);
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    // As after the plain frame loop, the program, buffer and render state were changed without the
    // device knowing.
    GetGfxDevice().InvalidateState();
}
BENCHMARK(BM_BareGLMetaDraw)->Arg(GIFrameBenchmarkDetail::kMetaSide)->UseRealTime();
// The 256 in both names comes from Arg(kMetaSide), so a new kMetaSide also means new names here.
VEXIL_BENCHMARK_RATIO("BM_MetaPassAlbedo/256/real_time", "BM_BareGLMetaDraw/256/real_time", 1.5);

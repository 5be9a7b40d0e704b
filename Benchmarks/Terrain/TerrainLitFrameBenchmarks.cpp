// A lit terrain frame on the OpenGL ES 3 benchmark device (llvmpipe, offscreen 256 x 256 back buffer, glFinish),
// started by the lighting benchmarks' engine: a 32 x 32 rolling terrain of 129 x 129 samples (legacy diffuse,
// four splat layers blended by one control texture, each tiled by its own scale and offset) seen from one of
// its edges on the forward path, lit by a directional light with hard shadows and a point light over the ground.
// The terrain casts onto itself: the frame is every drawn patch's caster pass into the light's depth map, then
// every patch's shadowed base pass, then the point light's additive pass of every patch it reaches.
// - BM_TerrainLitFrame: the camera's whole frame through the engine (the terrain's level of detail, stitching and
//   patch submission, the lights' and shadow casters' culls, the shadow map, the passes).
// - BM_BareGLTerrainLitFrame: the same frame as a hand-written GL renderer would draw it (GLFrameReplay.h): one
//   engine frame's clears and draws recorded through the device's draw tap (the programs, their uniforms, the
//   light and shadow values, the control and splat textures with their scales and offsets, the shadow map, the
//   patches' vertices and indices, the state), replayed from buffers uploaded once. Before it is timed the
//   recorded frame must hold draws into the shadow map, base draws and additive ones, and the replay's picture
//   is compared with the engine's: a pixel further than 1 from it in any channel fails the run.
// Goal: the engine's frame at most 1.5x the bare one.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Benchmarks/GameRun/GLFrameReplay.h"
#include "Benchmarks/Lighting/LightingBenchmarkEngine.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceStats.h"
#include "Runtime/GraphicsDevice/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Renderers/ActiveLights.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLitTerrainSize = kLightingBenchmarkSize;
constexpr int kLitTerrainLevels = 3;  // 129 x 129 samples, 8 x 8 patches at the finest level
constexpr float kLitTerrainSpacing = 0.25f;
constexpr float kLitTerrainHeight = 6.0f;
constexpr int kLitTerrainTextureSide = 64;
// The sky the camera clears to: (77, 102, 140) in bytes.
const ColorRGBAf kLitTerrainSky(0.3f, 0.4f, 0.55f, 1);

// The object model of the lighting benchmarks' engine with the terrain's classes; the terrain's other
// benchmarks, which start the object model alone, start this one too.
void StartLitTerrainObjectSystem()
{
    InitializeObjectSystemForBenchmarks([] {
        RegisterLightingBenchmarkEngineClasses();
        RegisterTerrainClasses();
    });
}
const bool s_LitTerrainStarter = (ObjectSystemStarterForBenchmarks() = &StartLitTerrainObjectSystem, true);

template <class T>
T* MakeLitTerrainObject()
{
    return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
}

std::string ReadLitTerrainShaderFile(const char* name)
{
    std::ifstream in(std::string(VEXIL_BUILTIN_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gentle hills, high enough that the low sun's shadows fall on the slopes behind them.
SInt16 LitTerrainHeight(int x, int y)
{
    const float h = 0.35f + 0.25f * std::sin(float(x) * 0.11f) * std::cos(float(y) * 0.085f) +
                    0.15f * std::sin(float(x + 2 * y) * 0.05f);
    return SInt16(std::clamp(h, 0.0f, 1.0f) * 32766.0f);
}

// A layer's texture: its colour, with a faint checker that shows its tiling.
Texture2D& MakeLitTerrainTexture(const std::vector<ColorRGBAf>& pixels)
{
    auto* texture = MakeLitTerrainObject<Texture2D>();
    texture->Reset();
    texture->InitTexture(kLitTerrainTextureSide, kLitTerrainTextureSide, kTexFormatRGBA32, 0);
    texture->SetPixels(0, 0, kLitTerrainTextureSide, kLitTerrainTextureSide, int32_t(pixels.size()), pixels.data());
    texture->Apply(false, false);
    return *texture;
}

struct LitTerrainRig {
    GLESBenchmarkBackBuffer backBuffer;
    Camera* camera = nullptr;
    Vexil::Terrain* terrain = nullptr;
    std::vector<Light*> lights;  // the sun, then the point
    bool ok = false;

    LitTerrainRig()
    {
        const LightingBenchmarkEngine& engine = GetLightingBenchmarkEngine();
        if (!engine.ok)
            return;
        backBuffer = engine.backBuffer;
        if (Vexil::GetTerrainManager() == nullptr)
            Vexil::InitializeTerrainModule();
        // The legacy diffuse type's three shaders, found by name as the terrain finds them; the first pass's last,
        // as it names the other two.
        ScriptMapper* mapper = ScriptMapper::Instance();
        bool shadersOk = mapper != nullptr;
        for (const char* file : {"TerrainSplatmap-Diffuse-AddPass.shader", "TerrainSplatmap-Diffuse-Base.shader",
                                 "TerrainSplatmap-Diffuse.shader"}) {
            auto* shader = MakeLitTerrainObject<Shader>();
            shader->Reset();
            shader->SetScriptTextAndProcess(ReadLitTerrainShaderFile(file));
            shadersOk = shadersOk && shader->IsSupported();
            if (mapper != nullptr)
                mapper->AddShader(shader, shader->GetDeclaredName());
        }

        auto* data = MakeLitTerrainObject<Vexil::TerrainData>();
        data->Reset();
        const int side = Vexil::Heightmap::kPatchSize * (1 << kLitTerrainLevels) + 1;
        std::vector<SInt16> samples(size_t(side) * size_t(side));
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y)
                samples[size_t(y) + size_t(x) * size_t(side)] = LitTerrainHeight(x, y);
        data->GetHeightmap().SetHeights(
            kLitTerrainLevels, Vector3f(kLitTerrainSpacing, kLitTerrainHeight, kLitTerrainSpacing), samples.data());
        data->GetHeightmap().SetThickness(1.0f);
        // Four layers (grass, earth, rock, sand), each tiled at its own scale and offset, and one control texture
        // weighting them in bands across the terrain.
        const ColorRGBAf layerColours[4] = {
            {0.35f, 0.6f, 0.25f, 1}, {0.5f, 0.38f, 0.25f, 1}, {0.55f, 0.55f, 0.58f, 1}, {0.8f, 0.72f, 0.5f, 1}};
        Vexil::SplatDatabase& splats = data->GetSplatDatabase();
        splats.m_Splats.clear();
        const int n = kLitTerrainTextureSide;
        for (int layer = 0; layer < 4; ++layer) {
            std::vector<ColorRGBAf> pixels(size_t(n) * size_t(n));
            for (int i = 0; i < n * n; ++i) {
                const float shade = ((i % n) / 8 + (i / n) / 8) % 2 == 0 ? 1.0f : 0.85f;
                const ColorRGBAf& c = layerColours[layer];
                pixels[size_t(i)] = ColorRGBAf(c.r * shade, c.g * shade, c.b * shade, 1);
            }
            SplatPrototype splat;
            splat.texture.SetInstanceID(MakeLitTerrainTexture(pixels).GetInstanceID());
            splat.tileSize = Vector2f(float(2 + layer), float(3 + layer));
            splat.tileOffset = Vector2f(0.25f * float(layer), 0.5f);
            splats.m_Splats.push_back(splat);
        }
        std::vector<ColorRGBAf> weights(size_t(n) * size_t(n));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float u = float(x) / float(n - 1), v = float(y) / float(n - 1);
                const float r = std::clamp(1.0f - 2.0f * u, 0.0f, 1.0f);
                const float a = std::clamp(2.0f * v - 1.0f, 0.0f, 1.0f) * (1.0f - r);
                const float g = (1.0f - r - a) * u;
                weights[size_t(y * n + x)] = ColorRGBAf(r, g, 1.0f - r - a - g, a);
            }
        splats.m_AlphaTextures.assign(1, PPtr<Texture2D>());
        splats.m_AlphaTextures[0].SetInstanceID(MakeLitTerrainTexture(weights).GetInstanceID());
        splats.m_AlphamapResolution = n;
        splats.m_BaseMapResolution = 128;
        data->AwakeFromLoad(kDefaultAwakeFromLoad);

        // The terrain from (0, 0, 0) to (32, 4, 32), casting and receiving.
        auto* terrainObject = MakeLitTerrainObject<Vexil::GameObject>();
        auto* terrainTransform = MakeLitTerrainObject<Transform>();
        terrainTransform->Reset();
        terrainObject->AddComponentInternal(terrainTransform);
        terrain = MakeLitTerrainObject<Vexil::Terrain>();
        terrain->Reset();
        terrain->m_MaterialType = 1;
        terrain->m_CastShadows = true;
        terrain->m_HeightmapPixelError = 1.0f;
        terrain->m_DrawTreesAndFoliage = false;  // the ground alone: the asset has no trees or details
        terrain->SetTerrainData(data);
        terrainObject->AddComponentInternal(terrain);
        terrainObject->Activate();

        // From above the near edge's middle, looking across the terrain and down.
        camera = &MakeCamera(Vector3f(16, 7, -2), Vector3f(0, -0.45f, 1));
        // A low sun from the left and behind, and a warm point light over the hills in front of the camera.
        Quaternionf sunTurn;
        LookRotationToQuaternion(Normalize(Vector3f(1, -0.3f, 0.25f)), Vector3f(0, 1, 0), sunTurn);
        lights.push_back(
            &MakeLight(kLightTypeDirectional, Vector3f(0, 10, 0), sunTurn, ColorRGBAf(1, 0.92f, 0.8f, 1), 1, 10));
        lights.back()->GetWritableShadows().m_Type = 1;
        lights.push_back(&MakeLight(kLightTypePoint, Vector3f(17, 3.5f, 6), Quaternionf::identity(),
                                    ColorRGBAf(1, 0.6f, 0.3f, 1), 3, 6));
        ok = shadersOk && terrain->GetSplatMaterials() != nullptr;
    }

    Camera& MakeCamera(const Vector3f& position, const Vector3f& forward)
    {
        auto* gameObject = MakeLitTerrainObject<Vexil::GameObject>();
        auto* transform = MakeLitTerrainObject<Transform>();
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        transform->SetPosition(position);
        Quaternionf look;
        LookRotationToQuaternion(Normalize(forward), Vector3f(0, 1, 0), look);
        transform->SetRotation(look);
        auto* made = MakeLitTerrainObject<Camera>();
        made->SetClearFlags(kClearSolidColor);
        made->SetBackgroundColor(kLitTerrainSky);
        made->SetRenderingPathSetting(kRenderPathForward);
        gameObject->AddComponentInternal(made);
        gameObject->Activate();
        made->SetFieldOfView(60.0f);
        made->SetNear(0.3f);
        made->SetFar(60.0f);
        made->SetEnabled(false);  // drawn standalone only
        return *made;
    }
    static Light& MakeLight(LightType type, const Vector3f& position, const Quaternionf& rotation,
                            const ColorRGBAf& colour, float intensity, float range)
    {
        auto* gameObject = MakeLitTerrainObject<Vexil::GameObject>();
        auto* transform = MakeLitTerrainObject<Transform>();
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        transform->SetPosition(position);
        transform->SetRotation(rotation);
        auto* light = MakeLitTerrainObject<Light>();
        light->Reset();
        light->SetType(type);
        light->SetColor(colour);
        light->SetIntensity(intensity);
        light->SetRange(range);
        light->SetRenderMode(kLightRenderModeImportant);
        gameObject->AddComponentInternal(light);
        gameObject->Activate();
        light->AwakeFromLoad(kDefaultAwakeFromLoad);
        return *light;
    }
    void SetLightsOn(bool on)
    {
        for (Light* light : lights)
            light->SetEnabled(on);
    }
};

LitTerrainRig& GetLitTerrainRig()
{
    static LitTerrainRig rig;
    UseGLESBenchmarkBackBuffer(rig.backBuffer);
    return rig;
}

// For one benchmark's run: the rig's lights in the registry and the quality level's shadows on.
struct LitTerrainFrameOn {
    LitTerrainRig& rig;
    QualitySettings* quality = GetQualitySettingsPtr();
    std::unique_ptr<LightingBenchmarkShadowsOn> shadows;
    explicit LitTerrainFrameOn(LitTerrainRig& lit) : rig(lit)
    {
        if (quality != nullptr && !quality->GetQualitySettings().empty())
            shadows = std::make_unique<LightingBenchmarkShadowsOn>(quality->GetQualitySettings()[0]);
        rig.SetLightsOn(true);
    }
    ~LitTerrainFrameOn() { rig.SetLightsOn(false); }
    bool Ready() const { return rig.ok && shadows != nullptr; }
};

// One engine frame of the camera, waited for, the device's frame ended and begun again.
void DrawLitTerrainEngineFrame(LitTerrainRig& rig)
{
    rig.camera->RenderStandalone(0, 0, nullptr);
    glFinish();
    GetGfxDevice().EndFrame();
    GetGfxDevice().BeginFrame();
}

// The picture's mean colour byte and the pixels unlike the sky (the terrain's share of the frame); a frame the
// terrain does not fill measures little of it.
void CountLitTerrainPicture(benchmark::State& state, GLuint framebuffer)
{
    const std::vector<unsigned char> pixels = ReadFramebufferPixels(framebuffer, kLitTerrainSize, kLitTerrainSize);
    const int sky[3] = {int(std::lround(kLitTerrainSky.r * 255)), int(std::lround(kLitTerrainSky.g * 255)),
                        int(std::lround(kLitTerrainSky.b * 255))};
    double sum = 0, terrain = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        sum += double(pixels[i]) + double(pixels[i + 1]) + double(pixels[i + 2]);
        bool ground = false;
        for (size_t c = 0; c < 3; ++c)
            ground = ground || std::abs(int(pixels[i + c]) - sky[c]) > 2;
        terrain += ground ? 1 : 0;
    }
    state.counters["brightness"] = sum / double(3 * kLitTerrainSize * kLitTerrainSize);
    state.counters["terrainPixels"] = terrain;
    if (terrain < 0.5 * kLitTerrainSize * kLitTerrainSize)
        state.SkipWithError("the terrain covers less than half of the frame");
}

// False (the run skipped) without a device or the terrain's shaders; else the frame's first draws done: the
// patches' buffers made and the selection settled.
bool WarmLitTerrainFrame(benchmark::State& state, const LitTerrainFrameOn& frameOn)
{
    if (!frameOn.Ready()) {
        state.SkipWithError("no OpenGL ES 3 device, or a terrain shader failed");
        return false;
    }
    for (int i = 0; i < 3; ++i)
        DrawLitTerrainEngineFrame(frameOn.rig);
    return true;
}

void BM_TerrainLitFrame(benchmark::State& state)
{
    LitTerrainRig& rig = GetLitTerrainRig();
    const LitTerrainFrameOn frameOn(rig);
    if (!WarmLitTerrainFrame(state, frameOn))
        return;
    for (auto _ : state)
        DrawLitTerrainEngineFrame(rig);
    const GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    const SInt32 before = stats.drawCalls;
    rig.camera->RenderStandalone(0, 0, nullptr);
    state.counters["draws"] = double(stats.drawCalls - before);
    CountLitTerrainPicture(state, rig.backBuffer.framebuffer);
    GetGfxDevice().EndFrame();
    GetGfxDevice().BeginFrame();
}
BENCHMARK(BM_TerrainLitFrame)->Unit(benchmark::kMicrosecond);

// The recorded frame's passes: draws into the shadow map (any target but the back buffer), opaque draws into the
// back buffer and blended ones (the additive light's). A frame without a shadow map or an additive pass is not
// the lit frame this measures: the run is refused.
bool CountLitTerrainPasses(benchmark::State& state, const GLRecordedFrame& frame, GLuint backBuffer)
{
    double caster = 0, base = 0, additive = 0;
    for (const GLReplayCall& call : frame.calls) {
        if (call.clear)
            continue;
        if (GLuint(call.state.framebuffer) != backBuffer)
            caster += 1;
        else if (call.state.blend)
            additive += 1;
        else
            base += 1;
    }
    state.counters["casterDraws"] = caster;
    state.counters["baseDraws"] = base;
    state.counters["addDraws"] = additive;
    if (caster == 0 || base == 0 || additive == 0) {
        state.SkipWithError("the frame lacks its shadow map, base or additive pass");
        return false;
    }
    return true;
}

void BM_BareGLTerrainLitFrame(benchmark::State& state)
{
    LitTerrainRig& rig = GetLitTerrainRig();
    const LitTerrainFrameOn frameOn(rig);
    if (!WarmLitTerrainFrame(state, frameOn))
        return;
    GLRecordedFrame frame;
    {
        GLFrameRecorder recorder;
        if (!recorder.IsRecording()) {
            state.SkipWithError("the device's draws could not be tapped");
            return;
        }
        rig.camera->RenderStandalone(0, 0, nullptr);
        glFinish();
        frame = recorder.Take();
    }
    if (!frame.unsupported.empty() || frame.Draws() == 0) {
        state.SkipWithError(("the frame cannot be replayed: " +
                             (frame.unsupported.empty() ? std::string("it has no draw") : frame.unsupported))
                                .c_str());
        return;
    }
    const GLuint backBuffer = rig.backBuffer.framebuffer;
    if (!CountLitTerrainPasses(state, frame, backBuffer))
        return;
    const std::vector<unsigned char> engineFrame = ReadFramebufferPixels(backBuffer, kLitTerrainSize, kLitTerrainSize);
    GetGfxDevice().EndFrame();
    GetGfxDevice().BeginFrame();
    {
        GLFrameReplay replay(std::move(frame));
        if (RunCheckedReplay(state, replay, engineFrame, backBuffer, kLitTerrainSize, kLitTerrainSize, 1))
            CountLitTerrainPicture(state, backBuffer);
    }
}
BENCHMARK(BM_BareGLTerrainLitFrame)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_TerrainLitFrame", "BM_BareGLTerrainLitFrame", 1.5);

}  // namespace

#include "Benchmarks/GameRun/GameRunEngine.h"

#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Tools/PlayThrough/PlayThroughEngine.h"

#include "Tools/PlayThrough/Bot/PlayBot.h"

#include "Runtime/Audio/OfflineAudioRecorder.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/ScriptingAPI/ApplicationClasses.h"

#include "Platform/Transil/String.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The game's lines are not part of what is timed.
int GameRunSwallow(int kind, const char*, va_list) { return kind == kConsoleError || kind == kConsoleAssert; }

GLESBenchmarkBackBuffer s_GameRunBackBuffer;
std::unique_ptr<OfflineAudioRecorder> s_GameRunMix;
// The cameras of the benchmarks linked beside the game's (the sprite frame's), kept across scene changes.
std::set<int> s_ParkedCameras;

// What a game benchmark found and hands back at its end, for the linked benchmarks that drew before it: the
// device's back buffer, whether a frame was open on it, and the cameras' window.
struct FoundDrawingState {
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    bool insideFrame = false;
    Rectf window;
    bool saved = false;
};
FoundDrawingState s_Found;

bool StartGameRunDevice()
{
    if (!StartGLESBenchmarkDevice())
        return false;
    s_GameRunBackBuffer = MakeGLESBenchmarkBackBuffer(kGameRunScreenWidth, kGameRunScreenHeight);
    return true;
}

int StartGameRunEngine()
{
    char pattern[] = "/tmp/GameRunBenchXXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return -1;
    static std::string s_Root = pattern;
    setenv("VEXIL_ROOT", s_Root.c_str(), 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(s_Root, ignored);
    });
    ProgramOptions options;
    options.bundle = VEXIL_GAME_BUNDLE;
    options.headless = true;
    options.virtualClock = true;
    options.hasSeed = true;
    options.seed = 5;
    options.hasNow = ParseIsoDateTime("2024-05-01T12:00:00Z", options.nowUtcTicks, options.nowOffsetTicks);
    // The scene every benchmark starts from and leaves: the linked benchmarks find nothing of the game drawn.
    options.level = "ForceReloadScene";
    options.screenWidth = kGameRunScreenWidth;
    options.screenHeight = kGameRunScreenHeight;
    options.audioOut = "(pulled by the benchmarks)";
    const std::vector<const char*> commandLine = {"GameRunBenchmarks"};
    SetConsoleOutputHook(&GameRunSwallow);
    if (!StartPlayThroughEngine(options, commandLine, true, &StartGameRunDevice)) {
        std::fprintf(stderr, "GameRunBenchmarks: the engine did not start on %s\n", VEXIL_GAME_BUNDLE);
        return -1;
    }
    ObjectSystemStartedForBenchmarks() = true;
    return 1;
}

// The object model is this engine's: a linked benchmark that comes first starts the whole of it.
const bool s_GameRunEngineStarter = (
    ObjectSystemStarterForBenchmarks() = [] { StartGameRunEngineOnce(); }, true);

// A camera no scene of the game made (the sprite frame's has no name) draws only when its benchmark asks: it is
// switched off for the game's frames, on again when they are done, and kept across scene changes, so its
// benchmark finds it again.
void KeepLoaded(Object* asset)
{
    if (asset != nullptr && (asset->GetHideFlags() & Object::kDontUnloadUnusedAsset) == 0)
        asset->SetHideFlags(asset->GetHideFlags() | Object::kDontUnloadUnusedAsset);
}

void ParkForeignCameras()
{
    std::vector<Object*> cameras;
    FindObjectsOfType(::Camera::GetClassIDStatic(), &cameras, false);
    for (Object* object : cameras) {
        auto* camera = static_cast<::Camera*>(object);
        auto* holder = camera->GetGameObjectPtr();
        if (holder == nullptr || holder->GetName()[0] != '\0')
            continue;
        camera->SetEnabled(false);
        if (!s_ParkedCameras.insert(camera->GetInstanceID()).second)
            continue;
        DontDestroyOnLoad(holder);
        // Its renderers are its own one-frame list, which no sweep sees: their meshes, materials and shaders
        // would go with the unused assets at the game's first scene change.
        IntermediateRendererList& renderers = camera->GetIntermediateRenderers();
        for (size_t i = 0; i < renderers.GetCount(); ++i) {
            IntermediateRenderer& renderer = renderers.GetRenderer(i);
            KeepLoaded(renderer.GetMesh());
            auto* material = static_cast<Vexil::Material*>(PPtrToObject(renderer.GetMaterial(0).GetInstanceID()));
            KeepLoaded(material);
            if (material != nullptr)
                KeepLoaded(material->GetShader());
        }
    }
}

void UnparkForeignCameras()
{
    for (int instanceID : s_ParkedCameras)
        if (Object* camera = PPtrToObject(instanceID))
            static_cast<::Camera*>(camera)->SetEnabled(true);
}

}  // namespace

bool StartGameRunEngineOnce()
{
    static int started = 0;
    if (started == 0) {
        started = -1;
        started = StartGameRunEngine();
    }
    return started > 0;
}

bool BeginGameRunBenchmark(benchmark::State& state, bool skipLessons)
{
    if (!StartGameRunEngineOnce()) {
        state.SkipWithError("the engine did not start");
        return false;
    }
    SetConsoleOutputHook(&GameRunSwallow);
    GfxDevice& device = GetGfxDevice();
    s_Found.color = device.GetBackBufferColorSurface();
    s_Found.depth = device.GetBackBufferDepthSurface();
    s_Found.insideFrame = device.IsInsideFrame();
    if (CameraManager* cameras = GetCameraManagerPtr())
        s_Found.window = cameras->GetWindowRect();
    s_Found.saved = true;
    // The game's frames open and close their own frames on the device.
    if (device.IsInsideFrame())
        device.EndFrame();
    UseGLESBenchmarkBackBuffer(s_GameRunBackBuffer);
    if (CameraManager* cameras = GetCameraManagerPtr())
        cameras->SetWindowRect(Rectf(0.0f, 0.0f, float(kGameRunScreenWidth), float(kGameRunScreenHeight)));
    ParkForeignCameras();
    Game::PlayBot::SkipLessons(skipLessons);
    s_GameRunMix = std::make_unique<OfflineAudioRecorder>();
    return true;
}

void GameRunFrame(bool drawn)
{
    PlayThroughFrame(!drawn);
    if (!drawn)
        return;
    glFinish();
    s_GameRunMix->Pull(1.0 / 60.0);
}

bool GameRunBotFrame(bool drawn)
{
    std::string what;
    const bool moved = PlayThroughQueueBotMove(8, what);
    GameRunFrame(drawn);
    return moved;
}

bool GameRunLoadLevel(const char* name)
{
    ParkForeignCameras();
    VexilEngine::Application::LoadLevel(Transil::String::New(name));
    for (int i = 0; i < 60 && Game::PlayBot::SceneName() != name; ++i)
        GameRunFrame(false);
    GameRunFrame(false);
    return Game::PlayBot::SceneName() == name;
}

void LeaveGameRunEmpty()
{
    GameRunLoadLevel("ForceReloadScene");
    UnparkForeignCameras();
    if (!s_Found.saved)
        return;
    s_Found.saved = false;
    if (s_Found.color != nullptr)
        GetPlatformGfxDeviceHooks().setBackBufferSurfacesGLES(s_Found.color, s_Found.depth);
    if (CameraManager* cameras = GetCameraManagerPtr())
        cameras->SetWindowRect(s_Found.window);
    GfxDevice& device = GetGfxDevice();
    if (s_Found.insideFrame && !device.IsInsideFrame())
        device.BeginFrame();
}

void CountGameRunPicture(benchmark::State& state, bool needPicture)
{
    const std::vector<unsigned char> pixels =
        ReadFramebufferPixels(s_GameRunBackBuffer.framebuffer, kGameRunScreenWidth, kGameRunScreenHeight);
    double lit = 0, drawn = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0 ? 1 : 0;
        drawn += (pixels[i] != pixels[0] || pixels[i + 1] != pixels[1] || pixels[i + 2] != pixels[2]) ? 1 : 0;
    }
    state.counters["pixels"] = lit;
    state.counters["drawn"] = drawn;
    if (lit == 0)
        state.SkipWithError("the frame lit no pixel");
    else if (needPicture && drawn == 0)
        state.SkipWithError("the frame is its clear alone");
}

void CountGameRunMix(benchmark::State& state)
{
    const std::vector<float>& samples = s_GameRunMix->Samples();
    double audible = 0;
    for (float sample : samples)
        audible += sample != 0.0f ? 1 : 0;
    state.counters["audible"] = samples.empty() ? 0.0 : audible / double(samples.size());
}

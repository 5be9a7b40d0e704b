// The immediate-mode GUI's frame of the finger overlay against the bare draws of its text, in the same run, on
// the OpenGL ES device (llvmpipe, 256 x 256), every iteration ending with glFinish and the device's end of frame:
// - BM_GUIOverlayFrame/30: the GUI manager's repaint of one script behaviour whose OnGUI makes the overlay's
//   calls (an area, a vertical group, 30 white labels of the default label style in DejaVu Sans 16): its Layout call,
//   the layout, and its Repaint call drawing each label's cached text mesh with the GUI text clip material
//   ("Internal-GUITextureClipText.shader", compiled from the built-in sources).
//   The counter native_allocations: the heap blocks a frame takes from the engine's allocators
//   (GetThreadHeapBlocksMade), per frame after a first frame: 0.
// - BM_CachedTextDraw/30: the same 30 cached text meshes drawn with the same material through DrawMeshDynamic
//   at the labels' places, through the GUI's screen transform. Goal: at most 2x. Both count their picture on the
//   back buffer, cleared before the timing (the counter "pixels": the same text lights the same pixels).
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/GLESBenchmarkDevice.h"
#include "Benchmarks/Common/NativeBehaviourBenchmark.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptEngineStart.h"

#include "Runtime/Foundation/AllocatorCounts.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ImmediateGUI/GUIState.h"
#include "Runtime/ImmediateGUI/GUIStyleDrawing.h"
#include "Runtime/ImmediateGUI/GUIStyleMetrics.h"
#include "Runtime/ImmediateGUI/ImmediateGUIModule.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Player/PlayerGUIHooks.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Rendering/DrawMeshDynamic.h"
#include "Runtime/ScriptingAPI/GUILayoutClasses.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshCache.h"
#include "Runtime/Text/TextRegistration.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/String.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#ifndef VEXIL_BUILTIN_SOURCES
#error "VEXIL_BUILTIN_SOURCES names the built-in sources (Content/BuiltinData)"
#endif

namespace GUIOverlayBench {

constexpr int kOverlayLabels = 30;
Transil::String* s_OverlayTexts[kOverlayLabels];

// The finger overlay's OnGUI with its labels' texts made once.
struct OverlayPanel : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(OverlayPanel);
    void OnGUI()
    {
        using VexilEngine::GUILayout;
        VexilEngine::Rect area;
        area.m_XMin = 5;
        area.m_YMin = 5;
        area.m_Width = 500;
        area.m_Height = 500;
        GUILayout::BeginArea(area);
        GUILayout::BeginVertical(nullptr);
        for (Transil::String* text : s_OverlayTexts)
            GUILayout::Label(text, nullptr);
        GUILayout::EndVertical();
        GUILayout::EndArea();
    }
};
TRANSIL_DEFINE_CLASS(OverlayPanel, "GUIOverlayBench", "OverlayPanel", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnGUI);
}

}  // namespace GUIOverlayBench

void StartImmediateGUIBenchmarkScripts();

namespace GUIOverlayFrameBenchmarksFile {

namespace {

using namespace BehaviourBenchmark;
using TextRenderingPrivate::Font;

constexpr int kOverlayFrameSize = 256;
constexpr SInt64 kGUITextureClipID = 9000;
constexpr SInt64 kGUITextClipID = 9001;
constexpr SInt64 kErrorShaderID = 17;
SInt32 s_ClipShaderIDs[2] = {0, 0};
SInt32 s_ErrorShaderID = 0;

SInt32 ResolveOverlayClipShaders(const std::string&, SInt64 localIdentifier)
{
    if (localIdentifier == kGUITextureClipID)
        return s_ClipShaderIDs[0];
    if (localIdentifier == kGUITextClipID)
        return s_ClipShaderIDs[1];
    if (localIdentifier == kErrorShaderID)
        return s_ErrorShaderID;
    return 0;
}

void RegisterOverlayFrameClasses()
{
    RegisterTextureObjectClassLifecycles();
    RegisterShaderAssetClassLifecycles();
    RegisterMeshClassLifecycles();
    RegisterTextClassLifecycles();
}

Shader* CompileBuiltinShader(const char* file)
{
    std::ifstream source(std::string(VEXIL_BUILTIN_SOURCES) + "/" + file, std::ios::binary);
    std::stringstream text;
    text << source.rdbuf();
    auto* shader = MakeBenchmarkObject<Shader>();
    shader->Reset();
    shader->SetScriptTextAndProcess(text.str());
    return shader->IsSupported() ? shader : nullptr;
}

// The engine once per process, shared by both benchmarks: the device on its own context with a 256 x 256 back
// buffer and screen, the script runtime with the GUI module, the clip and error shaders as the built-in resources
// name them, DejaVu Sans 16 as the default GUI font, and the overlay's behaviour on an active game object.
struct OverlayFrameRig {
    GLESBenchmarkBackBuffer backBuffer;
    Font* font = nullptr;
    ScreenManager screen;
    bool ok = false;

    OverlayFrameRig()
    {
        if (!StartGLESBenchmarkDevice())
            return;
        backBuffer = MakeGLESBenchmarkBackBuffer(kOverlayFrameSize);
        GetGfxDevice().BeginFrame();
        Tessary::CreateGlobalProperties();
        InitializeDefaultResourceRegistry();
        StartImmediateGUIBenchmarkScripts();
        InstallTextureObjectHooks();
        InstallShaderAssetHooks();
        GetGraphicsCaps().maxTextureSize = 4096;
        RegisterImmediateGUIModule();
        GetPlayerGUIHooks().createGUIManager();
        screen.SetSize(float(kOverlayFrameSize), float(kOverlayFrameSize));
        SetScreenManager(&screen);

        Shader* textureClip = CompileBuiltinShader("Internal-GUITextureClip.shader");
        Shader* textClip = CompileBuiltinShader("Internal-GUITextureClipText.shader");
        if (textureClip == nullptr || textClip == nullptr)
            return;
        s_ClipShaderIDs[0] = textureClip->GetInstanceID();
        s_ClipShaderIDs[1] = textClip->GetInstanceID();
        // Materials made before their shader (the font's) fall back on the error shader.
        if (Shader* error = CompileBuiltinShader("Internal-ErrorShader.shader"))
            s_ErrorShaderID = error->GetInstanceID();
        DefaultResourceRegistry::Instance().RegisterBuiltinResources(&ResolveOverlayClipShaders);

        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        font = MakeBenchmarkObject<Font>();
        font->Reset();
        font->m_ConvertCase = Font::kDynamicFont;
        font->m_FontSize = 16;
        font->m_FontData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        font->m_FontNames = {"DejaVu Sans"};
        auto* atlas = MakeBenchmarkObject<Texture2D>();
        atlas->Reset();
        atlas->InitTexture(256, 256, kTexFormatAlpha8, 0);
        font->m_Texture = atlas;
        font->AwakeFromLoad(0);
        if (font->m_FontData.empty())
            return;
        SetDefaultGUIFont(font);
        // White text, so that the pictures can be counted on the cleared back buffer.
        VexilEngine::GUI::LabelStyle()->get_normal()->set_textColor(VexilEngine::Color{1, 1, 1, 1});

        for (int i = 0; i < GUIOverlayBench::kOverlayLabels; ++i)
            GUIOverlayBench::s_OverlayTexts[i] =
                Transil::String::Intern(("Finger " + std::to_string(i) + ": Tap recognizer, Ready").c_str());
        auto* behaviour = MakeBenchmarkObject<TransilBehaviour>();
        behaviour->SetScriptClass(Transil::ClassOf<GUIOverlayBench::OverlayPanel>());
        MakeGameObjectWith(behaviour);
        // The first frames run Start, lay the labels out and put their glyphs into the atlas.
        for (int i = 0; i < 3; ++i)
            GetPlayerGUIHooks().repaintGUI();
        glFinish();
        ok = GetGUITextClipMaterial() != nullptr;
        // The cached meshes go while the object model and the memory system are still there, before the
        // process's statics are taken down.
        std::atexit([] {
            TextRenderingPrivate::TextMeshCache::Flush();
            SetScreenManager(nullptr);
        });
    }
};

}  // namespace

}  // namespace GUIOverlayFrameBenchmarksFile

// The object model and script runtime of this executable's benchmarks, once (GUILayoutBenchmarks.cpp too).
void StartImmediateGUIBenchmarkScripts()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    StartScriptEngine(&GUIOverlayFrameBenchmarksFile::RegisterOverlayFrameClasses);
    TransilManager* scripts = BehaviourBenchmark::MakeBenchmarkObject<TransilManager>();
    GetManagerContext().SetManager(ManagerContext::kTransilManager, scripts);
    scripts->GetAssemblyNames().push_back("VexilEngine.dll");
    scripts->GetAssemblyNames().push_back("TestScripts.dll");
    scripts->AwakeFromLoad(kDidLoadFromDisk);
}

namespace GUIOverlayFrameBenchmarksFile {

namespace {

OverlayFrameRig& Rig()
{
    static OverlayFrameRig rig;
    return rig;
}

void ClearOverlayBackBuffer(const OverlayFrameRig& rig)
{
    glBindFramebuffer(GL_FRAMEBUFFER, rig.backBuffer.framebuffer);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    GetGfxDevice().InvalidateState();
}

}  // namespace

static void BM_GUIOverlayFrame(benchmark::State& state)
{
    OverlayFrameRig& rig = Rig();
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES device, clip shaders or font for the GUI frame");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    ClearOverlayBackBuffer(rig);
    // One frame first: the device's first end of frame after the picture was read back takes a block.
    GetPlayerGUIHooks().repaintGUI();
    glFinish();
    device.EndFrame();
    device.BeginFrame();
    const uint64_t before = GetThreadHeapBlocksMade();
    for (auto _ : state) {
        GetPlayerGUIHooks().repaintGUI();
        glFinish();
        device.EndFrame();
        device.BeginFrame();
    }
    state.counters["native_allocations"] =
        benchmark::Counter(double(GetThreadHeapBlocksMade() - before) / double(state.iterations()));
    CountPicture(state, rig.backBuffer.framebuffer, kOverlayFrameSize);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_GUIOverlayFrame)->Arg(GUIOverlayBench::kOverlayLabels)->Unit(benchmark::kMicrosecond);

static void BM_CachedTextDraw(benchmark::State& state)
{
    OverlayFrameRig& rig = Rig();
    if (!rig.ok) {
        state.SkipWithError("no OpenGL ES device, clip shaders or font for the GUI frame");
        return;
    }
    // The labels' cached meshes as the GUI's draws find them (the default label style, white text) at the
    // labels' pixels: one under the other from the area's top left, each as high as the style measures it, its
    // text at the snapped top left of its rectangle.
    GUIStyle style;
    struct PlacedText {
        Mesh* mesh;
        Vector2f position;
    };
    std::vector<PlacedText> texts;
    float y = 5.0f;
    for (int i = 0; i < int(state.range(0)); ++i) {
        GUIContentData content;
        content.text = UTF16FromUTF8(Transil::String::ToUtf8(GUIOverlayBench::s_OverlayTexts[i]).c_str());
        const float height = CalcGUIStyleSize(style, content).y;
        const Rectf rect(5.0f, y, 500.0f, height);
        y += height;
        TextRenderingPrivate::TextMeshCacheEntry* entry =
            GetGUIStyleText(style, content, rect, ColorRGBA32(255, 255, 255, 255));
        if (entry == nullptr || entry->GetMesh() == nullptr) {
            state.SkipWithError("a label's text is not cached");
            return;
        }
        const Rectf textRect(std::floor(rect.x + 0.5f), std::floor(rect.y + 0.5f), entry->textRect.width,
                             entry->textRect.height);
        texts.push_back({entry->GetMesh(), TextRenderingPrivate::GetTextAnchorPosition(*entry, textRect)});
    }
    Vexil::Material* material = GetGUITextClipMaterial();
    const FastPropertyName color = FastPropertyName::FromString("_Color");
    const FastPropertyName mainTex = FastPropertyName::FromString("_MainTex");
    // The GUI's screen transform: its base clip, content at its pixels, the clip texture over the whole screen.
    GUIClip screen;
    screen.physicalRect = screen.pushedRect = Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f);
    screen.originOffset = Vector2f(10000.0f, 10000.0f);
    screen.scrollOffset = screen.renderOffset = Vector2f(0.0f, 0.0f);
    Matrix4x4f identity;
    identity.SetIdentity();
    GfxDevice& device = GetGfxDevice();
    ClearOverlayBackBuffer(rig);
    const auto drawFrame = [&] {
        LoadGUIClipTransform(screen, identity, Rectf(-10000.0f, -10000.0f, 40000.0f, 40000.0f));
        for (const PlacedText& text : texts) {
            material->SetColor(color, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
            material->SetTexture(mainTex, rig.font->GetTexture());
            DrawMeshDynamic(*text.mesh, *material, text.position);
        }
        glFinish();
        device.EndFrame();
        device.BeginFrame();
    };
    drawFrame();  // as the GUI frame: one frame before the count
    const uint64_t before = GetThreadHeapBlocksMade();
    for (auto _ : state)
        drawFrame();
    state.counters["native_allocations"] =
        benchmark::Counter(double(GetThreadHeapBlocksMade() - before) / double(state.iterations()));
    CountPicture(state, rig.backBuffer.framebuffer, kOverlayFrameSize);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CachedTextDraw)->Arg(GUIOverlayBench::kOverlayLabels)->Unit(benchmark::kMicrosecond);

VEXIL_BENCHMARK_RATIO("BM_GUIOverlayFrame/30", "BM_CachedTextDraw/30", 2.0);

}  // namespace GUIOverlayFrameBenchmarksFile

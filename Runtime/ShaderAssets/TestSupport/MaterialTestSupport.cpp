/*
 * Builds the fixtures and helpers that material tests run on. The object fixture starts the engine
 * modules and fixes the colour space; the device fixture wraps it, putting a recording device and
 * its capabilities in place first and taking them away last. Shaders are made from source text,
 * and the error shader is reached through a built-in resource lookup. The hooks installed here
 * capture nothing, so the values they answer with are kept in file-level variables shared by all
 * tests.
 */
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace MaterialTest {

namespace {
int s_ColorSpace = kGammaColorSpace;
// Read by the lookup that LoadErrorShader registers, and overwritten each time that function runs.
SInt32 s_ErrorShaderID = 0;
constexpr SInt64 kErrorShaderIdentifier = 17;  // its identifier in the built-in resource file
}  // namespace

PixelTexture* PixelTexture::Make()
{
    return static_cast<PixelTexture*>(
        CreateObjectFromClassID(GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
}

void PixelTexture::Upload(const std::vector<UInt8>& rgba)
{
    // Four bytes make a texel, so 16 bytes give a row 4 wide.
    m_Width = int32_t(rgba.size() / 4);
    SetTexelSize(float(m_Width), 1.0f);
    GfxDevice& device = GetGfxDevice();
    // The ID has to be set before the two calls below, which read it back to name the texture.
    SetTextureID(device.AllocateTextureID());
    device.UploadTexture2D(GetTextureID(), kTexDim2D, rgba.data(), SInt32(rgba.size()), m_Width, 1, kTexFormatRGBA32, 1,
                           0, kTexUsageNone, kTexColorSpaceLinear);
    device.SetTextureParams(GetTextureID(), kTexDim2D, kTexFilterNearest, kTexWrapRepeat, 1, false,
                            kTexColorSpaceLinear);
}

template <class TransferFunction>
void PixelTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

// An ID no engine class uses.
VEXIL_IMPLEMENT_OBJECT_CLASS(PixelTexture, 1028, false)

void RegisterPixelTexture()
{
    SetClassLifecycleCallbacks(PixelTexture::GetClassIDStatic(), &PixelTexture::RegisterClass, nullptr, nullptr,
                               nullptr);
}

void ObjectsTest::SetUp()
{
    RegisterPixelTexture();
    // A rig's lookups give way to the shader assets' own.
    m_Engine.Start({Module::Objects, Module::ShaderAssets});
    // A fatal assertion inside Start only leaves Start, so the failure has to be looked for here.
    if (HasFatalFailure())
        return;
    // The variable outlives a test, so a test that chose linear would otherwise pass it on to the
    // next.
    SetColorSpace(kGammaColorSpace);
}

void ObjectsTest::TearDown()
{
    SetActiveColorSpaceHook(nullptr);
    // Objects are deleted while the modules still run; Stop takes away what they depend on.
    DeleteAllObjects();
    m_Engine.Stop();
}

void ObjectsTest::SetColorSpace(int colorSpace)
{
    s_ColorSpace = colorSpace;
    // The hook reads the variable at each call and does not keep the value of this moment.
    SetActiveColorSpaceHook([] { return s_ColorSpace; });
}

Shader* MakeShader(const std::string& source)
{
    Shader* shader =
        static_cast<Shader*>(CreateObjectFromClassID(Shader::GetClassIDStatic(), 0, kMemShader, kCreateObjectDefault));
    shader->Reset();
    shader->SetScriptTextAndProcess(source);
    return shader;
}

std::string ClipSpaceShaderSource(const char* name, const std::string& properties, const std::string& binds,
                                  const std::string& vertexDecl, const std::string& vertexBody,
                                  const std::string& fragmentDecl, const std::string& fragmentBody,
                                  const std::string& state)
{
    // One text holds both stages, parted by the VERTEX and FRAGMENT defines. The vertex body runs
    // after gl_Position is written and may therefore change it. `color` is declared without a
    // value, so a fragment body that leaves it unset gives an undefined result.
    const std::string program = "SubProgram \"gles \" { Bind \"vertex\" Vertex " + binds +
                                " \"!!GLES3#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex; " + vertexDecl +
                                "\nvoid main() { gl_Position = vec4(_glesVertex.xyz, 1.0); " + vertexBody +
                                " }\n#endif\n#ifdef FRAGMENT\nout lowp vec4 fragColor; " + fragmentDecl +
                                "\nvoid main() { lowp vec4 color; " + fragmentBody +
                                " fragColor = color; }\n#endif\n\" }\n";
    return std::string("Shader \"") + name + "\" { Properties { " + properties + " } SubShader { Pass { " + state +
           " ZWrite Off Cull Off Program \"vp\" { " + program + " } } } }";
}

std::string BuiltinShaderSource(const char* file)
{
    std::ifstream in(std::string(VEXIL_BUILTIN_DATA_DIR) + "/" + file, std::ios::binary);
    // EXPECT, since ASSERT cannot be used in a function that returns a value. A missing file fails
    // the test and the caller receives an empty string.
    EXPECT_TRUE(in.good()) << file;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Shader* LoadErrorShader()
{
    Shader* shader = MakeShader(BuiltinShaderSource("Internal-ErrorShader.shader"));
    s_ErrorShaderID = shader->GetInstanceID();
    // The file name is ignored: identifier 17 gives the shader's ID whatever file is asked for,
    // and other identifiers give 0.
    DefaultResourceRegistry::Instance().RegisterBuiltinResources([](const std::string&, SInt64 identifier) {
        return identifier == kErrorShaderIdentifier ? s_ErrorShaderID : SInt32(0);
    });
    return GetErrorShader();
}

void DeleteAllObjects()
{
    DestroyShaderPlaceholder();
    std::vector<Object*> materials;
    // Collected into a list before the first deletion, so that the search is not walking objects
    // as they go.
    FindObjectsOfType(Vexil::Material::GetClassIDStatic(), &materials, false);
    for (Object* material : materials)
        DeleteObject(material);
    ObjectTest::DeleteEveryObject();
}

void DeviceTest::SetUp()
{
    // A copy taken before the changes below; TearDown writes it back last.
    m_SavedCaps = GetGraphicsCaps();
    m_Scope = std::make_unique<ShaderPropertyTestScope>();
    m_Device = std::make_unique<TessaryTest::Device>();
    SetGfxDevice(m_Device.get());
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasFixedFunctionPasses = true;
    caps.hasRenderToTexture = true;
    caps.npotRenderTextures = 1;
    // The captured text is shared between tests, so what an earlier one printed is dropped first.
    TessaryTest::Console().clear();
    SetConsoleOutputHook(&TessaryTest::CaptureConsole);
    // Comes last, so the modules start with the device, the capabilities and the console capture
    // already in place.
    ObjectsTest::SetUp();
}

void DeviceTest::TearDown()
{
    // The base goes first, so objects and modules are taken down while the device is still
    // current.
    ObjectsTest::TearDown();
    SetConsoleOutputHook(nullptr);
    ResetSeamTable<TessaryShaderHooks>();
    // The global pointer is cleared before the device is destroyed, so it never points at a dead
    // one.
    SetGfxDevice(nullptr);
    m_Device.reset();
    m_Scope.reset();
    GetGraphicsCaps() = m_SavedCaps;
}

}  // namespace MaterialTest

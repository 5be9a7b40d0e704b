/*
 * Brings up an engine on a recording device for a test, makes the objects the test draws with, and
 * takes it all down again. SetUp starts the rig, then the modules, then the script mapper, because
 * each stands on the one before. Objects from the Make functions go into one list that TearDown
 * deletes, so a test must not delete them itself. The console functions share one text buffer, and
 * taking it empties it.
 */
#include "Runtime/Rendering/TestSupport/DrawCommandTestSupport.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"
#include "Runtime/Shaders/TexEnvTextureHooks.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/TextureObjects/TextureObjectsRegistration.h"

namespace DrawCommandTest {

void Fixture::SetUp()
{
    RegisterClasses();
    m_Rig.emplace();
    m_Rig->GetDevice().makeRenderSurfaces = true;
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.maxRenderTextureSize = 4096;
    caps.npotRenderTextures = 2;
    for (bool& supported : caps.renderTextureFormatSupport)
        supported = true;
    // The rig's fake shader lookups and textures give way to the shader assets' own and the real textures.
    m_Engine.Start(EngineModules());
    // A fatal assertion inside Start only returns from Start, so the failure has to be asked for
    // before anything is built on the modules.
    if (HasFatalFailure())
        return;
    m_Mapper = static_cast<ScriptMapper*>(
        CreateObjectFromClassID(ScriptMapper::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    GetManagerContext().SetManager(ManagerContext::kScriptMapper, m_Mapper);
    ClearLogMessageOnce();
}

void Fixture::TearDown()
{
    // The active texture may be one of those deleted below, so it is unbound first; likewise the
    // mapper leaves its slot before it is deleted.
    RenderTexture::SetActive(nullptr);
    GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
    // Newest first: a material is listed after its shader, so it goes before the shader it uses.
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        DeleteObject(*it);
    DeleteObject(m_Mapper);
    ClearLogMessageOnce();
    // The modules stop on the rig's device, before the rig puts the device and its fakes away.
    m_Engine.Stop();
    m_Rig.reset();
}

Vexil::Material& Fixture::MakeMaterial(const std::string& shaderSource)
{
    Shader* shader =
        static_cast<Shader*>(CreateObjectFromClassID(Shader::GetClassIDStatic(), 0, kMemShader, kCreateObjectDefault));
    m_Made.push_back(shader);
    shader->SetScriptAndParse(shaderSource);
    // The name comes out of the parsed source, so parsing has to come first.
    m_Mapper->AddShader(shader, shader->GetDeclaredName());
    Vexil::Material* material = Vexil::Material::CreateWithShader(shader, 0);
    m_Made.push_back(material);
    return *material;
}

Vexil::Material& Fixture::MakePassesMaterial(int passes)
{
    // For 2 passes the source becomes Shader "Test/Passes2" { SubShader { Pass { } Pass { } } };
    // for 0 the subshader stays empty.
    std::string source = "Shader \"Test/Passes" + std::to_string(passes) + "\" { SubShader { ";
    for (int i = 0; i < passes; ++i)
        source += "Pass { } ";
    return MakeMaterial(source + "} }");
}

RenderTexture& Fixture::MakeRenderTexture(int width, int height)
{
    auto* texture = static_cast<RenderTexture*>(
        CreateObjectFromClassID(RenderTexture::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->AwakeFromLoad(0);
    m_Made.push_back(texture);
    return *texture;
}

Mesh& Fixture::MakeMesh()
{
    Mesh* mesh =
        static_cast<Mesh*>(CreateObjectFromClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetVertices(positions, 3);
    const UInt16 triangle[3] = {0, 1, 2};
    mesh->SetIndexData(triangle, 3, 0, kPrimitiveTriangles, Mesh::kIndexData16Bit);
    m_Made.push_back(mesh);
    return *mesh;
}

std::string Fixture::TakeConsole()
{
    std::string text;
    text.swap(TessaryTest::Console());
    return text;
}

void Fixture::ExpectConsoleError(const char* error)
{
    // The text is taken even when the check fails, so a following call judges only newer messages.
    const std::string console = TakeConsole();
    if (error != nullptr)
        EXPECT_NE(console.find(error), std::string::npos) << console;
    else
        EXPECT_EQ(console, "");
}

size_t Fixture::ConsoleCount(const std::string& text) const
{
    const std::string& console = TessaryTest::Console();
    size_t count = 0;
    // Matches do not overlap, as each search resumes behind the last hit: "aa" in "aaaa" counts 2.
    // The text must not be empty.
    for (size_t at = console.find(text); at != std::string::npos; at = console.find(text, at + text.size()))
        ++count;
    return count;
}

RecordingGfxDevice& Fixture::Device() { return m_Rig->GetDevice(); }
Tessary::GlobalProperties& Fixture::Globals() { return *Tessary::GetGlobalProperties(); }

}  // namespace DrawCommandTest

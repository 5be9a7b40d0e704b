// A material coloured from script code, set up through the script pass call, draws a mesh renderer that a
// script filled, on the OpenGL ES 3 device over llvmpipe. Flat colours are exact.
#include "Runtime/ScriptingBindings/Internal/ImmediatePass.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptGLESRenderTest.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"

#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace VexilEngine {

namespace {

using Pixel = std::array<uint8_t, 4>;

// Positions straight through as clip-space coordinates; the colour from _Color.
constexpr char kColourShader[] =
    "Shader \"Test/ScriptColour\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) } SubShader { Pass { "
    "ZTest Always ZWrite Off Cull Off Program \"vp\" { SubProgram \"gles \" { Bind \"vertex\" Vertex "
    "\"!!GLES3#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\nvoid main() { gl_Position = "
    "vec4(_glesVertex.xyz, 1.0); }\n#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Color; out lowp vec4 fragColor;\n"
    "void main() { fragColor = _Color; }\n#endif\n\" } } } } }";

// Adds to the base test a draw of one renderer with a script material and a pixel read in
// clip-space coordinates.
class RenderingBindingsGLESTest : public ScriptGLESRenderTest {
protected:
    void DeleteMadeObjects() override
    {
        // Covers the three kinds of object the test makes outside its game object: material, mesh
        // and shader.
        DeleteObjectsOfClasses(
            {Vexil::Material::GetClassIDStatic(), ::Mesh::GetClassIDStatic(), ::Shader::GetClassIDStatic()});
        DestroyShaderPlaceholder();
    }

    // Clears to black, sets the material's first pass up from script code and draws the renderer with it.
    void Draw(Material* material, MeshRenderer* renderer)
    {
        // Opaque black, so a pixel the quad does not cover reads 0, 0, 0, 255.
        const float black[4] = {0, 0, 0, 1};
        Device().Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
        // Must come before the render: SetPass records the immediate pass whose channels Render
        // needs. A failed assertion leaves only this helper, and the test's own pixel checks still
        // run.
        ASSERT_TRUE(material->SetPass(0));
        const Bindings::ImmediatePass& pass = Bindings::CurrentImmediatePass();
        ASSERT_NE(pass.channels, nullptr);
        // Shows that the recorded pass comes from this material's shader and was not left by an
        // earlier call.
        EXPECT_EQ(pass.shaderInstanceID, material->get_shader()->GetInstanceID());
        static_cast<::Renderer*>(renderer->m_CachedPtr)->Render(0, *pass.channels);
    }
    // Maps clip space from -1..1 to 0..kSize: 0 lands on the middle pixel and -0.9 at a twentieth
    // of the width. A coordinate of 1 would give kSize, one past the last pixel.
    Pixel At(float x, float y) { return ReadPixel(int((x * 0.5f + 0.5f) * kSize), int((y * 0.5f + 0.5f) * kSize)); }
};

}  // namespace

TEST_F(RenderingBindingsGLESTest, AScriptSetMaterialColourShowsOnScreen)
{
    auto* mesh = ObjectTest::MakeObject<::Mesh>();
    mesh->Reset();
    // The shader uses positions as clip coordinates, so this quad fills the middle half of the
    // target along each axis, with no camera or transform involved.
    const Vector3f positions[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const SInt32 indices[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(positions, 4);
    mesh->SetIndexData(indices, 6, 0, kPrimitiveTriangles, 0);

    Vexil::GameObject& gameObject = m_Scripts.MakeObject("Quad");
    MeshFilter* filter = AddWrappedComponent<MeshFilter>(gameObject, ::MeshFilter::GetClassIDStatic());
    MeshRenderer* renderer = AddWrappedComponent<MeshRenderer>(gameObject, ::MeshRenderer::GetClassIDStatic());
    // The mesh and later the material are assigned through the script setters, so the draw depends
    // on those bindings too.
    filter->set_sharedMesh(static_cast<Mesh*>(GetOrCreateScriptingObject(mesh)));
    auto* shader = static_cast<Shader*>(GetOrCreateScriptingObject(MaterialTest::MakeShader(kColourShader)));
    auto* material = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
    material->CtorShader(shader);
    // Assigned as shared so that the first case, which sets the colour through the renderer's
    // sharedMaterial, changes the very material that Draw sets up.
    renderer->set_sharedMaterial(material);

    struct Case {
        const char* how;
        Color colour;
        Pixel expected;
    };
    // Each colour differs from the one before, from the black background and from the shader's
    // white default, so a set that had no effect would fail. Channels are only 0 or 1, which
    // convert exactly to 0 or 255.
    const Case kCases[] = {
        {"color", Color{0, 1, 0, 1}, Pixel{0, 255, 0, 255}},
        {"SetColor by ID", Color{1, 0, 1, 1}, Pixel{255, 0, 255, 255}},
        {"SetVector by name", Color{0, 0, 1, 1}, Pixel{0, 0, 255, 255}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.how);
        if (std::string(c.how) == "color")
            renderer->get_sharedMaterial()->set_color(c.colour);
        else if (std::string(c.how) == "SetColor by ID")
            material->SetColor(Shader::PropertyToID(Transil::String::New("_Color")), c.colour);
        else
            material->SetVector(Transil::String::New("_Color"),
                                Vector4{c.colour.r, c.colour.g, c.colour.b, c.colour.a});
        Draw(material, renderer);
        EXPECT_EQ(At(0, 0), c.expected);
        // This point lies outside the quad, whose edge is at -0.5, so it must still show the clear
        // colour. It rules out a draw that floods the whole target.
        EXPECT_EQ(At(-0.9f, -0.9f), (Pixel{0, 0, 0, 255}));
    }
}

}  // namespace VexilEngine

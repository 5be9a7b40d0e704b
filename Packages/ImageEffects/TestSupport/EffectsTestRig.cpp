/*
 * Builds a small scene for image effect tests, renders it frame by frame and reads pixels back.
 * SetUp makes the shader mapper, the picture quad, the camera and last the player loop, and
 * DeleteMadeObjects takes them down in a fixed order. Between the two, a test adds effects to the
 * camera, calls RunFrames and then inspects pixels or textures. RunFrames also appends to m_Pool,
 * which ExpectPoolSteady judges afterwards. The helpers that fill or read a render texture change
 * the active target and leave it changed.
 */
#include "Packages/ImageEffects/TestSupport/EffectsTestRig.h"

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Player/PlayerRenderHooks.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptArray.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include "Platform/Transil/String.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace EffectsTest {

using namespace VexilEngine;

// Rows run from the bottom, four bytes a pixel. In a picture 256 wide, (128, 96) starts at byte
// (96 * 256 + 128) * 4 = 98816. x and y must lie inside the picture.
std::array<uint8_t, 4> Picture::At(int x, int y) const
{
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

int Picture::MaxDifference(const Picture& other) const
{
    // Two bytes differ by 255 at most, so 256 can't be mistaken for a real difference. Comparing
    // the buffer sizes too keeps the loop inside both vectors.
    if (width != other.width || height != other.height || rgba.size() != other.rgba.size())
        return 256;
    int worst = 0;
    for (size_t i = 0; i < rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(rgba[i]) - int(other.rgba[i])));
    return worst;
}

// Four bands of equal height, chosen by y * 4 / size. The dot's place is fixed and doesn't scale:
// at size 256 the black band is rows 64 to 127 and holds the dot's row, 96. The ramp divides by
// size - 1, so size must be above 1.
Picture TestPicture(int size)
{
    Picture picture{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
    static const uint8_t kPanels[8][3] = {{255, 0, 0},     {0, 255, 0},   {0, 0, 255},   {255, 255, 255},
                                          {128, 128, 128}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * size + x) * 4];
            const int band = y * 4 / size;  // 0 bottom .. 3 top
            p[3] = 255;
            if (band == 3) {
                // At size 256 each panel is 32 pixels wide: x = 100 gives 800 / 256 = 3, the white
                // one.
                const uint8_t* c = kPanels[x * 8 / size];
                p[0] = c[0];
                p[1] = c[1];
                p[2] = c[2];
            } else if (band == 2) {
                // Dividing by size - 1 makes the last column exactly 255; at size 256 the grey
                // equals x.
                p[0] = p[1] = p[2] = static_cast<uint8_t>(x * 255 / (size - 1));
            } else if (band == 1) {
                p[0] = p[1] = p[2] = (x == kDotX && y == kDotY) ? 255 : 0;
            } else {
                // The channels change at different rates along x and y, so neighbouring pixels
                // differ. At (10, 4) the colour is (82, 100, 253).
                p[0] = static_cast<uint8_t>((x * 7 + y * 3) % 256);
                p[1] = static_cast<uint8_t>((x * 2 + y * 5 + 60) % 256);
                p[2] = static_cast<uint8_t>((255 - x + y * 2) % 256);
            }
        }
    }
    return picture;
}

namespace {

// A file that can't be opened gives an empty string, which ShaderFromFile checks for. Binary mode
// keeps the bytes as they are.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void EffectsRig::SetUp()
{
    ScriptGLESRenderTest::SetUp();
    // When the base class isn't ready, nothing below is built and m_Camera, m_Mapper and m_Loop
    // stay null.
    if (!m_Ready)
        return;
    GetCameraManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
    m_Mapper = ObjectTest::MakeObject<ScriptMapper>();
    // The context holds a plain pointer to the mapper, so DeleteMadeObjects must clear this slot
    // before deleting it.
    GetManagerContext().SetManager(ManagerContext::kScriptMapper, m_Mapper);
    m_Mapper->AddShader(MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource("Internal-BlitCopy.shader")),
                        "Hidden/BlitCopy");
    ::Shader* unlit = MaterialTest::MakeShader(MaterialTest::BuiltinShaderSource("Unlit.shader"));
    m_Mapper->AddShader(unlit, "Vexil/Unlit");

    // The test picture on a quad filling the camera's view, point-filtered, one texel a pixel.
    const Picture picture = TestPicture(kSize);
    auto* texture = Transil::New<VexilEngine::Texture2D>(kSize, kSize, VexilEngine::Texture2D::kFormatARGB32, false);
    auto* texels = Transil::Array<Color32>::New(kSize * kSize);
    for (int i = 0; i < kSize * kSize; ++i)
        (*texels)[i] = Color32{picture.rgba[size_t(i) * 4], picture.rgba[size_t(i) * 4 + 1],
                               picture.rgba[size_t(i) * 4 + 2], picture.rgba[size_t(i) * 4 + 3]};
    texture->SetPixels32(texels);
    texture->set_filterMode(0);
    texture->set_wrapMode(1);
    // SetPixels32 changes only the texture's own copy of the pixels; Apply uploads them for
    // drawing.
    texture->Apply();
    auto* mesh = Transil::New<VexilEngine::Mesh>();
    // Corners go bottom left, top left, top right, bottom right, and the uvs follow the same
    // order. Texture row 0 therefore lands at the bottom of the screen, as in Picture, and frames
    // can be compared without a flip.
    mesh->set_vertices(ArrayOf<Vector3>({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}));
    mesh->set_uv(ArrayOf<Vector2>({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    const Color32 white{255, 255, 255, 255};
    mesh->set_colors32(ArrayOf<Color32>({white, white, white, white}));
    mesh->set_triangles(ArrayOf<int32_t>({0, 1, 2, 0, 2, 3}));
    auto* material = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
    material->CtorShader(static_cast<VexilEngine::Shader*>(GetOrCreateScriptingObject(unlit)));
    material->set_mainTexture(texture);
    Vexil::GameObject& panel = m_Scripts.MakeObject("Picture");
    auto* panelObject = static_cast<GameObject*>(GetOrCreateScriptingObject(&panel));
    panelObject->get_transform()->set_position(Vector3{0, 0, 5});
    panelObject->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
    panelObject->AddComponent<MeshRenderer>()->set_sharedMaterial(material);

    Vexil::GameObject& holder = m_Scripts.MakeObject("Main Camera");
    m_CameraObject = static_cast<GameObject*>(GetOrCreateScriptingObject(&holder));
    m_Camera = m_CameraObject->AddComponent<VexilEngine::Camera>();
    m_Camera->set_clearFlags(VexilEngine::CameraClearFlags::SolidColor);
    m_Camera->set_orthographic(true);
    // An orthographic size of 1 shows y from -1 to 1, just the height of the quad. With a square
    // window the width fits too, so changing this or the quad breaks the match of texels to
    // pixels.
    m_Camera->set_orthographicSize(1);
    m_Loop = std::make_unique<LifecycleTest::TestPlayerLoop>();
}

// The order matters: the loop goes first, then the game objects, then the assets they used, and
// the mapper last.
void EffectsRig::DeleteMadeObjects()
{
    m_Loop.reset();
    // Roots are kept as instance IDs, so one that a test has already destroyed is simply not found
    // and is skipped.
    for (SInt32 id : m_Scripts.m_Roots)
        if (::Object* root = GetInstanceIDMap()->FindObject(id))
            DestroyGameObjectHierarchy(*static_cast<Vexil::GameObject*>(root));
    m_Scripts.m_Roots.clear();
    // The pool must let go of its textures before the sweep below deletes the render textures by
    // class.
    GetTemporaryRenderTexturePool().ReleaseAll();
    DeleteObjectsOfClasses({Vexil::Material::GetClassIDStatic(), ::RenderTexture::GetClassIDStatic(),
                            ::Shader::GetClassIDStatic(), ::Mesh::GetClassIDStatic(), ::Texture2D::GetClassIDStatic()});
    GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
    DeleteObject(m_Mapper);
}

VexilEngine::Shader* EffectsRig::ShaderFromSource(const std::string& source)
{
    ::Shader* shader = MaterialTest::MakeShader(source);
    // The mapper entry uses the name the shader itself carries, not the file name.
    m_Mapper->AddShader(shader, shader->GetName());
    return static_cast<VexilEngine::Shader*>(GetOrCreateScriptingObject(shader));
}

VexilEngine::Shader* EffectsRig::ShaderFromFile(const std::string& path)
{
    const std::string source = ReadFile(path);
    // A failed expectation is recorded with the path, but the function carries on and builds a
    // shader from the empty text.
    EXPECT_FALSE(source.empty()) << path;
    return ShaderFromSource(source);
}

VexilEngine::Shader* EffectsRig::EffectShader(const char* file)
{
    return ShaderFromFile(std::string(VEXIL_IMAGE_EFFECTS_SHADERS) + "/" + file);
}

VexilEngine::Texture* EffectsRig::WhiteTexture()
{
    auto* texture = Transil::New<VexilEngine::Texture2D>(1, 1, VexilEngine::Texture2D::kFormatARGB32, false);
    texture->SetPixels32(ArrayOf<Color32>({{255, 255, 255, 255}}));
    texture->Apply();
    return texture;
}

// glReadPixels reads from the read framebuffer, while drawing goes to the draw framebuffer. The
// draw binding is therefore bound for reading during the call and the earlier read binding put
// back, so the renderer's state is as before.
Picture EffectsRig::ActiveTargetPixels(int width, int height)
{
    Picture picture{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    GLint previous = 0, draw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(draw));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    return picture;
}

// The clear touches colour only, as the target has no depth buffer. The new target is left active,
// so later draws go into it.
VexilEngine::RenderTexture* EffectsRig::FilledTarget(int width, int height, int32_t format, VexilEngine::Color fill)
{
    auto* target =
        static_cast<VexilEngine::RenderTexture*>(Transil::NewObject(VexilEngine::RenderTexture::StaticClass()));
    target->Ctor(width, height, 0, format);
    VexilEngine::Graphics::SetRenderTarget(target);
    VexilEngine::GL::Clear(false, true, fill);
    return target;
}

std::array<float, 4> EffectsRig::FloatPixel(VexilEngine::RenderTexture* target)
{
    // Activating the target binds it for drawing, which is how its framebuffer is found below. It
    // stays active after the call.
    VexilEngine::RenderTexture::set_active(target);
    std::array<float, 4> pixel{};
    GLint previous = 0, draw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(draw));
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_FLOAT, pixel.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    return pixel;
}

// AddScript works on the native game object, so the camera object's wrapper is turned back into it
// through its instance ID. The caller gets the wrapper of the new component.
VexilEngine::TransilBehaviour* EffectsRig::AddEffectOfClass(Transil::Class* klass)
{
    Vexil::GameObject& holder =
        *static_cast<Vexil::GameObject*>(GetInstanceIDMap()->FindObject(m_CameraObject->GetInstanceID()));
    ::Object* native = m_Scripts.AddScript(holder, klass);
    EXPECT_NE(native, nullptr);
    return static_cast<VexilEngine::TransilBehaviour*>(GetOrCreateScriptingObject(native));
}

// Scripts run first, then renderers are updated, then offscreen cameras draw before the screen's.
// Pool counts are taken after the end-of-frame step, when effects should have returned their
// temporaries. They add up over calls: RunFrames(2) twice leaves four entries.
void EffectsRig::RunFrames(int n)
{
    for (int i = 0; i < n; ++i) {
        m_Loop->Frame();
        const PlayerRenderHooks& render = GetPlayerRenderHooks();
        render.updateAllRenderers();
        render.renderOffscreenCameras();
        render.renderCameras();
        render.endOfFrameRenderers();
        TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
        m_Pool.push_back({pool.InUseCount(), pool.GetCreationCount()});
    }
}

VexilEngine::RenderTexture* EffectsRig::RenderIntoTexture(int width, int height)
{
    auto* target =
        static_cast<VexilEngine::RenderTexture*>(Transil::NewObject(VexilEngine::RenderTexture::StaticClass()));
    target->Ctor(width, height, 24);
    // The camera keeps this target for later frames, so Frame no longer shows what it draws.
    m_Camera->set_targetTexture(target);
    return target;
}

bool EffectsRig::TextureOfSizeExists(int width, int height, int format)
{
    std::vector<::Object*> textures;
    FindObjectsOfType(::RenderTexture::GetClassIDStatic(), &textures, false);
    for (::Object* object : textures) {
        auto* texture = static_cast<::RenderTexture*>(object);
        if (texture->GetWidth() == width && texture->GetHeight() == height &&
            (format < 0 || int(texture->GetColorFormat()) == format))
            return true;
    }
    return false;
}

size_t EffectsRig::LiveRenderTextures()
{
    std::vector<::Object*> textures;
    FindObjectsOfType(::RenderTexture::GetClassIDStatic(), &textures, false);
    return textures.size();
}

size_t EffectsRig::PoolTextures()
{
    const TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    return pool.InUseCount() + pool.FreeCount();
}

// The first two frames may still fill the pool. Creation counts of 3, 5, 5, 5 pass, while 3, 5, 6
// fail at frame 2. With no frames recorded nothing is checked.
void EffectsRig::ExpectPoolSteady()
{
    for (size_t i = 0; i < m_Pool.size(); ++i) {
        EXPECT_EQ(m_Pool[i].inUse, 0u) << "frame " << i;
        if (i >= 2) {
            EXPECT_EQ(m_Pool[i].created, m_Pool[i - 1].created) << "frame " << i;
        }
    }
}

Picture EffectsRig::Frame()
{
    Picture picture{kSize, kSize, std::vector<uint8_t>(size_t(kSize) * kSize * 4)};
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    // Reads the rig's own framebuffer, whatever is bound for drawing, unlike ActiveTargetPixels.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer->framebuffer);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    return picture;
}

}  // namespace EffectsTest

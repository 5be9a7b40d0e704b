#pragma once
// The effects' rig: the script runtime over the OpenGL ES device on llvmpipe at level 2 or 3, a camera game object
// "Main Camera" looking at the fixed test picture on a full-screen quad (flat panels, a grey ramp, one white pixel on
// black, a colour field), the effects' shaders made from their sources in Content/Packages/ImageEffects, frames run
// through the player's loop and read back, and the temporary pool's counts after every frame.
//
//     auto* sepia = AddEffect<CameraFx::SepiaToneEffect>();
//     sepia->shader = EffectShader("SepiaTone.shader");
//     RunFrames(2);
//     EXPECT_EQ(Frame(), ...);
#include "Runtime/ScriptingBindings/TestSupport/ScriptGLESRenderTest.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ScriptMapper;
namespace LifecycleTest {
class TestPlayerLoop;
}

namespace EffectsTest {

// RGBA rows from the bottom, width x height.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::array<uint8_t, 4> At(int x, int y) const;
    // The largest difference of any channel of any pixel (a size mismatch counts as 256).
    int MaxDifference(const Picture& other) const;
};

// The test picture the scene shows, size x size: the top quarter eight flat panels (red, green, blue, white,
// mid grey, yellow, cyan, magenta), then a horizontal grey ramp 0..255, then black with one white pixel at
// (size / 2, size / 4), and at the bottom a field of colours that vary on every channel.
Picture TestPicture(int size);
// The pixel the white dot of the test picture sits at.
constexpr int kDotX = 128, kDotY = 96;

// Pool counts after one frame.
struct PoolCounts {
    size_t inUse;
    int32_t created;
};

class EffectsRig : public ScriptGLESRenderTest {
protected:
    explicit EffectsRig(int api) : ScriptGLESRenderTest(api) {}
    void SetUp() override;
    void DeleteMadeObjects() override;

    // The script wrapper of a shader made from Content/Packages/ImageEffects/<file> and registered under its name.
    VexilEngine::Shader* EffectShader(const char* file);
    // A shader made from a source text (a test's own), or from a file.
    VexilEngine::Shader* ShaderFromSource(const std::string& source);
    VexilEngine::Shader* ShaderFromFile(const std::string& path);
    // A 1 x 1 opaque white texture.
    VexilEngine::Texture* WhiteTexture();
    // The pixels of the bound draw framebuffer (the active render texture after drawing into it).
    Picture ActiveTargetPixels(int width = kSize, int height = kSize);
    // A render texture of the size and format filled with the colour (a half-float one keeps values above 1).
    static VexilEngine::RenderTexture* FilledTarget(int width, int height, int32_t format, VexilEngine::Color fill);
    // The first pixel of a render texture of four float or half-float channels, as floats.
    static std::array<float, 4> FloatPixel(VexilEngine::RenderTexture* target);
    // A script component of the class on the camera's game object.
    template <class T>
    T* AddEffect()
    {
        return static_cast<T*>(AddEffectOfClass(T::StaticClass()));
    }
    VexilEngine::TransilBehaviour* AddEffectOfClass(Transil::Class* klass);
    // n frames of the player's loop, each with its rendering; the pool's counts recorded after each.
    void RunFrames(int n);
    // The screen as the last frame left it.
    Picture Frame();
    // The camera renders into a new render texture of the size (effects then get sources of that size).
    VexilEngine::RenderTexture* RenderIntoTexture(int width, int height);
    // Whether a render texture of the size (and format, -1 any) exists: the pool keeps the temporaries a frame took.
    static bool TextureOfSizeExists(int width, int height, int format = -1);
    // The live render textures, and those of them the temporary pool holds (in use or free).
    static size_t LiveRenderTextures();
    static size_t PoolTextures();
    // Every frame recorded gave its temporaries back, and from the third on made none.
    void ExpectPoolSteady();

    VexilEngine::Camera* m_Camera = nullptr;
    VexilEngine::GameObject* m_CameraObject = nullptr;
    std::vector<PoolCounts> m_Pool;
    ScriptMapper* m_Mapper = nullptr;
    std::unique_ptr<LifecycleTest::TestPlayerLoop> m_Loop;
};

}  // namespace EffectsTest

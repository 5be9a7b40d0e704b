#pragma once
// The materials' test rig: the object model with the shader assets, the shader runtime on the recording device
// (programs whose sources say how they compile), the console captured, and shaders made from source text.
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Tessary/TestSupport/TessaryTestSupport.h"
#include "Runtime/Textures/Texture.h"

#include <memory>
#include <string>

class Shader;
namespace Vexil {
class Material;
}

namespace MaterialTest {

// The least texture: RGBA pixels of one row, uploaded on request, point-sampled and repeating.
class PixelTexture : public Texture {
    VEXIL_DECLARE_OBJECT_CLASS(PixelTexture, Texture)
public:
    PixelTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}
    static PixelTexture* Make();
    TextureDimension GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(PixelImageView&, int) const override { return false; }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return 1; }
    int32_t CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    // On the current device.
    void Upload(const std::vector<UInt8>& rgba);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    int32_t m_Width = 1;
};
// Its class lifecycle, before the class registry is built.
void RegisterPixelTexture();

// A shader object holding the source, parsed (a shader that does not parse is still made).
Shader* MakeShader(const std::string& source);
// The source of one of the engine's built-in shaders, as the built-in data holds it.
std::string BuiltinShaderSource(const char* file);
// A test shader of one OpenGL ES 3 pass drawing every triangle, positions straight through as clip-space
// coordinates, around a fragment body that sets `color`: the declarations and bodies are the caller's, and so is
// the pass's state before its "ZWrite Off Cull Off" (no depth test unless it says otherwise).
std::string ClipSpaceShaderSource(const char* name, const std::string& properties, const std::string& binds,
                                  const std::string& vertexDecl, const std::string& vertexBody,
                                  const std::string& fragmentDecl, const std::string& fragmentBody,
                                  const std::string& state = "ZTest Always");
// The built-in error shader made from the engine's source and found through the built-in resources, as the
// player's start-up finds it.
Shader* LoadErrorShader();
// Deletes every live object, materials first (the object system's clean-up leaves them), and the placeholder
// form of failed shaders: no process-wide pointer of the shaders outlives its test.
void DeleteAllObjects();

// The object model and the shader assets' module (the classes registered and their hooks installed), in the
// gamma colour space.
class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    EngineTestScope m_Engine;

    static void SetColorSpace(int colorSpace);
};

// The same on the recording device, with the shader runtime's test capabilities.
class DeviceTest : public ObjectsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ShaderPropertyTestScope> m_Scope;
    std::unique_ptr<TessaryTest::Device> m_Device;
    GraphicsCaps m_SavedCaps;
};

}  // namespace MaterialTest

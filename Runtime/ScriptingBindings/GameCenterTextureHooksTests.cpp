// The platform layer's Game Center textures as the rendering side makes them: engine Texture2D objects behind
// their script wrappers, a refused size kept without pixels, and PNG bytes loaded at the image's size.
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Platform/iOS/PlatformGameCenterHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace {

class GameCenterTextureHooksTest : public RuntimeBindingsTest {
protected:
    void SetUp() override { RuntimeBindingsTest::SetUp(); }
    void TearDown() override
    {
        for (Texture2D* texture : m_Made)
            DeleteObject(texture);
        ResetPlatformLayerHooks();
        ScriptBehaviourTest::TearDown();
        CleanupDefaultResourceRegistry();
    }

    // A texture through the seam, and the engine object behind its wrapper.
    Texture2D* Create(int width, int height, bool& sized, ScriptingObjectPtr* wrapper = nullptr)
    {
        ScriptingObjectPtr made = GetPlatformGameCenterHooks().createTexture(width, height, 5, sized);
        auto* texture = static_cast<Texture2D*>(ScriptingObjectGetCachedPtr(made));
        if (texture != nullptr)
            m_Made.push_back(texture);
        if (wrapper != nullptr)
            *wrapper = made;
        return texture;
    }

    std::vector<Texture2D*> m_Made;
};

TEST_F(GameCenterTextureHooksTest, ThePlaceholderIsA76By76ARGB32TextureWithoutMipmaps)
{
    bool sized = false;
    Texture2D* texture = Create(76, 76, sized);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(sized);
    EXPECT_EQ(texture->GetDataWidth(), 76);
    EXPECT_EQ(texture->GetDataHeight(), 76);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(texture->CountMipmaps(), 1);
    EXPECT_EQ(texture->GetImageCount(), 1);
}

TEST_F(GameCenterTextureHooksTest, ARefusedSizeStillGivesATextureAndPNGBytesLoadAtTheImagesSize)
{
    bool sized = true;
    LogCapture log;
    EXPECT_NE(Create(20000, 76, sized), nullptr);
    EXPECT_FALSE(sized);
    log.Stop();

    // A 3x2 PNG made from a texture of our own.
    Texture2D* source = Create(3, 2, sized);
    ASSERT_NE(source, nullptr);
    dynamic_array<uint8_t> png;
    ASSERT_TRUE(source->EncodeTo(png, Texture2D::kEncodePNG, 75));

    ScriptingObjectPtr wrapper = nullptr;
    Texture2D* photo = Create(64, 64, sized, &wrapper);
    ASSERT_NE(photo, nullptr);
    EXPECT_TRUE(GetPlatformGameCenterHooks().loadImageIntoTexture(wrapper, png.data(), png.size()));
    EXPECT_EQ(photo->GetDataWidth(), 3);
    EXPECT_EQ(photo->GetDataHeight(), 2);
    EXPECT_FALSE(GetPlatformGameCenterHooks().loadImageIntoTexture(nullptr, png.data(), png.size()));
}

}  // namespace

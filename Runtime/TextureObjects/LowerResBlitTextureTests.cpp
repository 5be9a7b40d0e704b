/*
 * Drives the blit texture through the device's hook table, with a fresh screen manager installed
 * for each test. The first test prepares twice and checks that the instance and ID stay while size
 * and flip change, then that a reload of all textures touches neither. The second removes the
 * manager and expects the neutral answers, zero and false.
 */
#include "Runtime/TextureObjects/LowerResBlitTexture.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Player/PlayerTextureHooks.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LowerResBlitTextureTest : public Texture2DTest {
protected:
    void SetUp() override
    {
        Texture2DTest::SetUp();
        m_Screen = std::make_unique<ScreenManager>();
        SetScreenManager(m_Screen.get());
    }
    void TearDown() override
    {
        // The screen manager keeps its instance for the process: the test deletes it.
        DeleteObject(m_Screen->GetLowerResBlitTexture());
        // The global pointer is cleared before the manager is freed, so nothing can reach a dead
        // manager through it during the rest of the tear-down.
        SetScreenManager(nullptr);
        m_Screen.reset();
        ResetSeamTable<PlayerTextureHooks>();
        Texture2DTest::TearDown();
    }
    std::unique_ptr<ScreenManager> m_Screen;
};

TEST_F(LowerResBlitTextureTest, PresentsReuseTheScreenManagersOneInstanceAtTheirSize)
{
    const GfxTextureHooks& device = GetGfxTextureHooks();
    const int32_t id = device.prepareLowerResBlitTexture(640, 480, false);
    Texture* texture = m_Screen->GetLowerResBlitTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(id, 0);
    EXPECT_EQ(id, texture->GetTextureID());
    EXPECT_EQ(texture->GetClassID(), Texture::GetClassIDStatic());
    EXPECT_EQ(texture->GetHideFlags(), 61u);
    EXPECT_NE(texture->GetInstanceID(), 0);
    EXPECT_EQ(InstanceIDToObject(texture->GetInstanceID(), 0), texture);
    EXPECT_EQ(texture->GetDataWidth(), 640);
    EXPECT_FLOAT_EQ(texture->GetTexelSize()[1], 1.0f / 480);
    EXPECT_FALSE(device.isFlippedLowerResBlitTexture(id));

    // Another size, upside down: the same instance and ID, the new size, a negative vertical texel.
    EXPECT_EQ(device.prepareLowerResBlitTexture(320, 240, true), id);
    EXPECT_EQ(m_Screen->GetLowerResBlitTexture(), texture);
    EXPECT_EQ(texture->GetDataHeight(), 240);
    EXPECT_FLOAT_EQ(texture->GetTexelSize()[0], 1.0f / 320);
    EXPECT_FLOAT_EQ(texture->GetTexelSize()[1], -1.0f / 240);
    EXPECT_TRUE(device.isFlippedLowerResBlitTexture(id));
    // The instance is still flipped here, so the false answer comes from the ID comparison alone.
    EXPECT_FALSE(device.isFlippedLowerResBlitTexture(id + 1));

    // Reloading every texture leaves it as it is: it has nothing to upload or unload.
    m_Device->ClearRecord();
    // The record was emptied just before, so an upload or deletion found below could come only
    // from this reload.
    Texture::ReloadAll(true, true, true, false);
    EXPECT_EQ(texture->GetDataWidth(), 320);
    EXPECT_FLOAT_EQ(texture->GetTexelSize()[1], -1.0f / 240);
    EXPECT_TRUE(m_Device->uploads.empty());
    EXPECT_TRUE(m_Device->deleted.empty());
}

TEST_F(LowerResBlitTextureTest, WithoutAScreenManagerThereIsNone)
{
    SetScreenManager(nullptr);
    // The fixture's manager still exists but is no longer installed; the hooks must go by the
    // installed pointer.
    EXPECT_EQ(GetGfxTextureHooks().prepareLowerResBlitTexture(64, 64, false), 0);
    EXPECT_FALSE(GetGfxTextureHooks().isFlippedLowerResBlitTexture(0));
}

}  // namespace

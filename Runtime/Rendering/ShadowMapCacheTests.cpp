/*
 * Checks who holds a pooled shadow texture by watching the pool's counts, first with a cache used
 * directly, then through a camera whose render loop is replaced by two passes sharing one light.
 * The fixture supplies the textures and recognisable matrices; file-level counters carry results
 * out of the replacement loop.
 */
#include "Runtime/Rendering/ShadowMapCache.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/TestSupport/CameraTestSupport.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Cameras, and the pool's render textures (which need no device until they are drawn into).
class ShadowMapCacheTest : public CameraTest::CameraFixture {
protected:
    void RegisterClasses() override
    {
        SetClassLifecycleCallbacks(Texture::GetClassIDStatic(), &Texture::RegisterClass, nullptr, nullptr, nullptr);
        SetClassLifecycleCallbacks(RenderTexture::GetClassIDStatic(), &RenderTexture::RegisterClass, nullptr, nullptr,
                                   nullptr);
    }
    void TearDown() override
    {
        DestroyTemporaryRenderTexturePool();
        CameraFixture::TearDown();
    }
    static RenderTexture* TakeMap(int size = 256)
    {
        return GetTemporaryRenderTexturePool().Get(size, size, 1, kRTFormatDepth, 0, RenderTexture::kReadWriteDefault,
                                                   1);
    }
    // Matrix i moves x by first + i, so element (0, 3) tells the sets apart: first = 1 gives 1, 2,
    // 3, 4 and first = 10 gives 10 to 13.
    static void Matrices(float first, Matrix4x4f (&out)[4])
    {
        for (int i = 0; i < 4; ++i)
            out[i].SetTranslate(Vector3f(first + float(i), 0, 0));
    }
};

}  // namespace

TEST_F(ShadowMapCacheTest, ASecondInsertKeepsTheFirstAndItsTextureGoesBack)
{
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    ShadowMapCache cache;
    RenderTexture* first = TakeMap();
    RenderTexture* second = TakeMap();
    RenderTexture* other = TakeMap(512);
    ASSERT_TRUE(first != nullptr && second != nullptr && other != nullptr);
    ASSERT_EQ(pool.InUseCount(), 3u);
    Matrix4x4f matrices[4], later[4];
    Matrices(1, matrices);
    Matrices(10, later);
    ShadowCascadeData cascades;
    cascades.cascadeCount = 4;
    cascades.splitDistances[4] = 50.0f;

    LogCapture log;
    EXPECT_TRUE(cache.Insert(7, cascades, first, matrices));
    // The refused call offers different cascades and matrices as well, so the checks on the entry
    // below also show that nothing of it was overwritten.
    EXPECT_FALSE(cache.Insert(7, ShadowCascadeData(), second, later));
    EXPECT_EQ(pool.InUseCount(), 2u);                                  // the second is free again
    EXPECT_FALSE(cache.Insert(7, ShadowCascadeData(), first, later));  // the stored texture stays out
    EXPECT_EQ(pool.InUseCount(), 2u);
    EXPECT_TRUE(cache.Insert(-3, ShadowCascadeData(), other, later));
    EXPECT_EQ(cache.Find(0), nullptr);
    const CachedShadowMap* entry = cache.Find(7);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->texture, first);
    EXPECT_EQ(entry->lightInstanceID, 7);
    // 1 + 3 from the first set; the later set would have left 13 here.
    EXPECT_EQ(entry->worldToShadow[3].Get(0, 3), 4.0f);
    EXPECT_EQ(entry->cascades.cascadeCount, 4);
    EXPECT_EQ(entry->cascades.splitDistances[4], 50.0f);

    // Each stored texture goes back once (a second release would be logged), and the pool holds none in use.
    cache.Clear();
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(pool.InUseCount(), 0u);
    // One texture came back from the refused insert and two from Clear.
    EXPECT_EQ(pool.FreeCount(), 3u);
    // Clearing an empty cache must release nothing; the log check after it covers both calls.
    cache.Clear();
    EXPECT_EQ(log.Stop(), "");
}

namespace {

// The replacement loop is a plain function without access to the fixture, so it reports through
// these; the test zeroes them before rendering.
int s_ShadowMapsRendered = 0;
size_t s_InUseDuringRender = 0;

// Two passes that both need light 7's map: the first renders it into the camera's cache, the second finds it.
void RenderTwoShadowedPasses(Camera& camera, CameraCullResults&)
{
    ShadowMapCache& cache = camera.GetShadowMapCache();
    for (int pass = 0; pass < 2; ++pass) {
        if (cache.Find(7) != nullptr)
            continue;
        Matrix4x4f matrices[4];
        for (Matrix4x4f& m : matrices)
            m.SetIdentity();
        cache.Insert(
            7, ShadowCascadeData(),
            GetTemporaryRenderTexturePool().Get(256, 256, 1, kRTFormatDepth, 0, RenderTexture::kReadWriteDefault, 1),
            matrices);
        ++s_ShadowMapsRendered;
    }
    // Sampled while the loop still runs, because the count is back at 0 once RenderStandalone
    // returns.
    s_InUseDuringRender = GetTemporaryRenderTexturePool().InUseCount();
}

}  // namespace

TEST_F(ShadowMapCacheTest, ACameraRendersALightsMapOnceAndGivesItBackAfterTheRender)
{
    Camera& camera = MakeCamera("shadowed");
    s_ShadowMapsRendered = 0;
    s_InUseDuringRender = 0;
    SetCameraRenderLoopForTests(&RenderTwoShadowedPasses);
    camera.RenderStandalone(kRenderFlagSetRenderTarget, 0, "");
    EXPECT_EQ(s_ShadowMapsRendered, 1);
    EXPECT_EQ(s_InUseDuringRender, 1u);
    EXPECT_EQ(camera.GetShadowMapCache().GetCount(), 0u);
    EXPECT_EQ(GetTemporaryRenderTexturePool().InUseCount(), 0u);
    // The next render of the camera renders it again.
    camera.RenderStandalone(kRenderFlagSetRenderTarget, 0, "");
    // The counter is not reset between the renders, so 1 + 1 = 2. Had the entry outlived the first
    // render, Find would have hit and the count would still be 1.
    EXPECT_EQ(s_ShadowMapsRendered, 2);
    EXPECT_EQ(GetTemporaryRenderTexturePool().InUseCount(), 0u);
}

/*
 * Exercises the temporary render texture pool through its public calls, checking object identity,
 * the free, in-use and creation counts, and whether an instance ID still resolves. The fixture
 * builds a new process-wide pool for each test and destroys it afterwards, so counters and texture
 * names start over. Reuse shows up as the same pointer coming back with the creation count
 * unchanged. Camera size and colour space are supplied through replaceable hooks, which are put
 * back after use.
 */
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Player/PlayerTextureHooks.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/RenderTextureCameraHooks.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Render texture support is switched on for all formats with sides up to 4096, so a null from Get
// in these tests comes from the pool's own checks on the request.
class TemporaryRenderTexturePoolTest : public Texture2DTest {
protected:
    void SetUp() override
    {
        Texture2DTest::SetUp();
        Caps().hasRenderToTexture = true;
        Caps().maxRenderTextureSize = 4096;
        Caps().npotRenderTextures = 2;
        for (bool& supported : Caps().renderTextureFormatSupport)
            supported = true;
        CreateTemporaryRenderTexturePool();
    }
    void TearDown() override
    {
        // The pool goes first, so its textures are destroyed while the base fixture is still set
        // up. The camera hooks are then reset so that a fake camera does not reach the next test.
        DestroyTemporaryRenderTexturePool();
        ResetSeamTable<RenderTextureCameraHooks>();
        Texture2DTest::TearDown();
    }
    TemporaryRenderTexturePool& Pool() { return GetTemporaryRenderTexturePool(); }
    // Shorthand with 24-bit depth and the default read/write mode fixed. Tests that vary those
    // call the pool directly.
    RenderTexture* Get(SInt32 width, SInt32 height, uint32_t options = 0, SInt32 aa = 1,
                       RenderTextureFormat format = kRTFormatARGB32)
    {
        return Pool().Get(width, height, kDepthFormat24, format, options, RenderTexture::kReadWriteDefault, aa);
    }
    // Takes an ID rather than a pointer, so it can be asked about a texture that has already been
    // destroyed.
    static bool Alive(SInt32 instanceID) { return InstanceIDToObject(instanceID, 0) != nullptr; }
};

// The second request cannot reuse the first texture, which is still on loan, so two are created
// and numbered 1 and 2.
TEST_F(TemporaryRenderTexturePoolTest, HandsOutDistinctNamedTexturesAndReusesAReleasedOne)
{
    RenderTexture* first = Get(256, 256);
    RenderTexture* second = Get(256, 256);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_STREQ(first->GetName(), "TempBuffer 1 256x256");
    EXPECT_STREQ(second->GetName(), "TempBuffer 2 256x256");
    EXPECT_EQ(first->GetHideFlags(), 61u);
    EXPECT_EQ(Pool().InUseCount(), 2u);

    // A released texture comes back for the same description, its sampling reset.
    first->GetSettings() = {kTexFilterTrilinear, 4, 1.0f, kTexWrapRepeat};
    Pool().Release(first);
    EXPECT_EQ(Pool().FreeCount(), 1u);
    EXPECT_EQ(Get(256, 256), first);
    // Clamp and zero anisotropy are set explicitly by the pool; the bilinear filter and zero mip
    // bias come from default-constructed settings.
    EXPECT_EQ(first->GetSettings().m_WrapMode, kTexWrapClamp);
    EXPECT_EQ(first->GetSettings().m_FilterMode, kTexFilterBilinear);
    EXPECT_EQ(first->GetSettings().m_Aniso, 0);
    EXPECT_FLOAT_EQ(first->GetSettings().m_MipBias, 0.0f);
    EXPECT_EQ(Pool().FreeCount(), 0u);

    // Any field of the description that differs makes a new one.
    Pool().Release(first);
    struct Case {
        const char* name;
        SInt32 width, height, depth;
        RenderTextureFormat format;
        uint32_t options;
        SInt32 aa;
    };
    // Each row departs from the free 256x256 texture in one respect, so a field left out of the
    // pool's comparison would hand back first and fail that row.
    const Case cases[] = {
        {"size", 128, 256, kDepthFormat24, kRTFormatARGB32, 0, 1},
        {"depth", 256, 256, kDepthFormat16, kRTFormatARGB32, 0, 1},
        {"format", 256, 256, kDepthFormat24, kRTFormatR8, 0, 1},
        {"samples", 256, 256, kDepthFormat24, kRTFormatARGB32, 0, 2},
        {"depth option", 256, 256, kDepthFormat24, kRTFormatARGB32, TemporaryRenderTexturePool::kDepthOption, 1},
        {"cube", 256, 256, kDepthFormat24, kRTFormatARGB32, TemporaryRenderTexturePool::kCubeMap, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTexture* other = Pool().Get(c.width, c.height, c.depth, c.format, c.options, 0, c.aa);
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, first);
    }
    // The first texture is still the one free entry, since none of the rows took it and their own
    // textures were not released. The creation count is the two from the start plus one per row;
    // the reuse added nothing.
    EXPECT_EQ(Pool().FreeCount(), 1u);
    EXPECT_EQ(Pool().GetCreationCount(), 2 + 6);
}

// The pool must compare the sRGB state a texture ends up with, not the mode requested. In gamma
// space an sRGB request yields a plain texture, and comparing the request itself would miss it on
// every call.
TEST_F(TemporaryRenderTexturePoolTest, ReadWriteModesMatchWhatTheTextureKeepsInEitherColourSpace)
{
    // Each request is released and asked for again: it must come back, not make a new texture each time.
    struct Case {
        const char* name;
        bool linear;
        SInt32 readWrite;
        bool sRGB;
    };
    const Case cases[] = {
        {"gamma, sRGB asked", false, RenderTexture::kReadWriteSRGB, false},
        {"gamma, default", false, RenderTexture::kReadWriteDefault, false},
        {"linear, sRGB asked", true, RenderTexture::kReadWriteSRGB, true},
        {"linear, default", true, RenderTexture::kReadWriteDefault, true},
        {"linear, linear asked", true, RenderTexture::kReadWriteLinear, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The gamma rows run without a hook. It is cleared at the end of the round so that it
        // cannot affect later rows or tests.
        if (c.linear)
            SetActiveColorSpaceHook([] { return int(kLinearColorSpace); });
        RenderTexture* texture = Pool().Get(64, 64, kDepthFormatNone, kRTFormatARGB32, 0, c.readWrite, 1);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetSRGBReadWrite(), c.sRGB);
        Pool().Release(texture);
        // Taken after the first request, so an unchanged count shows that the second was served
        // from the free list.
        const int32_t created = Pool().GetCreationCount();
        EXPECT_EQ(Pool().Get(64, 64, kDepthFormatNone, kRTFormatARGB32, 0, c.readWrite, 1), texture);
        EXPECT_EQ(Pool().GetCreationCount(), created);
        // Without this, textures would carry over between rows: both gamma rows describe the same
        // plain 64x64 texture.
        Pool().ReleaseAll();
        SetActiveColorSpaceHook(nullptr);
    }
}

// Each purge advances the frame by one, so after fifteen the age is 15, which does not exceed the
// limit; the sixteenth makes it 16. The calls go through the player hook, which also checks that
// it reaches the pool.
TEST_F(TemporaryRenderTexturePoolTest, AReleasedTextureSurvivesFifteenPurgesAndTheSixteenthDestroysIt)
{
    RenderTexture* texture = Get(64, 64);
    const SInt32 id = texture->GetInstanceID();
    Pool().Release(texture);
    for (int frame = 0; frame < 15; ++frame)
        GetPlayerTextureHooks().releaseTemporaryRenderTextures(15);
    EXPECT_TRUE(Alive(id));
    GetPlayerTextureHooks().releaseTemporaryRenderTextures(15);
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(Pool().FreeCount(), 0u);

    // Purge(0) destroys everything released before it; textures in use stay.
    RenderTexture* released = Get(64, 64);
    RenderTexture* kept = Get(64, 64);
    // The ID is saved while the object exists, because the pointer may not be used after the
    // purge.
    const SInt32 releasedID = released->GetInstanceID();
    Pool().Release(released);
    Pool().Purge(0);
    EXPECT_FALSE(Alive(releasedID));
    EXPECT_TRUE(Alive(kept->GetInstanceID()));

    // A free texture destroyed elsewhere never matches and ages out.
    Pool().Release(kept);
    // Deleting the object leaves its entry in the free list. The next request skips that entry and
    // creates a texture, so the free count stays at 1 until Purge(0) drops it.
    DeleteObject(kept);
    RenderTexture* fresh = Get(64, 64);
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(Pool().FreeCount(), 1u);
    Pool().Purge(0);
    EXPECT_EQ(Pool().FreeCount(), 0u);
}

// Covers a missing camera, the full camera size, a divided size and the cube map exception.
TEST_F(TemporaryRenderTexturePoolTest, SizesBelowOneComeFromTheCurrentCamera)
{
    EXPECT_EQ(Get(0, 0), nullptr);  // no camera
    // The pool reads elements 2 and 3 of the rectangle as width and height. The two differ here,
    // so swapping them would be noticed.
    SetRenderTextureCameraHooks({.currentCameraPixelRect = [](int32_t rect[4]) {
        rect[0] = rect[1] = 0;
        rect[2] = 1024;
        rect[3] = 768;
        return true;
    }});
    RenderTexture* whole = Get(0, 0);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetWidth(), 1024);
    EXPECT_EQ(whole->GetHeight(), 768);
    // A side of -2 divides the camera's by 2: 1024 gives 512 and 768 gives 384.
    RenderTexture* half = Get(-2, -2);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->GetWidth(), 512);
    EXPECT_EQ(half->GetHeight(), 384);
    // Number 2, because the request refused for want of a camera did not advance the creation
    // count.
    EXPECT_STREQ(half->GetName(), "TempBuffer 2 512x384");
    // Refused although a camera is now present, since a cube map must state its own size.
    EXPECT_EQ(Get(0, 0, TemporaryRenderTexturePool::kCubeMap), nullptr);
}

TEST_F(TemporaryRenderTexturePoolTest, InvalidRequestsGetNoneAndForeignReleasesAreLogged)
{
    // The first request is not square; the second is square, but 96 is not a power of two.
    EXPECT_EQ(Get(256, 128, TemporaryRenderTexturePool::kCubeMap), nullptr);
    EXPECT_EQ(Get(96, 96, TemporaryRenderTexturePool::kCubeMap), nullptr);
    // The accepted sample counts are 1, 2, 4 and 8, so these fall below, between and above them.
    for (SInt32 aa : {0, 3, 16})
        EXPECT_EQ(Get(64, 64, 0, aa), nullptr) << aa;
    // Requests are rejected before the counter is raised.
    EXPECT_EQ(Pool().GetCreationCount(), 0);

    // Made outside the pool, so its ID is not in the in-use list and Release must leave it alone.
    // The test deletes it itself at the end.
    RenderTexture* own = MakeTextureObject<RenderTexture>();
    own->AwakeFromLoad(kDefaultAwakeFromLoad);
    ConsoleCapture console;
    Pool().Release(own);
    EXPECT_TRUE(console.Contains("Attempting to release RenderTexture that were not gotten as a temp buffer"));
    EXPECT_EQ(Pool().FreeCount(), 0u);
    // Released twice: the second is foreign too.
    RenderTexture* pooled = Get(32, 32);
    Pool().Release(pooled);
    // Drops the message from the foreign release, so the count below covers the second release of
    // pooled alone.
    console.Clear();
    Pool().Release(pooled);
    EXPECT_EQ(console.Count("not gotten as a temp buffer"), 1);
    EXPECT_EQ(Pool().FreeCount(), 1u);
    DeleteObject(own);
}

// The default format is stored as kRTFormatARGB32, which is why the later request naming that
// format outright gets the same texture back. The script mark follows the latest request, so reuse
// without the option clears it.
TEST_F(TemporaryRenderTexturePoolTest, ScriptRequestsAreMarkedAndDefaultFormatsResolve)
{
    RenderTexture* texture =
        Pool().Get(32, 32, kDepthFormatNone, kRTFormatDefault, TemporaryRenderTexturePool::kScriptRequest, 0, 1);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetColorFormat(), kRTFormatARGB32);
    EXPECT_TRUE(texture->IsCreatedFromScript());
    Pool().Release(texture);
    // Reused by engine code: no longer a script texture.
    EXPECT_EQ(Pool().Get(32, 32, kDepthFormatNone, kRTFormatARGB32, 0, 0, 1), texture);
    EXPECT_FALSE(texture->IsCreatedFromScript());
    RenderTexture* hdr = Pool().Get(32, 32, kDepthFormatNone, kRTFormatDefaultHDR, 0, RenderTexture::kReadWriteSRGB, 1);
    EXPECT_EQ(hdr->GetColorFormat(), kRTFormatARGBHalf);
    EXPECT_FALSE(hdr->GetSRGBReadWrite());
}

// The second request comes while the first texture is on loan, so there are two textures, and
// releasing one puts the pool in both states at once.
TEST_F(TemporaryRenderTexturePoolTest, ReleaseAllDestroysTexturesInUseAndFree)
{
    RenderTexture* inUse = Get(16, 16);
    RenderTexture* free = Get(16, 16);
    const SInt32 inUseID = inUse->GetInstanceID(), freeID = free->GetInstanceID();
    Pool().Release(free);
    Pool().ReleaseAll();
    EXPECT_FALSE(Alive(inUseID));
    EXPECT_FALSE(Alive(freeID));
    EXPECT_EQ(Pool().InUseCount(), 0u);
    EXPECT_EQ(Pool().FreeCount(), 0u);
}

}  // namespace

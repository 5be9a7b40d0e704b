/*
 * Runs whole frames and checks what the cameras did by the trace of strings they leave, such as
 * "precull a" or "render a". Taking the trace also empties it, so a test calls TakeTrace before
 * the part it measures to discard entries from its setup. Callbacks installed on a camera's probe
 * change cameras in the middle of a walk, which exercises the manager's queues. The last tests
 * cover the installed hooks and a manager that stands alone.
 */
#include "Runtime/Rendering/CameraManager.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Platform/iOS/PlatformCameraHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Player/PlayerRenderHooks.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Rendering/SkyboxHooks.h"
#include "Runtime/Player/PlayerShaderHooks.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxShaderHooks.h"
#include "Runtime/Tessary/TessaryShaderHooks.h"
#include "Runtime/TextureObjects/RenderTextureCameraHooks.h"
#include "Runtime/Transil/TransilBehaviourServices.h"

#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/TestSupport/CameraTestSupport.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using CameraTest::CameraFixture;
using Strings = std::vector<std::string>;

// Adds render textures to the camera fixture, for tests that need off-screen cameras.
class CameraWalkTest : public CameraFixture {
protected:
    // Only the renders, in order.
    static Strings Renders()
    {
        Strings renders;
        // Searching from position 0 makes this a prefix test, so "prerender a" does not match;
        // substr(7) then drops "render " and leaves the name. The other entries are lost with the
        // taken trace.
        for (const std::string& entry : TakeTrace())
            if (entry.rfind("render ", 0) == 0)
                renders.push_back(entry.substr(7));
        return renders;
    }
    RenderTexture& MakeRenderTexture()
    {
        auto* texture = static_cast<RenderTexture*>(
            CreateObjectFromClassID(RenderTexture::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        // Kept by ID, so TearDown can skip a texture that is already gone.
        m_Textures.push_back(texture->GetInstanceID());
        return *texture;
    }
    void TearDown() override
    {
        // The textures are deleted before the fixture takes down its own state.
        for (SInt32 id : m_Textures)
            if (Object* texture = PPtr<RenderTexture>::FromInstanceID(id))
                DeleteObject(texture);
        CameraFixture::TearDown();
    }
    void RegisterClasses() override;
    std::vector<SInt32> m_Textures;
};

// MakeRenderTexture creates its object by class ID, so the texture classes are registered along
// with the fixture's setup.
void CameraWalkTest::RegisterClasses()
{
    SetClassLifecycleCallbacks(Texture::GetClassIDStatic(), &Texture::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(RenderTexture::GetClassIDStatic(), &RenderTexture::RegisterClass, nullptr, nullptr,
                               nullptr);
}

TEST_F(CameraWalkTest, OffscreenCamerasRenderFirstThenScreenCamerasByDepthEqualDepthsInTheOrderAdded)
{
    MakeCamera("a", 0);
    MakeCamera("b", 0);
    Camera& target = MakeCamera("target", 5);
    MakeCamera("c", 0);
    MakeCamera("first", -1);
    // The camera was added as a screen camera; the texture moves it to the off-screen list, where
    // its depth of 5 no longer counts against the screen cameras.
    target.SetTargetTexture(&MakeRenderTexture());
    TakeTrace();
    RenderFrame();
    EXPECT_EQ(Renders(), (Strings{"target", "first", "a", "b", "c"}));
    EXPECT_EQ(GetCameraManager().GetCameraCount(), 5u);
    EXPECT_EQ(GetCameraManager().GetCamera(4), &target);  // enumeration: screen cameras, then off-screen
}

// The reflection probes update once a frame, after the off-screen cameras and before the screen cameras.
TEST_F(CameraWalkTest, TheReflectionProbesUpdateAfterTheOffscreenCameras)
{
    MakeCamera("screen", 0);
    Camera& target = MakeCamera("target", 0);
    target.SetTargetTexture(&MakeRenderTexture());
    // The entry starts with "render " so that Renders() keeps it, as "probes", in order among the
    // cameras.
    SetSkyboxHooks({.updateReflectionProbes = [] { CameraTest::g_Trace.push_back("render probes"); }});
    TakeTrace();
    RenderFrame();
    // The hook table is shared by the whole process, so the default is put back for later tests.
    ResetSeamTable<SkyboxHooks>();
    EXPECT_EQ(Renders(), (Strings{"target", "probes", "screen"}));
}

TEST_F(CameraWalkTest, ACameraIsCulledBeforeItRendersWithItsCallbacksAround)
{
    MakeCamera("a");
    TakeTrace();
    RenderFrame();
    // Compares the whole trace, since Renders() would drop the callbacks and the cull.
    EXPECT_EQ(TakeTrace(), (Strings{"precull a", "cull a", "prerender a", "render a", "postrender a"}));
}

TEST_F(CameraWalkTest, ReloadedDepthOrReEnablingReSortsACamera)
{
    Camera& a = MakeCamera("a", 0);
    MakeCamera("b", 1);
    a.SetDepth(2);
    RenderFrame();
    EXPECT_EQ(Renders(), (Strings{"a", "b"}));  // the depth it had when last added
    // Disabling takes the camera off the list and enabling inserts it again, now by depth 2,
    // behind b at 1.
    a.SetEnabled(false);
    a.SetEnabled(true);
    RenderFrame();
    EXPECT_EQ(Renders(), (Strings{"b", "a"}));
}

TEST_F(CameraWalkTest, ACameraEnabledFromOnPreRenderRendersFromTheNextFrame)
{
    Camera& a = MakeCamera("a", 0);
    Camera& late = MakeCamera("late", 1);
    late.SetEnabled(false);
    // At depth 1 the camera would come after a in this same walk, but the addition waits in the
    // queue until the walk has ended.
    ProbeOf(a).onPreRender = [&](CameraTest::CameraProbe&) { late.SetEnabled(true); };
    RenderFrame();
    EXPECT_EQ(Renders(), (Strings{"a"}));
    // Cleared so that the second frame shows the effect of the applied queue alone.
    ProbeOf(a).onPreRender = nullptr;
    RenderFrame();
    EXPECT_EQ(Renders(), (Strings{"a", "late"}));
}

TEST_F(CameraWalkTest, ACameraDestroyedMidWalkLeavesTheListsAfterItAndTheOthersStillRender)
{
    Camera& a = MakeCamera("a", 0);
    Camera& doomed = MakeCamera("doomed", 1);
    MakeCamera("c", 2);
    const SInt32 doomedID = doomed.GetInstanceID();
    GetCameraManager().SetCurrentCamera(&doomed);
    ProbeOf(a).onPreRender = [&](CameraTest::CameraProbe&) {
        DestroyComponent(doomed);
        // Queued: the list still holds the entry while the walk runs.
        EXPECT_EQ(GetCameraManager().GetScreenCameraIDs().size(), 3u);
    };
    RenderFrame();
    // The entry of the destroyed camera resolves to null, so the walk passes over it and goes on
    // to c.
    EXPECT_EQ(Renders(), (Strings{"a", "c"}));
    const std::vector<SInt32>& listed = GetCameraManager().GetScreenCameraIDs();
    EXPECT_EQ(listed.size(), 2u);
    // No camera resolves from this ID any more, so ApplyPendingChanges has erased the bare ID.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), doomedID), 0);
}

TEST_F(CameraWalkTest, RemovingTheCurrentCameraMakesTheFirstScreenCameraCurrent)
{
    Camera& a = MakeCamera("a", 0);
    Camera& b = MakeCamera("b", 1);
    GetCameraManager().SetCurrentCamera(&b);
    // Disabling b removes it outside a walk, so the list is already shortened when the new current
    // camera is picked from its front.
    b.SetEnabled(false);
    EXPECT_EQ(GetCameraManager().GetCurrentCamera(), &a);
    a.SetEnabled(false);
    // With no screen camera left the current ID becomes 0, which resolves to null.
    EXPECT_EQ(GetCameraManager().GetCurrentCamera(), nullptr);
}

TEST_F(CameraWalkTest, ACameraDisabledInItsOnPreCullIsCulledButNotRendered)
{
    Camera& a = MakeCamera("a");
    ProbeOf(a).onPreCull = [&](CameraTest::CameraProbe&) { a.SetEnabled(false); };
    TakeTrace();
    RenderFrame();
    // Disabled before the cull proper: the camera's callbacks ran, nothing was drawn.
    const Strings trace = TakeTrace();
    // There is no "cull a" entry: the cull ends once OnPreCull has disabled the camera, and the
    // second enabled check in CullAndRender keeps it from rendering.
    EXPECT_EQ(trace, (Strings{"precull a"}));
}

TEST_F(CameraWalkTest, ACameraRetargetedDuringTheWalkMovesToTheOffscreenListAfterIt)
{
    Camera& a = MakeCamera("a");
    RenderTexture& texture = MakeRenderTexture();
    // The camera is re-added while the walk runs, so it changes lists afterwards, when AddCamera
    // looks at its target texture.
    ProbeOf(a).onPostRender = [&](CameraTest::CameraProbe&) { a.SetTargetTexture(&texture); };
    RenderFrame();
    EXPECT_EQ(GetCameraManager().GetScreenCameraIDs().size(), 0u);
    EXPECT_EQ(GetCameraManager().GetOffscreenCameraIDs().size(), 1u);
}

TEST_F(CameraWalkTest, RenderingACameraThatIsRenderingWarnsAndDrawsNothingTwice)
{
    Camera& a = MakeCamera("a");
    // OnPreRender runs inside the camera's own render, so this call is nested in it.
    ProbeOf(a).onPreRender = [&](CameraTest::CameraProbe&) { a.RenderStandalone(kRenderFlagSetRenderTarget, 0, ""); };
    LogCapture log;
    RenderFrame();
    EXPECT_NE(log.Stop().find("Attempting to render from a camera that is currently rendering. Create a copy of the "
                              "camera (Camera.CopyFrom) if you wish to do this."),
              std::string::npos);
    // One entry: the nested call drew nothing and the outer render still finished.
    EXPECT_EQ(Renders(), (Strings{"a"}));
}

TEST_F(CameraWalkTest, CullingACameraFromItsOwnCullIsRefused)
{
    MakeCamera("a");
    // Static, so that the lambda can write it without a capture.
    static bool s_NestedCulled;
    // Starts true, so a false at the end proves both that the callback ran and that the nested
    // cull was refused.
    s_NestedCulled = true;
    auto cullAgain = [](CullingParameters&, CullingOutput&) {
        CameraCullResults nested;
        // The walk has made the camera being culled the current one, so this culls the same camera
        // again.
        GetCameraManager().GetCurrentCamera()->Cull(nested);
        s_NestedCulled = nested.IsCulled();
    };
    GetGlobalCallbacks().afterCulling.Register(cullAgain);
    LogCapture log;
    RenderFrame();
    // The callback list is global; left registered, the callback would also run in later tests.
    GetGlobalCallbacks().afterCulling.Unregister(cullAgain);
    EXPECT_NE(log.Stop().find("Recursive culling with the same camera is not possible."), std::string::npos);
    EXPECT_FALSE(s_NestedCulled);
}

TEST_F(CameraWalkTest, AStandaloneRenderDrawsADisabledCamera)
{
    Camera& a = MakeCamera("a");
    // A disabled camera is in neither list, so the walk would not reach it; the standalone render
    // does not go through the lists.
    a.SetEnabled(false);
    TakeTrace();
    a.RenderStandalone(kRenderFlagSetRenderTarget, 0, "");
    EXPECT_EQ(Renders(), (Strings{"a"}));
}

TEST_F(CameraWalkTest, AStandaloneRenderWithoutAGraphicsDeviceSendsItsMessagesAndDrawsNothing)
{
    // The real render loop, no device: as a script's Camera.Render in the headless driver.
    ASSERT_FALSE(IsGfxDevice());
    SetCameraRenderLoopForTests(nullptr);
    Camera& a = MakeCamera("a");
    TakeTrace();
    a.RenderStandalone(kRenderFlagSetRenderTarget, 0, "");
    // Both render callbacks are still sent, with no "render a" between them.
    EXPECT_EQ(TakeTrace(), (Strings{"precull a", "cull a", "prerender a", "postrender a"}));
}

TEST_F(CameraWalkTest, AnInvalidCameraCullsAndRendersNothingSilently)
{
    Camera& a = MakeCamera("a");
    a.SetFar(0.1f);  // behind the near plane
    LogCapture log;
    TakeTrace();
    RenderFrame();
    // Not even "precull a" appears: the invalid camera is turned away before its first callback.
    EXPECT_EQ(TakeTrace(), Strings{});
    EXPECT_EQ(log.Stop(), "");
}

TEST_F(CameraWalkTest, TheWindowRectReachesImplicitAspectScreenCamerasOnly)
{
    Camera& screen = MakeCamera("screen");
    Camera& fixed = MakeCamera("fixed");
    Camera& offscreen = MakeCamera("offscreen");
    RenderTexture& texture = MakeRenderTexture();
    // A square target gives aspect 1, which cannot be mistaken for the window's aspect before or
    // after the change.
    texture.SetWidth(64);
    texture.SetHeight(64);
    offscreen.SetTargetTexture(&texture);
    fixed.SetAspect(2.0f);
    // The implicit aspect comes from the fixture's window, 1024 by 768.
    EXPECT_FLOAT_EQ(screen.GetAspect(), 1024.0f / 768.0f);
    GetCameraManager().SetWindowRect(Rectf(0, 0, 200, 100));
    EXPECT_FLOAT_EQ(screen.GetAspect(), 2.0f);
    EXPECT_FLOAT_EQ(fixed.GetAspect(), 2.0f);
    // SetWindowRect visits the screen list, so the aspect taken from the 64 by 64 texture stays.
    EXPECT_FLOAT_EQ(offscreen.GetAspect(), 1.0f);
}

TEST_F(CameraWalkTest, TheInstalledSeamsReachTheManagerAndItsCameras)
{
    InstallCameraHooks();
    InstallRenderingShaderHooks();  // the grab passes' current-camera question
    Camera& a = MakeCamera("a");
    a.SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 1));
    const float window[4] = {0, 0, 300, 200};
    GetPlatformCameraHooks().setCameraWindowRect(window);
    // The viewport covers half the width: 300 * 0.5 = 150 by 200, an aspect of 0.75.
    EXPECT_FLOAT_EQ(a.GetAspect(), 150.0f / 200.0f);
    float rect[4] = {};
    GetPlayerRenderHooks().getCameraScreenRect(rect);
    // This hook reports the whole window's width, not the 150 of the camera's viewport.
    EXPECT_EQ(rect[2], 300.0f);
    int32_t pixels[4] = {};
    // No walk has run yet, so there is no current camera and both questions are answered with
    // false.
    EXPECT_FALSE(GetTessaryShaderHooks().hasCurrentCamera());
    EXPECT_FALSE(GetRenderTextureCameraHooks().currentCameraPixelRect(pixels));
    TakeTrace();
    GetPlayerRenderHooks().renderCameras();
    EXPECT_EQ(Renders(), (Strings{"a"}));
    ASSERT_TRUE(GetRenderTextureCameraHooks().currentCameraPixelRect(pixels));  // the walk left it current
    EXPECT_EQ(pixels[2], 150);
    EXPECT_TRUE(GetTessaryShaderHooks().hasCurrentCamera());
    // Behaviours must link into the very list that SendOnRenderObject walks, so the addresses are
    // compared.
    EXPECT_EQ(GetCameraServices()->renderObjectList(), &GetCameraManager().GetRenderObjectList());

    // Each installed table is global, so all of them are reset before the next test.
    ResetPlatformGfxDeviceHooks();
    ResetSeamTable<PlayerRenderHooks>();
    ResetSeamTable<RenderTextureCameraHooks>();
    ResetSeamTable<TessaryShaderHooks>();
    ResetSeamTable<PlayerShaderHooks>();
    ResetSeamTable<GfxShaderHooks>();
    SetCameraServices(nullptr);
}

TEST(CameraManager, ARenderableUnderTwoQueueIndicesGoesWithOneRemoval)
{
    struct Drawn : Renderable {
        void RenderRenderable(const CameraCullResults&) override {}
    } first, second;
    // A local manager, independent of the global one, so no fixture is needed.
    CameraManager manager;
    manager.AddRenderable(first, 3000);
    manager.AddRenderable(second, 3000);
    manager.AddRenderable(first, 2000);
    manager.RemoveRenderable(first);
    // An assertion that stops the test, because begin() of an empty map must not be dereferenced
    // below.
    ASSERT_EQ(manager.GetRenderables().size(), 1u);
    EXPECT_EQ(manager.GetRenderables().begin()->second, &second);
}

}  // namespace

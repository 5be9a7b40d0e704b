/*
 * Runs blits against a recording device and checks the number of draws, the texture coordinates,
 * the surfaces chosen and the console text. The filter tests add behaviours whose callbacks log to
 * the global g_Runs instead of drawing, then read the lists or the log to see the order. Device
 * records and console text build up during a test, so they are cleared or drained where a count
 * must start from zero. The chain state and the camera hooks are process-wide, and the tests that
 * set them reset them afterwards.
 */
#include "Runtime/Rendering/Blit.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceStats.h"
#include "Runtime/GraphicsDevice/ImmediateVertex.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Rendering/ImageFilters.h"
#include "Runtime/Rendering/TestSupport/DrawCommandTestSupport.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/RenderTextureCameraHooks.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class BlitTest : public DrawCommandTest::Fixture {
protected:
    // The image filters' behaviours, without the script runtime.
    void RegisterClasses() override { RegisterTransilBehaviourClassLifecycle(); }
    // The second texture coordinate of each vertex of the last draw.
    std::vector<float> DrawnV()
    {
        // At least one draw must have been recorded, since back() of an empty list is undefined;
        // the caller asserts that first.
        std::vector<float> v;
        const RecordedDraw& draw = Device().draws.back();
        const UInt32 first = draw.ranges.empty() ? 0 : draw.ranges[0].baseVertex + draw.ranges[0].firstVertex;
        // Reads at most the four corners of one quad. The byte test ends the loop early when the
        // recorded vertex data holds fewer, so a short draw gives a short list and fails the
        // comparison instead of reading past the end.
        for (UInt32 i = first; (i + 1) * sizeof(ImmediateVertex) <= draw.vertices.size() && i < first + 4; ++i) {
            ImmediateVertex vertex;
            // The record is plain bytes with no promise of alignment for a vertex, hence the copy.
            std::memcpy(&vertex, draw.vertices.data() + i * sizeof(ImmediateVertex), sizeof(vertex));
            v.push_back(vertex.texCoords[0][1]);
        }
        return v;
    }
};

// With three passes, -1 draws all three, 2 is the last valid index and draws once, and 3 is the
// first index out of range.
TEST_F(BlitTest, EveryPassOrTheOneGivenDrawsAQuadAndOthersAreRefused)
{
    Vexil::Material& material = MakePassesMaterial(3);
    material.SetName("Three");
    RenderTexture& destination = MakeRenderTexture(32, 32);
    struct Case {
        int pass;
        size_t draws;
        const char* error;
    };
    for (const Case& c : {Case{-1, 3, nullptr}, Case{2, 1, nullptr},
                          Case{3, 0, "Invalid pass number (3) for Graphics.Blit. Material=Three, npasses=3"}}) {
        SCOPED_TRACE(c.pass);
        // The record is cleared for each case so that DrawBuffers counts this blit alone.
        Device().ClearRecord();
        BlitWithMaterial(nullptr, &destination, material, c.pass, true, -1);
        EXPECT_EQ(Device().Count("DrawBuffers"), c.draws);
        // Holds for the refused pass too, where the destination is also still active from the two
        // cases before it.
        EXPECT_EQ(RenderTexture::GetActive(), &destination);
        ExpectConsoleError(c.error);
    }
}

TEST_F(BlitTest, AFlippedSourceExchangesTheVerticalCoordinates)
{
    Vexil::Material& material = MakePassesMaterial(1);
    RenderTexture& source = MakeRenderTexture(16, 16);
    ASSERT_TRUE(source.Create());
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        source.SetVerticalFlipSign(flipped);
        BlitWithMaterial(&source, nullptr, material, 0, true, -1);
        ASSERT_FALSE(Device().draws.empty());
        // Flipping turns each v into 1 - v, so the corner order 0, 1, 1, 0 becomes 1, 0, 0, 1
        // while the corners themselves stay put.
        const std::vector<float> expected = flipped ? std::vector<float>{1, 0, 0, 1} : std::vector<float>{0, 1, 1, 0};
        EXPECT_EQ(DrawnV(), expected);
    }
}

TEST_F(BlitTest, CopyMaterialIsFoundByNameAndItsAbsenceIsReportedEachTime)
{
    RenderTexture& source = MakeRenderTexture(16, 16);
    // Two failing calls must give two messages: a failed lookup is not remembered, which also lets
    // the blit below succeed once the shader exists.
    for (int call = 0; call < 2; ++call)
        BlitTexture(&source, nullptr);
    EXPECT_EQ(ConsoleCount("Unable to use Blit. Shader is not yet initialized!"), 2u);
    // Drains the two expected messages, so that the empty console checked further down speaks for
    // the successful blit.
    TakeConsole();

    MakeMaterial("Shader \"Hidden/BlitCopy\" { SubShader { Pass { } } }");
    Device().ClearRecord();
    BlitTexture(&source, nullptr);
    EXPECT_EQ(Device().Count("DrawBuffers"), 1u);
    // Equal pointers show that the material is made once and then reused.
    EXPECT_EQ(GetBlitCopyMaterial(), GetBlitCopyMaterial());
    EXPECT_EQ(TakeConsole(), "");
    // The material was made by the blit code and not through the fixture, so the test deletes it
    // itself.
    DeleteObject(GetBlitCopyMaterial());
}

TEST_F(BlitTest, NoSourceGrabsTheCurrentTargetWithoutAMaterial)
{
    RenderTexture& destination = MakeRenderTexture(32, 32);
    // The statistic is a running count, so the test compares against its value before the blit.
    const SInt32 grabs = Device().GetFrameStats().renderTextureGrabs;
    Device().ClearRecord();
    BlitTexture(nullptr, &destination);
    EXPECT_EQ(Device().GetFrameStats().renderTextureGrabs, grabs + 1);
    EXPECT_EQ(Device().Count("DrawBuffers"), 0u);
    EXPECT_EQ(TakeConsole(), "");
}

TEST_F(BlitTest, InsideAChainTheDestinationKeepsTheSourceDepth)
{
    RenderTexture& source = MakeRenderTexture(32, 32);
    RenderTexture& destination = MakeRenderTexture(32, 32);
    RenderTexture& smaller = MakeRenderTexture(16, 16);
    ASSERT_TRUE(source.Create() && destination.Create() && smaller.Create());
    BlitChainState& chain = GetBlitChainState();
    // The chain state is reached by reference, so the surface queries below see each change
    // without being handed it.
    chain = {true, &source, &destination};
    EXPECT_EQ(GetBlitTargetSurfaces(&destination).depth, source.GetDepthSurface());
    EXPECT_EQ(GetBlitTargetSurfaces(&destination).color, destination.GetColorSurface());
    // A 16 x 16 colour surface cannot be paired with the 32 x 32 depth of the source, so the
    // destination's own depth is expected.
    chain.destination = &smaller;
    EXPECT_EQ(GetBlitTargetSurfaces(&smaller).depth, smaller.GetDepthSurface());  // sizes differ
    // With matching sizes again, the cleared flag is the one thing left that can refuse the
    // source's depth.
    chain.inChain = false;
    chain.destination = &destination;
    EXPECT_EQ(GetBlitTargetSurfaces(&destination).depth, destination.GetDepthSurface());
    // Clears the pointers to this test's textures, which would otherwise stay in the process-wide
    // state for later tests.
    chain = {};
}

// ---- Image filters ----

std::vector<std::string> g_Runs;

// Logs one line per run, such as "cam from temp to screen", where a null destination reads as the
// screen. The name becomes "?" for a behaviour without a game object.
void RecordFilter(TransilBehaviour& behaviour, RenderTexture* source, RenderTexture* destination)
{
    g_Runs.push_back(std::string(behaviour.GetGameObjectPtr() != nullptr ? behaviour.GetGameObject().GetName() : "?") +
                     (source != nullptr ? " from temp" : " from none") +
                     (destination != nullptr ? " to texture" : " to screen"));
}
// A second callback with its own address, used to show that removal compares the callback as well
// as the behaviour.
void OtherFilter(TransilBehaviour&, RenderTexture*, RenderTexture*) { g_Runs.push_back("other"); }

class ImageFiltersTest : public BlitTest {
protected:
    void TearDown() override
    {
        // Behaviours are detached and deleted before their game objects, so no game object is
        // deleted while it still lists one. The index is looked up anew each time because a
        // removal shifts the components after it.
        for (TransilBehaviour* behaviour : m_Components) {
            Vexil::GameObject& gameObject = behaviour->GetGameObject();
            gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(behaviour));
            DeleteObject(behaviour);
        }
        // Loose behaviours are in this list and not in m_Components, as they have no game object
        // to be detached from.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DeleteObject(*it);
        g_Runs.clear();
        // The base fixture is torn down last, after the objects made on top of it are gone.
        BlitTest::TearDown();
    }
    // Behaviours 0 .. count - 1 as components of one game object called name.
    std::vector<TransilBehaviour*> MakeBehaviours(const char* name, int count)
    {
        auto* gameObject = static_cast<Vexil::GameObject*>(
            CreateObjectFromClassID(Vexil::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->SetName(name);
        std::vector<TransilBehaviour*> made;
        for (int i = 0; i < count; ++i) {
            auto* behaviour = static_cast<TransilBehaviour*>(
                CreateObjectFromClassID(TransilBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
            // Adding in loop order makes the position in the returned list match the component
            // order the filter tests compare against.
            gameObject->AddComponentInternal(behaviour);
            made.push_back(behaviour);
        }
        m_Objects.push_back(gameObject);
        m_Components.insert(m_Components.end(), made.begin(), made.end());
        return made;
    }
    std::vector<Object*> m_Objects;
    std::vector<TransilBehaviour*> m_Components;
    static const TransilBehaviour* At(const std::vector<ImageFilter>& list, size_t i) { return list[i].behaviour; }
};

TEST_F(ImageFiltersTest, ListsFollowComponentOrderWhateverTheOrderAdded)
{
    const std::vector<TransilBehaviour*> own = MakeBehaviours("cam", 3);
    auto* loose = static_cast<TransilBehaviour*>(
        CreateObjectFromClassID(TransilBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    auto* looseToo = static_cast<TransilBehaviour*>(
        CreateObjectFromClassID(TransilBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(loose);
    m_Objects.push_back(looseToo);
    ImageFilters filters;
    // Added as 2, 0, loose, 1, looseToo; expected back as loose, looseToo, 0, 1, 2.
    for (TransilBehaviour* behaviour : {own[2], own[0], loose, own[1], looseToo})
        filters.AddImageFilter({behaviour, &RecordFilter, false, false});
    // The last flag sends this entry to the opaque list, so the final list still holds five.
    filters.AddImageFilter({own[1], &RecordFilter, false, true});
    // Held by reference, so the checks after the removal read the changed list without fetching it
    // again.
    const std::vector<ImageFilter>& final = filters.GetFinalFilters();
    ASSERT_EQ(final.size(), 5u);
    // Not among its game object's components: before every placed filter, after earlier loose ones.
    EXPECT_EQ(At(final, 0), loose);
    EXPECT_EQ(At(final, 1), looseToo);
    EXPECT_EQ(At(final, 2), own[0]);
    EXPECT_EQ(At(final, 3), own[1]);
    EXPECT_EQ(At(final, 4), own[2]);
    EXPECT_EQ(filters.GetOpaqueFilters().size(), 1u);

    // The same behaviour and callback twice: one removal takes both, from both lists; others stay in order.
    filters.AddImageFilter({own[1], &RecordFilter, true, false});
    filters.AddImageFilter({own[1], &OtherFilter, false, false});
    // The final list has grown from five entries to seven. Removing both RecordFilter entries of
    // own[1] leaves five, with the OtherFilter entry at index 3, between own[0] and own[2].
    filters.RemoveImageFilter(own[1], &RecordFilter);
    EXPECT_TRUE(filters.GetOpaqueFilters().empty());
    ASSERT_EQ(final.size(), 5u);
    EXPECT_EQ(At(final, 3), own[1]);
    EXPECT_EQ(final[3].callback, &OtherFilter);
    EXPECT_EQ(At(final, 4), own[2]);
}

TEST_F(ImageFiltersTest, AChainPingPongsThroughTemporariesIntoTheDestination)
{
    const std::vector<TransilBehaviour*> own = MakeBehaviours("cam", 3);
    ImageFilters filters;
    for (TransilBehaviour* behaviour : own)
        filters.AddImageFilter({behaviour, &RecordFilter, false, false});
    // The temporaries take the rendering camera's pixel size.
    SetRenderTextureCameraHooks({.currentCameraPixelRect = [](int32_t rect[4]) {
        // The rect is x, y, width, height, so the temporaries come out 64 x 32.
        rect[0] = rect[1] = 0;
        rect[2] = 64;
        rect[3] = 32;
        return true;
    }});
    filters.Prepare(false, false, 1);
    ASSERT_NE(filters.GetFirstTarget(), nullptr);
    // Kept before rendering, because the filters forget their first target once the chain has run.
    RenderTexture* first = filters.GetFirstTarget();
    // The null destination stands for the screen, so the last of the three filters is the one that
    // logs it.
    filters.Render(nullptr, false, false, false, false);
    // The hooks go back to their defaults before the checks, so a failing check cannot leave them
    // set.
    ResetSeamTable<RenderTextureCameraHooks>();
    EXPECT_EQ(g_Runs, (std::vector<std::string>{"cam from temp to texture", "cam from temp to texture",
                                                "cam from temp to screen"}));
    // The final pass gives every temporary back.
    EXPECT_EQ(GetTemporaryRenderTexturePool().InUseCount(), 0u);
    EXPECT_EQ(filters.GetFirstTarget(), nullptr);
    // The texture is back in the pool by now; reading it relies on the pool keeping released
    // textures alive for reuse.
    EXPECT_EQ(first->GetWidth(), 64);
    EXPECT_EQ(first->GetDepthFormat(), int32_t(kDepthFormat24));
    EXPECT_FALSE(GetBlitChainState().inChain);
    EXPECT_EQ(GetBlitChainState().destination, nullptr);
}

TEST_F(ImageFiltersTest, WithoutRenderTexturesTheChainIsReportedOnceAndNotRun)
{
    const std::vector<TransilBehaviour*> own = MakeBehaviours("cam", 1);
    ImageFilters filters;
    filters.AddImageFilter({own[0], &RecordFilter, false, false});
    // With this capability at 0, Prepare makes no first target and Render calls no filter.
    GetGraphicsCaps().npotRenderTextures = 0;
    filters.Prepare(false, false, 1);
    filters.Render(nullptr, false, false, false, false);
    EXPECT_TRUE(g_Runs.empty());
    EXPECT_EQ(filters.GetFirstTarget(), nullptr);
    // The message comes once per process, so this test has to be the first in the process to
    // provoke it.
    EXPECT_NE(TakeConsole().find("can't use image filters"), std::string::npos);
    filters.Prepare(false, false, 1);
    EXPECT_EQ(TakeConsole(), "");  // once per process
}

}  // namespace

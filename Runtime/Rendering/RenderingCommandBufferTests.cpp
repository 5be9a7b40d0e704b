/*
 * Each test records a command stream, runs it against the test device and then checks the outcome
 * from outside: the device's call record, the global property sheet, the console text, the
 * temporary texture pool or the reference count. The fixture supplies one buffer that the tests
 * share by name, and tests that need a fresh stream per case make their own and release it. Device
 * records are cleared just before execution, so the counts cover only what the stream caused. A
 * global float recorded after the interesting command often serves as a probe for whether
 * execution got that far.
 */
#include "Runtime/Rendering/RenderingCommandBuffer.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Rendering/TestSupport/DrawCommandTestSupport.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/TemporaryRenderTexturePool.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Holds the single reference a new buffer starts with and gives it back in TearDown, before the
// base fixture goes. A test that hands the buffer to camera lists must therefore leave this
// reference alone.
class CommandBufferTest : public DrawCommandTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        m_Buffer = new RenderingCommandBuffer("Test Buffer");
    }
    void TearDown() override
    {
        m_Buffer->Release();
        Fixture::TearDown();
    }
    float GlobalFloat(const char* name)
    {
        const auto& floats = Globals().sheet.GetFloatsMap();
        const auto it = floats.find(FastPropertyName::FromString(name).index);
        // A property that was never set reads as -1, so tests record only non-negative values and
        // can tell a skipped command from one that ran.
        return it != floats.end() ? it->second : -1.0f;
    }
    static int32_t Name(const char* name) { return FastPropertyName::FromString(name).index; }
    RenderingCommandBuffer* m_Buffer = nullptr;
};

TEST_F(CommandBufferTest, AChangedTargetIsRestoredAlsoAfterAnUnknownCommand)
{
    RenderTexture& target = MakeRenderTexture(64, 32);
    // Taken before execution, as the surface that must be bound again once the stream has switched
    // to the texture and stopped early.
    RenderSurfaceBase* backBuffer = Device().GetActiveRenderColorSurface(0);
    const float color[4] = {1, 0, 0, 1};
    m_Buffer->SetRenderTarget(RenderTargetRef::Texture(target.GetInstanceID()));
    m_Buffer->ClearTargets(color, 1, 1.0f, 0);
    // Kinds end at 11, so 40 matches no command. It carries no payload length either, which leaves
    // no way to find where the next command begins. The previous command in the message is 5,
    // kRenderCommandClearTargets.
    m_Buffer->AppendInt(40);  // an unknown kind
    m_Buffer->SetGlobalFloat(Name("_After"), 3.0f);
    Device().ClearRecord();
    m_Buffer->Execute(Globals());
    EXPECT_EQ(Device().Count("Clear"), 1u);
    EXPECT_EQ(Device().GetActiveRenderColorSurface(0), backBuffer);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(GlobalFloat("_After"), -1.0f);  // the rest of the buffer is skipped
    EXPECT_EQ(ConsoleCount("Unknown RenderingCommandBuffer command: 40 (previous command: 5) in Test Buffer"), 1u);
    m_Buffer->Execute(Globals());
    EXPECT_EQ(ConsoleCount("Unknown RenderingCommandBuffer command"), 1u);  // once per text
}

TEST_F(CommandBufferTest, TheFirstUnknownKindReportsNoPreviousCommand)
{
    // 12 is kRenderCommandKindCount, the first value past the real kinds. The same number appears
    // as the previous command because nothing ran before it, so both numbers in the message are 12
    // for different reasons.
    m_Buffer->AppendInt(12);
    m_Buffer->Execute(Globals());
    EXPECT_EQ(ConsoleCount("Unknown RenderingCommandBuffer command: 12 (previous command: 12) in Test Buffer"), 1u);
}

TEST_F(CommandBufferTest, AnEmptyBufferTouchesNothing)
{
    // Drops whatever the set-up recorded. The check then demands that an empty stream does not
    // even save and rebind targets.
    Device().ClearRecord();
    m_Buffer->Execute(Globals());
    EXPECT_TRUE(Device().calls.empty());
}

TEST_F(CommandBufferTest, UnresolvedTargetsWarnOncePerTextAndLaterCommandsRun)
{
    m_Buffer->SetRenderTarget(RenderTargetRef::Temporary(Name("_Missing")));
    // The same missing name as above, but the message includes the command that asked for it, so
    // this counts as a separate text.
    m_Buffer->SetGlobalTexture(Name("_Tex"), RenderTargetRef::Temporary(Name("_Missing")));
    m_Buffer->SetRenderTarget(RenderTargetRef::Builtin(5));  // no render loop fills the slots here
    m_Buffer->SetGlobalFloat(Name("_After"), 2.0f);
    Device().ClearRecord();
    // Two runs of three failing commands give six failures but only three distinct messages, each
    // logged once. The float after them shows that a failed target skips just its own command,
    // unlike an unknown kind.
    for (int run = 0; run < 2; ++run)
        m_Buffer->Execute(Globals());
    EXPECT_EQ(ConsoleCount("CommandBuffer: temporary render texture _Missing not found while executing Test Buffer "
                           "(SetRenderTarget)"),
              1u);
    EXPECT_EQ(ConsoleCount("CommandBuffer: temporary render texture _Missing not found while executing Test Buffer "
                           "(SetGlobalTexture)"),
              1u);
    EXPECT_EQ(ConsoleCount("CommandBuffer: built-in render texture type 5 not found while executing Test Buffer "
                           "(SetRenderTarget)"),
              1u);
    EXPECT_EQ(GlobalFloat("_After"), 2.0f);
    EXPECT_EQ(Device().Count("SetRenderTargets"), 0u);  // nothing changed, nothing restored
}

TEST_F(CommandBufferTest, CameraTargetsWithoutACameraBindTheBackBuffer)
{
    // 1 is kBuiltinTargetCurrentActive and 2 is kBuiltinTargetCameraTarget.
    for (int32_t type : {1, 2}) {
        SCOPED_TRACE(type);
        RenderTexture& other = MakeRenderTexture(16, 16);
        ASSERT_TRUE(other.Create()) << TakeConsole();
        // With a texture active beforehand, the restored target differs from the back buffer,
        // which GetActive reports as null. Otherwise a missing restore could go unnoticed.
        RenderTexture::SetActive(&other);
        ASSERT_EQ(RenderTexture::GetActive(), &other);
        RenderingCommandBuffer* buffer = new RenderingCommandBuffer("Builtin");
        buffer->SetRenderTarget(RenderTargetRef::Builtin(type));
        buffer->ClearTargets(std::array<float, 4>{0, 0, 0, 0}.data(), 2, 1.0f, 0);
        Device().ClearRecord();
        buffer->Execute(Globals());
        buffer->Release();
        // Bound for the clear, then the saved target again.
        EXPECT_EQ(Device().Count("SetRenderTargets"), 2u);
        EXPECT_EQ(RenderTexture::GetActive(), &other);
        // A null texture is a valid answer meaning the back buffer, so it must not be reported as
        // an unresolved target.
        EXPECT_EQ(TakeConsole().find("not found"), std::string::npos);
    }
}

TEST_F(CommandBufferTest, TemporariesLiveUntilFreedOrReleased)
{
    const int32_t name = Name("_Temp");
    m_Buffer->AcquireTemporaryTexture(name, 32, 32, kRTFormatARGB32, 0, 0, 0, 1);
    // A second acquire under a held name adds another entry instead of replacing the first, so the
    // buffer now holds a 32 and a 64 pixel texture.
    m_Buffer->AcquireTemporaryTexture(name, 64, 64, kRTFormatARGB32, 0, 0, 0, 1);
    m_Buffer->SetRenderTarget(RenderTargetRef::Temporary(name));
    m_Buffer->FreeTemporaryTexture(name);
    // Freeing a name that is not held is silent, which the empty console below confirms.
    m_Buffer->FreeTemporaryTexture(Name("_NeverAcquired"));
    m_Buffer->Execute(Globals());
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    EXPECT_EQ(pool.InUseCount(), 1u);  // only the first of the two went back
    EXPECT_EQ(m_Buffer->GetTemporaryCount(), 1u);
    // Acquiring also publishes the texture as a global under its name, and the entry is still
    // there after one of the two was freed.
    EXPECT_EQ(Globals().sheet.GetTexEnvsMap().count(name), 1u);
    EXPECT_EQ(TakeConsole(), "");

    // The survivor is still found by name in a later execution of the same render.
    RenderingCommandBuffer* later = m_Buffer;
    // Only the stream is emptied. The temporary that outlived the free stays with the buffer, so
    // the new stream can resolve it without acquiring it again.
    later->ClearCommands();
    later->SetRenderTarget(RenderTargetRef::Temporary(name));
    later->Execute(Globals());
    EXPECT_EQ(TakeConsole(), "");
    later->ReleaseTemporaryRenderTextures();
    EXPECT_EQ(pool.InUseCount(), 0u);
    EXPECT_EQ(later->GetTemporaryCount(), 0u);
}

TEST_F(CommandBufferTest, DrawMeshPayloadsEndWhereTheNextCommandStarts)
{
    MaterialPropertyBlock block;
    // One float and one vector make the block's part of the payload non-empty, so the two cases
    // have streams of different length.
    block.AddFloat(FastPropertyName::FromString("_Tint"), 0.5f);
    block.AddVector(FastPropertyName::FromString("_Offset"), Vector4f(1, 2, 3, 4));
    Matrix4x4f identity;
    identity.SetIdentity();
    const MaterialPropertyBlock* const blocks[] = {nullptr, &block};
    for (const MaterialPropertyBlock* properties : blocks) {
        SCOPED_TRACE(properties != nullptr ? "with a block" : "without a block");
        RenderingCommandBuffer* buffer = new RenderingCommandBuffer("Meshes");
        // A missing mesh skips the draw but not the payload.
        buffer->DrawMesh(identity, 0, 0, 0, -1, properties);
        // If execution stepped over the mesh payload by the wrong number of bytes, it would read
        // this command's kind from the wrong offset and the value 7 would not arrive.
        buffer->SetGlobalFloat(Name("_Next"), 7.0f);
        buffer->Execute(Globals());
        buffer->Release();
        EXPECT_EQ(GlobalFloat("_Next"), 7.0f);
        EXPECT_EQ(TakeConsole(), "");
        // Resets the probe, so the second case cannot pass on the 7 left by the first.
        Globals().sheet.SetFloat(FastPropertyName::FromString("_Next"), 0.0f);
    }
}

TEST_F(CommandBufferTest, DrawsEveryPassOrTheOneGivenAndRefusesOthers)
{
    Vexil::Material& material = MakePassesMaterial(3);
    Mesh& mesh = MakeMesh();
    Matrix4x4f identity;
    identity.SetIdentity();
    // With three passes, -1 draws passes 0 to 2 and 1 draws a single one. 3 is the first index
    // past the end, and -2 shows that no negative value other than -1 means every pass.
    struct Case {
        int16_t pass;
        size_t draws;
        const char* error;
    };
    for (const Case& c : {Case{-1, 3, nullptr}, Case{1, 1, nullptr}, Case{3, 0, "invalid pass index 3 in DrawMesh"},
                          Case{-2, 0, "invalid pass index -2 in DrawMesh"}}) {
        SCOPED_TRACE(c.pass);
        RenderingCommandBuffer* buffer = new RenderingCommandBuffer("Passes");
        buffer->DrawMesh(identity, mesh.GetInstanceID(), material.GetInstanceID(), 0, c.pass, nullptr);
        Device().ClearRecord();
        buffer->Execute(Globals());
        buffer->Release();
        EXPECT_EQ(Device().Count("DrawBuffers"), c.draws);
        ExpectConsoleError(c.error);
    }
}

TEST_F(CommandBufferTest, CameraListsHoldAReferenceAndReleaseOnRemoval)
{
    CameraCommandBuffers lists;
    lists.Add(kCameraEventBeforeForwardOpaque, *m_Buffer);
    lists.Add(kCameraEventAfterEverything, *m_Buffer);
    // One reference from the fixture and one for each of the two lists.
    EXPECT_EQ(m_Buffer->GetRefCount(), 3);
    lists.Remove(kCameraEventBeforeForwardOpaque, *m_Buffer);
    EXPECT_EQ(m_Buffer->GetRefCount(), 2);
    EXPECT_TRUE(lists.Get(kCameraEventBeforeForwardOpaque).empty());
    // The valid events are 0 to 20, so 21 is refused, and the count must stay at 2 because a
    // refused add takes no reference.
    lists.Add(kCameraEventCount, *m_Buffer);  // no such event
    EXPECT_EQ(m_Buffer->GetRefCount(), 2);
    EXPECT_NE(TakeConsole().find("Invalid camera event"), std::string::npos);
    lists.RemoveAll();
    EXPECT_EQ(m_Buffer->GetRefCount(), 1);
}

TEST_F(CommandBufferTest, EventBuffersRunInListOrder)
{
    RenderingCommandBuffer* second = new RenderingCommandBuffer("Second");
    m_Buffer->SetGlobalFloat(Name("_Order"), 1.0f);
    second->SetGlobalFloat(Name("_Order"), 2.0f);
    CameraCommandBuffers lists;
    lists.Add(kCameraEventBeforeForwardAlpha, *m_Buffer);
    lists.Add(kCameraEventBeforeForwardAlpha, *second);
    // The list now holds the only reference to this buffer. It stays alive for the executions
    // below and is destroyed when the lists go out of scope.
    second->Release();
    // Running an event with an empty list must leave the property unset.
    lists.Execute(kCameraEventAfterSkybox, Globals());
    EXPECT_EQ(GlobalFloat("_Order"), -1.0f);
    lists.Execute(kCameraEventBeforeForwardAlpha, Globals());
    // Both buffers write the same property, so the final 2 proves that the one added last also ran
    // last.
    EXPECT_EQ(GlobalFloat("_Order"), 2.0f);
}

}  // namespace

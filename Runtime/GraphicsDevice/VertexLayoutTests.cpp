#include "Runtime/GraphicsDevice/VertexLayout.h"

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"

#include <gtest/gtest.h>

namespace {

constexpr UInt32 kPosition = 1u << kShaderChannelVertex;
constexpr UInt32 kNormal = 1u << kShaderChannelNormal;
constexpr UInt32 kColor = 1u << kShaderChannelColor;
constexpr UInt32 kUv0 = 1u << kShaderChannelTexCoord0;
constexpr UInt32 kTangent = 1u << kShaderChannelTangent;

class VertexLayoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_SavedCaps = GetGraphicsCaps();
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
    }
    // A registry of the test's own, so ids count from 1.
    VertexLayoutRegistry registry;
    RecordingGfxDevice m_Device;
    GraphicsCaps m_SavedCaps;
};

TEST_F(VertexLayoutTest, LayoutsAreInternedOncePerDistinctRecords)
{
    VertexLayout& a = registry.InternDefault(kPosition | kNormal | kUv0);
    EXPECT_EQ(a.GetID(), 1);
    EXPECT_EQ(a.GetAvailableChannels(), kPosition | kNormal | kUv0);
    EXPECT_EQ(a.GetChannels()[kShaderChannelTexCoord0].offset, 24);
    EXPECT_EQ(&registry.InternDefault(kPosition | kNormal | kUv0), &a);

    ChannelInfoArray moved = a.GetChannels();
    moved[kShaderChannelTexCoord0].offset = 28;
    VertexLayout& b = registry.Intern(moved);
    EXPECT_NE(&b, &a);
    EXPECT_EQ(b.GetID(), 2);
    EXPECT_EQ(&registry.Intern(a.GetChannels()), &a);
    EXPECT_EQ(registry.GetLayoutCount(), 2u);
}

TEST_F(VertexLayoutTest, DeclarationsAreCachedPerReducedRequestAndSecondLayout)
{
    GetGraphicsCaps().defaultChannelMask = kNormal | kColor;
    VertexLayout& positions = registry.InternDefault(kPosition);
    VertexLayout& extra = registry.InternDefault(kColor);

    VertexDeclaration* plain = positions.GetVertexDeclaration(kPosition);
    // A tangent the layout lacks and the device cannot default is dropped: the same request.
    EXPECT_EQ(positions.GetVertexDeclaration(kPosition | kTangent), plain);
    EXPECT_EQ(positions.GetCachedDeclarationCount(), 1u);

    VertexDeclaration* withColor = positions.GetVertexDeclaration(kPosition | kColor);
    VertexDeclaration* withSecond = positions.GetVertexDeclaration(kPosition | kColor, &extra);
    EXPECT_NE(withColor, plain);
    EXPECT_EQ(positions.GetCachedDeclarationCount(), 3u);
    EXPECT_EQ(positions.GetVertexDeclaration(kPosition | kColor, &extra), withSecond);
    EXPECT_EQ(positions.GetCachedDeclarationCount(), 3u);
}

// The process's layouts outlive devices: a declaration cached from one would be another's freed object.
TEST_F(VertexLayoutTest, ADeviceInstalledLaterMakesItsOwnDeclarations)
{
    VertexLayout& layout = GetVertexLayoutRegistry().InternDefault(kPosition | kUv0);
    VertexDeclaration* first = layout.GetVertexDeclaration(kPosition);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(layout.GetVertexDeclaration(kPosition), first);

    RecordingGfxDevice other;
    SetGfxDevice(&other);
    EXPECT_EQ(layout.GetCachedDeclarationCount(), 0u);
    VertexDeclaration* second = layout.GetVertexDeclaration(kPosition);
    EXPECT_NE(second, first);  // the first device still holds its own
    EXPECT_EQ(layout.GetVertexDeclaration(kPosition), second);

    SetGfxDevice(&other);  // the same device again keeps them
    EXPECT_EQ(layout.GetCachedDeclarationCount(), 1u);
    SetGfxDevice(nullptr);
    EXPECT_EQ(layout.GetCachedDeclarationCount(), 0u);
    SetGfxDevice(&m_Device);
}

TEST_F(VertexLayoutTest, DrawRecordsNumberExtraStreamsAfterTheLayoutsOwn)
{
    ChannelInfoArray split;
    split[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    split[kShaderChannelTexCoord0] = {1, 0, kChannelFormatFloat, 2};
    ChannelInfoArray second;
    second[kShaderChannelColor] = {0, 0, kChannelFormatColor, 4};

    // The second layout's stream 0 becomes stream 2; the defaulted normal goes to stream 3.
    const ChannelInfoArray records = BuildDrawChannels(split, kPosition | kNormal | kColor | kUv0, &second, kNormal);
    EXPECT_EQ(records[kShaderChannelColor].stream, 2);
    EXPECT_EQ(records[kShaderChannelNormal].stream, 3);
    EXPECT_EQ(records[kShaderChannelNormal].offset, 4);
    EXPECT_EQ(records[kShaderChannelTexCoord0].stream, 1);

    // A layout without channels still numbers its default streams from 1; the device cannot default uv 1 and
    // there is no texture coordinate to borrow.
    const ChannelInfoArray empty = BuildDrawChannels(ChannelInfoArray(), kColor | (kUv0 << 1), nullptr, kColor);
    EXPECT_EQ(empty[kShaderChannelColor].stream, 1);
    EXPECT_FALSE(empty[kShaderChannelTexCoord1].IsValid());
}

}  // namespace

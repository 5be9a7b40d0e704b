// Halo records and the strip they are drawn from, without a device.
#include "Runtime/Rendering/HaloManager.h"

#include "Runtime/Rendering/EffectVertices.h"
#include "Runtime/Rendering/RenderingRegistration.h"
#include "Runtime/Rendering/TestSupport/CameraTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The world-to-camera matrix is identity, so a halo's world z is directly its depth and negative
// values lie in front of the camera.
class HaloManagerTest : public CameraTest::CameraFixture {
protected:
    void RegisterClasses() override { RegisterScreenEffectClassLifecycles(); }
    void SetUp() override
    {
        CameraFixture::SetUp();
        m_Halos = static_cast<HaloManager*>(
            CreateObjectFromClassID(HaloManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Identity.SetIdentity();
    }
    // Takes down in the reverse order of SetUp: the manager goes while the fixture it was created
    // in still stands.
    void TearDown() override
    {
        DeleteObject(m_Halos);
        CameraFixture::TearDown();
    }
    SInt32 AddAt(float z, float size = 1, SInt32 layers = 1, ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255))
    {
        const SInt32 handle = m_Halos->AddHalo();
        m_Halos->UpdateHalo(handle, color, layers, Vector3f(0, 0, z), size);
        return handle;
    }
    std::vector<EffectVertex> Strip(int& drawn, UInt32 mask = ~0u)
    {
        // Room for every record, without the drawing limit. Vertices past the drawn halos keep
        // their initial values, so tests look at `drawn` first.
        std::vector<EffectVertex> vertices(m_Halos->GetHalos().size() * HaloManager::kVerticesPerHalo);
        drawn = m_Halos->BuildStrip(mask, m_Identity, vertices.data());
        return vertices;
    }

    HaloManager* m_Halos = nullptr;
    Matrix4x4f m_Identity;
};

TEST_F(HaloManagerTest, HandlesGrowFromTheLastRecord)
{
    EXPECT_EQ(m_Halos->AddHalo(), 1);
    EXPECT_EQ(m_Halos->AddHalo(), 2);
    EXPECT_EQ(m_Halos->AddHalo(), 3);
    // Deleting from the middle leaves 3 as the last handle, so 4 follows. Deleting 4 makes 3 the
    // last again, and 4 is handed out a second time.
    m_Halos->DeleteHalo(2);
    EXPECT_EQ(m_Halos->AddHalo(), 4);
    m_Halos->DeleteHalo(4);
    EXPECT_EQ(m_Halos->AddHalo(), 4);
    ASSERT_EQ(m_Halos->GetHalos().size(), 3u);
    EXPECT_EQ(m_Halos->GetHalos()[1].handle, 3);  // order kept
    // A new record: black, opaque, size 1, layer bit 1; unknown handles change nothing.
    const HaloManager::HaloRecord& fresh = m_Halos->GetHalos().back();
    // The reference into the vector stays valid below, because calls with an unknown handle
    // neither add nor erase records.
    EXPECT_EQ(fresh.color, ColorRGBA32(0, 0, 0, 255));
    EXPECT_EQ(fresh.size, 1.0f);
    EXPECT_EQ(fresh.layers, 1);
    m_Halos->UpdateHalo(99, ColorRGBA32(1, 1, 1, 1), 4, Vector3f(1, 1, 1), 7);
    m_Halos->DeleteHalo(99);
    EXPECT_EQ(m_Halos->GetHalos().size(), 3u);
    EXPECT_EQ(m_Halos->GetHalos().back().size, 1.0f);
}

TEST_F(HaloManagerTest, HalosFadeWithinTwiceTheirRadiusAndVanishPastIt)
{
    // With size 1 the fade starts at -2 and ends at -1. Halfway, at -1.5, the factor is 129 / 256,
    // which turns 200 into 100. At exactly -1 the halo is still written, though black; at -0.99
    // its radius reaches past the camera and it is dropped.
    const struct {
        float depth;
        bool drawn;
        uint8_t channel;
    } kCases[] = {
        {-3.0f, true, 200}, {-2.0f, true, 200}, {-1.5f, true, uint8_t(200 * 129 >> 8)},
        {-1.0f, true, 0},   {-0.99f, false, 0}, {5.0f, false, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.depth);
        const SInt32 handle = AddAt(c.depth, 1, 1, ColorRGBA32(200, 200, 200, 255));
        int drawn = 0;
        const std::vector<EffectVertex> strip = Strip(drawn);
        ASSERT_EQ(drawn, c.drawn ? 1 : 0);
        if (c.drawn) {
            // The first and the last vertex are both centres, so the pair shows that one colour
            // runs through the strip.
            EXPECT_EQ(strip[0].color.r, c.channel);
            EXPECT_EQ(strip[20].color.b, c.channel);
            if (c.depth == -1.5f) {
                // Alpha fades along with the colour: 255 * 129 >> 8 = 128.
                EXPECT_EQ(strip[0].color.a, uint8_t(255 * 129 >> 8));
            }
        }
        // Leaves the list empty, so the next case's strip holds its own halo alone.
        m_Halos->DeleteHalo(handle);
    }
}

TEST_F(HaloManagerTest, EachHaloIsEightTrianglesAroundARaisedCentre)
{
    // Centre (1, 2) with radius 2 puts the rim between -1 and 3 in x and between 0 and 4 in y.
    m_Halos->UpdateHalo(m_Halos->AddHalo(), ColorRGBA32(9, 9, 9, 9), 1, Vector3f(1, 2, -5), 2);
    int drawn = 0;
    const std::vector<EffectVertex> v = Strip(drawn);
    ASSERT_EQ(drawn, 1);
    const float zc = -5 + 0.333f * 2;
    // The member w holds the expected v coordinate. The ninth entry repeats the first, since the
    // ring closes where it began.
    const struct {
        float x, y, z, u, w;
    } kRim[] = {{-1, 2, -5, 0, 0.5f}, {-1, 0, -5, 0, 0},   {1, 0, -5, 0.5f, 0},
                {3, 0, -5, 1, 0},     {3, 2, -5, 1, 0.5f}, {3, 4, -5, 1, 1},
                {1, 4, -5, 0.5f, 1},  {-1, 4, -5, 0, 1},   {-1, 2, -5, 0, 0.5f}};
    // These are the doubled centres at either end, which make the joins between halos degenerate.
    for (int i : {0, 1, 19, 20}) {
        EXPECT_FLOAT_EQ(v[size_t(i)].z, zc) << i;
        EXPECT_EQ(v[size_t(i)].u, 0.5f);
    }
    // Rim points sit at the even indices 2 to 18, with a centre after each at 3 to 19.
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        const EffectVertex& rim = v[size_t(2 + 2 * k)];
        EXPECT_FLOAT_EQ(rim.x, kRim[k].x);
        EXPECT_FLOAT_EQ(rim.y, kRim[k].y);
        EXPECT_FLOAT_EQ(rim.z, kRim[k].z);
        EXPECT_EQ(rim.u, kRim[k].u);
        EXPECT_EQ(rim.v, kRim[k].w);
        EXPECT_FLOAT_EQ(v[size_t(3 + 2 * k)].x, 1);  // the centre between rim points
    }
}

TEST_F(HaloManagerTest, MaskedLayersAreSkippedAndAtMost3120HalosAreDrawn)
{
    // This record on layer bit 3 stays first in the list for the rest of the test.
    AddAt(-5, 1, 1 << 3);
    int drawn = 0;
    Strip(drawn, ~(1u << 3));
    EXPECT_EQ(drawn, 0);
    for (int i = 0; i < 3120; ++i)
        AddAt(-5);
    // There are 3121 records now, and the default mask lets all layers through.
    Strip(drawn);
    EXPECT_EQ(drawn, 3120);  // the 3121st record is not considered
    // The masked first record still counts towards the 3120 considered, so 3119 remain and the
    // last record does not move up to take its place.
    Strip(drawn, ~(1u << 3));
    EXPECT_EQ(drawn, 3119);
}

}  // namespace

// The flare asset: its stored form, its repair of damaged numbers, and a light's stored flare reference resolving
// to it, with the light's flare entry following the asset's changes and its end.
#include "Runtime/Lighting/FlareAsset.h"

#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Rendering/FlareManager.h"
#include "Runtime/TextureObjects/Texture2D.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace LightingTest;

namespace {

// Holds plain pointers to the objects a test makes and deletes them in TearDown. A test that
// deletes one itself has to take it off the list first.
class FlareAssetTest : public LightingFixture {
protected:
    Vexil::Flare& MakeFlare()
    {
        auto* flare = ObjectTest::MakeObject<Vexil::Flare>();
        // Reset also rebuilds the description, so the flare starts with both of its forms in step.
        flare->Reset();
        m_Flares.push_back(flare);
        return *flare;
    }
    // The base teardown comes last, so the flare destructors, which walk the light registry, run
    // while the fixture's own set-up is still in place.
    void TearDown() override
    {
        for (Vexil::Flare* flare : m_Flares)
            DeleteObject(flare);
        for (Object* texture : m_Textures)
            DeleteObject(texture);
        LightingFixture::TearDown();
    }
    // The four bools are the opposite of a new record's defaults, so a flag lost on the way
    // through storage shows up as a failed check.
    static FlareElementRecord Element(UInt32 image, float position, float size)
    {
        FlareElementRecord element;
        element.m_ImageIndex = image;
        element.m_Position = position;
        element.m_Size = size;
        element.m_Color = ColorRGBAf(0.5f, 0.25f, 1, 0.75f);
        element.m_UseLightColor = false;
        element.m_Rotate = true;
        element.m_Zoom = true;
        element.m_Fade = false;
        return element;
    }

    std::vector<Vexil::Flare*> m_Flares;
    std::vector<Object*> m_Textures;
};

TEST_F(FlareAssetTest, TheStoredFieldsReadBackAndDamagedNumbersTakeANewElementsValues)
{
    auto* sheet = MakeTextureObject<Texture2D>("Flare Sheet");
    m_Textures.push_back(sheet);
    ASSERT_TRUE(sheet->InitTexture(16, 16, kTexFormatRGBA32, 0));
    Vexil::Flare& written = MakeFlare();
    written.SetName("Sun Flare");
    // Two elements, with the checks on the second: it reads back right only if the first took
    // exactly the bytes it was written with.
    written.SetElements({Element(0, 0, 40), Element(3, 1.5f, 12)});
    written.SetFlareTexture(sheet);
    written.SetTextureLayout(3);
    written.SetUseFog(false);
    const std::vector<UInt8> bytes = ObjectTest::WriteObject(written);

    Vexil::Flare& read = MakeFlare();
    // The count read has to equal the count written, which catches a field that is skipped or read
    // twice even when the values happen to match.
    EXPECT_EQ(ObjectTest::ReadObject(read, bytes, false), SInt64(bytes.size()));
    // This is the call that rebuilds the description from the fields just read; the description
    // checks further down depend on it.
    read.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_STREQ(read.GetName(), "Sun Flare");
    ASSERT_EQ(read.GetElements().size(), 2u);
    EXPECT_EQ(read.GetElements()[1].m_ImageIndex, 3u);
    EXPECT_EQ(read.GetElements()[1].m_Position, 1.5f);
    EXPECT_EQ(read.GetElements()[1].m_Size, 12.0f);
    EXPECT_EQ(read.GetElements()[1].m_Color, ColorRGBAf(0.5f, 0.25f, 1, 0.75f));
    EXPECT_FALSE(read.GetElements()[1].m_UseLightColor);
    EXPECT_TRUE(read.GetElements()[1].m_Rotate);
    EXPECT_TRUE(read.GetElements()[1].m_Zoom);
    EXPECT_FALSE(read.GetElements()[1].m_Fade);
    EXPECT_EQ(read.GetFlareTexture(), sheet);
    EXPECT_EQ(read.GetTextureLayout(), 3);
    EXPECT_FALSE(read.GetUseFog());
    // The description the flare manager draws carries the same.
    const Flare& description = read.GetDescription();
    ASSERT_EQ(description.elements.size(), 2u);
    EXPECT_EQ(description.elements[1].imageIndex, 3u);
    EXPECT_EQ(description.elements[1].position, 1.5f);
    EXPECT_TRUE(description.elements[1].rotate);
    // The description names its texture by instance ID, so the comparison is with the sheet's ID
    // and not its pointer.
    EXPECT_EQ(description.flareTexture, sheet->GetInstanceID());
    EXPECT_EQ(description.textureLayout, 3);
    EXPECT_FALSE(description.useFog);

    // Damaged data: non-finite numbers and a negative layout.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    FlareElementRecord damaged = Element(1, nan, std::numeric_limits<float>::infinity());
    damaged.m_Color.g = nan;
    written.SetElements({damaged});
    written.SetTextureLayout(-4);
    // The setters store what they are given, NaN and -4 included, so the repair has to be called
    // for here. Only stored fields are checked after it, as it does not rebuild the description.
    written.CheckConsistency();
    const FlareElementRecord& repaired = written.GetElements()[0];
    EXPECT_EQ(repaired.m_Position, 0.0f);
    EXPECT_EQ(repaired.m_Size, 10.0f);
    // Only green was damaged and only green changes; the other three channels keep the values
    // Element gave them.
    EXPECT_EQ(repaired.m_Color, ColorRGBAf(0.5f, 1, 1, 0.75f));
    EXPECT_EQ(written.GetTextureLayout(), 0);
}

TEST_F(FlareAssetTest, ALightsStoredFlareResolvesToTheAssetUntilTheAssetGoes)
{
    // The first argument, 0.5, comes back as the record's brightness below.
    m_Settings->SetFlareSettings(0.5f, 2.0f);
    Vexil::Flare& asset = MakeFlare();
    asset.SetElements({Element(2, 1, 20)});
    Light& light = MakeLight(kLightTypePoint, Vector3f(1, 2, 3));
    EXPECT_EQ(light.GetFlare(), nullptr);
    EXPECT_EQ(light.GetFlareHandle(), -1);

    light.SetStoredFlare(&asset);
    EXPECT_EQ(light.GetStoredFlareID(), asset.GetInstanceID());
    EXPECT_EQ(light.GetFlare(), &asset.GetDescription());
    const int handle = light.GetFlareHandle();
    ASSERT_NE(handle, -1);
    // Taken by reference, so the later checks see the manager's own record and not a copy from
    // this moment.
    const FlareRecord& record = GetFlareManager().GetRecords()[size_t(handle)];
    EXPECT_TRUE(record.used);
    EXPECT_EQ(record.flare, &asset.GetDescription());
    EXPECT_EQ(record.position, Vector3f(1, 2, 3));
    EXPECT_EQ(record.brightness, 0.5f);

    // The asset's changes reach the record through the same description.
    asset.SetElements({Element(5, 0, 8), Element(6, 2, 4)});
    // The light was not told of the change. The record points at the asset's description, which
    // SetElements refilled at the same address.
    EXPECT_EQ(record.flare->elements.size(), 2u);
    EXPECT_EQ(record.flare->elements[0].imageIndex, 5u);

    // A flare code hands the light is drawn in its place, and the stored one again once it is taken back.
    Flare handed;
    light.SetFlare(&handed);
    // The handle is asked for again after each change of flare, so the test does not depend on the
    // light keeping its old one.
    EXPECT_EQ(GetFlareManager().GetRecords()[size_t(light.GetFlareHandle())].flare, &handed);
    light.SetFlare(nullptr);
    EXPECT_EQ(GetFlareManager().GetRecords()[size_t(light.GetFlareHandle())].flare, &asset.GetDescription());

    // The asset goes: the light's entry goes with it and the reference resolves to nothing.
    m_Flares.clear();
    DeleteObject(&asset);
    EXPECT_EQ(light.GetFlareHandle(), -1);
    // The old handle still indexes the record array: the slot stays and is only marked unused.
    EXPECT_FALSE(GetFlareManager().GetRecords()[size_t(handle)].used);
    EXPECT_EQ(light.GetFlare(), nullptr);
    // Switching the light off and on gives it the chance to take up its flare again; with the
    // asset gone it must come back without an entry.
    light.SetEnabled(false);
    light.SetEnabled(true);
    EXPECT_EQ(light.GetFlareHandle(), -1);
}

}  // namespace

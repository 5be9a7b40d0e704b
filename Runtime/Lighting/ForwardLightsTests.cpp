/*
 * Checks how an object's lights are split into main, per-pixel, vertex and harmonics lights, and
 * what the set-up calls then leave in the device's built-in values and the global shader keywords.
 * Most tests build light records and an importance list side by side, run the selection into a
 * byte buffer and read the resulting block in place. The set-up tests pass such blocks or records
 * on to a device and read the values back. Device values and keywords outlive a call, so several
 * tests set something up first and then check that a later call clears it.
 */
#include "Runtime/Lighting/ForwardLights.h"

#include "Runtime/Foundation/SphericalHarmonics.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightRegistry.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Rendering/CameraCulling.h"
#include "Runtime/Rendering/VertexLitRenderLoop.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <cstring>
#include <vector>

using namespace LightingTest;

namespace {

// List entries refer to records by index, so m_Lights and m_List are filled together, and a test
// that starts a new case clears both. Clearing only m_List is also valid and gives an object
// without lights.
class ForwardLightsTest : public LightingFixture {
protected:
    // A record of the light as the camera's cull makes one, with the importance its list entry carries.
    void Add(Light& light, float importance)
    {
        // The record is a snapshot: render mode, mix class, range and position are copied here, so
        // a test has to set them on the light before calling Add. Colour is not copied and can
        // still be changed on the light afterwards.
        ActiveLight record;
        record.light = &light;
        record.type = light.GetType();
        record.renderMode = light.GetRenderMode();
        record.cullingMask = light.GetCullingMask();
        record.lightMixClass = light.GetActuallyLightmapped() ? 1 : 0;
        record.worldToLight = light.GetWorldToLightMatrix();
        record.range = light.GetRange();
        record.position = light.GetWorldPosition();
        m_Lights.lights.push_back(record);
        // The index is taken after the push, so it names the record just added. Nothing sorts the
        // list here: callers add lights in falling importance, or reorder the entries themselves,
        // because the selection expects the most important first.
        m_List.push_back({int32_t(m_Lights.lights.size() - 1), importance});
    }
    // Points at distance 1, 2, ... along +X with the importances given.
    void AddPoints(std::initializer_list<float> importances)
    {
        // Each call starts again at x = 1, so lights from separate calls share positions; only the
        // lights of one call are spread out.
        float x = 1;
        for (float importance : importances)
            Add(MakeLight(kLightTypePoint, Vector3f(x++, 0, 0)), importance);
    }
    // The block starts at byte 0 because the buffer is cleared first. The reference points into
    // m_Buffer, so the next Select overwrites or moves what it refers to; finish checking one
    // block before selecting again.
    const ForwardLightsBlock& Select(const ForwardLightSelection& settings)
    {
        m_Buffer.clear();
        SelectForwardLights(m_Buffer, m_List.data(), m_List.size(), m_Lights, m_Renderer, settings);
        return *reinterpret_cast<const ForwardLightsBlock*>(m_Buffer.data());
    }
    // The block's pointer array holds the additive lights first and the vertex lights after them,
    // so a vertex range starts at addLightCount. Returns the lights rather than their records, so
    // that results compare directly with At().
    static std::vector<const Light*> Lights(const ForwardLightsBlock& block, int first, int count)
    {
        std::vector<const Light*> lights;
        for (int i = 0; i < count; ++i)
            lights.push_back(block.GetLights()[first + i]->light);
        return lights;
    }
    // Counts in the order of the Add calls, which differs from the list's order once a test has
    // swapped entries.
    const Light* At(size_t i) const { return m_Lights.lights[i].light; }

    ActiveLights m_Lights;
    std::vector<PerObjectLight> m_List;
    ForwardLightRenderer m_Renderer;
    dynamic_array<uint8_t> m_Buffer;
};

bool IsZeroHarmonics(const float (&sh)[27])
{
    for (float value : sh)
        if (value != 0.0f)
            return false;
    return true;
}

}  // namespace

TEST_F(ForwardLightsTest, APixelBudgetOfOneLeavesFourVertexLightsAndTheRestInTheHarmonics)
{
    // With a budget of one, the light of importance 60 goes per pixel, 50 to 20 fill the four
    // vertex places, and 10 is left for the harmonics.
    AddPoints({60, 50, 40, 30, 20, 10});
    ForwardLightSelection settings;
    settings.pixelLightCount = 1;
    const ForwardLightsBlock& block = Select(settings);
    EXPECT_EQ(block.mainLight, nullptr);
    ASSERT_EQ(block.addLightCount, 1);
    ASSERT_EQ(block.vertexLightCount, 4);
    EXPECT_EQ(Lights(block, 0, 1), (std::vector<const Light*>{At(0)}));
    EXPECT_EQ(Lights(block, 1, 4), (std::vector<const Light*>{At(1), At(2), At(3), At(4)}));
    EXPECT_EQ(block.lastPixelLightFade, 1.0f);  // filled at the first entry: nothing above to fade against
    // The last vertex light has importance 20, between 30 and 10, so its fade is 10 / 20.001, just
    // under one half. The small constant keeps the divisor above zero when both neighbours are
    // equally important.
    EXPECT_FLOAT_EQ(block.lastVertexLightFade, (20.0f - 10.0f) / (30.0f - 10.0f + 0.001f));
    // The sixth went into the harmonics.
    SphericalHarmonicsL2 expected;
    ClearSHCoefficients(expected);
    // No ambient was given, so the block's harmonics start from zero and must equal the sixth
    // light's share alone, at full fade. The fading vertex light adds nothing to them.
    float sh[27] = {};
    AddLightToSH(m_Renderer, m_Lights.lights[5], sh, 1.0f);
    EXPECT_FALSE(IsZeroHarmonics(sh));
    for (int i = 0; i < 27; ++i)
        EXPECT_FLOAT_EQ(block.sh[i], sh[i]) << i;
}

TEST_F(ForwardLightsTest, TheLightThatFillsTheBudgetFadesAgainstItsNeighbours)
{
    struct Case {
        float importances[3];
        float fade;
    };
    // In the first case the gap that counts is 1100 - 100 = 1000, exactly at the threshold. In the
    // second the fade is 4 / 6.001, about 0.67.
    const Case kCases[] = {
        {{1200, 1100, 100}, 1.0f},  // a gap of 1000 or more: a render-mode bias, no fade
        {{10, 8, 4}, (8.0f - 4.0f) / (10.0f - 4.0f + 0.001f)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.importances[1]);
        m_Lights.Clear();
        m_List.clear();
        AddPoints({c.importances[0], c.importances[1], c.importances[2]});
        ForwardLightSelection settings;
        settings.pixelLightCount = 2;
        const ForwardLightsBlock& block = Select(settings);
        ASSERT_EQ(block.addLightCount, 2);
        EXPECT_FLOAT_EQ(block.lastPixelLightFade, c.fade);
        if (c.fade == 1.0f) {
            // At full fade the light stays per pixel only, and the vertex places start with the
            // next entry.
            EXPECT_EQ(Lights(block, 2, block.vertexLightCount), (std::vector<const Light*>{At(2)}));
        } else {
            // The faded light lights the rest of the way per vertex, first.
            EXPECT_EQ(Lights(block, 2, block.vertexLightCount), (std::vector<const Light*>{At(1), At(2)}));
        }
    }
}

// Force-pixel points, some of them off screen: an object lit through an off-screen light keeps only the others,
// in list order, whether they are few or many; past 64 pixel lights every one still reaches the block.
TEST_F(ForwardLightsTest, OffScreenLightsLeaveAnObjectLitThroughOneAndEveryPixelLightIsKept)
{
    struct Case {
        const char* name;
        int lights;
        int offScreenEvery;  // 0: none off screen
        bool litByOffScreenLight;
    };
    // Every nth light counts from index 0. Five lights with n = 2 put 0, 2 and 4 off screen and
    // keep 1 and 3; forty with n = 3 put 14 off screen and keep 26. The third case keeps all
    // forty, because the object is not lit through an off-screen light.
    const Case kCases[] = {
        {"few, two off screen", 5, 2, true},
        {"many, a third off screen", 40, 3, true},
        {"many off screen, not lit through one", 40, 3, false},
        {"seventy pixel lights", 70, 0, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_Lights.Clear();
        m_List.clear();
        std::vector<const Light*> kept;
        for (int i = 0; i < c.lights; ++i) {
            Light& light = MakeLight(kLightTypePoint, Vector3f(float(i + 1), 0, 0));
            // Has to come before Add, which copies the render mode into the record; set later, the
            // light would be selected as an ordinary one.
            light.SetRenderMode(kLightRenderModeImportant);
            Add(light, float(1000 - i));
            const bool offScreen = c.offScreenEvery != 0 && i % c.offScreenEvery == 0;
            m_Lights.lights.back().offScreen = offScreen ? 1 : 0;
            if (!offScreen || !c.litByOffScreenLight)
                kept.push_back(&light);
        }
        m_Renderer.litByOffScreenLight = c.litByOffScreenLight;
        ForwardLightSelection settings;
        // Far below the number of forced lights, which shows that the budget does not cap them:
        // none may spill over into the vertex lights.
        settings.pixelLightCount = 1;
        const ForwardLightsBlock& block = Select(settings);
        ASSERT_EQ(block.addLightCount, int32_t(kept.size()));
        EXPECT_EQ(block.vertexLightCount, 0);
        EXPECT_EQ(Lights(block, 0, block.addLightCount), kept);
    }
}

TEST_F(ForwardLightsTest, MainLightsForcedModesAndLightmaps)
{
    // A force-vertex directional light is never the main light: it goes into the harmonics.
    Light& vertexSun = MakeLight(kLightTypeDirectional);
    vertexSun.SetRenderMode(kLightRenderModeNotImportant);
    Add(vertexSun, -999);
    ForwardLightSelection settings;
    settings.pixelLightCount = 4;
    const ForwardLightsBlock& forced = Select(settings);
    EXPECT_EQ(forced.mainLight, nullptr);
    EXPECT_EQ(forced.addLightCount + forced.vertexLightCount, 0);
    EXPECT_FALSE(IsZeroHarmonics(forced.sh));
    // A plain directional light becomes the main light.
    Light& sun = MakeLight(kLightTypeDirectional);
    Add(sun, 1);
    // The new light was appended behind the one of importance -999, so the entries are swapped to
    // put the most important first. The records stay where they are, as each entry carries its own
    // index.
    std::swap(m_List[0], m_List[1]);
    EXPECT_EQ(Select(settings).mainLight->light, &sun);

    // Pixel budget 0: only force-pixel lights, and none when the pass cannot take them.
    m_Lights.Clear();
    m_List.clear();
    Light& important = MakeLight(kLightTypePoint, Vector3f(1, 0, 0));
    important.SetRenderMode(kLightRenderModeImportant);
    Add(important, 1001);
    AddPoints({5});
    // The forced light still goes per pixel with no budget, while the ordinary one of importance 5
    // becomes a vertex light.
    settings.pixelLightCount = 0;
    const ForwardLightsBlock& zero = Select(settings);
    EXPECT_EQ(zero.addLightCount, 1);
    EXPECT_EQ(zero.GetLights()[0]->light, &important);
    EXPECT_EQ(zero.vertexLightCount, 1);
    settings.flags = kSelectNoPixelLights;
    EXPECT_EQ(Select(settings).addLightCount, 0);

    // A lightmapped object with only mixed lights: no vertex or harmonics light, pixel lights as usual.
    m_Lights.Clear();
    m_List.clear();
    for (int i = 0; i < 3; ++i) {
        Light& mixed = MakeLight(kLightTypePoint, Vector3f(float(i), 1, 0));
        // Add turns this into a mix class of 1, so it must be set before the record is made.
        mixed.SetActuallyLightmapped(true);
        mixed.SetLightmapping(kLightmappingRealtimeOnly);
        Add(mixed, float(10 - i));
    }
    // Assigned, not combined, so the flag that forbids pixel lights from the step before is gone;
    // with it still set, no additive light would be expected here.
    settings.flags = kSelectLightmapped;
    settings.pixelLightCount = 1;
    const ForwardLightsBlock& lightmapped = Select(settings);
    EXPECT_EQ(lightmapped.addLightCount, 1);
    // Three lights with a budget of one: the second and third are dropped altogether, not moved to
    // the vertex lights or the harmonics.
    EXPECT_EQ(lightmapped.vertexLightCount, 0);
    EXPECT_TRUE(IsZeroHarmonics(lightmapped.sh));
}

TEST_F(ForwardLightsTest, AVertexLitObjectTakesTheFirstLightsUpToTheDeviceLimit)
{
    // One call per light puts all twelve at x = 1 with importances 100 down to 89, so only the
    // list's order tells them apart.
    for (int i = 0; i < 12; ++i)
        AddPoints({float(100 - i)});
    ForwardLightSelection settings;
    settings.flags = kSelectVertexLit;
    settings.deviceLightLimit = 8;
    const ForwardLightsBlock& block = Select(settings);
    EXPECT_EQ(block.vertexLightCount, 8);
    EXPECT_EQ(block.addLightCount, 0);
    // The four lights past the limit are dropped; a vertex-lit object gets no harmonics in their
    // place.
    EXPECT_TRUE(IsZeroHarmonics(block.sh));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(block.GetLights()[i]->light, At(size_t(i)));

    dynamic_array<uint8_t> buffer;
    AppendVertexLitLightList(buffer, m_Lights, m_List.data(), m_List.size(), 6);
    int32_t count;
    // The count is copied out of the raw bytes. The size checked below leaves no room for padding,
    // so the pointers follow directly at byte 4: with 8-byte pointers, 4 + 6 x 8 = 52 bytes.
    std::memcpy(&count, buffer.data(), sizeof(count));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(buffer.size(), sizeof(int32_t) + 6 * sizeof(const ActiveLight*));
}

TEST_F(ForwardLightsTest, LightsFoldIntoTheHarmonicsAsDirectionalTerms)
{
    Light& sun = MakeLight(kLightTypeDirectional);
    // Three different channel values, so that a mix-up between the colour channels' coefficients
    // would show. The fade of 0.5 is expected to scale the colour.
    sun.SetColor(ColorRGBAf(1, 0.5f, 0.25f, 1));
    Add(sun, 1);
    float sh[27] = {};
    AddLightToSH(m_Renderer, m_Lights.lights[0], sh, 0.5f);
    SphericalHarmonicsL2 expected;
    ClearSHCoefficients(expected);
    // Its rotation applied to (0, 0, -1): an unturned light shines along -Z.
    SHAddDirectionalLight(expected, Vector3f(0, 0, -1), sun.GetFinalColor() * 0.5f);
    for (int i = 0; i < 27; ++i)
        EXPECT_FLOAT_EQ(sh[i], expected.sh[i]) << i;

    // A point light at the bounds' centre: no direction, the whole attenuated colour (the extent counts as the
    // distance).
    m_Renderer.bounds = AABB(Vector3f(3, 0, 0), Vector3f(1, 0, 0));
    Light& point = MakeLight(kLightTypePoint, Vector3f(3, 0, 0));
    point.SetRange(5);
    Add(point, 1);
    float pointSH[27] = {};
    AddLightToSH(m_Renderer, m_Lights.lights[1], pointSH, 1.0f);
    SphericalHarmonicsL2 atCentre;
    ClearSHCoefficients(atCentre);
    // The extent's squared length of 1 stands in for the zero distance. With a range of 5 that
    // gives 1 / (1 + 25 x 1 / 25), half the colour.
    SHAddDirectionalLight(atCentre, Vector3f(0, 0, 0), point.GetFinalColor() * (1.0f / (1.0f + 25.0f / 25.0f)));
    for (int i = 0; i < 27; ++i)
        EXPECT_FLOAT_EQ(pointSH[i], atCentre.sh[i]) << i;
}

TEST_F(ForwardLightsTest, TheBasePassSetUpWritesTheVertexLightsAndTheirKeyword)
{
    Tessary::GlobalProperties& global = *Tessary::GetGlobalProperties();
    const int keyword = GetOrCreateShaderKeyword("VERTEXLIGHT_ON");
    // Keywords are bits in 64-bit words: the upper part of the index picks the word, the low six
    // bits the bit. Keyword 70, for example, is bit 6 of word 1.
    const auto keywordOn = [&] { return (global.globalKeywords[keyword >> 6] >> (keyword & 63)) & 1; };
    const auto vector = [&](const char* name) {
        int32_t index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, index));
        return Device().GetBuiltinParamValues().GetVectorParam(index);
    };

    AddPoints({5, 4});
    m_Lights.lights[1].light->SetRange(10);
    ForwardLightSelection settings;
    settings.pixelLightCount = 0;
    SetupForwardBaseLights(Device(), Select(settings));
    EXPECT_EQ(keywordOn(), 1u);
    // One component per vertex light: the two points lie at x = 1 and x = 2, and the two unused
    // places read 0.
    EXPECT_EQ(vector("vexil_4LightPosX0"), Vector4f(1, 2, 0, 0));
    // 25 / (10 x 10) = 0.25 for a range of 10; unused places hold 1.
    EXPECT_EQ(vector("vexil_4LightAtten0"), Vector4f(0.25f, 0.25f, 1, 1));
    EXPECT_EQ(vector("_LightColor0"), Vector4f(0, 0, 0, 0));  // no main light

    // The records stay, but an empty list selects none of them. The second set-up has to switch
    // the keyword off itself, as it is still on from the first.
    m_List.clear();
    SetupForwardBaseLights(Device(), Select(settings));
    EXPECT_EQ(keywordOn(), 0u);
}

TEST_F(ForwardLightsTest, FixedFunctionSlotsTakeTheLightsUpToTheLimitAndTheRestGoOff)
{
    struct SlotDevice : RecordingGfxDevice {
        // Stays -1 if the set-up never switches slots off, so a missing call fails the check too.
        SInt32 disabledFrom = -1;
        void DisableLights(SInt32 start) override { disabledFrom = start; }
    } device;
    AddPoints({3, 2, 1});
    // Taken after the last Add, since adding records may move the ones these pointers refer to.
    const ActiveLight* lights[3] = {&m_Lights.lights[0], &m_Lights.lights[1], &m_Lights.lights[2]};
    m_Lights.lights[1].fade = 0.5f;
    SetupFixedFunctionLights(device, lights, 3, 2);
    EXPECT_EQ(device.disabledFrom, 2);
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0 + 0), Vector4f(1, 1, 1, 1));
    // The record's fade scales red, green and blue but leaves alpha at 1.
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0 + 1), Vector4f(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0 + 2), Vector4f(0, 0, 0, 0));
}

// The vertex-lit path through the library's install: of an object's twelve lights the first eight reach the
// device's slots, in the list's order with their own colours, and the slots after them are off.
TEST_F(ForwardLightsTest, AVertexLitObjectWithTwelveLightsOnEightSlotsGetsTheFirstEight)
{
    struct SlotDevice : RecordingGfxDevice {
        SInt32 disabledFrom = -1;
        void DisableLights(SInt32 start) override { disabledFrom = start; }
    } device;
    AddPoints({12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    // Sixteenths are exact in binary floating point, so the colours can be compared for equality,
    // and each red value identifies its light.
    for (int i = 0; i < 12; ++i)
        m_Lights.lights[size_t(i)].light->SetColor(ColorRGBAf(float(i + 1) / 16.0f, 0, 1, 1));
    dynamic_array<uint8_t> blocks;
    ComputeVertexLightsBlock(m_List.data(), int(m_List.size()), 8, blocks);
    // The block was computed from list entries alone, so the set-up needs the same records those
    // entries index.
    SetupVertexLights(device, blocks.data(), m_Lights, 8);
    EXPECT_EQ(device.disabledFrom, 8);
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0 + i), Vector4f(float(i + 1) / 16.0f, 0, 1, 1)) << i;
}

// The forward path's call: the entry's own slice of its camera's per-object lights, the scene's ambient probe.
TEST_F(ForwardLightsTest, TheForwardPathsBlockComesFromTheEntrysLightsAndTheScenesAmbient)
{
    AddPoints({9, 8, 7});
    m_Settings->SetAmbientMode(kAmbientFlat);
    m_Settings->SetAmbientColors(ColorRGBAf(0.5f, 0.5f, 0.5f, 1), ColorRGBAf(0, 0, 0, 1), ColorRGBAf(0, 0, 0, 1));
    // Called after the mode and colours are set, so that the probe compared below is built from
    // them.
    m_Settings->UpdateAmbientProbe();

    CameraCullResults cull;
    CullResults& scene = cull.scene;
    scene.activeLights = m_Lights;
    scene.visibleRenderers.resize_initialized(2, VisibleRendererEntry{});
    // Entry 0 has the first light, entry 1 the other two.
    for (const PerObjectLight& light : m_List)
        scene.perObjectLights.push_back(light);
    // Entry i owns the lights from offset i up to, but not including, offset i + 1, so two entries
    // need three offsets: entry 0 gets [0, 1) and entry 1 gets [1, 3).
    for (int32_t offset : {0, 1, 3})
        scene.perObjectLightOffsets.push_back(offset);
    ForwardLightsParams params;
    params.pixelLightCount = 1;
    params.cullResults = &cull;

    dynamic_array<uint8_t> buffer;
    ComputeForwardLightsBlock(params, scene.visibleRenderers[1], buffer);
    const ForwardLightsBlock& block = *reinterpret_cast<const ForwardLightsBlock*>(buffer.data());
    ASSERT_EQ(block.addLightCount, 1);
    EXPECT_EQ(block.GetLights()[0]->light, At(1));
    ASSERT_EQ(block.vertexLightCount, 1);
    EXPECT_EQ(block.GetLights()[1]->light, At(2));
    // An exact match holds because both of the entry's lights found a pixel or vertex place,
    // leaving nothing to fold into the ambient.
    EXPECT_EQ(block.sh[0], m_Settings->GetAmbientProbe().sh[0]);
    EXPECT_NE(block.sh[0], 0.0f);

    // Outside a camera's render: the ambient alone.
    buffer.clear();
    params.cullResults = nullptr;
    // Entry 0 has a light in the cull, yet none is found without the cull results, and the ambient
    // still arrives.
    ComputeForwardLightsBlock(params, scene.visibleRenderers[0], buffer);
    const ForwardLightsBlock& alone = *reinterpret_cast<const ForwardLightsBlock*>(buffer.data());
    EXPECT_EQ(alone.addLightCount + alone.vertexLightCount, 0);
    EXPECT_EQ(alone.sh[0], m_Settings->GetAmbientProbe().sh[0]);
}

// A spot or point light's sort key for an object: its importance times its attenuation at the object's centre.
TEST_F(ForwardLightsTest, ALocalLightsSortKeyFallsWithTheSquaredDistance)
{
    Light& light = MakeLight(kLightTypePoint, Vector3f(1, 2, 3));
    light.SetRange(10);
    Add(light, 0);
    // The key is computed from the record's importance; the 0 passed to Add went only into the
    // list entry.
    m_Lights.lights[0].importance = 3;
    struct Case {
        Vector3f point;
        float key;
    };
    // The attenuation is 1 / (1 + 25 d² / range²), with a range of 10 here. At d = 20 that is 1 /
    // (1 + 100), so the key keeps falling past the range instead of being cut to zero.
    const Case cases[] = {
        {Vector3f(1, 2, 3), 3.0f},             // at the light
        {Vector3f(1, 4, 3), 3.0f / 2.0f},      // 1 / (1 + 25 x 4 / 100)
        {Vector3f(11, 2, 3), 3.0f / 26.0f},    // at its range
        {Vector3f(1, 2, -17), 3.0f / 101.0f},  // twice as far
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AttenuatedLightImportance(m_Lights.lights[0], c.point), c.key);
}

// What an additive light's set-up turns on its finish turns off; the graphics start-up leaves no light anywhere in
// the built-in values, whatever the last draw set.
TEST_F(ForwardLightsTest, TheAdditiveFinishAndTheStartUpLeaveNoLightBehind)
{
    Tessary::GlobalProperties& global = *Tessary::GetGlobalProperties();
    const auto on = [&](int keyword) { return (global.globalKeywords[keyword >> 6] >> (keyword & 63)) & 1; };
    const auto vector = [&](const char* name) {
        int32_t index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, index));
        return Device().GetBuiltinParamValues().GetVectorParam(index);
    };
    const int vertexLight = GetOrCreateShaderKeyword("VERTEXLIGHT_ON");
    AddPoints({5, 4});
    SetupForwardAddLight(Device(), m_Lights.lights[0], 1.0f);
    EXPECT_EQ(on(kLightKeywordPoint), 1u);
    FinishForwardAddLight(Device(), m_Lights.lights[0]);
    // Walks every keyword index from the spot to the point-cookie one, so a finish that cleared
    // one light keyword but left another on would fail.
    for (int keyword = kLightKeywordSpot; keyword <= kLightKeywordPointCookie; ++keyword)
        EXPECT_EQ(on(keyword), 0u) << keyword;

    ForwardLightSelection settings;
    // The default budget of 0 makes both points vertex lights, which turns the keyword on. The
    // assertion below makes sure there is something for the reset to clear.
    SetupForwardBaseLights(Device(), Select(settings));
    SetupForwardAddLight(Device(), m_Lights.lights[0], 1.0f);
    ASSERT_EQ(on(vertexLight), 1u);
    ResetBuiltinLightValues(Device());
    EXPECT_EQ(on(vertexLight), 0u);
    EXPECT_EQ(on(kLightKeywordPoint), 0u);
    EXPECT_EQ(vector("_LightColor0"), Vector4f(0, 0, 0, 0));
    EXPECT_EQ(vector("_WorldSpaceLightPos0"), Vector4f(0, 0, 1, 0));
    EXPECT_EQ(vector("vexil_4LightPosX0"), Vector4f(0, 0, 0, 0));
    // The same values the base set-up gives unused vertex places: position 0 and attenuation 1.
    EXPECT_EQ(vector("vexil_4LightAtten0"), Vector4f(1, 1, 1, 1));
}

// The render loops' fog switch answers what it found, and the change reaches the keywords at once.
TEST_F(ForwardLightsTest, TheFogSwitchAnswersWhetherFogWasOnAndPublishesTheChange)
{
    Tessary::GlobalProperties& global = *Tessary::GetGlobalProperties();
    const int linear = GetOrCreateShaderKeyword("FOG_LINEAR");
    const auto linearOn = [&] { return (global.globalKeywords[linear >> 6] >> (linear & 63)) & 1; };
    m_Settings->SetFogMode(kFogLinear);
    m_Settings->SetUseFog(true);
    ASSERT_EQ(linearOn(), 1u);
    // The answer is the state before the call, so a render path can keep it and pass it back
    // afterwards to restore the fog, as the second call does here.
    EXPECT_TRUE(SetSceneUseFog(false));
    EXPECT_EQ(linearOn(), 0u);
    EXPECT_FALSE(SetSceneUseFog(true));
    EXPECT_EQ(linearOn(), 1u);
    EXPECT_TRUE(m_Settings->GetUseFog());
}

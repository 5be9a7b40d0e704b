// The tree wind manager over hand-made wind assets and zones: which records exist, who shares them, how they
// follow the zones from frame to frame, and what reaches the property blocks.
#include "Runtime/Rendering/TreeKitWindManager.h"

#include "Runtime/Foundation/Crc32.h"
#include "Runtime/Player/PlayerFrameCallbacks.h"
#include "Runtime/Rendering/WindZones.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

TreeKitWindAssetData MakeAsset(float strengthResponse, float oscillatorSpeed)
{
    TreeKitWindAssetData asset;
    std::memset(&asset.parameters, 0, sizeof(asset.parameters));
    asset.parameters.params[kTreeKitWindStrengthResponse] = strengthResponse;
    asset.parameters.params[kTreeKitWindDirectionResponse] = 1.0f;
    for (int i = 0; i < kTreeKitWindOscillatorCount * kTreeKitWindCurveSamples; ++i)
        asset.parameters.params[kTreeKitWindOscillatorCurves + i] = oscillatorSpeed;
    return asset;
}

const AABB kTreeBox(Vector3f(0.0f, 1.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
const AABB kFarTreeBox(Vector3f(500.0f, 1.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));

class TreeKitWindManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateWindZoneList();
        m_Breeze.mode = kWindZoneDirectional;
        m_Breeze.forward = Vector3f(1.0f, 0.0f, 0.0f);
        m_Breeze.strength = 1.0f;
        m_Gust.mode = kWindZoneSpherical;
        m_Gust.position = Vector3f(0.0f, 0.0f, 0.0f);
        m_Gust.radius = 10.0f;
        m_Gust.strength = 0.5f;
    }
    void TearDown() override { DestroyWindZoneList(); }

    WindZone m_Breeze, m_Gust;
    TreeKitWindManager m_Manager;
};

}  // namespace

TEST_F(TreeKitWindManagerTest, NoZonesMakeNoRecordAndDisableTheBlock)
{
    TreeKitWindAssetData asset = MakeAsset(5.0f, 1.0f);
    InstanceWindState state;
    state.time = 3.0f;
    state.phases[4] = 2.0f;
    EXPECT_EQ(m_Manager.GetWind(state, kTreeBox, asset), nullptr);
    EXPECT_EQ(m_Manager.GetGlobalRecordCount() + m_Manager.GetLocalRecordCount(), 0u);
    EXPECT_EQ(state.time, 0.0f);
    EXPECT_EQ(state.phases[4], 0.0f);

    MaterialPropertyBlock block;
    const uint32_t hash = m_Manager.SetWindProperties(block, false, false, nullptr, state);
    EXPECT_EQ(hash, block.GetHash());
    ASSERT_EQ(block.GetProperties().size(), 16u);
    EXPECT_EQ(std::string(FastPropertyName(block.GetProperties()[0].nameIndex).GetName()), "_WindEnabled");
    EXPECT_EQ(std::string(FastPropertyName(block.GetProperties()[15].nameIndex).GetName()), "_ST_WindFrondRipple");
    for (float value : block.GetBuffer())
        EXPECT_EQ(value, 0.0f);
}

TEST_F(TreeKitWindManagerTest, AssetKeysAreCachedUntilDirty)
{
    TreeKitWindAssetData asset = MakeAsset(5.0f, 1.0f);
    const uint32_t key = GetWindAssetKey(asset);
    EXPECT_FALSE(asset.keysDirty);
    EXPECT_EQ(key, Crc32End(Crc32Update(Crc32Begin(), &asset.parameters, sizeof(asset.parameters))));
    asset.parameters.params[200] = 7.0f;
    EXPECT_EQ(GetWindAssetKey(asset), key);  // not marked: the cached keys stay
    const uint32_t secondKey = asset.windKey2;
    asset.keysDirty = true;
    EXPECT_NE(GetWindAssetKey(asset), key);
    EXPECT_EQ(asset.windKey2, secondKey);  // the second key does not cover the leaf parameters
    asset.parameters.options[1] = 1;
    asset.keysDirty = true;
    GetWindAssetKey(asset);
    EXPECT_NE(asset.windKey2, secondKey);
}

TEST_F(TreeKitWindManagerTest, TreesOfOneAssetShareTheGlobalRecordWhileSelected)
{
    m_Breeze.SetActive(true);
    TreeKitWindAssetData asset = MakeAsset(5.0f, 2.0f), other = MakeAsset(4.0f, 2.0f);
    InstanceWindState first, second, third;
    TreeKitWindData* record = m_Manager.GetWind(first, kTreeBox, asset);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(m_Manager.GetWind(second, kFarTreeBox, asset), record);
    EXPECT_NE(m_Manager.GetWind(third, kTreeBox, other), record);
    EXPECT_EQ(m_Manager.GetGlobalRecordCount(), 2u);
    EXPECT_EQ(m_Manager.GetLocalRecordCount(), 0u);

    // The record eases from strength 0 to the breeze's 1 over 5 s along the smoothstep curve.
    EXPECT_EQ(record->wind.targetStrength, 1.0f);
    m_Manager.AdvanceAll(1.25f);
    ASSERT_EQ(m_Manager.GetWind(first, kTreeBox, asset), record);
    EXPECT_NEAR(record->wind.strength, 0.15625f, 1e-6f);  // smoothstep(0.25)
    // The tree's phases moved on by the record's increments once, however often it asks in the frame.
    EXPECT_FLOAT_EQ(first.phases[3], 1.25f * 2.0f);
    m_Manager.GetWind(first, kTreeBox, asset);
    EXPECT_FLOAT_EQ(first.phases[3], 1.25f * 2.0f);
    EXPECT_EQ(first.time, 1.25f);
    m_Manager.AdvanceAll(5.0f);
    m_Manager.GetWind(first, kTreeBox, asset);
    EXPECT_EQ(record->wind.strength, 1.0f);

    // The other asset was not selected in the last frame: it is gone.
    EXPECT_EQ(m_Manager.GetGlobalRecordCount(), 1u);
    // Nobody selects this one in the next frame either.
    m_Manager.AdvanceAll(6.0f);
    m_Manager.AdvanceAll(7.0f);
    EXPECT_EQ(m_Manager.GetGlobalRecordCount(), 0u);
    // Selected again, it starts over from the asset.
    TreeKitWindData* rebuilt = m_Manager.GetWind(first, kTreeBox, asset);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->wind.strength, 0.0f);
    EXPECT_EQ(rebuilt->wind.phases[0], 0.0f);
}

TEST_F(TreeKitWindManagerTest, CalmGlobalRecordIsNotHandedOut)
{
    m_Breeze.SetActive(true);
    TreeKitWindAssetData asset = MakeAsset(0.0f, 1.0f);  // the strength never leaves 0
    InstanceWindState state;
    // Created and changing (its target is 1): handed out.
    EXPECT_NE(m_Manager.GetWind(state, kTreeBox, asset), nullptr);
    m_Manager.AdvanceAll(1.0f);
    // Still changing towards 1 forever with a response of 0: kept.
    EXPECT_NE(m_Manager.GetWind(state, kTreeBox, asset), nullptr);

    // The breeze drops: the wind sampled for this frame still has it, so the record keeps easing towards 1.
    m_Breeze.SetActive(false);
    m_Manager.AdvanceAll(2.0f);
    EXPECT_NE(m_Manager.GetWind(state, kTreeBox, asset), nullptr);
    // The next step targets strength 0, which it has: calm, kept in the table but not handed out.
    m_Manager.AdvanceAll(3.0f);
    EXPECT_EQ(m_Manager.GetWind(state, kTreeBox, asset), nullptr);
    EXPECT_EQ(m_Manager.GetGlobalRecordCount(), 1u);
}

TEST_F(TreeKitWindManagerTest, SphericalZonesGiveTreesInsideTheirOwnRecord)
{
    m_Breeze.SetActive(true);
    m_Gust.SetActive(true);
    TreeKitWindAssetData asset = MakeAsset(1.0f, 1.0f);
    InstanceWindState inside, outside;
    TreeKitWindData* local = m_Manager.GetWind(inside, kTreeBox, asset);
    TreeKitWindData* global = m_Manager.GetWind(outside, kFarTreeBox, asset);
    ASSERT_NE(local, nullptr);
    ASSERT_NE(global, nullptr);
    EXPECT_NE(local, global);
    EXPECT_EQ(m_Manager.GetGlobalRecordCount(), 1u);
    EXPECT_EQ(m_Manager.GetLocalRecordCount(), 1u);
    EXPECT_EQ(local->bounds.m_Center, kTreeBox.m_Center);
    // The target is breeze plus gust: (1, 0, 0) + 0.5 up from the zone to the box's sample point (0, 1.5, 0).
    EXPECT_FLOAT_EQ(local->wind.targetStrength, std::sqrt(1.25f));
    EXPECT_FLOAT_EQ(local->wind.targetDirection[1], 0.5f / std::sqrt(1.25f));

    // The same box asks for the same record; when the gust leaves, the record follows the global wind.
    EXPECT_EQ(m_Manager.GetWind(inside, kTreeBox, asset), local);
    m_Gust.SetActive(false);
    m_Manager.AdvanceAll(10.0f);
    EXPECT_EQ(local->wind.targetStrength, 1.0f);
    EXPECT_EQ(local->wind.targetDirection[1], 0.0f);
    // Only the far tree asks in the next frame: the box's record is dropped and the box is served by the global
    // record again.
    m_Manager.GetWind(outside, kFarTreeBox, asset);
    m_Manager.AdvanceAll(20.0f);
    EXPECT_EQ(m_Manager.GetLocalRecordCount(), 0u);
    EXPECT_EQ(m_Manager.GetWind(inside, kTreeBox, asset), global);
}

TEST_F(TreeKitWindManagerTest, PropertyBlocksTakeOutputsAndTheTreesPhases)
{
    m_Breeze.SetActive(true);
    TreeKitWindAssetData asset = MakeAsset(1.0f, 3.0f);
    InstanceWindState state;
    TreeKitWindData* record = m_Manager.GetWind(state, kTreeBox, asset);
    ASSERT_NE(record, nullptr);
    m_Manager.AdvanceAll(0.5f);
    m_Manager.GetWind(state, kTreeBox, asset);
    state.phases[2] = 42.0f;  // the tree's own phase, not the record's
    state.phases[9] = 9.0f;

    const FastPropertyName enabled = FastPropertyName::FromString("_WindEnabled");
    const FastPropertyName vector = FastPropertyName::FromString("_ST_WindVector");
    const FastPropertyName globalName = FastPropertyName::FromString("_ST_WindGlobal");
    const FastPropertyName branch = FastPropertyName::FromString("_ST_WindBranch");
    const FastPropertyName frond = FastPropertyName::FromString("_ST_WindFrondRipple");

    MaterialPropertyBlock full;
    m_Manager.SetWindProperties(full, false, false, record, state);
    EXPECT_EQ(*full.GetFloat(enabled), 1.0f);
    EXPECT_EQ(full.GetVector(vector)[0], record->wind.direction[0]);
    EXPECT_EQ(full.GetVector(vector)[3], record->wind.combinedStrength);
    EXPECT_EQ(full.GetVector(globalName)[0], state.phases[0]);
    EXPECT_EQ(full.GetVector(branch)[2], 42.0f);
    EXPECT_EQ(full.GetVector(frond)[0], 9.0f);
    EXPECT_EQ(full.GetVector(globalName)[2], 1.0f);  // scalar A 0 answers 1

    // A ready block is filled in place; the record going away disables it.
    const size_t entries = full.GetProperties().size();
    const uint32_t windy = full.GetHash();
    EXPECT_NE(m_Manager.SetWindProperties(full, true, false, nullptr, state), windy);
    EXPECT_EQ(full.GetProperties().size(), entries);
    EXPECT_EQ(*full.GetFloat(enabled), 0.0f);
    EXPECT_EQ(full.GetVector(branch)[2], 0.0f);

    MaterialPropertyBlock reduced;
    m_Manager.SetWindProperties(reduced, false, true, record, state);
    ASSERT_EQ(reduced.GetProperties().size(), 4u);
    EXPECT_EQ(reduced.GetVector(branch), nullptr);
    EXPECT_EQ(reduced.GetVector(globalName)[0], 0.0f);
    EXPECT_EQ(reduced.GetVector(vector)[3], record->wind.combinedStrength);

    MaterialPropertyBlock source, copy;
    m_Manager.SetWindProperties(source, false, false, record, state);
    TreeKitWindManager::CopyReducedWindProperties(copy, source);
    ASSERT_EQ(copy.GetProperties().size(), 4u);
    EXPECT_EQ(*copy.GetFloat(enabled), 1.0f);
    EXPECT_EQ(copy.GetVector(globalName)[0], 0.0f);
    EXPECT_EQ(copy.GetVector(globalName)[1], source.GetVector(globalName)[1]);
    EXPECT_EQ(copy.GetVector(vector)[0], source.GetVector(vector)[0]);
}

TEST(TreeKitWindManagerLifetime, CreatingFillsTheWindFrameSlot)
{
    CreateWindZoneList();
    CreateTreeKitWindManager();
    ASSERT_NE(GetTreeKitWindManager(), nullptr);
    PlayerFrameCallback step = GetPlayerFrameCallbacks().slots[kFrameCallbackWind];
    ASSERT_NE(step, nullptr);
    step();
    DestroyTreeKitWindManager();
    EXPECT_EQ(GetTreeKitWindManager(), nullptr);
    EXPECT_EQ(GetPlayerFrameCallbacks().slots[kFrameCallbackWind], nullptr);
    DestroyWindZoneList();
}

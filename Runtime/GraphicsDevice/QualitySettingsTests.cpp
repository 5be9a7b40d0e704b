/*
 * Tests the quality levels on real manager objects, with hooks that record what a level hands
 * over. The fixture's Make supplies freshly reset objects, and TearDown clears the preferences,
 * graphics hooks and manager context that the tests share. The first tests cover defaults,
 * clamping, level choice and applying; the later ones write an object out, read it back through
 * several transfer kinds, and feed in older layouts produced by small structs with their own
 * Transfer. Recording hooks are lambdas without captures, so their values land in the file-level
 * s_Applied, which a test must clear before use.
 */
#include "Runtime/GraphicsDevice/QualitySettings.h"

#include "Runtime/Foundation/ApplicationFolders.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Foundation/TestSupport/FileSystemTestSupport.h"
#include "Runtime/GraphicsDevice/GfxRenderingHooks.h"
#include "Runtime/GraphicsDevice/GfxTextureHooks.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Platform/iOS/PlayerPrefs.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerQualityHooks.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Registers the class alone, not the whole module, so the player callbacks are absent unless a
// test registers them itself.
class QualitySettingsTest : public ObjectTest::ObjectSystemTest {
protected:
    // The order counts: the base fixture comes first, the class callbacks are set before the class
    // registry is initialised, and the manager context gets its class IDs last.
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        SetApplicationRootPath(m_Root.GetPath().c_str());
        GetManagerContext() = ManagerContext();
        RegisterQualitySettingsClassLifecycle();
        InitializeClassRegistry();
        GetManagerContext().InitializeClassIDs();
    }
    // Undoes SetUp roughly in reverse. The preferences are deleted while the application root
    // still points at the temporary folder.
    void TearDown() override
    {
        PlayerPrefs::DeleteAll();
        ResetSeamTable<GfxTextureHooks>();
        ResetSeamTable<GfxRenderingHooks>();
        // Emptied before the objects go, so that no manager slot is left pointing at a deleted
        // one.
        GetManagerContext() = ManagerContext();
        for (Object* object : m_Made)
            DeleteObject(object);
        SetApplicationRootPath(nullptr);
        ObjectSystemTest::TearDown();
    }
    // May be called several times in a test. The fixture keeps the pointer in m_Made and deletes
    // the object in TearDown, so a test must not delete it; earlier references stay valid because
    // the vector holds pointers, not the objects.
    QualitySettings& Make()
    {
        Object* object =
            CreateObjectFromClassID(QualitySettings::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        m_Made.push_back(object);
        auto* settings = static_cast<QualitySettings*>(object);
        // The constructor leaves the level list empty; this fills in the six defaults with index 5
        // in use.
        settings->Reset();
        return *settings;
    }

    // A member, so the folder outlives TearDown and is still there when the preferences are
    // deleted.
    TemporaryFolder m_Root;
    std::vector<Object*> m_Made;
};

// The expected numbers are written out again here because the table is private to its source file;
// a deliberate change to a default has to be made in both places.
TEST_F(QualitySettingsTest, ResetGivesTheSixDefaultLevels)
{
    QualitySettings& settings = Make();
    const std::vector<QualitySetting>& levels = settings.GetQualitySettings();
    ASSERT_EQ(levels.size(), 6u);
    EXPECT_EQ(settings.GetCurrentIndex(), 5);
    const char* const kNames[] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    const SInt32 kBudgets[] = {4, 16, 64, 256, 1024, 4096};
    const float kDistances[] = {15, 20, 20, 40, 70, 150};
    for (size_t i = 0; i < 6; ++i) {
        // Names the level in a failure message, since the checks below are the same for six
        // levels.
        SCOPED_TRACE(kNames[i]);
        EXPECT_EQ(levels[i].name, kNames[i]);
        EXPECT_EQ(levels[i].particleRaycastBudget, kBudgets[i]);
        EXPECT_EQ(levels[i].shadowDistance, kDistances[i]);
        EXPECT_EQ(levels[i].shadowProjection, 1);
        // The splits and reserved are not set from the table, so these lines check that the member
        // initialisers survive building a default level.
        EXPECT_EQ(levels[i].shadowCascade2Split, 0.33333334f);
        EXPECT_EQ(levels[i].shadowCascade4Split.x, 0.06666667f);
        EXPECT_EQ(levels[i].shadowCascade4Split.z, 0.46666667f);
        EXPECT_EQ(levels[i].reserved, 512.0f);
    }
    const QualitySetting& fastest = levels[0];
    // "Fastest" is the one default level with a nonzero textureQuality, which makes it the row
    // that shows whether this column is read from the right place.
    EXPECT_EQ(fastest.textureQuality, 1);
    EXPECT_EQ(fastest.blendWeights, 1);
    EXPECT_EQ(fastest.lodBias, 0.3f);
    const QualitySetting& good = levels[3];
    EXPECT_EQ(good.pixelLightCount, 2);
    EXPECT_EQ(good.shadows, 2);
    EXPECT_EQ(good.shadowResolution, 1);
    EXPECT_EQ(good.shadowCascades, 2);
    EXPECT_EQ(good.anisotropicTextures, 1);
    EXPECT_EQ(good.antiAliasing, 0);
    EXPECT_EQ(good.vSyncCount, 1);
    // "Good" is the one row where softParticles and softVegetation differ (0 and 1), so swapping
    // these neighbouring flags would show here and in no other level.
    EXPECT_EQ(good.softParticles, 0);
    EXPECT_EQ(good.softVegetation, 1);
    EXPECT_EQ(good.billboardsFaceCameraPosition, 1);
    const QualitySetting& fantastic = levels[5];
    EXPECT_EQ(fantastic.shadowCascades, 4);
    EXPECT_EQ(fantastic.antiAliasing, 2);
    EXPECT_EQ(fantastic.blendWeights, 4);
    EXPECT_EQ(fantastic.lodBias, 2.0f);
}

// Puts one bad value at a time into a level and expects the corrected one, then covers the empty
// list.
TEST_F(QualitySettingsTest, ConsistencyClampsEveryField)
{
    // One bad value and its expected result. Lambdas without captures convert to these plain
    // function pointers, so the table needs no std::function.
    struct Case {
        const char* what;
        void (*set)(QualitySetting&);
        bool (*check)(const QualitySetting&);
    };
    const Case kCases[] = {
        {"cascades 3", [](QualitySetting& q) { q.shadowCascades = 3; },
         [](const QualitySetting& q) { return q.shadowCascades == 2; }},
        {"cascades 9", [](QualitySetting& q) { q.shadowCascades = 9; },
         [](const QualitySetting& q) { return q.shadowCascades == 4; }},
        {"cascades 0", [](QualitySetting& q) { q.shadowCascades = 0; },
         [](const QualitySetting& q) { return q.shadowCascades == 1; }},
        {"aa 1", [](QualitySetting& q) { q.antiAliasing = 1; },
         [](const QualitySetting& q) { return q.antiAliasing == 0; }},
        {"aa 3", [](QualitySetting& q) { q.antiAliasing = 3; },
         [](const QualitySetting& q) { return q.antiAliasing == 2; }},
        {"aa 5", [](QualitySetting& q) { q.antiAliasing = 5; },
         [](const QualitySetting& q) { return q.antiAliasing == 4; }},
        {"aa 9", [](QualitySetting& q) { q.antiAliasing = 9; },
         [](const QualitySetting& q) { return q.antiAliasing == 8; }},
        {"weights 3", [](QualitySetting& q) { q.blendWeights = 3; },
         [](const QualitySetting& q) { return q.blendWeights == 2; }},
        {"weights 0", [](QualitySetting& q) { q.blendWeights = 0; },
         [](const QualitySetting& q) { return q.blendWeights == 1; }},
        {"lights -2", [](QualitySetting& q) { q.pixelLightCount = -2; },
         [](const QualitySetting& q) { return q.pixelLightCount == 0; }},
        {"shadows 7", [](QualitySetting& q) { q.shadows = 7; }, [](const QualitySetting& q) { return q.shadows == 2; }},
        {"resolution 4", [](QualitySetting& q) { q.shadowResolution = 4; },
         [](const QualitySetting& q) { return q.shadowResolution == 3; }},
        {"distance -1", [](QualitySetting& q) { q.shadowDistance = -1; },
         [](const QualitySetting& q) { return q.shadowDistance == 0; }},
        {"texture 11", [](QualitySetting& q) { q.textureQuality = 11; },
         [](const QualitySetting& q) { return q.textureQuality == 10; }},
        {"aniso 4", [](QualitySetting& q) { q.anisotropicTextures = 4; },
         [](const QualitySetting& q) { return q.anisotropicTextures == 3; }},
        {"vsync 3", [](QualitySetting& q) { q.vSyncCount = 3; },
         [](const QualitySetting& q) { return q.vSyncCount == 2; }},
        {"lod bias nan", [](QualitySetting& q) { q.lodBias = std::nanf(""); },
         [](const QualitySetting& q) { return q.lodBias == 0.0f; }},
        {"lod level 8", [](QualitySetting& q) { q.maximumLODLevel = 8; },
         [](const QualitySetting& q) { return q.maximumLODLevel == 7; }},
    };
    // A fresh object per case keeps one case's bad value from reaching the next.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        QualitySettings& settings = Make();
        // Level 2 is not the one in use, which is 5 after Reset, so the check fails if just the
        // current level were clamped.
        c.set(settings.GetQualitySettings()[2]);
        settings.CheckConsistency();
        EXPECT_TRUE(c.check(settings.GetQualitySettings()[2]));
    }

    // An emptied list with index 4 must end as one "Good" level with index 0: the level is added
    // first, then the index is clamped to the new size.
    QualitySettings& empty = Make();
    empty.GetQualitySettings().clear();
    empty.SetCurrentIndex(4);
    empty.CheckConsistency();
    ASSERT_EQ(empty.GetQualitySettings().size(), 1u);
    EXPECT_EQ(empty.GetQualitySettings()[0].name, "Good");
    // 256 occurs in the "Good" row alone, so the whole row was taken and not just its name.
    EXPECT_EQ(empty.GetQualitySettings()[0].particleRaycastBudget, 256);
    EXPECT_EQ(empty.GetCurrentIndex(), 0);
}

// Runs AwakeFromLoad on a list of four levels with a stored index above, below and inside the
// range, and with none stored.
TEST_F(QualitySettingsTest, ThePreferenceChoosesTheLevelWithinTheList)
{
    // value is not written to the preferences when stored is false; it then serves as the trace
    // label.
    struct Case {
        bool stored;
        SInt32 value;
        SInt32 level;
    };
    const Case kCases[] = {{true, 10, 3}, {true, -2, 0}, {true, 1, 1}, {false, 0, 2}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        // Without this the last case would still find the 1 stored by the case before it and miss
        // the fallback.
        PlayerPrefs::DeleteAll();
        if (c.stored) {
            ASSERT_TRUE(PlayerPrefs::SetInt("VexilGraphicsQuality", c.value));
        }
        QualitySettings& settings = Make();
        // Cuts the six defaults to four, so the last valid index is 3 and a stored 10 must give 3
        // rather than 5.
        settings.GetQualitySettings().resize(4);
        settings.SetCurrentIndex(2);  // the default when nothing is stored
        settings.AwakeFromLoad(0);
        EXPECT_EQ(settings.GetCurrentIndex(), c.level);
    }
}

// What the hooks received. The default levels contain no -1 in these settings, so a -1 left over
// means the hook was not called.
struct Applied {
    SInt32 textureLimit = -1;
    SInt32 aniso = -1;
    float lodBias = -1;
    SInt32 lodLevel = -1;
};
// Shared by several tests, hence the assignment of a new Applied before hooks are installed.
Applied s_Applied;

// Checks that texture limit, anisotropy mode and level-of-detail values reach the hook that
// belongs to each.
TEST_F(QualitySettingsTest, ApplyingHandsTheLevelToItsOwners)
{
    s_Applied = Applied();
    SetGfxTextureHooks({.setMasterTextureLimit = [](int32_t limit) { s_Applied.textureLimit = limit; },
                        .setAnisoLimit = [](int32_t mode) { s_Applied.aniso = mode; }});
    SetGfxRenderingHooks({.setLODSettings = [](float bias, int32_t level) {
        s_Applied.lodBias = bias;
        s_Applied.lodLevel = level;
    }});
    QualitySettings& settings = Make();
    // Level 0 has textureQuality 1 and lodBias 0.3, neither of them the usual value of a fresh
    // QualitySetting, so the expectations show that the level's own numbers arrive.
    settings.SetCurrentIndex(0);
    // The level's limit is 1 and the stripped one 3, so a result of 3 proves that the larger is
    // handed on and not the level's own.
    settings.GetQualitySettings()[0].maximumLODLevel = 1;
    settings.SetStrippedMaximumLODLevel(3);  // the player runs: the stripped levels are never asked for
    settings.ApplySettings(-1, false);
    EXPECT_EQ(s_Applied.textureLimit, 1);
    EXPECT_EQ(s_Applied.aniso, 0);
    EXPECT_EQ(s_Applied.lodBias, 0.3f);
    EXPECT_EQ(s_Applied.lodLevel, 3);
}

// Goes through the early exits of ApplySettings one by one before letting a rebuild through, then
// checks how the new request is put together.
TEST_F(QualitySettingsTest, OnlyAntiAliasingAndVerticalSyncRebuildTheSurface)
{
    ScreenManager screen;
    screen.SetSize(320, 480);
    SetScreenManager(&screen);
    QualitySettings& settings = Make();
    std::vector<QualitySetting>& levels = settings.GetQualitySettings();
    // Making level 1 a copy of level 0 leaves the fields changed below as the sole differences
    // between the previous and the current level.
    levels[1] = levels[0];
    levels[1].pixelLightCount = 3;
    settings.SetCurrentIndex(1);
    settings.ApplySettings(0, true);  // only the light count differs
    EXPECT_FALSE(screen.IsResolutionRequestPending());

    levels[1].antiAliasing = 4;
    // Anti-aliasing now differs (0 against 4), but without the refresh flag the method returns
    // before comparing the two levels.
    settings.ApplySettings(0, false);  // no refresh asked
    EXPECT_FALSE(screen.IsResolutionRequestPending());
    settings.ApplySettings(0, true);
    ASSERT_TRUE(screen.IsResolutionRequestPending());
    // Nothing was requested before, so width and height come from the screen's present size and
    // the full-screen field from its present state.
    EXPECT_EQ(screen.GetRequestedResolutionField().width, 320);
    EXPECT_EQ(screen.GetRequestedResolutionField().height, 480);
    EXPECT_EQ(screen.GetRequestedFullScreenField(), 0);

    // Height and refresh rate are left at -1, so the next rebuild has to mix stored values (640,
    // full screen) with the screen's own height of 480.
    screen.RequestResolution(640, -1, 1, -1);  // a request stored before keeps its values
    // Back to level 0's value, so vertical sync alone (0 against 2) must cause this rebuild.
    levels[1].antiAliasing = 0;
    levels[1].vSyncCount = 2;
    settings.ApplySettings(0, true);
    EXPECT_EQ(screen.GetRequestedResolutionField().width, 640);
    EXPECT_EQ(screen.GetRequestedResolutionField().height, 480);
    EXPECT_EQ(screen.GetRequestedFullScreenField(), 1);
    // The screen is a local object; its address must not stay registered once the test returns.
    SetScreenManager(nullptr);
}

// Calls the two player callbacks first with an empty manager slot and then with a manager in
// place.
TEST_F(QualitySettingsTest, ThePlayerReachesTheCurrentLevelThroughItsSeams)
{
    // Registers the class once more after SetUp, together with the callbacks this test is about.
    RegisterQualitySettingsModule();
    SInt32 antiAliasing = -1;
    EXPECT_FALSE(GetPlayerQualityHooks().currentQualityAntiAliasing(antiAliasing));  // no manager yet
    // Nothing to compare here: with the slot empty, the call just has to return without touching a
    // manager.
    GetPlayerQualityHooks().applyCurrentQualityLevel();

    QualitySettings& settings = Make();
    // Level 4, "Beautiful", has 2 for both anti-aliasing and anisotropy, distinct from the -1 that
    // both results start with.
    settings.SetCurrentIndex(4);
    // Just fills the slot; the fixture still owns the object, and TearDown empties the slot before
    // deleting it.
    GetManagerContext().SetManager(ManagerContext::kQualitySettings, &settings);
    EXPECT_TRUE(GetPlayerQualityHooks().currentQualityAntiAliasing(antiAliasing));
    EXPECT_EQ(antiAliasing, 2);
    s_Applied = Applied();
    SetGfxTextureHooks({.setAnisoLimit = [](int32_t mode) { s_Applied.aniso = mode; }});
    GetPlayerQualityHooks().applyCurrentQualityLevel();
    EXPECT_EQ(s_Applied.aniso, 2);
    // The fixture resets the graphics hooks but not the player's, so this test clears its own.
    ResetPlayerHooks();
}

// Reads and writes go to the level in use; index 2, "Simple", starts at 20.
TEST_F(QualitySettingsTest, ShadowDistanceIsTheCurrentLevels)
{
    QualitySettings& settings = Make();
    settings.SetCurrentIndex(2);
    EXPECT_EQ(settings.GetShadowDistance(), 20.0f);
    settings.SetShadowDistance(-5);
    // Looks into the list directly, which proves that the clamped distance was written to level 2
    // itself.
    EXPECT_EQ(settings.GetQualitySettings()[2].shadowDistance, 0.0f);
    settings.SetShadowDistance(33);
    EXPECT_EQ(settings.GetShadowDistance(), 33.0f);
}

// Lists a type tree node's direct children in stored order, so comparing the result checks the
// order of the fields as well as their names. An empty path stands for the root, other paths for a
// node below it.
std::vector<std::string> ChildNames(const TypeTree& tree, const char* path)
{
    std::vector<std::string> names;
    TypeTreeCursor node = path[0] == 0 ? tree.Root() : tree.Root().FindByPath(path);
    for (TypeTreeCursor child = node.FirstChild(); !node.IsNull() && !child.IsNull(); child = child.NextSibling())
        names.push_back(child.GetName());
    return names;
}

// Compares a selection of fields spread over the level's layout, so that a value read at a wrong
// offset is likely to show. A new stored field is not covered until it is added here.
void ExpectSameLevels(const QualitySettings& a, const QualitySettings& b)
{
    // Stops the helper when the sizes differ, since the loop indexes both lists with the first
    // one's size.
    ASSERT_EQ(a.GetQualitySettings().size(), b.GetQualitySettings().size());
    EXPECT_EQ(a.GetCurrentIndex(), b.GetCurrentIndex());
    EXPECT_EQ(a.GetStrippedMaximumLODLevel(), b.GetStrippedMaximumLODLevel());
    for (size_t i = 0; i < a.GetQualitySettings().size(); ++i) {
        const QualitySetting& x = a.GetQualitySettings()[i];
        const QualitySetting& y = b.GetQualitySettings()[i];
        SCOPED_TRACE(x.name);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.pixelLightCount, y.pixelLightCount);
        EXPECT_EQ(x.shadowCascade4Split.y, y.shadowCascade4Split.y);
        EXPECT_EQ(x.antiAliasing, y.antiAliasing);
        EXPECT_EQ(x.softParticles, y.softParticles);
        EXPECT_EQ(x.billboardsFaceCameraPosition, y.billboardsFaceCameraPosition);
        EXPECT_EQ(x.vSyncCount, y.vSyncCount);
        EXPECT_EQ(x.lodBias, y.lodBias);
        EXPECT_EQ(x.particleRaycastBudget, y.particleRaycastBudget);
    }
}

// Writes one changed object, checks its type tree and byte count, then reads the bytes back
// through several readers into fresh objects.
TEST_F(QualitySettingsTest, TheStoredFormRoundTripsInEveryTransferKind)
{
    QualitySettings& source = Make();
    // These changes make the source differ from a reset object in index, stripped limit, list
    // length and one level's fields. A reader that did nothing would leave the defaults and fail
    // the comparison.
    source.SetCurrentIndex(2);
    source.SetStrippedMaximumLODLevel(1);
    source.GetQualitySettings()[4].name = "Custom";
    source.GetQualitySettings()[4].softParticles = 0;
    source.GetQualitySettings()[4].vSyncCount = 2;
    source.GetQualitySettings().pop_back();

    TypeTree tree;
    GenerateTypeTreeForObject(source, tree, 0);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 5);
    // Three names and no more: the base class transfer adds no stored field of its own.
    EXPECT_EQ(ChildNames(tree, ""),
              (std::vector<std::string>{"m_CurrentQuality", "m_QualitySettings", "m_StrippedMaximumLODLevel"}));
    EXPECT_EQ(tree.Root().FindByPath("m_QualitySettings.Array.data").GetNode().m_Version, 2);
    // This order is the stored layout; reserved is absent because Transfer does not write it.
    EXPECT_EQ(ChildNames(tree, "m_QualitySettings.Array.data"),
              (std::vector<std::string>{"name",
                                        "pixelLightCount",
                                        "shadows",
                                        "shadowResolution",
                                        "shadowProjection",
                                        "shadowCascades",
                                        "shadowDistance",
                                        "shadowCascade2Split",
                                        "shadowCascade4Split",
                                        "blendWeights",
                                        "textureQuality",
                                        "anisotropicTextures",
                                        "antiAliasing",
                                        "softParticles",
                                        "softVegetation",
                                        "realtimeReflectionProbes",
                                        "billboardsFaceCameraPosition",
                                        "vSyncCount",
                                        "lodBias",
                                        "maximumLODLevel",
                                        "particleRaycastBudget"}));
    // AlignTo4 after the four one-byte fields marks the last of them, so the flag is expected on
    // this node.
    EXPECT_NE(tree.Root().FindByPath("m_QualitySettings.Array.data.billboardsFaceCameraPosition").GetNode().m_MetaFlag &
                  kAlignBytesMetaFlag,
              0u);

    const std::vector<UInt8> bytes = ObjectTest::WriteObject(source);
    // Each level: a 4-byte aligned name, 14 words before the 4 bytes, then 4 more words.
    SInt64 expected = 4 + 4 + 4;
    // For "Good" this gives 4 + 4 + 56 + 4 + 16 = 84 bytes; "Custom" needs 8 bytes for its padded
    // name and gives 88. With the five names here, the levels take 432 bytes and the object 444.
    for (const QualitySetting& level : source.GetQualitySettings())
        expected += 4 + (SInt64(level.name.size()) + 3) / 4 * 4 + 14 * 4 + 4 + 4 * 4;
    EXPECT_EQ(SInt64(bytes.size()), expected);

    for (SerializationTest::ReadKind kind : SerializationTest::kReadKinds) {
        SCOPED_TRACE(SerializationTest::ReadKindName(kind));
        // A copy for each kind, because the swap below changes the bytes in place.
        std::vector<UInt8> stored = bytes;
        const bool swapped = SerializationTest::IsSwappedKind(kind);
        // The type tree tells the swap where each value lies and how wide it is; raw bytes alone
        // do not.
        if (swapped)
            SerializationTest::SwapBytesByTypeTree(tree, stored);
        QualitySettings& read = Make();
        if (kind == SerializationTest::ReadKind::Native || kind == SerializationTest::ReadKind::Swapped) {
            // The returned count must equal the full size, so a reader that stops short or runs
            // past the end fails even when the values compared later match.
            EXPECT_EQ(ObjectTest::ReadObject(read, stored, swapped), SInt64(stored.size()));
        } else {
            // The checked read in either byte order.
            MemoryCacheReader reader(stored);
            // Follows the type tree rather than a fixed layout. The version conversions in
            // Transfer are compiled for this reader alone, and with current data none of them
            // runs.
            CheckedReadTransfer transfer(tree.Root(), 0, SInt64(stored.size()), swapped ? UInt32(kSwapEndianess) : 0u,
                                         kMemDefault);
            // The transfer reads through its cache, so the bytes have to be attached before the
            // object is transferred.
            transfer.GetCache().Attach(reader, 0, SInt64(stored.size()));
            read.VirtualRedirectTransfer(transfer);
        }
        ExpectSameLevels(read, source);
    }
    // No references to remap.
    SerializationTest::RecordingIDFunctor counter;
    // QualitySettings::Transfer returns right after the base class for this transfer type, so no
    // reference may be visited.
    PPtrRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&counter);
    source.VirtualRedirectTransfer(remap);
    EXPECT_EQ(counter.visits.size(), 0u);
}

// Layouts of older data, written by their own walks.
struct LevelV1 : QualitySetting {
    // Has no counterpart in QualitySetting; the reader turns it into vSyncCount 1 or 0.
    bool syncToVBL = true;
    // Hides the inherited Transfer, so writing a LevelV1 produces this short layout while the
    // field values still come from the base struct.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Version 1 makes the reader look for syncToVBL; the fields left out below let the test
        // see that defaults survive for data that was not stored.
        transfer.DeclareVersion(1);
        transfer.Transfer(name, "name");
        transfer.Transfer(pixelLightCount, "pixelLightCount");
        transfer.Transfer(shadowProjection, "shadowProjection");
        transfer.Transfer(antiAliasing, "antiAliasing");
        transfer.Transfer(syncToVBL, "syncToVBL");
        transfer.AlignTo4();
    }
    static const char* GetTypeString() { return "QualitySetting"; }
};

// Six separately named levels and the mobile default, with neither a level list nor a current
// index, so both have to be rebuilt by the reader.
struct StoredV1 {
    LevelV1 levels[6];
    // Differs from the reader's own fallback of 2 and from the 5 set by Reset, so an index of 4
    // can come from the data alone.
    SInt32 mobile = 4;
    static const char* GetTypeString() { return "QualitySettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.DeclareVersion(1);
        // Must match the names used by the reader, which finds the levels by name.
        const char* const kNames[6] = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
        for (int i = 0; i < 6; ++i)
            transfer.Transfer(levels[i], kNames[i]);
        transfer.Transfer(mobile, "m_DefaultMobileQuality");
    }
};

// A level list with the platform defaults beside it. At version 3 the reader skips the conversion
// of named levels but still replaces the current index.
struct StoredV3 {
    SInt32 current = 0;
    std::vector<QualitySetting> levels;
    // mobile is the one index set to 1, while current is 0 and the other three are 3, so the
    // resulting index shows which field was used.
    SInt32 standalone = 3, webPlayer = 3, mobile = 1, editor = 3;
    static const char* GetTypeString() { return "QualitySettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.DeclareVersion(3);
        transfer.Transfer(current, "m_CurrentQuality");
        transfer.Transfer(levels, "m_QualitySettings");
        transfer.Transfer(standalone, "m_DefaultStandaloneQuality");
        transfer.Transfer(webPlayer, "m_DefaultWebPlayerQuality");
        transfer.Transfer(mobile, "m_DefaultMobileQuality");
        transfer.Transfer(editor, "m_EditorQuality");
    }
};

// Writes the old struct together with a type tree of its layout, then loads it with the checked
// reader, which compares that tree with what the present class asks for. settings keeps its
// earlier values where the data has none.
template <class Stored>
void ReadOld(QualitySettings& settings, Stored& stored)
{
    TypeTree tree;
    SerializationTest::GenerateTypeTree(stored, "QualitySettings", tree);
    const std::vector<UInt8> bytes = SerializationTest::WriteToBytes(stored, "QualitySettings");
    ObjectTest::ReadObjectChecked(settings, bytes, tree);
}

// Loads both old layouts and checks which values come from the data, which from the defaults and
// which are forced.
TEST_F(QualitySettingsTest, OldDataIsConverted)
{
    // Version 1: the six named fields over the defaults, no shadow projection, the sync switch.
    StoredV1 v1;
    for (int i = 0; i < 6; ++i) {
        // The same odd name on six levels shows that the reader puts the default names back.
        v1.levels[i].name = "stored";
        // A different count per level, 10 to 15, proves that each named field ended in its own
        // place in the list.
        v1.levels[i].pixelLightCount = 10 + i;
        // Stored as 1 so that the 0 expected below can come just from the reader's override for
        // version 1.
        v1.levels[i].shadowProjection = 1;
        // Gives sync counts 1, 0, 1, 0, 1, 0, while the defaults are 0, 0, 0, 1, 1, 1; untouched
        // defaults would fail at levels 0, 2, 3 and 5.
        v1.levels[i].syncToVBL = i % 2 == 0;
    }
    QualitySettings& fromV1 = Make();
    // Shrinks the list first, so six levels afterwards prove that the conversion replaced it.
    fromV1.GetQualitySettings().resize(2);
    ReadOld(fromV1, v1);
    ASSERT_EQ(fromV1.GetQualitySettings().size(), 6u);
    EXPECT_EQ(fromV1.GetCurrentIndex(), 4);  // the mobile default
    for (int i = 0; i < 6; ++i) {
        const QualitySetting& level = fromV1.GetQualitySettings()[size_t(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(level.name, GetDefaultQualitySetting(i).name);  // six levels get the default names
        EXPECT_EQ(level.pixelLightCount, 10 + i);
        EXPECT_EQ(level.shadowProjection, 0);
        EXPECT_EQ(level.vSyncCount, i % 2 == 0 ? 1 : 0);
        EXPECT_EQ(level.particleRaycastBudget, GetDefaultQualitySetting(i).particleRaycastBudget);  // not stored
    }

    // Version 3: a list of its own, the level in use from the mobile default; not six levels: names kept.
    StoredV3 v3;
    // Two levels instead of six keep the reader from renaming them; the object read into starts
    // with six, so its list must shrink as well.
    v3.levels = {GetDefaultQualitySetting(0), GetDefaultQualitySetting(3)};
    // A name outside the defaults: were the renaming to run here, "Low" would turn back into
    // "Fastest".
    v3.levels[0].name = "Low";
    QualitySettings& fromV3 = Make();
    ReadOld(fromV3, v3);
    ASSERT_EQ(fromV3.GetQualitySettings().size(), 2u);
    EXPECT_EQ(fromV3.GetQualitySettings()[0].name, "Low");
    EXPECT_EQ(fromV3.GetCurrentIndex(), 1);
}

}  // namespace

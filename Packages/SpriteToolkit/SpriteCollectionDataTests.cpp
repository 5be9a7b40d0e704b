// Collections: name lookups, validity, platform variants through the settings asset, material ids.
#include "Packages/SpriteToolkit/SpriteCollectionData.h"
#include "Packages/SpriteToolkit/TestSupport/SpriteTestSupport.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Persistence/ResourceManager.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

namespace SpriteCollectionDataTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;

namespace {

Transil::String* CollectionTestStr(const char* text) { return Transil::String::New(text); }

class SpriteCollectionTest : public SpriteEngineTest {};

// With the player's resource manager, whose table the data builder fills from "Resources" folders: the toolkit's
// resource records stored at "sk2d/sk2d_" + GUID, each pointing at one platform variant of a collection.
class SpriteCollectionVariantTest : public SpriteEngineTest {
protected:
    void SetUp() override
    {
        SetClassLifecycleCallbacks(ResourceManager::GetClassIDStatic(), &ResourceManager::RegisterClass, nullptr,
                                   nullptr, nullptr);
        SpriteEngineTest::SetUp();
        m_Resources = static_cast<ResourceManager*>(
            CreateObjectFromClassID(ResourceManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kResourceManager, m_Resources);
    }
    void TearDown() override
    {
        GetManagerContext().SetManager(ManagerContext::kResourceManager, nullptr);
        DeleteObject(m_Resources);
        SpriteEngineTest::TearDown();
    }
    // A variant collection of one sprite named after it, stored as a resource record under the GUID.
    sk2dSpriteCollectionData* StoreVariant(const char* guid, const char* spriteName)
    {
        sk2dSpriteCollectionData* variant = MakeCollection(MakeObject(guid), {QuadDefinition(spriteName, 0, 0, 2, 2)});
        auto* record = ScriptableObject::CreateInstance<sk2dResource>();
        record->objectReference = variant;
        m_Resources->GetContainer().insert(
            {std::string("sk2d/sk2d_") + guid, PPtr<::Object>(reinterpret_cast<::Object*>(record->GetCachedPtr()))});
        return variant;
    }
    // The stub the sprites reference: no sprites of its own, the platforms and their variants' GUIDs.
    sk2dSpriteCollectionData* MakeStub()
    {
        sk2dSpriteCollectionData* stub = MakeCollection(MakeObject("Stub"), {});
        stub->hasPlatformData = true;
        stub->spriteCollectionPlatforms = ArrayOf<Transil::String*>({CollectionTestStr("1x"), CollectionTestStr("2x")});
        stub->spriteCollectionPlatformGUIDs =
            ArrayOf<Transil::String*>({CollectionTestStr("aaaa"), CollectionTestStr("bbbb")});
        return stub;
    }

    ResourceManager* m_Resources = nullptr;
};

TEST_F(SpriteCollectionVariantTest, InstLoadsTheCurrentPlatformsVariantAndTheFirstWhenNoneIsSet)
{
    sk2dSpriteCollectionData* oneX = StoreVariant("aaaa", "one");
    sk2dSpriteCollectionData* twoX = StoreVariant("bbbb", "two");

    // No platform set: the first variant.
    sk2dSpriteCollectionData* stub = MakeStub();
    EXPECT_EQ(stub->get_inst(), oneX);
    EXPECT_EQ(stub->GetSpriteIdByName(CollectionTestStr("one"), -1), 0);
    EXPECT_EQ(stub->GetSpriteIdByName(CollectionTestStr("two"), -1), -1);

    // "2x" set: a stub resolved from then on loads that variant and finds its sprites by name.
    sk2dSystem::set_CurrentPlatform(CollectionTestStr("2x"));
    sk2dSpriteCollectionData* later = MakeStub();
    EXPECT_EQ(later->get_inst(), twoX);
    EXPECT_EQ(later->GetSpriteIdByName(CollectionTestStr("two"), -1), 0);
    EXPECT_EQ(later->get_Count(), 1);
    // The first stub keeps what it resolved.
    EXPECT_EQ(stub->get_inst(), oneX);

    // A platform the stub does not list: the first again.
    sk2dSystem::set_CurrentPlatform(CollectionTestStr("4x"));
    EXPECT_EQ(MakeStub()->get_inst(), oneX);
}

// By GUID: the resource's wrapped object when it is of the asked type; by name: the first table entry of it.
TEST_F(SpriteCollectionVariantTest, ResourcesLoadByGUIDOrByTheFirstEntryOfTheirName)
{
    sk2dSpriteCollectionData* first = StoreVariant("aaaa", "one");
    sk2dSpriteCollectionData* second = StoreVariant("bbbb", "two");
    EXPECT_EQ(sk2dSystem::LoadResourceByGUID<sk2dSpriteCollectionData>(CollectionTestStr("bbbb")), second);
    EXPECT_EQ(sk2dSystem::LoadResourceByGUID<sk2dSpriteCollectionData>(CollectionTestStr("cccc")), nullptr);
    EXPECT_EQ(sk2dSystem::LoadResourceByGUID<sk2dSystem>(CollectionTestStr("aaaa")), nullptr);  // another type
    auto entry = [](const char* name, const char* guid) {
        auto* e = Transil::New<sk2dResourceTocEntry>();
        e->assetName = CollectionTestStr(name);
        e->assetGUID = CollectionTestStr(guid);
        return e;
    };
    sk2dSystem::get_inst()->allResourceEntries =
        ArrayOf<sk2dResourceTocEntry*>({nullptr, entry("Atlas", "aaaa"), entry("Atlas", "bbbb")});
    EXPECT_EQ(sk2dSystem::LoadCollectionByName(CollectionTestStr("Atlas")), first);
    EXPECT_EQ(sk2dSystem::LoadResourceByName<sk2dSpriteCollectionData>(CollectionTestStr("Other")), nullptr);
}

TEST_F(SpriteCollectionTest, NameLookupsGiveTheLaterIndexOfADuplicateAndTheDefaultForAnUnknownName)
{
    GameObject* holder = MakeObject("Atlas");
    sk2dSpriteCollectionData* collection =
        MakeCollection(holder, {QuadDefinition("a", 0, 0, 4, 4), QuadDefinition("b", 4, 0, 4, 4),
                                QuadDefinition("a", 8, 0, 4, 4), QuadDefinition("", 0, 0, 1, 1)});
    EXPECT_EQ(collection->GetSpriteIdByName(CollectionTestStr("a")), 2);
    EXPECT_EQ(collection->GetSpriteIdByName(CollectionTestStr("b")), 1);
    EXPECT_EQ(collection->GetSpriteIdByName(CollectionTestStr("missing")), 0);
    EXPECT_EQ(collection->GetSpriteIdByName(CollectionTestStr("missing"), -1), -1);
    EXPECT_EQ(collection->GetSpriteDefinition(CollectionTestStr("missing")), nullptr);
    EXPECT_EQ(collection->GetSpriteDefinition(CollectionTestStr("b")), (*collection->spriteDefinitions)[1]);
    EXPECT_EQ(collection->get_Count(), 4);
    // Validity: outside the array, and an empty slot.
    EXPECT_FALSE(collection->IsValidSpriteId(-1));
    EXPECT_FALSE(collection->IsValidSpriteId(4));
    EXPECT_FALSE(collection->IsValidSpriteId(3));
    EXPECT_TRUE(collection->IsValidSpriteId(0));
    EXPECT_EQ(collection->get_FirstValidDefinitionIndex(), 0);
    // Not stored as a stub: the collection is its own instance, its materials shared as stored.
    EXPECT_EQ(collection->get_inst(), collection);
    EXPECT_EQ(collection->materialInsts->Length(), 0);
}

TEST_F(SpriteCollectionTest, ACollectionOfEmptySlotsHasNoFirstValidDefinition)
{
    sk2dSpriteCollectionData* collection =
        MakeCollection(MakeObject("Atlas"), {QuadDefinition("", 0, 0, 1, 1), QuadDefinition("", 0, 0, 1, 1)});
    EXPECT_EQ(collection->get_FirstValidDefinitionIndex(), -1);
    EXPECT_EQ(collection->get_FirstValidDefinition(), nullptr);
}

TEST_F(SpriteCollectionTest, InitMaterialIdsWithoutAnyMaterialLogsAndChangesNothing)
{
    sk2dSpriteCollectionData* collection = MakeCollection(MakeObject("Atlas"), {QuadDefinition("a", 0, 0, 1, 1)});
    (*collection->spriteDefinitions)[0]->materialId = 5;
    LogCapture log;
    collection->InitMaterialIds();
    EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), "Init material ids failed."), 1);
    EXPECT_FALSE(collection->materialIdsValid);
    EXPECT_EQ((*collection->spriteDefinitions)[0]->materialId, 5);
}

TEST_F(SpriteCollectionTest, SizeRecordsAnswerTheirOrthoSizeAndTargetHeight)
{
    sk2dSpriteCollectionSize* explicitSize = sk2dSpriteCollectionSize::Explicit(5, 480);
    EXPECT_FLOAT_EQ(explicitSize->get_OrthoSize(), 5);
    EXPECT_FLOAT_EQ(explicitSize->get_TargetHeight(), 480);
    EXPECT_FLOAT_EQ(explicitSize->pixelsPerMeter, 100);
    sk2dSpriteCollectionSize* perMeter = sk2dSpriteCollectionSize::PixelsPerMeter(32);
    EXPECT_FLOAT_EQ(perMeter->get_OrthoSize(), 0.5f);
    EXPECT_FLOAT_EQ(perMeter->get_TargetHeight(), 32);
    sk2dSpriteCollectionSize* legacy = sk2dSpriteCollectionSize::Default();
    legacy->CopyFromLegacy(false, 3, 320);
    EXPECT_EQ(legacy->type, CollectionSizeType::Explicit);
    EXPECT_FLOAT_EQ(legacy->width, 960);
    EXPECT_FLOAT_EQ(legacy->height, 320);
}

}  // namespace

}  // namespace SpriteCollectionDataTestsFile

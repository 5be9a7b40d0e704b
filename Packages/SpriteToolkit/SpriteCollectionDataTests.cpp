// Collections: name lookups, validity, platform variants through the settings asset, material ids.
#include "Packages/SpriteToolkit/SpriteCollectionData.h"
#include "Packages/SpriteToolkit/TestSupport/SpriteTestSupport.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/String.h"

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;

namespace {

Transil::String* Str(const char* text) { return Transil::String::New(text); }

class SpriteCollectionTest : public SpriteEngineTest {};

TEST_F(SpriteCollectionTest, NameLookupsGiveTheLaterIndexOfADuplicateAndTheDefaultForAnUnknownName)
{
    GameObject* holder = MakeObject("Atlas");
    sk2dSpriteCollectionData* collection =
        MakeCollection(holder, {QuadDefinition("a", 0, 0, 4, 4), QuadDefinition("b", 4, 0, 4, 4),
                                QuadDefinition("a", 8, 0, 4, 4), QuadDefinition("", 0, 0, 1, 1)});
    EXPECT_EQ(collection->GetSpriteIdByName(Str("a")), 2);
    EXPECT_EQ(collection->GetSpriteIdByName(Str("b")), 1);
    EXPECT_EQ(collection->GetSpriteIdByName(Str("missing")), 0);
    EXPECT_EQ(collection->GetSpriteIdByName(Str("missing"), -1), -1);
    EXPECT_EQ(collection->GetSpriteDefinition(Str("missing")), nullptr);
    EXPECT_EQ(collection->GetSpriteDefinition(Str("b")), (*collection->spriteDefinitions)[1]);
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

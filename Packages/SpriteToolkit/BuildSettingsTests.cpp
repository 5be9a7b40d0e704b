// The collection build settings: defaults as stored settings expect them, deep copies that compare equal to their
// source, the upgrade of old settings, and the small queries of the source records.
#include "Packages/SpriteToolkit/BuildSettings.h"
#include "Packages/SpriteToolkit/TestSupport/SpriteTestSupport.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/Transil/TextAsset.h"

#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

namespace BuildSettingsTestsFile {

using namespace VexilEngine;
using namespace SpriteToolkit;
using namespace SpriteTest;

namespace {

Transil::String* SettingsTestStr(const char* text) { return Transil::String::New(text); }
std::string SettingsTestUtf8(Transil::String* text) { return Transil::String::ToUtf8(text); }

// Base of the tests below. The helpers allocate new script objects on each call, so the copy test
// can tell a copied record from a shared one by comparing pointers.
class BuildSettingsTest : public SpriteEngineTest {
protected:
    // The name matters more than the pixels: the sheet test reads it back through get_Name.
    Texture2D* SettingsTexture(const char* name)
    {
        auto* texture = Transil::New<Texture2D>(4, 4, Texture2D::kFormatARGB32, false);
        texture->set_name(SettingsTestStr(name));
        return texture;
    }

    // A right triangle whose first corner is (x, 0): Island(5) has the points (5, 0), (6, 0) and
    // (5, 1). Different x values keep the two islands of a definition distinguishable.
    sk2dSpriteColliderIsland* Island(float x)
    {
        auto* island = Transil::New<sk2dSpriteColliderIsland>();
        island->points = ArrayOf<Vector2>({Vector2{x, 0}, Vector2{x + 1, 0}, Vector2{x, 1}});
        return island;
    }
};

// Checks what a component and the plain records hold straight after construction, before anything
// is loaded into them or upgraded.
TEST_F(BuildSettingsTest, NewSettingsHoldTheirDefaults)
{
    GameObject* go = MakeObject("Settings", false);
    auto* settings = go->AddComponent<sk2dSpriteCollection>();
    EXPECT_EQ(sk2dSpriteCollection::CURRENT_VERSION, 4);
    // A fresh component starts at version 0, not at CURRENT_VERSION, so Upgrade treats it like old
    // data. The upgrade test relies on this and sets no version for its first object.
    EXPECT_EQ(settings->version, 0);
    EXPECT_EQ(settings->maxTextureSize, 2048);
    EXPECT_EQ(settings->forcedTextureWidth, 2048);
    EXPECT_TRUE(settings->removeDuplicates);
    EXPECT_TRUE(settings->autoUpdate);
    EXPECT_EQ(settings->targetHeight, 640);
    EXPECT_FLOAT_EQ(settings->targetOrthoSize, 10.0f);
    EXPECT_EQ(settings->sizeDef->type, CollectionSizeType::PixelsPerMeter);
    EXPECT_FLOAT_EQ(settings->sizeDef->pixelsPerMeter, 100.0f);
    EXPECT_EQ(settings->filterMode, kFilterModeBilinear);
    EXPECT_EQ(settings->wrapMode, kTextureWrapClamp);
    EXPECT_EQ(settings->padAmount, -1);
    EXPECT_FLOAT_EQ(settings->physicsDepth, 0.1f);
    EXPECT_EQ(settings->atlasTextureFiles->Length(), 0);
    EXPECT_EQ(settings->platforms->get_Count(), 0);
    // Null and empty are different defaults: textures starts as null, while atlasTextureFiles
    // above is an array of length 0. Code that reads these fields has to expect both.
    EXPECT_EQ(settings->textures, nullptr);

    auto* definition = Transil::New<sk2dSpriteCollectionDefinition>();
    EXPECT_EQ(definition->anchor, SourceAnchor::MiddleCenter);
    EXPECT_EQ(definition->diceUnitX, 64);
    EXPECT_EQ(definition->diceUnitY, 64);
    EXPECT_EQ(definition->polyColliderCap, PolygonColliderCap::FrontAndBack);
    EXPECT_EQ(definition->colliderType, SourceColliderType::UserDefined);
    EXPECT_EQ(definition->geometryIslands->Length(), 0);
    // Here too the collider islands start as null, while geometryIslands is an empty array.
    EXPECT_EQ(definition->polyColliderIslands, nullptr);
    EXPECT_TRUE(definition->scale == (Vector3{1, 1, 1}));
    EXPECT_EQ(Transil::New<sk2dSpriteCollectionFont>()->gradientCount, 1);
}

// Fills a definition with shared references, nested arrays and lists, copies it, then edits the
// copy one field at a time to find out what CopyFrom duplicates and what CompareTo looks at.
TEST_F(BuildSettingsTest, ADefinitionCopiesDeeplyAndComparesEqualToItsSource)
{
    auto* src = Transil::New<sk2dSpriteCollectionDefinition>();
    src->name = SettingsTestStr("hero");
    src->texture = SettingsTexture("hero");
    src->thumbnailTexture = SettingsTexture("thumb");
    src->anchor = SourceAnchor::Custom;
    // Values away from the defaults, so that a compared field which CopyFrom missed would make the
    // CompareTo below fail.
    src->anchorX = 3;
    src->regionW = 16;
    src->colliderType = SourceColliderType::Polygon;
    src->polyColliderIslands = ArrayOf<sk2dSpriteColliderIsland*>({Island(0), Island(5)});
    auto* shape = Transil::New<ColliderData>();
    shape->size = Vector2{2, 3};
    src->colliderData->Add(shape);
    auto* point = Transil::New<AttachPoint>();
    point->name = SettingsTestStr("hand");
    src->attachPoints->Add(point);

    auto* copy = Transil::New<sk2dSpriteCollectionDefinition>();
    copy->CopyFrom(src);
    EXPECT_EQ(copy->texture, src->texture);      // shared reference
    EXPECT_EQ(copy->thumbnailTexture, nullptr);  // not copied
    ASSERT_EQ(copy->polyColliderIslands->Length(), 2);
    EXPECT_NE((*copy->polyColliderIslands)[0], (*src->polyColliderIslands)[0]);  // new islands
    // The points array has to be new as well. If only the island were new, the edit of the copy's
    // second island further down would also move the source's corner.
    EXPECT_NE((*copy->polyColliderIslands)[0]->points, (*src->polyColliderIslands)[0]->points);
    EXPECT_NE(copy->colliderData->get_Item(0), shape);
    EXPECT_NE(copy->attachPoints->get_Item(0), point);
    // An empty array is copied as an empty array and does not turn into null.
    EXPECT_EQ(copy->geometryIslands->Length(), 0);
    // Holds although the source has a thumbnail and the copy has none, which shows that CompareTo
    // leaves the thumbnail out.
    EXPECT_TRUE(copy->CompareTo(src));

    // Changing the copy's nested records breaks the equality; the source is untouched.
    (*(*copy->polyColliderIslands)[1]->points)[0] = Vector2{9, 9};
    EXPECT_FALSE(copy->CompareTo(src));
    // (5, 0) is the first corner Island(5) gave the source, still there after the copy's corner
    // became (9, 9).
    EXPECT_TRUE(((*(*src->polyColliderIslands)[1]->points)[0] == Vector2{5, 0}));
    // Copying again makes the two equal once more, so the renamed attach point is the only
    // difference the next check can find.
    copy->CopyFrom(src);
    copy->attachPoints->get_Item(0)->name = SettingsTestStr("foot");
    EXPECT_FALSE(copy->CompareTo(src));

    // Not compared: trimming and the thumbnail.
    copy->CopyFrom(src);
    copy->disableTrimming = true;
    EXPECT_TRUE(copy->CompareTo(src));
    // disableTrimming still differs at this point without effect, so the change of regionW from 16
    // to 17 alone breaks the equality.
    copy->regionW = 17;
    EXPECT_FALSE(copy->CompareTo(src));

    // Clear brings the definition back to the state of a new one, as far as CompareTo looks.
    copy->Clear();
    EXPECT_TRUE(copy->CompareTo(Transil::New<sk2dSpriteCollectionDefinition>()));

    // Copying from null must raise a script exception and not pass silently.
    bool raised = false;
    try {
        copy->CopyFrom(nullptr);
    } catch (const Transil::ScriptException&) {
        raised = true;
    }
    EXPECT_TRUE(raised);
}

// Runs Upgrade on version 0, again on the result, and then on version 3, to show that each step
// depends on the stored version and that finished settings are left alone.
TEST_F(BuildSettingsTest, UpgradeFromVersionZeroTakesTheOlderFieldsOnce)
{
    GameObject* go = MakeObject("Old Atlas", false);
    auto* settings = go->AddComponent<sk2dSpriteCollection>();
    settings->pixelPerfectPointSampled = true;
    settings->targetOrthoSize = 5;
    settings->targetHeight = 320;
    Texture2D* a = SettingsTexture("a");
    Texture2D* b = SettingsTexture("b");
    // Two references for two definitions: with equal lengths, reference i moves into the texture
    // of definition i, and the old array is then dropped.
    settings->textureRefs = ArrayOf<Texture2D*>({a, b});
    settings->textureParams = ArrayOf<sk2dSpriteCollectionDefinition*>(
        {Transil::New<sk2dSpriteCollectionDefinition>(), Transil::New<sk2dSpriteCollectionDefinition>()});

    // The capture has to start before Upgrade, because the message is logged during the call.
    LogCapture log;
    settings->Upgrade();
    std::string text = log.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(text, "SpriteCollection 'Old Atlas' - Upgraded from version 0"), 1);
    EXPECT_EQ(settings->version, 4);
    EXPECT_EQ(settings->filterMode, kFilterModePoint);
    EXPECT_TRUE(settings->userDefinedTextureSettings);
    EXPECT_EQ((*settings->textureParams)[0]->texture, a);
    EXPECT_EQ((*settings->textureParams)[1]->texture, b);
    EXPECT_EQ(settings->textureRefs, nullptr);
    // Without the toolkit camera the older pair of numbers becomes an explicit size: ortho size 5
    // and height 320 are carried over unchanged.
    EXPECT_EQ(settings->sizeDef->type, CollectionSizeType::Explicit);
    EXPECT_FLOAT_EQ(settings->sizeDef->orthoSize, 5.0f);
    EXPECT_FLOAT_EQ(settings->sizeDef->height, 320.0f);

    LogCapture again;
    // Set by hand to something other than the upgrade's result, so a second run of the filter step
    // would show. At version 4 the call must neither log nor change it.
    settings->filterMode = kFilterModeBilinear;
    settings->Upgrade();
    EXPECT_EQ(LogCapture::CountOccurrences(again.Stop(), "Upgraded"), 0);
    EXPECT_EQ(settings->filterMode, kFilterModeBilinear);

    // Version 3 with the toolkit camera: only the size changes; references of another length stay.
    auto* newer = MakeObject("Camera Atlas", false)->AddComponent<sk2dSpriteCollection>();
    newer->version = 3;
    newer->useSk2dCamera = true;
    // 7 is only a marker. It must come through untouched, which shows that the filter step does
    // not apply to version 3.
    newer->filterMode = 7;
    // One reference against no definitions: the lengths differ, so nothing is moved and the array
    // is kept.
    newer->textureRefs = ArrayOf<Texture2D*>({a});
    newer->textureParams = ArrayOf<sk2dSpriteCollectionDefinition*>({});
    newer->Upgrade();
    EXPECT_EQ(newer->filterMode, 7);
    EXPECT_FALSE(newer->userDefinedTextureSettings);
    EXPECT_NE(newer->textureRefs, nullptr);
    EXPECT_EQ(newer->sizeDef->type, CollectionSizeType::PixelsPerMeter);
    // The toolkit camera gives 1 pixel per metre, not the default of 100.
    EXPECT_FLOAT_EQ(newer->sizeDef->pixelsPerMeter, 1.0f);
}

// Walks platforms, sheets and fonts through their states, from empty to filled, and checks each
// answer on the way.
TEST_F(BuildSettingsTest, SourceRecordsAnswerTheirNamesAndStates)
{
    auto* settings = MakeObject("Platforms", false)->AddComponent<sk2dSpriteCollection>();
    auto* platform = Transil::New<sk2dSpriteCollectionPlatform>();
    EXPECT_FALSE(platform->get_Valid());
    platform->name = SettingsTestStr("2x");
    // A name alone is not enough; the platform becomes valid once it also refers to a collection.
    EXPECT_FALSE(platform->get_Valid());
    platform->spriteCollection = settings;
    EXPECT_TRUE(platform->get_Valid());
    settings->platforms->Add(platform);
    EXPECT_FALSE(settings->get_HasPlatformData());  // exactly one
    // This second platform has neither name nor collection, yet the answer becomes true: the
    // number of entries decides, not their validity.
    settings->platforms->Add(Transil::New<sk2dSpriteCollectionPlatform>());
    EXPECT_TRUE(settings->get_HasPlatformData());

    auto* sheet = Transil::New<sk2dSpriteSheetSource>();
    EXPECT_EQ(SettingsTestUtf8(sheet->get_Name()), "New Sprite Sheet");
    sheet->texture = SettingsTexture("tiles");
    sheet->tilesX = 4;
    EXPECT_EQ(SettingsTestUtf8(sheet->get_Name()), "tiles");
    auto* sheetCopy = Transil::New<sk2dSpriteSheetSource>();
    sheetCopy->additive = true;
    sheetCopy->CopyFrom(sheet);
    EXPECT_TRUE(sheetCopy->additive);  // not copied, not compared
    EXPECT_TRUE(sheetCopy->CompareTo(sheet));
    sheetCopy->tileSpacingY = 1;
    EXPECT_FALSE(sheetCopy->CompareTo(sheet));

    auto* font = Transil::New<sk2dSpriteCollectionFont>();
    EXPECT_EQ(SettingsTestUtf8(font->get_Name()), "Empty");
    // A text asset exists only as an engine object: made here, destroyed with the test's objects.
    ::Object* engineText =
        CreateObjectFromClassID(::TextAsset::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
    auto* bmFont =
        Transil::Cast<VexilEngine::TextAsset>(static_cast<Transil::Object*>(GetOrCreateScriptingObject(engineText)));
    // Asserted, not just expected, because the following lines dereference the object.
    ASSERT_NE(bmFont, nullptr);
    bmFont->set_name(SettingsTestStr("digits"));
    font->bmFont = bmFont;
    EXPECT_EQ(SettingsTestUtf8(font->get_Name()), "Empty");  // no texture yet
    font->texture = SettingsTexture("digits");
    EXPECT_EQ(SettingsTestUtf8(font->get_Name()), "digits (Inactive)");
    font->active = true;
    // An active font with both text asset and texture still does not count as in use, so these
    // three alone do not suffice.
    EXPECT_FALSE(font->get_InUse());
    auto* fontCopy = Transil::New<sk2dSpriteCollectionFont>();
    fontCopy->CopyFrom(font);
    EXPECT_EQ(fontCopy->bmFont, bmFont);
    EXPECT_TRUE(fontCopy->active);
    // Left to the end because both font records refer to this asset. It was created directly and
    // not through MakeObject, so the test destroys it itself.
    VexilEngine::Object::DestroyImmediate(bmFont);
}

}  // namespace

}  // namespace BuildSettingsTestsFile

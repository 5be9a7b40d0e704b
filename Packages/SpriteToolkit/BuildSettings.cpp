/*
 * Gives the build settings their behaviour and registers them with the Transil type system. Enum
 * tables come first, then the copy and compare helpers, then the methods of each record, and last
 * the class registrations that expose those methods by name. Copying gives the target its own
 * islands, collider shapes and attach points but shares strings and engine objects with the
 * source, and the comparison of definitions looks into those nested records in the same way.
 * Upgrade stands apart: it rewrites a loaded collection in place, step by step, until its version
 * is current.
 */
#include "Packages/SpriteToolkit/BuildSettings.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/NumberFormat.h"

using namespace VexilEngine;

// The registered name is the longer one in the string, not the C++ name. Each table repeats by
// hand the names and numbers of the enum in the header, so a value added or renumbered there has
// to be changed here too.
TRANSIL_DEFINE_ENUM(SpriteToolkit::AtlasFormat, "", "sk2dSpriteCollectionAtlasFormat", "Packages")
{
    b.Value("VexilTexture", 0);
    b.Value("Png", 1);
}
TRANSIL_DEFINE_ENUM(SpriteToolkit::TextureCompression, "", "sk2dSpriteCollectionTextureCompression", "Packages")
{
    b.Value("Uncompressed", 0);
    b.Value("Reduced16Bit", 1);
    b.Value("Compressed", 2);
    b.Value("Dithered16Bit_Alpha", 3);
    b.Value("Dithered16Bit_NoAlpha", 4);
}
TRANSIL_DEFINE_ENUM(SpriteToolkit::NormalGenerationMode, "", "sk2dSpriteCollectionNormalGenerationMode", "Packages")
{
    b.Value("None", 0);
    b.Value("NormalsOnly", 1);
    b.Value("NormalsAndTangents", 2);
}
// Rows run from the top down, as in the header; Custom follows the nine grid positions as 9.
TRANSIL_DEFINE_ENUM(SpriteToolkit::SourceAnchor, "", "sk2dSpriteCollectionDefinitionAnchor", "Packages")
{
    b.Value("UpperLeft", 0);
    b.Value("UpperCenter", 1);
    b.Value("UpperRight", 2);
    b.Value("MiddleLeft", 3);
    b.Value("MiddleCenter", 4);
    b.Value("MiddleRight", 5);
    b.Value("LowerLeft", 6);
    b.Value("LowerCenter", 7);
    b.Value("LowerRight", 8);
    b.Value("Custom", 9);
}
// Has the same names and numbers as the first nine entries of the table above, but no Custom.
TRANSIL_DEFINE_ENUM(SpriteToolkit::SpriteSheetAnchor, "", "sk2dSpriteSheetSourceAnchor", "Packages")
{
    b.Value("UpperLeft", 0);
    b.Value("UpperCenter", 1);
    b.Value("UpperRight", 2);
    b.Value("MiddleLeft", 3);
    b.Value("MiddleCenter", 4);
    b.Value("MiddleRight", 5);
    b.Value("LowerLeft", 6);
    b.Value("LowerCenter", 7);
    b.Value("LowerRight", 8);
}
TRANSIL_DEFINE_ENUM(SpriteToolkit::DiceFilter, "", "sk2dSpriteCollectionDefinitionDiceFilter", "Packages")
{
    b.Value("Complete", 0);
    b.Value("SolidOnly", 1);
    b.Value("TransparentOnly", 2);
}
// One table serves the sprite source, the sheet source and the defaults, which all have a field of
// this type.
TRANSIL_DEFINE_ENUM(SpriteToolkit::SourcePad, "", "sk2dSpriteCollectionDefinitionPad", "Packages")
{
    b.Value("Default", 0);
    b.Value("BlackZeroAlpha", 1);
    b.Value("Extend", 2);
    b.Value("TileXY", 3);
    b.Value("TileX", 4);
    b.Value("TileY", 5);
}
TRANSIL_DEFINE_ENUM(SpriteToolkit::SourceKind, "", "sk2dSpriteCollectionDefinitionSource", "Packages")
{
    b.Value("Sprite", 0);
    b.Value("SpriteSheet", 1);
    b.Value("Font", 2);
}
TRANSIL_DEFINE_ENUM(SpriteToolkit::SourceColliderType, "", "sk2dSpriteCollectionDefinitionColliderType", "Packages")
{
    b.Value("UserDefined", 0);
    b.Value("ForceNone", 1);
    b.Value("BoxTrimmed", 2);
    b.Value("BoxCustom", 3);
    b.Value("Polygon", 4);
    b.Value("Advanced", 5);
}
// None is 0, yet a new definition does not start there: its constructor picks FrontAndBack, 1.
TRANSIL_DEFINE_ENUM(SpriteToolkit::PolygonColliderCap, "", "sk2dSpriteCollectionDefinitionPolygonColliderCap",
                    "Packages")
{
    b.Value("None", 0);
    b.Value("FrontAndBack", 1);
    b.Value("Front", 2);
    b.Value("Back", 3);
}
TRANSIL_DEFINE_ENUM(SpriteToolkit::ColliderColor, "", "sk2dSpriteCollectionDefinitionColliderColor", "Packages")
{
    b.Value("Default", 0);
    b.Value("Red", 1);
    b.Value("White", 2);
    b.Value("Black", 3);
}
// With a single value of 0, a zeroed splitMethod field is already valid.
TRANSIL_DEFINE_ENUM(SpriteToolkit::SplitMethod, "", "sk2dSpriteSheetSourceSplitMethod", "Packages")
{
    b.Value("UniformDivision", 0);
}

namespace SpriteToolkit {

namespace {

// Shared by the constructors of the definition, the sheet source and the defaults. A scale left at
// zero would shrink the result to nothing, so each of them must set it.
constexpr Vector3 kSettingsUnitScale{1.0f, 1.0f, 1.0f};

// New islands copied from the source's (an empty array for none).
Transil::Array<sk2dSpriteColliderIsland*>* CopyIslands(Transil::Array<sk2dSpriteColliderIsland*>* src)
{
    // LengthOf is used on the pointer instead of a member call so that a missing array counts as
    // length 0; the loop is then skipped and src is not read.
    int32_t count = Transil::ArrayBase::LengthOf(src);
    auto* copy = Transil::Array<sk2dSpriteColliderIsland*>::New(count);
    for (int32_t i = 0; i < count; ++i) {
        // Each element gets its own island, so a later edit of the copy does not reach the source.
        auto* island = Transil::New<sk2dSpriteColliderIsland>();
        island->CopyFrom((*src)[i]);
        (*copy)[i] = island;
    }
    return copy;
}

// Islands compare by content, a missing array as an empty one, so that a copy compares equal to its source.
bool SameIslands(Transil::Array<sk2dSpriteColliderIsland*>* a, Transil::Array<sk2dSpriteColliderIsland*>* b)
{
    // Null and an empty array both give 0, so they match each other and the loop never touches
    // either pointer. That matters because a new definition has an empty geometryIslands but no
    // polyColliderIslands array at all.
    int32_t count = Transil::ArrayBase::LengthOf(a);
    if (count != Transil::ArrayBase::LengthOf(b))
        return false;
    // Two equal pointers pass without a look inside, which also covers two null entries. Only
    // differing pointers go on to the null check and the comparison by content.
    for (int32_t i = 0; i < count; ++i)
        if ((*a)[i] != (*b)[i] && !Transil::CheckNull((*a)[i])->CompareTo(Transil::CheckNull((*b)[i])))
            return false;
    return true;
}

// Compares two lists by length and then pair by pair, so order counts: the same two differing
// records in swapped order are unequal at index 0. Unlike SameIslands it needs both lists to
// exist, since each goes through CheckNull.
template <class T>
bool SameRecords(Transil::List<T*>* a, Transil::List<T*>* b)
{
    int32_t count = Transil::CheckNull(a)->get_Count();
    if (count != Transil::CheckNull(b)->get_Count())
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (!Transil::CheckNull(a->get_Item(i))->CompareTo(b->get_Item(i)))
            return false;
    return true;
}

}  // namespace

// ---- sk2dSpriteCollectionDefinition ----

void sk2dSpriteCollectionDefinition::Ctor()
{
    // The empty string, array and lists mean that a new definition can be read and compared
    // without null tests on them. Clear takes its reset values from here, so a changed default
    // also changes what Clear restores.
    name = Transil::String::New("");
    scale = kSettingsUnitScale;
    // Set explicitly because 0 would mean UpperLeft.
    anchor = SourceAnchor::MiddleCenter;
    geometryIslands = Transil::Array<sk2dSpriteColliderIsland*>::New(0);
    diceUnitX = 64;
    diceUnitY = 64;
    colliderData = ColliderDataList::New();
    polyColliderCap = PolygonColliderCap::FrontAndBack;
    attachPoints = AttachPointList::New();
}

// Makes this definition a copy of src. Nested islands, collider shapes and attach points are
// created anew, while the name, texture and overrideMesh are shared references. The source must be
// a different object, because colliderData and attachPoints are replaced by empty lists before the
// source's lists are walked.
void sk2dSpriteCollectionDefinition::CopyFrom(sk2dSpriteCollectionDefinition* src)
{
    src = Transil::CheckNull(src);
    name = src->name;
    disableTrimming = src->disableTrimming;
    additive = src->additive;
    scale = src->scale;
    texture = src->texture;
    materialId = src->materialId;
    anchor = src->anchor;
    anchorX = src->anchorX;
    anchorY = src->anchorY;
    overrideMesh = src->overrideMesh;
    doubleSidedSprite = src->doubleSidedSprite;
    customSpriteGeometry = src->customSpriteGeometry;
    // Whatever array this definition held before is replaced, not merged; a missing source array
    // becomes an empty one.
    geometryIslands = CopyIslands(src->geometryIslands);
    dice = src->dice;
    diceUnitX = src->diceUnitX;
    diceUnitY = src->diceUnitY;
    diceFilter = src->diceFilter;
    pad = src->pad;
    extraPadding = src->extraPadding;
    source = src->source;
    fromSpriteSheet = src->fromSpriteSheet;
    hasSpriteSheetId = src->hasSpriteSheetId;
    spriteSheetId = src->spriteSheetId;
    spriteSheetX = src->spriteSheetX;
    spriteSheetY = src->spriteSheetY;
    extractRegion = src->extractRegion;
    regionX = src->regionX;
    regionY = src->regionY;
    regionW = src->regionW;
    regionH = src->regionH;
    regionId = src->regionId;
    colliderType = src->colliderType;
    boxColliderMin = src->boxColliderMin;
    boxColliderMax = src->boxColliderMax;
    polyColliderIslands = CopyIslands(src->polyColliderIslands);
    // The list is created even when the source has none, so after a copy colliderData is never
    // null and SameRecords can take it.
    colliderData = ColliderDataList::New();
    if (src->colliderData != nullptr)
        for (ColliderData* shape : *src->colliderData) {
            // A new record per shape keeps the two definitions independent; adding in walking
            // order keeps the order that SameRecords depends on.
            auto* copy = Transil::New<ColliderData>();
            copy->CopyFrom(Transil::CheckNull(shape));
            colliderData->Add(copy);
        }
    // Handled like colliderData: a fresh list, then one new AttachPoint for each entry of the
    // source.
    attachPoints = AttachPointList::New();
    if (src->attachPoints != nullptr)
        for (AttachPoint* point : *src->attachPoints) {
            auto* copy = Transil::New<AttachPoint>();
            copy->CopyFrom(Transil::CheckNull(point));
            attachPoints->Add(copy);
        }
    polyColliderCap = src->polyColliderCap;
    colliderConvex = src->colliderConvex;
    colliderSmoothSphereCollisions = src->colliderSmoothSphereCollisions;
    colliderColor = src->colliderColor;
}

// Resets by copying from a newly constructed definition, so diceUnitX, for example, returns to 64.
// The reset reaches exactly the fields that CopyFrom assigns.
void sk2dSpriteCollectionDefinition::Clear() { CopyFrom(Transil::New<sk2dSpriteCollectionDefinition>()); }

// Equality is by content for the nested records and by reference, through op_Equality, for texture
// and overrideMesh. Two definitions with separate but matching islands are therefore equal.
bool sk2dSpriteCollectionDefinition::CompareTo(sk2dSpriteCollectionDefinition* src)
{
    src = Transil::CheckNull(src);
    // The chain stops at the first difference, so the nested lists are walked only when what
    // precedes them matches. anchorX and anchorY are plain floats and must match exactly; there is
    // no tolerance.
    return Transil::String::Equals(name, src->name) && additive == src->additive && scale == src->scale &&
           VexilEngine::Object::op_Equality(texture, src->texture) &&
           VexilEngine::Object::op_Equality(overrideMesh, src->overrideMesh) && materialId == src->materialId &&
           anchor == src->anchor && anchorX == src->anchorX && anchorY == src->anchorY && dice == src->dice &&
           diceUnitX == src->diceUnitX && diceUnitY == src->diceUnitY && diceFilter == src->diceFilter &&
           pad == src->pad && extraPadding == src->extraPadding && doubleSidedSprite == src->doubleSidedSprite &&
           customSpriteGeometry == src->customSpriteGeometry && SameIslands(geometryIslands, src->geometryIslands) &&
           source == src->source && fromSpriteSheet == src->fromSpriteSheet &&
           hasSpriteSheetId == src->hasSpriteSheetId && spriteSheetId == src->spriteSheetId &&
           spriteSheetX == src->spriteSheetX && spriteSheetY == src->spriteSheetY &&
           extractRegion == src->extractRegion && regionX == src->regionX && regionY == src->regionY &&
           regionW == src->regionW && regionH == src->regionH && regionId == src->regionId &&
           colliderType == src->colliderType && boxColliderMin == src->boxColliderMin &&
           boxColliderMax == src->boxColliderMax && SameIslands(polyColliderIslands, src->polyColliderIslands) &&
           SameRecords(colliderData, src->colliderData) && polyColliderCap == src->polyColliderCap &&
           colliderColor == src->colliderColor &&
           colliderSmoothSphereCollisions == src->colliderSmoothSphereCollisions &&
           colliderConvex == src->colliderConvex && SameRecords(attachPoints, src->attachPoints);
}

// ---- sk2dSpriteSheetSource ----

void sk2dSpriteSheetSource::Ctor()
{
    // Zero would mean UpperLeft, so the centre has to be chosen here.
    anchor = SpriteSheetAnchor::MiddleCenter;
    scale = kSettingsUnitScale;
}

// The texture's name doubles as the sheet's label. Without a usable texture a fixed label is
// returned, so the caller never gets null from that branch.
Transil::String* sk2dSpriteSheetSource::get_Name()
{
    return VexilEngine::Object::op_Implicit(texture) ? texture->get_name() : Transil::String::New("New Sprite Sheet");
}

// Plain assignments are enough here because the sheet owns no nested records; the texture is
// shared with the source.
void sk2dSpriteSheetSource::CopyFrom(sk2dSpriteSheetSource* src)
{
    src = Transil::CheckNull(src);
    texture = src->texture;
    tilesX = src->tilesX;
    tilesY = src->tilesY;
    numTiles = src->numTiles;
    anchor = src->anchor;
    pad = src->pad;
    scale = src->scale;
    active = src->active;
    tileWidth = src->tileWidth;
    tileHeight = src->tileHeight;
    tileMarginX = src->tileMarginX;
    tileMarginY = src->tileMarginY;
    tileSpacingX = src->tileSpacingX;
    tileSpacingY = src->tileSpacingY;
    splitMethod = src->splitMethod;
    version = src->version;
    colliderType = src->colliderType;
}

// The version and the active flag take part, so two sheets that cut the same texture in the same
// way still differ if one is inactive.
bool sk2dSpriteSheetSource::CompareTo(sk2dSpriteSheetSource* src)
{
    src = Transil::CheckNull(src);
    return VexilEngine::Object::op_Equality(texture, src->texture) && tilesX == src->tilesX && tilesY == src->tilesY &&
           numTiles == src->numTiles && anchor == src->anchor && pad == src->pad && scale == src->scale &&
           active == src->active && tileWidth == src->tileWidth && tileHeight == src->tileHeight &&
           tileMarginX == src->tileMarginX && tileMarginY == src->tileMarginY && tileSpacingX == src->tileSpacingX &&
           tileSpacingY == src->tileSpacingY && splitMethod == src->splitMethod && version == src->version &&
           colliderType == src->colliderType;
}

// ---- sk2dSpriteCollectionFont ----

Transil::String* sk2dSpriteCollectionFont::get_Name()
{
    // Both the font file and its texture are needed for a real name; if either is missing the
    // entry reads "Empty".
    if (!VexilEngine::Object::op_Implicit(bmFont) || !VexilEngine::Object::op_Implicit(texture))
        return Transil::String::New("Empty");
    // The suffix depends on whether built data exists, not on the active flag. A font file named
    // Digits with a texture but no data gives "Digits (Inactive)", even when active is true.
    if (!VexilEngine::Object::op_Implicit(data))
        return Transil::String::Concat(bmFont->get_name(), Transil::String::New(" (Inactive)"));
    return bmFont->get_name();
}

// Stricter than get_Name: the font must be switched on and must also have editorData. A font can
// thus show its plain name and still not be in use.
bool sk2dSpriteCollectionFont::get_InUse()
{
    return active && VexilEngine::Object::op_Implicit(bmFont) && VexilEngine::Object::op_Implicit(texture) &&
           VexilEngine::Object::op_Implicit(data) && VexilEngine::Object::op_Implicit(editorData);
}

// Here data and editorData are shared, not cloned, so both entries point at the same font
// behaviours afterwards.
void sk2dSpriteCollectionFont::CopyFrom(sk2dSpriteCollectionFont* src)
{
    src = Transil::CheckNull(src);
    active = src->active;
    bmFont = src->bmFont;
    texture = src->texture;
    dupeCaps = src->dupeCaps;
    flipTextureY = src->flipTextureY;
    charPadX = src->charPadX;
    data = src->data;
    editorData = src->editorData;
    materialId = src->materialId;
    useGradient = src->useGradient;
    gradientTexture = src->gradientTexture;
    gradientCount = src->gradientCount;
}

// ---- platforms, defaults ----

bool sk2dSpriteCollectionPlatform::get_Valid()
{
    // The null test has to come before Length. An entry fresh from its constructor has an empty
    // name and is therefore not valid until it gets both a name and a collection.
    return name != nullptr && name->Length() > 0 && VexilEngine::Object::op_Implicit(spriteCollection);
}

// Only references change hands: both entries then name the same collection object.
void sk2dSpriteCollectionPlatform::CopyFrom(sk2dSpriteCollectionPlatform* source)
{
    source = Transil::CheckNull(source);
    name = source->name;
    spriteCollection = source->spriteCollection;
}

void sk2dSpriteCollectionDefault::Ctor()
{
    // These start values match those of a new sprite definition.
    scale = kSettingsUnitScale;
    anchor = SourceAnchor::MiddleCenter;
}

// ---- sk2dSpriteCollection ----

void sk2dSpriteCollection::Ctor()
{
    // The lists are created empty so that they can be filled at once; an empty platforms list
    // makes get_HasPlatformData false.
    platforms = CollectionPlatformList::New();
    maxTextureSize = 2048;
    forcedTextureWidth = 2048;
    forcedTextureHeight = 2048;
    removeDuplicates = true;
    atlasTextureFiles = Transil::Array<TextAsset*>::New(0);
    targetHeight = 640;
    targetOrthoSize = 10.0f;
    // Needs a call because sizeDef is an object, not a number. Upgrade handles the case where a
    // loaded collection has none.
    sizeDef = sk2dSpriteCollectionSize::PixelsPerMeter(100.0f);
    globalScale = 1.0f;
    globalTextureRescale = 1.0f;
    attachPointTestSprites = AttachPointTestSpriteList::New();
    // Bilinear filtering is the start value; for settings of version 0, Upgrade replaces it
    // according to pixelPerfectPointSampled.
    filterMode = kFilterModeBilinear;
    wrapMode = kTextureWrapClamp;
    anisoLevel = 1;
    physicsDepth = 0.1f;
    padAmount = -1;
    autoUpdate = true;
    editorDisplayScale = 1.0f;
    assetName = Transil::String::New("");
    linkedSpriteCollections = LinkedCollectionList::New();
}

// One entry does not count as platform data: a null list, no entry or one entry gives false, and
// two give true.
bool sk2dSpriteCollection::get_HasPlatformData() { return platforms != nullptr && platforms->get_Count() > 1; }

// Brings loaded settings up to CURRENT_VERSION. The steps run from oldest to newest and each tests
// the stored version, so old data passes through all it needs: version 0 takes all three, version
// 2 the texture and size steps, version 3 the size step alone. A second call returns at once. A
// new step belongs after the others, along with a higher CURRENT_VERSION.
void sk2dSpriteCollection::Upgrade()
{
    if (version == CURRENT_VERSION)
        return;
    // Logged before anything changes, so the message shows the old version number.
    Debug::Log(Transil::String::Concat(
        Transil::String::Concat(Transil::String::New("SpriteCollection '"), get_gameObject()->get_name()),
        Transil::String::Concat(Transil::String::New("' - Upgraded from version "), Transil::NumberToString(version))));
    // At version 0 the choice of filter was a single flag, which is translated into a filterMode
    // value here.
    if (version == 0) {
        filterMode = pixelPerfectPointSampled ? kFilterModePoint : kFilterModeBilinear;
        userDefinedTextureSettings = true;
    }
    // Textures used to sit in an array parallel to textureParams; this moves textureRefs[i] into
    // textureParams[i]. The index is the only link between them, so the lengths must agree; if
    // they differ or an array is missing, nothing is moved and textureRefs stays.
    if (version < 3 && textureRefs != nullptr && textureParams != nullptr &&
        textureRefs->Length() == textureParams->Length()) {
        for (int32_t i = 0; i < textureParams->Length(); ++i)
            Transil::CheckNull((*textureParams)[i])->texture = (*textureRefs)[i];
        // Dropped after the move so that each texture reference is kept in one place, its
        // definition.
        textureRefs = nullptr;
    }
    if (version < 4) {
        // Old data may come without a size object, and the call below needs one.
        if (sizeDef == nullptr)
            sizeDef = Transil::New<sk2dSpriteCollectionSize>();
        // Derives the size from the three older settings; the height is stored as an integer and
        // is converted for the call.
        sizeDef->CopyFromLegacy(useSk2dCamera, targetOrthoSize, float(targetHeight));
    }
    // Written last, because the steps above still test the old value.
    version = CURRENT_VERSION;
}

// Registers a record as a public, serializable reference class outside any namespace, with Object
// as its parent. The registered name is passed as a string of its own, so it has to be kept equal
// to the type's name by hand. The block after each use lists the members to register.
#define SK2D_SETTINGS_RECORD(T, NAME)                                                                   \
    TRANSIL_DEFINE_RECORD(T, "", NAME, "Packages", &Transil::ParentClassOf<Transil::Object>, Reference, \
                          Transil::kClassPublic | Transil::kClassSerializable)

SK2D_SETTINGS_RECORD(sk2dSpriteCollectionDefinition, "sk2dSpriteCollectionDefinition")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(CopyFrom);
    TRANSIL_METHOD(Clear);
    TRANSIL_METHOD(CompareTo);
}
SK2D_SETTINGS_RECORD(sk2dSpriteSheetSource, "sk2dSpriteSheetSource")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Name);
    TRANSIL_METHOD(CopyFrom);
    TRANSIL_METHOD(CompareTo);
}
// There is no CompareTo in this list because the font record does not define one.
SK2D_SETTINGS_RECORD(sk2dSpriteCollectionFont, "sk2dSpriteCollectionFont")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Name);
    TRANSIL_METHOD(get_InUse);
    TRANSIL_METHOD(CopyFrom);
}
SK2D_SETTINGS_RECORD(sk2dSpriteCollectionPlatform, "sk2dSpriteCollectionPlatform")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_Valid);
    TRANSIL_METHOD(CopyFrom);
}
// The defaults and the linked collection have no methods beyond the constructor, so their whole
// registration fits on one line.
SK2D_SETTINGS_RECORD(sk2dSpriteCollectionDefault, "sk2dSpriteCollectionDefault") { TRANSIL_CONSTRUCTOR(Ctor); }
SK2D_SETTINGS_RECORD(sk2dLinkedSpriteCollection, "sk2dLinkedSpriteCollection") { TRANSIL_CONSTRUCTOR(Ctor); }

#undef SK2D_SETTINGS_RECORD

// Not done through the macro above, since the collection is a behaviour on a game object and has
// TransilBehaviour as its parent.
TRANSIL_DEFINE_CLASS(sk2dSpriteCollection, "", "sk2dSpriteCollection", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    // Both accessors are defined in the header and work directly on textureRefs.
    TRANSIL_METHOD(get_DoNotUse__TextureRefs);
    TRANSIL_METHOD(set_DoNotUse__TextureRefs);
    TRANSIL_METHOD(get_HasPlatformData);
    TRANSIL_METHOD(Upgrade);
}

}  // namespace SpriteToolkit

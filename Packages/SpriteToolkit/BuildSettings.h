/*
 * A collection sits at the root and owns arrays and lists of plain records, one type for each kind
 * of source, while textures, materials and font behaviours are only pointed at. Collections also
 * refer to one another through linkParent, the platform entries and the linked entries, so the
 * settings form a graph, not a tree. The constructors supply the values that must not be zero.
 * Some older fields remain so that Upgrade can read them and carry their content into the newer
 * ones.
 */
#pragma once
// The settings a collection was built from, carried beside it in the game's data: sk2dSpriteCollection with one
// sk2dSpriteCollectionDefinition per sprite source, sprite sheet and font sources, platform variants, defaults and
// linked collections. The running game never builds atlases: these records are loaded, kept, copied and compared,
// and old settings are upgraded to the current version.
#include "Packages/SpriteToolkit/AttachPoints.h"
#include "Packages/SpriteToolkit/Text/FontData.h"

namespace VexilEngine {
// A forward declaration is enough, as the records below hold only pointers to it.
struct Texture2D;
}

namespace SpriteToolkit {

enum class AtlasFormat : int32_t { VexilTexture = 0, Png = 1 };
// The numbers must agree with the table registered for this enum in the source file; that holds
// for the other enums here as well.
enum class TextureCompression : int32_t {
    Uncompressed = 0,
    Reduced16Bit = 1,
    Compressed = 2,
    Dithered16Bit_Alpha = 3,
    Dithered16Bit_NoAlpha = 4,
};
enum class NormalGenerationMode : int32_t { None = 0, NormalsOnly = 1, NormalsAndTangents = 2 };
// A sprite source's pivot preset: upper rows first, unlike the sprite's Anchor.
enum class SourceAnchor : int32_t {
    // Going to the sprite's Anchor means mirroring the row: (2 - value / 3) * 3 + value % 3.
    // UpperRight, 2, has row 0 and column 2 and becomes 8, which is UpperRight there.
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
    // Lies outside the grid of three by three, so the row arithmetic does not apply to it and it
    // has no counterpart in Anchor.
    Custom = 9,
};
// Numbered like the first nine values of SourceAnchor, so a sheet's anchor has an equal number
// there, while Custom has none here.
enum class SpriteSheetAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
enum class DiceFilter : int32_t { Complete = 0, SolidOnly = 1, TransparentOnly = 2 };
enum class SourcePad : int32_t { Default = 0, BlackZeroAlpha = 1, Extend = 2, TileXY = 3, TileX = 4, TileY = 5 };
enum class SourceKind : int32_t { Sprite = 0, SpriteSheet = 1, Font = 2 };
// UserDefined and ForceNone are separate values; a field left at zero means UserDefined, not that
// colliders are switched off.
enum class SourceColliderType : int32_t {
    UserDefined = 0,
    ForceNone = 1,
    BoxTrimmed = 2,
    BoxCustom = 3,
    Polygon = 4,
    Advanced = 5,
};
// The both-sides value comes before the single sides, so these numbers cannot be combined as bit
// flags: Front | Back is 3, which is just Back.
enum class PolygonColliderCap : int32_t { None = 0, FrontAndBack = 1, Front = 2, Back = 3 };
enum class ColliderColor : int32_t { Default = 0, Red = 1, White = 2, Black = 3 };
enum class SplitMethod : int32_t { UniformDivision = 0 };

// The engine's FilterMode and TextureWrapMode values (the scripting API passes them as integers).
constexpr int32_t kFilterModePoint = 0;
// Bilinear and clamp are both 1 but belong to different settings. As all of these are plain
// integers, the compiler will not catch one used in place of the other.
constexpr int32_t kFilterModeBilinear = 1;
constexpr int32_t kTextureWrapClamp = 1;

using ColliderDataList = Transil::List<ColliderData*>;
using AttachPointList = Transil::List<AttachPoint*>;

// One sprite source.
struct sk2dSpriteCollectionDefinition : Transil::Object {
    // The fields describe where the picture comes from, how it is cut and placed, and which
    // collider it gets. A new field has to be added by hand to CopyFrom and CompareTo if it is to
    // be copied and compared.
    TRANSIL_CLASS(sk2dSpriteCollectionDefinition);
    TRANSIL_DECLARE_FIELD(Transil::String*, name);
    TRANSIL_DECLARE_FIELD(bool, disableTrimming);
    TRANSIL_DECLARE_FIELD(bool, additive);
    // Starts at (1, 1, 1) through the constructor.
    TRANSIL_DECLARE_FIELD(Vector3, scale);
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, texture);
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, thumbnailTexture);
    TRANSIL_DECLARE_FIELD(int32_t, materialId);
    // Starts at MiddleCenter, 4, not at the zero value UpperLeft.
    TRANSIL_DECLARE_FIELD(SourceAnchor, anchor);
    TRANSIL_DECLARE_FIELD(float, anchorX);
    TRANSIL_DECLARE_FIELD(float, anchorY);
    // Held as a general engine object, so code that needs a specific type has to test or convert
    // it first.
    TRANSIL_DECLARE_FIELD(VexilEngine::Object*, overrideMesh);
    TRANSIL_DECLARE_FIELD(bool, doubleSidedSprite);
    TRANSIL_DECLARE_FIELD(bool, customSpriteGeometry);
    // CompareTo treats a null array and an empty one as the same, here and for
    // polyColliderIslands.
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dSpriteColliderIsland*>*, geometryIslands);
    TRANSIL_DECLARE_FIELD(bool, dice);
    // Both dice units start at 64, whether or not dice is set.
    TRANSIL_DECLARE_FIELD(int32_t, diceUnitX);
    TRANSIL_DECLARE_FIELD(int32_t, diceUnitY);
    TRANSIL_DECLARE_FIELD(DiceFilter, diceFilter);
    TRANSIL_DECLARE_FIELD(SourcePad, pad);
    TRANSIL_DECLARE_FIELD(int32_t, extraPadding);
    TRANSIL_DECLARE_FIELD(SourceKind, source);
    TRANSIL_DECLARE_FIELD(bool, fromSpriteSheet);
    TRANSIL_DECLARE_FIELD(bool, hasSpriteSheetId);
    TRANSIL_DECLARE_FIELD(int32_t, spriteSheetId);
    TRANSIL_DECLARE_FIELD(int32_t, spriteSheetX);
    TRANSIL_DECLARE_FIELD(int32_t, spriteSheetY);
    TRANSIL_DECLARE_FIELD(bool, extractRegion);
    TRANSIL_DECLARE_FIELD(int32_t, regionX);
    TRANSIL_DECLARE_FIELD(int32_t, regionY);
    TRANSIL_DECLARE_FIELD(int32_t, regionW);
    TRANSIL_DECLARE_FIELD(int32_t, regionH);
    TRANSIL_DECLARE_FIELD(int32_t, regionId);
    TRANSIL_DECLARE_FIELD(SourceColliderType, colliderType);
    // CopyFrom accepts a source where this is null, but CompareTo does not: it needs the list on
    // both sides once the fields before it match.
    TRANSIL_DECLARE_FIELD(ColliderDataList*, colliderData);
    TRANSIL_DECLARE_FIELD(Vector2, boxColliderMin);
    TRANSIL_DECLARE_FIELD(Vector2, boxColliderMax);
    // Not created by the constructor, so it is null on a new definition; code that reads it
    // directly must allow for that.
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dSpriteColliderIsland*>*, polyColliderIslands);
    TRANSIL_DECLARE_FIELD(PolygonColliderCap, polyColliderCap);
    TRANSIL_DECLARE_FIELD(bool, colliderConvex);
    TRANSIL_DECLARE_FIELD(bool, colliderSmoothSphereCollisions);
    TRANSIL_DECLARE_FIELD(ColliderColor, colliderColor);
    // As with colliderData, the order of entries matters to CompareTo, and the list has to exist
    // there.
    TRANSIL_DECLARE_FIELD(AttachPointList*, attachPoints);

    void Ctor();
    // Gives this definition its own nested records, so either side may be edited afterwards
    // without affecting the other.
    void CopyFrom(sk2dSpriteCollectionDefinition* src);
    void Clear();
    bool CompareTo(sk2dSpriteCollectionDefinition* src);
};

// Describes one texture that is divided into tiles. It holds no nested records, so copying it
// needs no allocation.
struct sk2dSpriteSheetSource : Transil::Object {
    TRANSIL_CLASS(sk2dSpriteSheetSource);
    // Numbers the sheet's own format and is independent of the collection's CURRENT_VERSION, which
    // is 4.
    static constexpr int32_t CURRENT_VERSION = 1;
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, texture);
    TRANSIL_DECLARE_FIELD(int32_t, tilesX);
    TRANSIL_DECLARE_FIELD(int32_t, tilesY);
    TRANSIL_DECLARE_FIELD(int32_t, numTiles);
    TRANSIL_DECLARE_FIELD(SpriteSheetAnchor, anchor);
    TRANSIL_DECLARE_FIELD(SourcePad, pad);
    TRANSIL_DECLARE_FIELD(Vector3, scale);
    TRANSIL_DECLARE_FIELD(bool, additive);
    TRANSIL_DECLARE_FIELD(bool, active);
    TRANSIL_DECLARE_FIELD(int32_t, tileWidth);
    TRANSIL_DECLARE_FIELD(int32_t, tileHeight);
    TRANSIL_DECLARE_FIELD(int32_t, tileMarginX);
    TRANSIL_DECLARE_FIELD(int32_t, tileMarginY);
    TRANSIL_DECLARE_FIELD(int32_t, tileSpacingX);
    TRANSIL_DECLARE_FIELD(int32_t, tileSpacingY);
    TRANSIL_DECLARE_FIELD(SplitMethod, splitMethod);
    // The constructor does not set this to CURRENT_VERSION; code that creates a sheet must not
    // assume that it is current.
    TRANSIL_DECLARE_FIELD(int32_t, version);
    TRANSIL_DECLARE_FIELD(SourceColliderType, colliderType);

    void Ctor();
    Transil::String* get_Name();
    void CopyFrom(sk2dSpriteSheetSource* src);
    bool CompareTo(sk2dSpriteSheetSource* src);
};

// A bitmap font source. `data` and `editorData` hold the font's built data and its settings, behaviours of the
// bitmap font classes.
struct sk2dSpriteCollectionFont : Transil::Object {
    TRANSIL_CLASS(sk2dSpriteCollectionFont);
    TRANSIL_DECLARE_FIELD(bool, active);
    TRANSIL_DECLARE_FIELD(VexilEngine::TextAsset*, bmFont);
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, texture);
    TRANSIL_DECLARE_FIELD(bool, dupeCaps);
    TRANSIL_DECLARE_FIELD(bool, flipTextureY);
    TRANSIL_DECLARE_FIELD(int32_t, charPadX);
    // Its presence alone decides whether get_Name adds the inactive suffix.
    TRANSIL_DECLARE_FIELD(sk2dFontData*, data);
    // Only get_InUse looks at this; get_Name ignores it.
    TRANSIL_DECLARE_FIELD(sk2dFont*, editorData);
    TRANSIL_DECLARE_FIELD(int32_t, materialId);
    TRANSIL_DECLARE_FIELD(bool, useGradient);
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, gradientTexture);
    TRANSIL_DECLARE_FIELD(int32_t, gradientCount);

    // Only the gradient count needs a value other than zero; a new font is inactive and has no
    // font file, so its name reads "Empty".
    void Ctor() { gradientCount = 1; }
    Transil::String* get_Name();
    bool get_InUse();
    void CopyFrom(sk2dSpriteCollectionFont* src);
};

// Needed ahead of its body because the platform and linked entries point to a collection, and the
// collection in turn holds lists of them.
struct sk2dSpriteCollection;

// Pairs a platform name with the collection to use for it. Both parts must be present for
// get_Valid to return true.
struct sk2dSpriteCollectionPlatform : Transil::Object {
    TRANSIL_CLASS(sk2dSpriteCollectionPlatform);
    TRANSIL_DECLARE_FIELD(Transil::String*, name);
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollection*, spriteCollection);
    // Empty instead of null, so the name can be read at once while get_Valid still rejects the
    // entry.
    void Ctor() { name = Transil::String::New(""); }
    bool get_Valid();
    void CopyFrom(sk2dSpriteCollectionPlatform* source);
};

// Uses the same types for scale, anchor, padding and collider as a sprite definition, so the
// values can be assigned across without conversion.
struct sk2dSpriteCollectionDefault : Transil::Object {
    TRANSIL_CLASS(sk2dSpriteCollectionDefault);
    TRANSIL_DECLARE_FIELD(bool, additive);
    TRANSIL_DECLARE_FIELD(Vector3, scale);
    TRANSIL_DECLARE_FIELD(SourceAnchor, anchor);
    TRANSIL_DECLARE_FIELD(SourcePad, pad);
    TRANSIL_DECLARE_FIELD(SourceColliderType, colliderType);
    void Ctor();
};

// Has the same two fields as a platform entry but no validity test, so code that follows
// spriteCollection has to check it first.
struct sk2dLinkedSpriteCollection : Transil::Object {
    TRANSIL_CLASS(sk2dLinkedSpriteCollection);
    TRANSIL_DECLARE_FIELD(Transil::String*, name);
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollection*, spriteCollection);
    void Ctor() { name = Transil::String::New(""); }
};

using CollectionPlatformList = Transil::List<sk2dSpriteCollectionPlatform*>;
using AttachPointTestSpriteList = Transil::List<AttachPointTestSprite*>;
using LinkedCollectionList = Transil::List<sk2dLinkedSpriteCollection*>;

struct sk2dSpriteCollection : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dSpriteCollection);
    // Upgrade compares the stored version with this. Raising it without adding a step there only
    // makes older data log a message and take the new number.
    static constexpr int32_t CURRENT_VERSION = 4;
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dSpriteCollectionDefinition*>*, textures);
    // Older home of the texture references. Upgrade moves them into textureParams for versions
    // below 3 and then sets this to null.
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Texture2D*>*, textureRefs);
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dSpriteSheetSource*>*, spriteSheets);
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dSpriteCollectionFont*>*, fonts);
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollectionDefault*, defaults);
    TRANSIL_DECLARE_FIELD(CollectionPlatformList*, platforms);
    TRANSIL_DECLARE_FIELD(bool, managedSpriteCollection);
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollection*, linkParent);
    TRANSIL_DECLARE_FIELD(bool, loadable);
    TRANSIL_DECLARE_FIELD(AtlasFormat, atlasFormat);
    TRANSIL_DECLARE_FIELD(int32_t, maxTextureSize);
    TRANSIL_DECLARE_FIELD(bool, forceTextureSize);
    TRANSIL_DECLARE_FIELD(int32_t, forcedTextureWidth);
    TRANSIL_DECLARE_FIELD(int32_t, forcedTextureHeight);
    TRANSIL_DECLARE_FIELD(TextureCompression, textureCompression);
    TRANSIL_DECLARE_FIELD(int32_t, atlasWidth);
    TRANSIL_DECLARE_FIELD(int32_t, atlasHeight);
    TRANSIL_DECLARE_FIELD(bool, forceSquareAtlas);
    TRANSIL_DECLARE_FIELD(float, atlasWastage);
    TRANSIL_DECLARE_FIELD(bool, allowMultipleAtlases);
    TRANSIL_DECLARE_FIELD(bool, removeDuplicates);
    // Runs parallel to textureRefs in old data: entry i there belongs to definition i here.
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dSpriteCollectionDefinition*>*, textureParams);
    // This is the built data of type sk2dSpriteCollectionData, although the fields of the same
    // name in the platform and linked entries point to settings, an sk2dSpriteCollection.
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollectionData*, spriteCollection);
    TRANSIL_DECLARE_FIELD(bool, premultipliedAlpha);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Material*>*, altMaterials);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Material*>*, atlasMaterials);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Texture2D*>*, atlasTextures);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::TextAsset*>*, atlasTextureFiles);
    // This flag, targetHeight and targetOrthoSize are the older way to give the size; Upgrade
    // feeds them into sizeDef for versions below 4.
    TRANSIL_DECLARE_FIELD(bool, useSk2dCamera);
    TRANSIL_DECLARE_FIELD(int32_t, targetHeight);
    TRANSIL_DECLARE_FIELD(float, targetOrthoSize);
    // Created by the constructor, but it can be missing in old data until Upgrade has run.
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollectionSize*, sizeDef);
    TRANSIL_DECLARE_FIELD(float, globalScale);
    TRANSIL_DECLARE_FIELD(float, globalTextureRescale);
    TRANSIL_DECLARE_FIELD(AttachPointTestSpriteList*, attachPointTestSprites);
    // Read by Upgrade only for version 0, where it selects point or bilinear filtering for
    // filterMode.
    TRANSIL_DECLARE_FIELD(bool, pixelPerfectPointSampled);
    // Takes one of the kFilterMode constants; wrapMode below has its own set of values.
    TRANSIL_DECLARE_FIELD(int32_t, filterMode);
    TRANSIL_DECLARE_FIELD(int32_t, wrapMode);
    TRANSIL_DECLARE_FIELD(bool, userDefinedTextureSettings);
    TRANSIL_DECLARE_FIELD(bool, mipmapEnabled);
    TRANSIL_DECLARE_FIELD(int32_t, anisoLevel);
    TRANSIL_DECLARE_FIELD(PhysicsEngine, physicsEngine);
    TRANSIL_DECLARE_FIELD(float, physicsDepth);
    TRANSIL_DECLARE_FIELD(bool, disableTrimming);
    TRANSIL_DECLARE_FIELD(bool, disableRotation);
    TRANSIL_DECLARE_FIELD(NormalGenerationMode, normalGenerationMode);
    TRANSIL_DECLARE_FIELD(int32_t, padAmount);
    TRANSIL_DECLARE_FIELD(bool, autoUpdate);
    TRANSIL_DECLARE_FIELD(float, editorDisplayScale);
    // Left alone by the constructor and written by Upgrade, so it tells which layout the loaded
    // fields follow.
    TRANSIL_DECLARE_FIELD(int32_t, version);
    TRANSIL_DECLARE_FIELD(Transil::String*, assetName);
    TRANSIL_DECLARE_FIELD(LinkedCollectionList*, linkedSpriteCollections);

    void Ctor();
    // Reads the same field that Upgrade empties, so the result can be null. The setter stores the
    // array as given, without a copy.
    Transil::Array<VexilEngine::Texture2D*>* get_DoNotUse__TextureRefs() { return textureRefs; }
    void set_DoNotUse__TextureRefs(Transil::Array<VexilEngine::Texture2D*>* value) { textureRefs = value; }
    bool get_HasPlatformData();
    // Meant to run before the settings are read, since older data may still keep its textures,
    // filter and size in the older fields.
    void Upgrade();
};

}  // namespace SpriteToolkit

// Each enum needs this line and a matching TRANSIL_DEFINE_ENUM table in the source file. The lines
// stand outside the namespace, so the names are written in full.
TRANSIL_DECLARE_ENUM(SpriteToolkit::AtlasFormat);
TRANSIL_DECLARE_ENUM(SpriteToolkit::TextureCompression);
TRANSIL_DECLARE_ENUM(SpriteToolkit::NormalGenerationMode);
TRANSIL_DECLARE_ENUM(SpriteToolkit::SourceAnchor);
TRANSIL_DECLARE_ENUM(SpriteToolkit::SpriteSheetAnchor);
TRANSIL_DECLARE_ENUM(SpriteToolkit::DiceFilter);
TRANSIL_DECLARE_ENUM(SpriteToolkit::SourcePad);
TRANSIL_DECLARE_ENUM(SpriteToolkit::SourceKind);
TRANSIL_DECLARE_ENUM(SpriteToolkit::SourceColliderType);
TRANSIL_DECLARE_ENUM(SpriteToolkit::PolygonColliderCap);
TRANSIL_DECLARE_ENUM(SpriteToolkit::ColliderColor);
TRANSIL_DECLARE_ENUM(SpriteToolkit::SplitMethod);

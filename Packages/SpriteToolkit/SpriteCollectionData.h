#pragma once
// The sprite toolkit's atlas: a sprite collection holds its sprite definitions (geometry, texture coordinates,
// material and collider data of each), the materials they draw with and a name lookup. A collection stored as a
// stub names its platform variants; `inst` resolves the one for the current platform and prepares it. Also the
// toolkit's settings asset (`sk2dSystem`), which loads resources by GUID through "sk2d/sk2d_" + GUID.
// Script-layer code: it reaches the engine through the scripting API only.
#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/HashCollections.h"
#include "Platform/Transil/String.h"

namespace SpriteToolkit {

using VexilEngine::Color;
using VexilEngine::Color32;
using VexilEngine::Vector2;
using VexilEngine::Vector3;
using VexilEngine::Vector4;

// An engine reference that is set and whose engine object lives.
inline bool Alive(VexilEngine::Object* object) { return VexilEngine::Object::op_Implicit(object); }

enum class FlipMode : int32_t { None = 0, Sk2d = 1, TPackerCW = 2 };
enum class PhysicsEngine : int32_t { Physics3D = 0, Physics2D = 1 };
enum class ColliderType : int32_t { Unset = 0, None = 1, Box = 2, Mesh = 3, Custom = 4 };

// One outline or edge chain of a sprite's 2D collider.
struct sk2dCollider2DData : Transil::Object {
    TRANSIL_CLASS(sk2dCollider2DData);
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector2>*, points);
    void Ctor();
};

// A named point on a sprite, in its local units.
struct AttachPoint : Transil::Object {
    TRANSIL_CLASS(AttachPoint);
    TRANSIL_DECLARE_FIELD(Transil::String*, name);
    TRANSIL_DECLARE_FIELD(Vector3, position);
    TRANSIL_DECLARE_FIELD(float, angle);
    void Ctor();
    void CopyFrom(AttachPoint* src);
    bool CompareTo(AttachPoint* src);
};

// One shape of a custom collider.
struct sk2dSpriteColliderDefinition : Transil::Object {
    TRANSIL_CLASS(sk2dSpriteColliderDefinition);
    TRANSIL_DECLARE_FIELD(int32_t, type);
    TRANSIL_DECLARE_FIELD(Vector3, origin);
    TRANSIL_DECLARE_FIELD(float, angle);
    TRANSIL_DECLARE_FIELD(Transil::String*, name);
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, vectors);
    TRANSIL_DECLARE_FIELD(Transil::Array<float>*, floats);
    void Ctor();
    void CtorShape(int32_t shapeType, Vector3 shapeOrigin, float shapeAngle);
    // Box 0 or Circle 1.
    float get_Radius();
    Vector3 get_Size();
};

// One sprite of a collection; its index is its position in the collection's definitions.
struct sk2dSpriteDefinition : Transil::Object {
    TRANSIL_CLASS(sk2dSpriteDefinition);
    TRANSIL_DECLARE_FIELD(Transil::String*, name);
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, boundsData);
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, untrimmedBoundsData);
    TRANSIL_DECLARE_FIELD(Vector2, texelSize);
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, positions);
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, normals);
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector4>*, tangents);
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector2>*, uvs);
    TRANSIL_DECLARE_FIELD(Transil::Array<int32_t>*, indices);
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, material);
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, materialInst,
                          .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, materialId);
    TRANSIL_DECLARE_FIELD(Transil::String*, sourceTextureGUID);
    TRANSIL_DECLARE_FIELD(bool, extractRegion);
    TRANSIL_DECLARE_FIELD(int32_t, regionX);
    TRANSIL_DECLARE_FIELD(int32_t, regionY);
    TRANSIL_DECLARE_FIELD(int32_t, regionW);
    TRANSIL_DECLARE_FIELD(int32_t, regionH);
    TRANSIL_DECLARE_FIELD(FlipMode, flipped);
    TRANSIL_DECLARE_FIELD(bool, complexGeometry);
    TRANSIL_DECLARE_FIELD(PhysicsEngine, physicsEngine);
    TRANSIL_DECLARE_FIELD(ColliderType, colliderType);
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dSpriteColliderDefinition*>*, customColliders);
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, colliderVertices);
    TRANSIL_DECLARE_FIELD(Transil::Array<int32_t>*, colliderIndicesFwd);
    TRANSIL_DECLARE_FIELD(Transil::Array<int32_t>*, colliderIndicesBack);
    TRANSIL_DECLARE_FIELD(bool, colliderConvex);
    TRANSIL_DECLARE_FIELD(bool, colliderSmoothSphereCollisions);
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dCollider2DData*>*, polygonCollider2D);
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dCollider2DData*>*, edgeCollider2D);
    TRANSIL_DECLARE_FIELD(Transil::Array<AttachPoint*>*, attachPoints);

    void Ctor();
    // The name is not empty; a null name raises NullReferenceException.
    bool get_Valid();
    // Entries 0 (centre) and 1 (size); fewer raise IndexOutOfRangeException.
    VexilEngine::Bounds GetBounds();
    VexilEngine::Bounds GetUntrimmedBounds();
};

// The scale of a collection to build.
enum class CollectionSizeType : int32_t { Explicit = 0, PixelsPerMeter = 1 };

struct sk2dSpriteCollectionSize : Transil::Object {
    TRANSIL_CLASS(sk2dSpriteCollectionSize);
    TRANSIL_DECLARE_FIELD(CollectionSizeType, type);
    TRANSIL_DECLARE_FIELD(float, orthoSize);
    TRANSIL_DECLARE_FIELD(float, pixelsPerMeter);
    TRANSIL_DECLARE_FIELD(float, width);
    TRANSIL_DECLARE_FIELD(float, height);

    void Ctor();
    static sk2dSpriteCollectionSize* Explicit(float orthoSize, float targetHeight);
    static sk2dSpriteCollectionSize* ForResolution(float orthoSize, float width, float height);
    static sk2dSpriteCollectionSize* PixelsPerMeter(float pixelsPerMeter);
    static sk2dSpriteCollectionSize* ForSk2dCamera();
    static sk2dSpriteCollectionSize* Default();
    void CopyFrom(sk2dSpriteCollectionSize* source);
    void CopyFromLegacy(bool useSk2dCamera, float orthoSize, float targetHeight);
    float get_OrthoSize();
    float get_TargetHeight();
};

struct sk2dSpriteCollectionData;
using SpriteNameLookup = Transil::Dictionary<Transil::String*, int32_t>;

struct sk2dSpriteCollectionData : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dSpriteCollectionData);
    static constexpr int32_t CURRENT_VERSION = 3;
    TRANSIL_DECLARE_FIELD(int32_t, version);
    TRANSIL_DECLARE_FIELD(bool, materialIdsValid);
    TRANSIL_DECLARE_FIELD(bool, needMaterialInstance);
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dSpriteDefinition*>*, spriteDefinitions);
    TRANSIL_DECLARE_FIELD(SpriteNameLookup*, spriteNameLookupDict,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, premultipliedAlpha);
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, material);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Material*>*, materials);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Material*>*, materialInsts,
                          .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Texture2D*>*, textureInsts,
                          .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Texture*>*, textures);
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::TextAsset*>*, pngTextures);
    TRANSIL_DECLARE_FIELD(Transil::Array<int32_t>*, materialPngTextureId);
    TRANSIL_DECLARE_FIELD(int32_t, textureFilterMode);
    TRANSIL_DECLARE_FIELD(bool, textureMipMaps);
    TRANSIL_DECLARE_FIELD(bool, allowMultipleAtlases);
    TRANSIL_DECLARE_FIELD(Transil::String*, spriteCollectionGUID);
    TRANSIL_DECLARE_FIELD(Transil::String*, spriteCollectionName);
    TRANSIL_DECLARE_FIELD(Transil::String*, assetName);
    TRANSIL_DECLARE_FIELD(bool, loadable);
    TRANSIL_DECLARE_FIELD(float, invOrthoSize);
    TRANSIL_DECLARE_FIELD(float, halfTargetHeight);
    TRANSIL_DECLARE_FIELD(int32_t, buildKey);
    TRANSIL_DECLARE_FIELD(Transil::String*, dataGuid);
    TRANSIL_DECLARE_FIELD(bool, managedSpriteCollection);
    TRANSIL_DECLARE_FIELD(bool, hasPlatformData);
    TRANSIL_DECLARE_FIELD(Transil::Array<Transil::String*>*, spriteCollectionPlatforms);
    TRANSIL_DECLARE_FIELD(Transil::Array<Transil::String*>*, spriteCollectionPlatformGUIDs);
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollectionData*, platformSpecificData,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, transient, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    static constexpr const char* internalResourcePrefix = "sk2dInternal$.";

    void Ctor();
    // The resolved collection (the platform variant, or this one), initialised.
    sk2dSpriteCollectionData* get_inst();
    void Init();
    void InitDictionary();
    int32_t GetSpriteIdByName(Transil::String* name) { return GetSpriteIdByName(name, 0); }
    int32_t GetSpriteIdByName(Transil::String* name, int32_t defaultValue);
    sk2dSpriteDefinition* GetSpriteDefinition(Transil::String* name);
    sk2dSpriteDefinition* get_FirstValidDefinition();
    int32_t get_FirstValidDefinitionIndex();
    bool IsValidSpriteId(int32_t id);
    int32_t get_Count();
    void InitMaterialIds();
    void ResetPlatformData();
    void DestroyTextureInsts();
    void UnloadTextures();
    void OnDestroy();
    bool get_Transient() { return transient; }
    void set_Transient(bool value) { transient = value; }
};

// A platform name with its scale.
struct sk2dAssetPlatform : Transil::Object {
    TRANSIL_CLASS(sk2dAssetPlatform);
    TRANSIL_DECLARE_FIELD(Transil::String*, name);
    TRANSIL_DECLARE_FIELD(float, scale);
    void Ctor(Transil::String* platformName, float platformScale);
    void CtorDefault();
};

struct sk2dResourceTocEntry : Transil::Object {
    TRANSIL_CLASS(sk2dResourceTocEntry);
    TRANSIL_DECLARE_FIELD(Transil::String*, resourceGUID);
    TRANSIL_DECLARE_FIELD(Transil::String*, assetName);
    TRANSIL_DECLARE_FIELD(Transil::String*, assetGUID);
    void Ctor();
};

// The wrapper asset of one loadable toolkit resource, stored at "sk2d/sk2d_" + GUID.
struct sk2dResource : VexilEngine::ScriptableObject {
    TRANSIL_CLASS(sk2dResource);
    TRANSIL_DECLARE_FIELD(VexilEngine::Object*, objectReference);
};

// The toolkit's settings asset ("sk2d/sk2dSystem"): the asset platforms and the table of loadable resources.
struct sk2dSystem : VexilEngine::ScriptableObject {
    TRANSIL_CLASS(sk2dSystem);
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dAssetPlatform*>*, assetPlatforms,
                          .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Array<sk2dResourceTocEntry*>*, allResourceEntries);

    static constexpr const char* guidPrefix = "sk2d/sk2d_";
    static constexpr const char* assetName = "sk2d/sk2dSystem";
    static constexpr const char* assetFileName = "sk2dSystem.asset";
    static sk2dSystem* _inst;
    static Transil::String* currentPlatform;

    void Ctor();
    static sk2dSystem* get_inst();
    static sk2dSystem* get_inst_NoCreate();
    static Transil::String* get_CurrentPlatform();
    static void set_CurrentPlatform(Transil::String* value);
    static bool get_OverrideBuildMaterial() { return false; }
    static sk2dAssetPlatform* GetAssetPlatform(Transil::String* platform);
    // The wrapped object of the resource at "sk2d/sk2d_" + guid when it is a T; else null.
    template <class T>
    static T* LoadResourceByGUID(Transil::String* guid)
    {
        return Transil::As<T>(get_inst()->LoadResourceByGUIDImpl(guid));
    }
    // The same for the GUID of the first table entry of that name.
    template <class T>
    static T* LoadResourceByName(Transil::String* name)
    {
        return Transil::As<T>(get_inst()->LoadResourceByNameImpl(name));
    }
    // The two for collections, as scripts call them.
    static sk2dSpriteCollectionData* LoadCollectionByGUID(Transil::String* guid);
    static sk2dSpriteCollectionData* LoadCollectionByName(Transil::String* name);
    VexilEngine::Object* LoadResourceByGUIDImpl(Transil::String* guid);
    VexilEngine::Object* LoadResourceByNameImpl(Transil::String* name);
    // Forgets the loaded settings and the platform (tests; a new run).
    static void ResetStatics();
};

}  // namespace SpriteToolkit

TRANSIL_DECLARE_ENUM(SpriteToolkit::FlipMode);
TRANSIL_DECLARE_ENUM(SpriteToolkit::PhysicsEngine);
TRANSIL_DECLARE_ENUM(SpriteToolkit::ColliderType);
TRANSIL_DECLARE_ENUM(SpriteToolkit::CollectionSizeType);

/*
 * Callers use the plain method names, and each virtual one forwards through CallVirtual to a
 * method of the same name ending in Slot, which a concrete sprite can replace. Most slots here are
 * empty or return a neutral value, so the base type draws nothing by itself. The picture, tint and
 * scale live in serialized fields that the getters read back directly. The two AddComponent
 * helpers are the way to create a sprite from code: they add the component, choose the picture and
 * then build, in that order.
 */
#pragma once
// sk2dBaseSprite: the behaviour behind every drawn sprite. It names the picture as (collection, sprite index),
// holds the tint and the scale (negative components are flips), keeps the object's colliders in step with the
// picture and raises SpriteChanged after a change of picture or scale. The mesh work is the concrete sprite's
// (the virtual operations below); every setter compares first and returns on an equal value.
#include "Packages/SpriteToolkit/SpriteCollectionData.h"

#include "Runtime/ScriptingAPI/Physics2DAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Delegate.h"

namespace VexilEngine {
struct Mesh;
}  // namespace VexilEngine

namespace SpriteToolkit {

// Rows run from the bottom up with three columns each, so value / 3 is the row and value % 3 the
// column: MiddleRight is 5, row 1, column 2. SourceAnchor in the build settings counts rows from
// the top, so a plain cast between the two swaps upper and lower.
enum class Anchor : int32_t {
    LowerLeft = 0,
    LowerCenter = 1,
    LowerRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    UpperLeft = 6,
    UpperCenter = 7,
    UpperRight = 8
};

// Declared ahead of its body because the event type below takes a pointer to it and is itself the
// type of one of its fields.
struct sk2dBaseSprite;
using SpriteChangedEvent = Transil::Event<Transil::Action<sk2dBaseSprite*>>;
using PolygonColliders = Transil::List<VexilEngine::PolygonCollider2D*>;
using EdgeColliders = Transil::List<VexilEngine::EdgeCollider2D*>;

struct sk2dBaseSprite : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dBaseSprite);
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollectionData*, collection,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // Not serialized, unlike collection above, so it holds nothing after a load until code sets it
    // again.
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollectionData*, collectionInst,
                          .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Color, _color, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // The sign of x and y is the only record of a flip: a scale of (-2, 1, 1) reads as FlipX true
    // and FlipY false. Code that writes a scale must keep the signs if the flips are to survive.
    TRANSIL_DECLARE_FIELD(Vector3, _scale, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(int32_t, _spriteId, .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(VexilEngine::BoxCollider2D*, boxCollider2D);
    TRANSIL_DECLARE_FIELD(PolygonColliders*, polygonCollider2D);
    TRANSIL_DECLARE_FIELD(EdgeColliders*, edgeCollider2D);
    TRANSIL_DECLARE_FIELD(VexilEngine::BoxCollider*, boxCollider);
    TRANSIL_DECLARE_FIELD(VexilEngine::Collider*, meshCollider);
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector3>*, meshColliderPositions);
    TRANSIL_DECLARE_FIELD(VexilEngine::Mesh*, meshColliderMesh);
    TRANSIL_DECLARE_FIELD(bool, forceColorUpdate);
    TRANSIL_DECLARE_FIELD(VexilEngine::Renderer*, _cachedRenderer,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, renderLayer,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    // Handlers are not stored with the object, so subscribers have to attach again after a load.
    TRANSIL_DECLARE_FIELD(SpriteChangedEvent, SpriteChanged,
                          .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));

    void Ctor();

    sk2dSpriteCollectionData* get_Collection() { return collection; }
    void set_Collection(sk2dSpriteCollectionData* value);
    Color get_color() { return _color; }
    void set_color(Color value);
    Vector3 get_scale() { return _scale; }
    void set_scale(Vector3 value);
    // The comparison is strict, so a zero component counts as not flipped.
    bool get_FlipX() { return _scale.x < 0.0f; }
    void set_FlipX(bool value);
    bool get_FlipY() { return _scale.y < 0.0f; }
    void set_FlipY(bool value);
    int32_t get_spriteId() { return _spriteId; }
    void set_spriteId(int32_t value);
    sk2dSpriteDefinition* get_CurrentSprite();
    sk2dSpriteDefinition* GetCurrentSpriteDef() { return get_CurrentSprite(); }
    VexilEngine::Renderer* get_CachedRenderer();
    int32_t get_SortingOrder();
    void set_SortingOrder(int32_t value);

    void SetSpriteById(int32_t newSpriteId) { set_spriteId(newSpriteId); }
    bool SetSpriteByName(Transil::String* spriteName);
    void SetSpriteInCollection(sk2dSpriteCollectionData* newCollection, int32_t newSpriteId);
    bool SetSpriteInCollectionByName(sk2dSpriteCollectionData* newCollection, Transil::String* spriteName);
    int32_t GetSpriteIdByName(Transil::String* name);
    void InitInstance();
    int32_t GetNumVertices();
    int32_t GetNumIndices();
    void SetPositions(Transil::Array<Vector3>* positions, Transil::Array<Vector3>* normals,
                      Transil::Array<Vector4>* tangents);
    void SetColors(Transil::Array<Color32>* dest);
    VexilEngine::Bounds GetBounds();
    VexilEngine::Bounds GetUntrimmedBounds();
    static VexilEngine::Bounds AdjustedMeshBounds(VexilEngine::Bounds bounds, int32_t layer);
    void CreateSimpleBoxCollider();
    void MakePixelPerfect();
    void Awake();

    // The virtual operations, in slot order; the concrete sprites record their own under the same names.
    bool UsesSpriteCollection(sk2dSpriteCollectionData* spriteCollection)
    {
        // The call is looked up by slot, so it reaches the concrete sprite's version even through
        // a base pointer. Calling UsesSpriteCollectionSlot directly would run this type's body
        // instead; the wrappers below follow the same pattern.
        return Transil::CallVirtual<&sk2dBaseSprite::UsesSpriteCollectionSlot>(this, spriteCollection);
    }
    void ForceBuild() { Transil::CallVirtual<&sk2dBaseSprite::ForceBuildSlot>(this); }
    void UpdateMaterial() { Transil::CallVirtual<&sk2dBaseSprite::UpdateMaterialSlot>(this); }
    void UpdateColors() { Transil::CallVirtual<&sk2dBaseSprite::UpdateColorsSlot>(this); }
    void UpdateVertices() { Transil::CallVirtual<&sk2dBaseSprite::UpdateVerticesSlot>(this); }
    void UpdateGeometry() { Transil::CallVirtual<&sk2dBaseSprite::UpdateGeometrySlot>(this); }
    int32_t GetCurrentVertexCount() { return Transil::CallVirtual<&sk2dBaseSprite::GetCurrentVertexCountSlot>(this); }
    void Build() { Transil::CallVirtual<&sk2dBaseSprite::BuildSlot>(this); }
    void ReshapeBounds(Vector3 dMin, Vector3 dMax)
    {
        Transil::CallVirtual<&sk2dBaseSprite::ReshapeBoundsSlot>(this, dMin, dMax);
    }
    bool NeedBoxCollider() { return Transil::CallVirtual<&sk2dBaseSprite::NeedBoxColliderSlot>(this); }
    void UpdateCollider() { Transil::CallVirtual<&sk2dBaseSprite::UpdateColliderSlot>(this); }
    void CreateCollider() { Transil::CallVirtual<&sk2dBaseSprite::CreateColliderSlot>(this); }

    // From here on are the base bodies behind the wrappers above. A concrete sprite that records
    // no version of its own gets these.
    bool UsesSpriteCollectionSlot(sk2dSpriteCollectionData* spriteCollection);
    void ForceBuildSlot();
    void UpdateMaterialSlot() {}
    void UpdateColorsSlot() {}
    void UpdateVerticesSlot() {}
    void UpdateGeometrySlot() {}
    // A sprite that does not replace this reports no vertices.
    int32_t GetCurrentVertexCountSlot() { return 0; }
    void BuildSlot() {}
    void ReshapeBoundsSlot(Vector3, Vector3) {}
    bool NeedBoxColliderSlot() { return false; }
    void UpdateColliderSlot();
    void CreateColliderSlot();

    // The creation helpers of the concrete sprite T: a T on the object showing the sprite.
    template <class T>
    static T* AddComponent(VexilEngine::GameObject* go, sk2dSpriteCollectionData* spriteCollection, int32_t spriteId)
    {
        // The object is checked before use; the new component is then set up through its own
        // members.
        T* sprite = Transil::CheckNull(go)->AddComponent<T>();
        // Valid ids start at 0, so -1 differs from each of them. Without it, asking for sprite 0
        // on a component whose id is already 0 could look like no change and be skipped.
        sprite->_spriteId = -1;
        sprite->SetSpriteInCollection(spriteCollection, spriteId);
        // Build comes last because it needs the collection and id chosen by the line before.
        sprite->Build();
        return sprite;
    }
    template <class T>
    static T* AddComponent(VexilEngine::GameObject* go, sk2dSpriteCollectionData* spriteCollection,
                           Transil::String* spriteName)
    {
        // The name is looked up before anything is added, so an unknown name leaves the object
        // without a stray component. The -1 passed in is the value handed back when there is no
        // match, which the next line tests.
        int32_t id = Transil::CheckNull(spriteCollection)->GetSpriteIdByName(spriteName, -1);
        if (id == -1) {
            LogMissingSprite(spriteName, spriteCollection);
            return nullptr;
        }
        // From here the path is the same as for a numeric id, including the final Build.
        return AddComponent<T>(go, spriteCollection, id);
    }
    static void LogMissingSprite(Transil::String* spriteName, sk2dSpriteCollectionData* spriteCollection);

private:
    void Update2DColliders(sk2dSpriteDefinition* definition);
};

}  // namespace SpriteToolkit

// Stands outside the namespace and names the enum in full, as the other enum declarations of this
// package do.
TRANSIL_DECLARE_ENUM(SpriteToolkit::Anchor);

#pragma once
// Attach points and the small records of collider shapes: sk2dSpriteAttachPoint keeps one child
// transform per attach point name of the sprite's current picture and moves it whenever the picture or scale
// changes; the records describe collider islands, custom collider shapes and attach point previews of the
// collection build settings.
#include "Packages/SpriteToolkit/BaseSprite.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/HashCollections.h"

#include <vector>

namespace SpriteToolkit {

enum class ColliderShapeType : int32_t { Box = 0, Circle = 1 };

// One outline of a sprite's polygon collider in the build settings.
struct sk2dSpriteColliderIsland : Transil::Object {
    TRANSIL_CLASS(sk2dSpriteColliderIsland);
    TRANSIL_DECLARE_FIELD(bool, connected);
    TRANSIL_DECLARE_FIELD(Transil::Array<Vector2>*, points);
    void Ctor() { connected = true; }
    bool IsValid();
    void CopyFrom(sk2dSpriteColliderIsland* src);
    bool CompareTo(sk2dSpriteColliderIsland* src);
};

// One custom collider shape in the build settings.
struct ColliderData : Transil::Object {
    TRANSIL_CLASS(ColliderData);
    TRANSIL_DECLARE_FIELD(Transil::String*, name);
    TRANSIL_DECLARE_FIELD(ColliderShapeType, type);
    TRANSIL_DECLARE_FIELD(Vector2, origin);
    TRANSIL_DECLARE_FIELD(Vector2, size);
    TRANSIL_DECLARE_FIELD(float, angle);
    void Ctor();
    void CopyFrom(ColliderData* src);
    bool CompareTo(ColliderData* src);
};

// Which sprite the build settings preview at an attach point.
struct AttachPointTestSprite : Transil::Object {
    TRANSIL_CLASS(AttachPointTestSprite);
    TRANSIL_DECLARE_FIELD(Transil::String*, attachPointName);
    TRANSIL_DECLARE_FIELD(sk2dSpriteCollectionData*, spriteCollection);
    TRANSIL_DECLARE_FIELD(int32_t, spriteId);
    void Ctor();
    void CopyFrom(AttachPointTestSprite* src);
    bool CompareTo(AttachPointTestSprite* src);
};

using AttachPointInstances = Transil::List<VexilEngine::Transform*>;
using AttachPointNames = Transil::Dictionary<VexilEngine::Transform*, Transil::String*>;

struct sk2dSpriteAttachPoint : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(sk2dSpriteAttachPoint);
    TRANSIL_DECLARE_FIELD(sk2dBaseSprite*, sprite,
                          .Flags(Transil::kFieldPrivate).Attribute<VexilEngine::SerializeField>());
    TRANSIL_DECLARE_FIELD(AttachPointInstances*, attachPoints);
    TRANSIL_DECLARE_FIELD(bool, deactivateUnusedAttachPoints);
    TRANSIL_DECLARE_FIELD(AttachPointNames*, cachedInstanceNames,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    // The scratch flags shared by every component, one per instance index (32 to start with).
    static std::vector<char> attachPointUpdated;

    void Ctor();
    void Awake();
    void OnEnable();
    void OnDisable();
    void HandleSpriteChanged(sk2dBaseSprite* spr);
    void UpdateAttachPointTransform(AttachPoint* attachPoint, VexilEngine::Transform* t);
    Transil::String* GetInstanceName(VexilEngine::Transform* t);
};

}  // namespace SpriteToolkit
TRANSIL_DECLARE_ENUM(SpriteToolkit::ColliderShapeType);

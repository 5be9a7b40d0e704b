/*
 * Keeps child objects placed at the named attach points of the sprite being shown, and defines
 * small collider and test-sprite records. The component listens to its sprite's change event while
 * enabled; each change matches the definition's points to existing children by name, moves those
 * that match and creates the rest. Children are kept in a list and not destroyed here, only
 * switched off when the option asks for it. A static array of marks, indexed like that list,
 * carries what was used from the matching pass to the switching pass. The records offer copying
 * and exact comparison by value.
 */
#include "Packages/SpriteToolkit/AttachPoints.h"

using namespace VexilEngine;

TRANSIL_DEFINE_ENUM(SpriteToolkit::ColliderShapeType, "", "sk2dColliderShapeType", "Packages")
{
    b.Value("Box", 0);
    b.Value("Circle", 1);
}

namespace SpriteToolkit {

// ---- records ----

bool sk2dSpriteColliderIsland::IsValid()
{
    // A closed outline needs three points to enclose an area; an open one needs two for a single
    // segment.
    int32_t count = Transil::ArrayBase::LengthOf(points);
    return connected ? count >= 3 : count >= 2;
}

// Fills a new array, so later edits to the source's points do not show in the copy. A source
// without points raises.
void sk2dSpriteColliderIsland::CopyFrom(sk2dSpriteColliderIsland* src)
{
    connected = src->connected;
    int32_t count = Transil::CheckNull(src->points)->Length();
    points = Transil::Array<Vector2>::New(count);
    for (int32_t i = 0; i < count; ++i)
        (*points)[i] = (*src->points)[i];
}

// Points must be equal one by one in the same order. The same triangle listed from another corner,
// or in the other direction, counts as different.
bool sk2dSpriteColliderIsland::CompareTo(sk2dSpriteColliderIsland* src)
{
    if (connected != src->connected)
        return false;
    int32_t count = Transil::CheckNull(points)->Length();
    if (count != Transil::CheckNull(src->points)->Length())
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (!((*points)[i] == (*src->points)[i]))
            return false;
    return true;
}

void ColliderData::Ctor()
{
    name = Transil::String::New("");
    type = ColliderShapeType::Box;
    origin = Vector2{0.0f, 0.0f};
    size = Vector2{0.0f, 0.0f};
    angle = 0.0f;
}

void ColliderData::CopyFrom(ColliderData* src)
{
    name = src->name;
    type = src->type;
    origin = src->origin;
    size = src->size;
    angle = src->angle;
}

// The numbers are compared exactly and not normalized, so angles of 0 and 360 differ.
bool ColliderData::CompareTo(ColliderData* src)
{
    return Transil::String::Equals(name, src->name) && type == src->type && origin == src->origin &&
           size == src->size && angle == src->angle;
}

void AttachPointTestSprite::Ctor()
{
    attachPointName = Transil::String::New("");
    spriteCollection = nullptr;
    // -1 can't be an array index, so a new record points at no sprite.
    spriteId = -1;
}

void AttachPointTestSprite::CopyFrom(AttachPointTestSprite* src)
{
    attachPointName = src->attachPointName;
    spriteCollection = src->spriteCollection;
    spriteId = src->spriteId;
}

bool AttachPointTestSprite::CompareTo(AttachPointTestSprite* src)
{
    // The collections are compared with the engine object's own equality operator, while the names
    // are compared by their text.
    return Transil::String::Equals(attachPointName, src->attachPointName) &&
           VexilEngine::Object::op_Equality(spriteCollection, src->spriteCollection) && spriteId == src->spriteId;
}

// ---- sk2dSpriteAttachPoint ----

std::vector<char> sk2dSpriteAttachPoint::attachPointUpdated(32, 0);

void sk2dSpriteAttachPoint::Ctor()
{
    attachPoints = AttachPointInstances::New();
    deactivateUnusedAttachPoints = false;
    cachedInstanceNames = AttachPointNames::New();
}

void sk2dSpriteAttachPoint::Awake()
{
    if (sprite != nullptr)
        return;
    sprite = GetComponent<sk2dBaseSprite>();
    // Called directly because the handler is subscribed only in OnEnable; the sprite already being
    // shown would otherwise not be handled until it next changed.
    if (Alive(sprite))
        HandleSpriteChanged(sprite);
}

void sk2dSpriteAttachPoint::OnEnable()
{
    if (Alive(sprite))
        sprite->SpriteChanged.Add(
            Transil::NewDelegate<Transil::Action<sk2dBaseSprite*>, &sk2dSpriteAttachPoint::HandleSpriteChanged>(this));
}

void sk2dSpriteAttachPoint::OnDisable()
{
    // The delegate passed here is a new one, so the removal depends on delegates matching by
    // target and method and not by identity. Both must stay the same as in OnEnable.
    if (Alive(sprite))
        sprite->SpriteChanged.Remove(
            Transil::NewDelegate<Transil::Action<sk2dBaseSprite*>, &sk2dSpriteAttachPoint::HandleSpriteChanged>(this));
}

// The name is read from the object once and then kept by transform. An instance renamed later
// still matches under the name it had at its first lookup.
Transil::String* sk2dSpriteAttachPoint::GetInstanceName(Transform* t)
{
    Transil::String* name = nullptr;
    if (cachedInstanceNames->TryGetValue(t, name))
        return name;
    name = t->get_gameObject()->get_name();
    cachedInstanceNames->Add(t, name);
    return name;
}

namespace {
// Zero counts as positive, so the product of two signs is 1 or -1 and a zero scale does not wipe
// out the angle.
float SignOf(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
}  // namespace

// Mirroring on one axis turns the angle round, and mirroring on both leaves it. With scale (-2, 1,
// 1), position (0.5, 0.25, 0) and angle 30 the child lands at (-1, 0.25, 0) with angle -30.
void sk2dSpriteAttachPoint::UpdateAttachPointTransform(AttachPoint* attachPoint, Transform* t)
{
    Vector3 s = sprite->_scale;
    Vector3 p = attachPoint->position;
    t->set_localPosition(Vector3{p.x * s.x, p.y * s.y, p.z * s.z});
    t->set_localScale(s);
    t->set_localEulerAngles(Vector3{0.0f, 0.0f, SignOf(s.x) * SignOf(s.y) * attachPoint->angle});
}

void sk2dSpriteAttachPoint::HandleSpriteChanged(sk2dBaseSprite* spr)
{
    sk2dSpriteDefinition* d = Transil::CheckNull(Transil::CheckNull(spr)->get_CurrentSprite());
    Transil::Array<AttachPoint*>* points = d->attachPoints;
    int32_t pointCount = Transil::ArrayBase::LengthOf(points);
    // Room for the worst case, in which no point finds an instance and each adds one. Two
    // instances and three points need five marks, and the last one added takes index 4. Growing
    // also sets all marks to zero.
    size_t needed = size_t(attachPoints->get_Count()) + size_t(pointCount);
    if (attachPointUpdated.size() < needed)
        attachPointUpdated.assign(needed, 0);

    for (int32_t p = 0; p < pointCount; ++p) {
        AttachPoint* a = Transil::CheckNull((*points)[p]);
        bool found = false;
        // The count is read again for each point, so instances added for earlier points are
        // searched too. If two points share a name, the second moves the instance the first one
        // made.
        int32_t count = attachPoints->get_Count();
        for (int32_t i = 0; i < count; ++i) {
            Transform* instance = attachPoints->get_Item(i);
            // Destroyed instances stay in the list and are passed over, so a point whose child was
            // destroyed gets a new one. The loop does not stop at a match: every live instance
            // with the name is moved.
            if (!Alive(instance) || !Transil::String::Equals(GetInstanceName(instance), a->name))
                continue;
            attachPointUpdated[size_t(i)] = 1;
            UpdateAttachPointTransform(a, instance);
            found = true;
        }
        if (!found) {
            auto* go = Transil::New<GameObject>(a->name);
            Transform* t = go->get_transform();
            // The parent is set first because the position, scale and angles that follow are local
            // to it.
            t->set_parent(get_transform());
            UpdateAttachPointTransform(a, t);
            // The count before Add is the index the new instance is about to get, so the mark must
            // be set before the list grows.
            attachPointUpdated[size_t(attachPoints->get_Count())] = 1;
            attachPoints->Add(t);
        }
    }

    if (deactivateUnusedAttachPoints) {
        int32_t count = attachPoints->get_Count();
        for (int32_t i = 0; i < count; ++i) {
            Transform* instance = attachPoints->get_Item(i);
            if (Alive(instance)) {
                GameObject* go = instance->get_gameObject();
                // The active state is changed only where it differs from what the mark asks for,
                // which avoids needless SetActive calls.
                if (attachPointUpdated[size_t(i)] && !go->get_activeSelf())
                    go->SetActive(true);
                else if (!attachPointUpdated[size_t(i)] && go->get_activeSelf())
                    go->SetActive(false);
            }
            // Cleared for destroyed instances too. The array is shared by all components of this
            // class, and a mark left set would make an unused instance look used in a later pass.
            attachPointUpdated[size_t(i)] = 0;
        }
    }
}

// Registers a plain record as a public, serializable reference class whose script parent is the
// root object. The macro ends before the body, so the braces after each use supply the member
// list.
#define SK2D_SERIALIZABLE(T, NAME)                                                                      \
    TRANSIL_DEFINE_RECORD(T, "", NAME, "Packages", &Transil::ParentClassOf<Transil::Object>, Reference, \
                          Transil::kClassPublic | Transil::kClassSerializable)

SK2D_SERIALIZABLE(sk2dSpriteColliderIsland, "sk2dSpriteColliderIsland")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(IsValid);
    TRANSIL_METHOD(CopyFrom);
    TRANSIL_METHOD(CompareTo);
}
SK2D_SERIALIZABLE(ColliderData, "sk2dSpriteCollectionDefinition.ColliderData")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(CopyFrom);
    TRANSIL_METHOD(CompareTo);
}
SK2D_SERIALIZABLE(AttachPointTestSprite, "sk2dSpriteCollectionDefinition.AttachPointTestSprite")
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(CopyFrom);
    TRANSIL_METHOD(CompareTo);
}

TRANSIL_DEFINE_CLASS(sk2dSpriteAttachPoint, "", "sk2dSpriteAttachPoint", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(HandleSpriteChanged);
    TRANSIL_METHOD(UpdateAttachPointTransform);
    TRANSIL_METHOD(GetInstanceName);
}

}  // namespace SpriteToolkit

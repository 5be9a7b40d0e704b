/*
 * Turns a change of colour, scale, sprite id or collection into updated vertices, materials and
 * colliders of a sprite component. Setters store the new value, make sure collectionInst is
 * resolved and then call the virtual update methods; changes of scale and sprite id end with
 * SpriteChanged, so listeners such as attach points see the finished state. Picture data is read
 * from the definition at _spriteId in collectionInst, the instance that get_inst returns for
 * collection, so these three fields have to stay in step. Colliders follow the same definition,
 * which picks 2D or 3D physics and the kind of shape. The end of the file registers the class and
 * its replaceable methods with the script runtime.
 */
#include "Packages/SpriteToolkit/BaseSprite.h"

#include "Packages/SpriteToolkit/ToolkitCamera.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

#include <cmath>

using namespace VexilEngine;

// The number is row * 3 + column, with rows counted from the bottom and columns from the left:
// UpperCenter is 2 * 3 + 1 = 7.
TRANSIL_DEFINE_ENUM(SpriteToolkit::Anchor, "", "sk2dBaseSpriteAnchor", "Packages")
{
    b.Value("LowerLeft", 0);
    b.Value("LowerCenter", 1);
    b.Value("LowerRight", 2);
    b.Value("MiddleLeft", 3);
    b.Value("MiddleCenter", 4);
    b.Value("MiddleRight", 5);
    b.Value("UpperLeft", 6);
    b.Value("UpperCenter", 7);
    b.Value("UpperRight", 8);
}

namespace SpriteToolkit {

namespace {
// Expects the resolved instance, not the collection the user assigned, so collectionInst must be
// set before this is called. The null checks cover the instance and its array of definitions.
sk2dSpriteDefinition* BaseSpriteDefinitionAt(sk2dSpriteCollectionData* resolved, int32_t id)
{
    return (*Transil::CheckNull(Transil::CheckNull(resolved)->spriteDefinitions))[id];
}

// Reuses a component the object already has before adding one, so repeated calls do not pile up
// colliders. Alive also turns down a component that was destroyed but is still referenced.
template <class T>
T* BaseSpriteComponentOrAdd(sk2dBaseSprite* sprite)
{
    T* found = sprite->GetComponent<T>();
    if (!Alive(found))
        found = sprite->get_gameObject()->AddComponent<T>();
    return found;
}
}  // namespace

// White and unit scale leave the definition's colours and positions unchanged. The two collider
// lists are created here because the collider helpers read their counts without a null check.
void sk2dBaseSprite::Ctor()
{
    _color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    _scale = Vector3{1.0f, 1.0f, 1.0f};
    polygonCollider2D = PolygonColliders::New(1);
    edgeCollider2D = EdgeColliders::New(1);
}

// Swaps the collection and its resolved instance together but rebuilds nothing and raises no
// event. SetSpriteInCollection is the call that also picks a sprite and refreshes the picture.
void sk2dBaseSprite::set_Collection(sk2dSpriteCollectionData* value)
{
    collection = value;
    collectionInst = Transil::CheckNull(value)->get_inst();
}

// Colour touches neither shape nor collider, so only the vertex colours are written again and
// SpriteChanged is not raised.
void sk2dBaseSprite::set_color(Color value)
{
    if (!Color::op_Inequality(value, _color))
        return;
    _color = value;
    InitInstance();
    UpdateColors();
}

// The scale is multiplied into the vertex positions and collider shapes and is not put on the
// transform, so both must be updated whenever it changes. Listeners are told last, once both match
// the new scale.
void sk2dBaseSprite::set_scale(Vector3 value)
{
    if (!Vector3::op_Inequality(value, _scale))
        return;
    _scale = value;
    InitInstance();
    UpdateVertices();
    UpdateCollider();
    SpriteChanged.Raise(this);
}

// Taking the absolute value first makes the result depend only on the argument: with x = -2, true
// gives -2 again and false gives 2. An unchanged result ends at the early return of set_scale.
void sk2dBaseSprite::set_FlipX(bool value)
{
    set_scale(Vector3{(value ? -1.0f : 1.0f) * std::fabs(_scale.x), _scale.y, _scale.z});
}

void sk2dBaseSprite::set_FlipY(bool value)
{
    set_scale(Vector3{_scale.x, (value ? -1.0f : 1.0f) * std::fabs(_scale.y), _scale.z});
}

void sk2dBaseSprite::set_spriteId(int32_t value)
{
    if (value == _spriteId)
        return;
    InitInstance();
    int32_t count = Transil::CheckNull(collectionInst)->spriteDefinitions->Length();
    // An id outside the collection is pulled to the nearest valid one: with 5 sprites, 9 becomes 4
    // and -3 becomes 0.
    value = Mathf::ClampInt(value, 0, count - 1);
    int32_t oldId = _spriteId;
    sk2dSpriteDefinition* next = BaseSpriteDefinitionAt(collectionInst, value);
    // If the mesh already has the vertex count of the next sprite and both definitions agree on
    // complexGeometry, moving the vertices is enough; otherwise the whole geometry is rebuilt. An
    // old id outside the collection, such as the -1 left by SetSpriteInCollection, gives nothing
    // to compare and so also leads to the full rebuild.
    bool vertexOnly = false;
    if (oldId >= 0 && oldId < count) {
        sk2dSpriteDefinition* previous = BaseSpriteDefinitionAt(collectionInst, oldId);
        vertexOnly = GetCurrentVertexCount() == Transil::ArrayBase::LengthOf(next->positions) &&
                     previous->complexGeometry == next->complexGeometry;
    }
    // Must be stored before the updates, because GetNumVertices, SetPositions and the collider
    // code look up the definition through _spriteId.
    _spriteId = value;
    if (vertexOnly)
        UpdateVertices();
    else
        UpdateGeometry();
    UpdateMaterial();
    UpdateCollider();
    SpriteChanged.Raise(this);
}

// Returns null when there is no live collection to resolve; CreateSimpleBoxCollider relies on that
// to do nothing.
sk2dSpriteDefinition* sk2dBaseSprite::get_CurrentSprite()
{
    InitInstance();
    if (!Alive(collectionInst))
        return nullptr;
    return BaseSpriteDefinitionAt(collectionInst, _spriteId);
}

// Looks the renderer up once and again only after the cached one is gone. The result can still be
// null on an object without a renderer, which is why callers check it.
Renderer* sk2dBaseSprite::get_CachedRenderer()
{
    if (!Alive(_cachedRenderer))
        _cachedRenderer = GetComponent<Renderer>();
    return _cachedRenderer;
}

int32_t sk2dBaseSprite::get_SortingOrder() { return Transil::CheckNull(get_CachedRenderer())->get_sortingOrder(); }

void sk2dBaseSprite::set_SortingOrder(int32_t value)
{
    Renderer* renderer = Transil::CheckNull(get_CachedRenderer());
    if (renderer->get_sortingOrder() != value) {
        // Kept on the component as well, because Awake sets the renderer's order from renderLayer.
        renderLayer = value;
        renderer->set_sortingOrder(value);
    }
}

void sk2dBaseSprite::LogMissingSprite(Transil::String* spriteName, sk2dSpriteCollectionData* spriteCollection)
{
    Debug::LogError(Transil::String::Format("Unable to find sprite named {0} in sprite collection {1}", spriteName,
                                            spriteCollection->spriteCollectionName));
}

bool sk2dBaseSprite::SetSpriteByName(Transil::String* spriteName)
{
    // The fallback -1 separates a missing name from a hit on sprite 0. On a miss the current
    // sprite stays as it is.
    int32_t id = Transil::CheckNull(collection)->GetSpriteIdByName(spriteName, -1);
    if (id == -1) {
        Debug::LogError(
            Transil::String::Concat(Transil::String::New("SetSprite - Sprite not found in collection: "), spriteName));
        return false;
    }
    set_spriteId(id);
    return true;
}

void sk2dBaseSprite::SetSpriteInCollection(sk2dSpriteCollectionData* newCollection, int32_t newSpriteId)
{
    if (Object::CompareBaseObjects(newCollection, collection)) {
        set_spriteId(newSpriteId);
        return;
    }
    collection = newCollection;
    collectionInst = Transil::CheckNull(newCollection)->get_inst();
    // No valid id equals -1, so set_spriteId does not stop at its early return. Without this,
    // going from sprite 3 of one collection to sprite 3 of another would keep the old picture; it
    // also forces a full geometry rebuild.
    _spriteId = -1;
    set_spriteId(newSpriteId);
    UpdateMaterial();
}

bool sk2dBaseSprite::SetSpriteInCollectionByName(sk2dSpriteCollectionData* newCollection, Transil::String* spriteName)
{
    // The name is looked up in the new collection before anything is changed, so a miss leaves
    // both the collection and the sprite as they were.
    int32_t id = Transil::CheckNull(newCollection)->GetSpriteIdByName(spriteName, -1);
    if (id == -1) {
        Debug::LogError(
            Transil::String::Concat(Transil::String::New("SetSprite - Sprite not found in collection: "), spriteName));
        return false;
    }
    SetSpriteInCollection(newCollection, id);
    return true;
}

// Falls back to 0, so an unknown name cannot be told from the first sprite by the result, unlike
// the lookups in the SetSprite variants.
int32_t sk2dBaseSprite::GetSpriteIdByName(Transil::String* name)
{
    InitInstance();
    return Transil::CheckNull(collectionInst)->GetSpriteIdByName(name, 0);
}

// Fills in collectionInst only when it is missing or destroyed. A live instance is kept even if
// collection now points elsewhere, so code that assigns collection has to refresh collectionInst
// itself.
void sk2dBaseSprite::InitInstance()
{
    if (!Alive(collectionInst) && Alive(collection))
        collectionInst = collection->get_inst();
}

int32_t sk2dBaseSprite::GetNumVertices()
{
    InitInstance();
    return Transil::ArrayBase::LengthOf(BaseSpriteDefinitionAt(collectionInst, _spriteId)->positions);
}

int32_t sk2dBaseSprite::GetNumIndices()
{
    InitInstance();
    return Transil::ArrayBase::LengthOf(BaseSpriteDefinitionAt(collectionInst, _spriteId)->indices);
}

// Writes into arrays owned by the caller; positions needs room for GetNumVertices entries, and
// collectionInst must already be set. Normals and tangents are copied unscaled, and only when the
// caller's array has exactly the definition's length.
void sk2dBaseSprite::SetPositions(Transil::Array<Vector3>* positions, Transil::Array<Vector3>* normals,
                                  Transil::Array<Vector4>* tangents)
{
    sk2dSpriteDefinition* definition = BaseSpriteDefinitionAt(collectionInst, _spriteId);
    int32_t count = GetNumVertices();
    for (int32_t i = 0; i < count; ++i)
        (*positions)[i] = Vector3::Scale((*definition->positions)[i], _scale);
    int32_t normalCount = Transil::ArrayBase::LengthOf(definition->normals);
    if (normalCount > 0 && normalCount == Transil::ArrayBase::LengthOf(normals))
        for (int32_t i = 0; i < normalCount; ++i)
            (*normals)[i] = (*definition->normals)[i];
    int32_t tangentCount = Transil::ArrayBase::LengthOf(definition->tangents);
    if (tangentCount > 0 && tangentCount == Transil::ArrayBase::LengthOf(tangents))
        for (int32_t i = 0; i < tangentCount; ++i)
            (*tangents)[i] = (*definition->tangents)[i];
}

void sk2dBaseSprite::SetColors(Transil::Array<Color32>* dest)
{
    // Works on a copy so that _color keeps the value the user set. With premultiplied alpha, red 1
    // at alpha 0.5 is written as 0.5; multiplying the field itself would darken the sprite further
    // on every update.
    Color c = _color;
    if (collectionInst->premultipliedAlpha) {
        c.r *= c.a;
        c.g *= c.a;
        c.b *= c.a;
    }
    Color32 packed = Color32::op_ImplicitFromColor(c);
    int32_t count = GetNumVertices();
    for (int32_t i = 0; i < count; ++i)
        (*dest)[i] = packed;
}

namespace {
// Entry 0 of the data is the centre and entry 1 the size. The centre takes the signed scale and
// the size the absolute one, so a flip mirrors the box without a negative extent: at x scale -2,
// centre 1 and size 4 become -2 and 8.
Bounds BaseSpriteScaledBounds(Transil::Array<Vector3>* data, Vector3 scale)
{
    Vector3 absScale{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    Bounds bounds{};
    bounds.Ctor(Vector3::Scale((*Transil::CheckNull(data))[0], scale), Vector3::Scale((*data)[1], absScale));
    return bounds;
}
}  // namespace

Bounds sk2dBaseSprite::GetBounds()
{
    InitInstance();
    return BaseSpriteScaledBounds(BaseSpriteDefinitionAt(collectionInst, _spriteId)->boundsData, _scale);
}

Bounds sk2dBaseSprite::GetUntrimmedBounds()
{
    InitInstance();
    return BaseSpriteScaledBounds(BaseSpriteDefinitionAt(collectionInst, _spriteId)->untrimmedBoundsData, _scale);
}

// Replaces only the z of the centre, on a copy of the bounds: layer 3 gives -0.03, so higher
// layers have a lower z.
Bounds sk2dBaseSprite::AdjustedMeshBounds(Bounds bounds, int32_t layer)
{
    Vector3 center = bounds.get_center();
    center.z = -static_cast<float>(layer) * 0.01f;
    bounds.set_center(center);
    return bounds;
}

// Works out one factor s from the camera and makes it the size of all three scale axes, replacing
// the previous magnitudes. A live toolkit camera for the object's layer takes precedence over the
// main camera.
void sk2dBaseSprite::MakePixelPerfect()
{
    float s = 1.0f;
    if (sk2dCamera* camera = sk2dCamera::CameraForLayer(get_gameObject()->get_layer()); Alive(camera)) {
        if (Transil::CheckNull(collection)->version <= 1)
            Debug::LogError(Transil::String::New("Need to rebuild sprite collection."));
        float z = get_transform()->get_position().z - camera->get_transform()->get_position().z;
        s = camera->GetSizeAtDistance(z) * collection->invOrthoSize * collection->halfTargetHeight;
    } else if (Camera* main = Camera::get_main(); Alive(main)) {
        if (main->get_orthographic()) {
            // Scale grows with the visible height: an orthographic size of 5 and an invOrthoSize
            // of 0.2 give 1, and a size of 10 gives 2.
            s = main->get_orthographicSize();
        } else {
            float z = get_transform()->get_position().z - main->get_transform()->get_position().z;
            s = sk2dPixelPerfectHelper::CalculateScaleForPerspectiveCamera(main->get_fieldOfView(), z);
        }
        s *= Transil::CheckNull(collection)->invOrthoSize;
    } else {
        // s is still 1 here, so without a camera the sprite falls back to unit scale, with its
        // flips kept.
        Debug::LogError(Transil::String::New("Main camera not found."));
    }
    // Keeps the sign of each axis, so a flipped sprite stays flipped: scale (-3, 2, 1) with s =
    // 0.5 becomes (-0.5, 0.5, 0.5). Zero counts as positive.
    auto sign = [](float v) { return v < 0.0f ? -1.0f : 1.0f; };
    set_scale(Vector3{sign(_scale.x) * s, sign(_scale.y) * s, sign(_scale.z) * s});
}

// Leaves the object with a box of the physics kind its sprite uses and removes the box of the
// other kind first. DestroyImmediate makes the old one disappear before the new one is added. The
// box gets no size here; that is the work of UpdateCollider.
void sk2dBaseSprite::CreateSimpleBoxCollider()
{
    sk2dSpriteDefinition* definition = get_CurrentSprite();
    if (definition == nullptr)
        return;
    if (definition->physicsEngine == PhysicsEngine::Physics3D) {
        if (auto* box2D = GetComponent<BoxCollider2D>(); Alive(box2D))
            Object::DestroyImmediate(box2D, true);
        boxCollider = BaseSpriteComponentOrAdd<BoxCollider>(this);
    } else {
        if (auto* box = GetComponent<BoxCollider>(); Alive(box))
            Object::DestroyImmediate(box, true);
        boxCollider2D = BaseSpriteComponentOrAdd<BoxCollider2D>(this);
    }
}

bool sk2dBaseSprite::UsesSpriteCollectionSlot(sk2dSpriteCollectionData* spriteCollection)
{
    return Object::CompareBaseObjects(collection, spriteCollection);
}

void sk2dBaseSprite::ForceBuildSlot()
{
    if (!Alive(collection))
        return;
    // Fetched again even if the old instance is alive, unlike in InitInstance, so that a
    // collection that now returns another instance is picked up.
    collectionInst = collection->get_inst();
    // The collection may have fewer sprites than before: id 7 in a collection of 5 goes to sprite
    // 0. That step raises SpriteChanged by itself, so listeners then hear two changes.
    if (_spriteId < 0 || _spriteId >= collectionInst->spriteDefinitions->Length())
        set_spriteId(0);
    Build();
    SpriteChanged.Raise(this);
}

// Resolves the instance and restores the saved sorting order but builds no mesh. The object needs
// a renderer by this point.
void sk2dBaseSprite::Awake()
{
    if (Alive(collection))
        collectionInst = collection->get_inst();
    Transil::CheckNull(get_CachedRenderer())->set_sortingOrder(renderLayer);
}

namespace {
// The collider components of one kind the sprite keeps: null or destroyed entries replaced, the list grown to
// `wanted`, the first `wanted` enabled and given their points (scaled unless the scale is (1, 1)), the rest
// disabled.
template <class C>
void BaseSpriteFitColliders(sk2dBaseSprite* sprite, Transil::List<C*>* list,
                            Transil::Array<sk2dCollider2DData*>* shapes, Vector3 scale)
{
    int32_t wanted = Transil::ArrayBase::LengthOf(shapes);
    // Dead entries are replaced before the list is grown, so the loop that hands out points can
    // use every slot below wanted without a check.
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (!Alive(list->get_Item(i)))
            list->set_Item(i, sprite->get_gameObject()->AddComponent<C>());
    while (list->get_Count() < wanted)
        list->Add(sprite->get_gameObject()->AddComponent<C>());
    for (int32_t i = 0; i < wanted; ++i) {
        C* collider = list->get_Item(i);
        if (!collider->get_enabled())
            collider->set_enabled(true);
        Transil::Array<Vector2>* points = (*shapes)[i]->points;
        // The points array belongs to the definition, which other sprites may share, so scaled
        // points go into a new array. Scaling in place would add up with each update.
        if (scale.x != 1.0f || scale.y != 1.0f) {
            int32_t count = Transil::ArrayBase::LengthOf(points);
            auto* scaled = Transil::Array<Vector2>::New(count);
            for (int32_t k = 0; k < count; ++k)
                (*scaled)[k] = Vector2{(*points)[k].x * scale.x, (*points)[k].y * scale.y};
            points = scaled;
        }
        collider->set_points(points);
    }
    // Surplus colliders are disabled and kept for reuse: going from three shapes to one leaves two
    // idle, and a later sprite with three enables them again.
    for (int32_t i = wanted; i < list->get_Count(); ++i) {
        C* collider = list->get_Item(i);
        if (Alive(collider) && collider->get_enabled())
            collider->set_enabled(false);
    }
}

template <class C>
void BaseSpriteDisableAll(Transil::List<C*>* list)
{
    for (int32_t i = 0; i < list->get_Count(); ++i) {
        C* collider = list->get_Item(i);
        if (Alive(collider) && collider->get_enabled())
            collider->set_enabled(false);
    }
}
}  // namespace

// Box and mesh shapes exclude each other, so each case switches off what the other kinds left
// enabled. Unset matches no case and leaves every collider as it is.
void sk2dBaseSprite::Update2DColliders(sk2dSpriteDefinition* definition)
{
    switch (definition->colliderType) {
    case ColliderType::None:
        if (Alive(boxCollider2D) && boxCollider2D->get_enabled())
            boxCollider2D->set_enabled(false);
        BaseSpriteDisableAll(polygonCollider2D);
        BaseSpriteDisableAll(edgeCollider2D);
        break;
    case ColliderType::Box: {
        if (!Alive(boxCollider2D))
            boxCollider2D = BaseSpriteComponentOrAdd<BoxCollider2D>(this);
        BaseSpriteDisableAll(polygonCollider2D);
        BaseSpriteDisableAll(edgeCollider2D);
        if (!boxCollider2D->get_enabled())
            boxCollider2D->set_enabled(true);
        // Entry 0 is the centre and entry 1 half the size, hence the factor 2. With a half width
        // of 0.5 and an x scale of -3 the width is |2 * 0.5 * -3| = 3, while the offset keeps the
        // sign so that the box moves with the flip.
        Vector3 c0 = (*definition->colliderVertices)[0];
        Vector3 c1 = (*definition->colliderVertices)[1];
        boxCollider2D->set_offset(Vector2{c0.x * _scale.x, c0.y * _scale.y});
        boxCollider2D->set_size(Vector2{std::fabs(2.0f * c1.x * _scale.x), std::fabs(2.0f * c1.y * _scale.y)});
        break;
    }
    case ColliderType::Mesh:
        if (Alive(boxCollider2D) && boxCollider2D->get_enabled())
            boxCollider2D->set_enabled(false);
        // A mesh shape may consist of outlines and open edges together, so both lists are fitted;
        // a kind with no shapes gets all its colliders disabled.
        BaseSpriteFitColliders(this, polygonCollider2D, definition->polygonCollider2D, _scale);
        BaseSpriteFitColliders(this, edgeCollider2D, definition->edgeCollider2D, _scale);
        break;
    default:
        break;
    }
}

void sk2dBaseSprite::UpdateColliderSlot()
{
    sk2dSpriteDefinition* definition = BaseSpriteDefinitionAt(collectionInst, _spriteId);
    if (definition->physicsEngine == PhysicsEngine::Physics2D) {
        Update2DColliders(definition);
        return;
    }
    if (definition->colliderType == ColliderType::Box && !Alive(boxCollider))
        boxCollider = BaseSpriteComponentOrAdd<BoxCollider>(this);
    // Without a box there is nothing to adjust, and Unset leaves an existing box to whoever set it
    // up.
    if (!Alive(boxCollider) || definition->colliderType == ColliderType::Unset)
        return;
    if (definition->colliderType == ColliderType::Box) {
        Vector3 c0 = (*definition->colliderVertices)[0];
        Vector3 c1 = (*definition->colliderVertices)[1];
        boxCollider->set_center(Vector3::Scale(c0, _scale));
        boxCollider->set_size(Vector3{2.0f * c1.x * _scale.x, 2.0f * c1.y * _scale.y, 2.0f * c1.z * _scale.z});
    } else {
        // A sprite without a box shape keeps the component but shrinks it to nothing far off on z,
        // so the next sprite with a box can use it again.
        boxCollider->set_center(Vector3{0.0f, 0.0f, -100000.0f});
        boxCollider->set_size(Vector3{0.0f, 0.0f, 0.0f});
    }
}

// Makes sure the needed 3D box exists and leaves the shape to UpdateCollider. For 2D physics
// nothing is added here, because Update2DColliders adds what it lacks.
void sk2dBaseSprite::CreateColliderSlot()
{
    sk2dSpriteDefinition* definition = BaseSpriteDefinitionAt(collectionInst, _spriteId);
    if (definition->colliderType == ColliderType::Unset)
        return;
    if (definition->physicsEngine == PhysicsEngine::Physics3D) {
        // The engine has no 3D mesh collider yet: a mesh wanted in 3D is reported as the mismatch it would be
        // next to a box, and any box collider the object has is kept in step.
        if (auto* collider = GetComponent<Collider>(); Alive(collider))
            boxCollider = GetComponent<BoxCollider>();
        // NeedBoxCollider is virtual, so a derived sprite type can ask for a box whatever its
        // definition says.
        bool wantsBox = NeedBoxCollider() || definition->colliderType == ColliderType::Box;
        if (wantsBox) {
            if (!Alive(boxCollider))
                boxCollider = get_gameObject()->AddComponent<BoxCollider>();
        } else if (definition->colliderType != ColliderType::None && Application::get_isPlaying()) {
            Debug::LogError(Transil::String::Concat(
                Transil::String::Concat(Transil::String::New("Invalid mesh collider on sprite '"),
                                        get_gameObject()->get_name()),
                Transil::String::New("', please remove and try again.")));
        }
    }
    UpdateCollider();
}

// Scripts see these methods without the Slot ending, and Virtual marks them as replaceable by
// derived sprite types.
#define SK2D_BASE_SPRITE_SLOTS(T)                                                    \
    TRANSIL_METHOD_AS(UsesSpriteCollectionSlot, "UsesSpriteCollection").Virtual();   \
    TRANSIL_METHOD_AS(ForceBuildSlot, "ForceBuild").Virtual();                       \
    TRANSIL_METHOD_AS(UpdateMaterialSlot, "UpdateMaterial").Virtual();               \
    TRANSIL_METHOD_AS(UpdateColorsSlot, "UpdateColors").Virtual();                   \
    TRANSIL_METHOD_AS(UpdateVerticesSlot, "UpdateVertices").Virtual();               \
    TRANSIL_METHOD_AS(UpdateGeometrySlot, "UpdateGeometry").Virtual();               \
    TRANSIL_METHOD_AS(GetCurrentVertexCountSlot, "GetCurrentVertexCount").Virtual(); \
    TRANSIL_METHOD_AS(BuildSlot, "Build").Virtual();                                 \
    TRANSIL_METHOD_AS(ReshapeBoundsSlot, "ReshapeBounds").Virtual();                 \
    TRANSIL_METHOD_AS(NeedBoxColliderSlot, "NeedBoxCollider").Virtual();             \
    TRANSIL_METHOD_AS(UpdateColliderSlot, "UpdateCollider").Virtual();               \
    TRANSIL_METHOD_AS(CreateColliderSlot, "CreateCollider").Virtual()

// Registered as abstract: objects carry a concrete type such as sk2dSprite, which supplies the
// drawing behind the virtual methods.
TRANSIL_DEFINE_RECORD(sk2dBaseSprite, "", "sk2dBaseSprite", "Packages",
                      &Transil::ParentClassOf<VexilEngine::TransilBehaviour>, Reference,
                      Transil::kClassPublic | Transil::kClassAbstract)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    SK2D_BASE_SPRITE_SLOTS(sk2dBaseSprite);
    TRANSIL_METHOD(get_Collection);
    TRANSIL_METHOD(set_Collection);
    TRANSIL_METHOD(get_color);
    TRANSIL_METHOD(set_color);
    TRANSIL_METHOD(get_scale);
    TRANSIL_METHOD(set_scale);
    TRANSIL_METHOD(get_FlipX);
    TRANSIL_METHOD(set_FlipX);
    TRANSIL_METHOD(get_FlipY);
    TRANSIL_METHOD(set_FlipY);
    TRANSIL_METHOD(get_spriteId);
    TRANSIL_METHOD(set_spriteId);
    TRANSIL_METHOD(get_CurrentSprite);
    TRANSIL_METHOD(GetCurrentSpriteDef);
    TRANSIL_METHOD(get_CachedRenderer);
    TRANSIL_METHOD(get_SortingOrder);
    TRANSIL_METHOD(set_SortingOrder);
    // Four differently named C++ methods share the script name SetSprite and are told apart there
    // by their parameters.
    TRANSIL_METHOD_AS(SetSpriteById, "SetSprite");
    TRANSIL_METHOD_AS(SetSpriteByName, "SetSprite");
    TRANSIL_METHOD_AS(SetSpriteInCollection, "SetSprite");
    TRANSIL_METHOD_AS(SetSpriteInCollectionByName, "SetSprite");
    TRANSIL_METHOD(GetSpriteIdByName);
    TRANSIL_METHOD(InitInstance);
    TRANSIL_METHOD(GetNumVertices);
    TRANSIL_METHOD(GetNumIndices);
    TRANSIL_METHOD(SetPositions);
    TRANSIL_METHOD(SetColors);
    TRANSIL_METHOD(GetBounds);
    TRANSIL_METHOD(GetUntrimmedBounds);
    TRANSIL_METHOD(AdjustedMeshBounds);
    TRANSIL_METHOD(CreateSimpleBoxCollider);
    TRANSIL_METHOD(MakePixelPerfect);
    TRANSIL_METHOD(Awake);
}

}  // namespace SpriteToolkit

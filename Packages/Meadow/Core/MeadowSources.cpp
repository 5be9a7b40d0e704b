// States, projections, world objects, skinned world objects, brushes and paint: building from images and meshes,
// the projection rays, the CPU skinning, painting and erasing, and the wrapping getters.
#include "Packages/Meadow/Core/MeadowSources.h"

#include "Packages/Meadow/Core/Meadow.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/Physics2DAPI.h"

#include "Platform/Transil/String.h"

#include <algorithm>

using VexilEngine::Color32;
using VexilEngine::Matrix4x4;
using VexilEngine::Quaternion;
using VexilEngine::Vector2;
using VexilEngine::Vector3;

TRANSIL_DEFINE_ENUM(Meadow::BRUSHDETAILC, "Meadow", "BRUSHDETAILC", "Packages")
{
    b.Value("Perfect", 0);
    b.Value("High", 1);
    b.Value("Medium", 2);
    b.Value("Low", 3);
}

namespace Meadow {

// Each use is followed by a braced body listing the members registered for that type. A C++ method
// left out of the list, such as the projection's Update overloads or ConstructParticles, is not
// registered here. The macro is undefined after the last record.
#define MEADOW_SOURCE_RECORD(T, NAME, PARENT)                                                        \
    TRANSIL_DEFINE_RECORD(T, "Meadow", NAME, "Packages", &Transil::ParentClassOf<PARENT>, Reference, \
                          Transil::kClassPublic | Transil::kClassSerializable)

MEADOW_SOURCE_RECORD(ParticleStateC, "ParticleStateC", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Initialize);
    TRANSIL_METHOD(SetDepthmap);
    TRANSIL_METHOD(GetColor);
    TRANSIL_METHOD(GetPosition);
    TRANSIL_METHOD(GetNormal);
    TRANSIL_METHOD(GetParentedPosition);
    TRANSIL_METHOD(Clone);
}
MEADOW_SOURCE_RECORD(ParticleProjectionC, "ParticleProjectionC", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Initialize);
    TRANSIL_METHOD(Construct);
    TRANSIL_METHOD(UpdateSource);
    TRANSIL_METHOD(GetColor);
    TRANSIL_METHOD(GetPosition);
    TRANSIL_METHOD(GetNormal);
    TRANSIL_METHOD(GetParent);
    TRANSIL_METHOD(HasProjection);
    TRANSIL_METHOD(Clone);
}
MEADOW_SOURCE_RECORD(WorldObjectBaseC, "WorldObjectBaseC", Transil::Object) {}
MEADOW_SOURCE_RECORD(WorldObject, "WorldObject", WorldObjectBaseC)
{
    TRANSIL_METHOD(Initialize);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(Clone);
}
MEADOW_SOURCE_RECORD(SkinnedWorldObject, "SkinnedWorldObject", WorldObjectBaseC)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Initialize);
    TRANSIL_METHOD(MeshUpdate);
    TRANSIL_METHOD(BoneUpdate);
    TRANSIL_METHOD(Update);
    TRANSIL_METHOD(Clone);
}
MEADOW_SOURCE_RECORD(MeadowBrushC, "MeadowBrushC", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(SetTexture);
    TRANSIL_METHOD(Construct);
    TRANSIL_METHOD(GetColor);
    TRANSIL_METHOD(SetColor);
    TRANSIL_METHOD(Clone);
}
MEADOW_SOURCE_RECORD(PaintPositionC, "PaintPositionC", Transil::Object) { TRANSIL_CONSTRUCTOR(Ctor); }
MEADOW_SOURCE_RECORD(PaintObjectC, "PaintObjectC", Transil::Object)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(Initialize);
    TRANSIL_METHOD(ClearPaint);
    TRANSIL_METHOD(GetColor);
    TRANSIL_METHOD(GetNormal);
    TRANSIL_METHOD(GetParent);
    TRANSIL_METHOD(GetRotation);
    TRANSIL_METHOD(Clone);
}

#undef MEADOW_SOURCE_RECORD

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};

// The grid of an image's kept pixels: a pixel is kept when the manager builds transparent pixels or its alpha is
// not 0; its point is (column, row, 0) times the spacing.
void PixelGrid(VexilEngine::Texture2D* image, float spacing, ColorArray& colors, PointArray& points, int32_t& read)
{
    // The outputs are cleared first, so an image that can't be read leaves null arrays and a count
    // of 0, not values from an earlier build.
    colors = nullptr;
    points = nullptr;
    read = 0;
    ColorArray pixels = MeadowC::GetPixels(image);
    if (pixels == nullptr)
        return;
    // Width is at least 1 because it divides and takes the remainder below.
    const int32_t width = std::max(image->get_width(), 1);
    MeadowC* manager = Load(MeadowC::reference);
    // Without a manager, transparent pixels are dropped.
    const bool all = manager != nullptr && manager->buildZeroAlphaPixels;
    int32_t kept = 0;
    // A first pass counts the kept pixels so both arrays are allocated at their exact size. The
    // second loop must use the same test, or k would run past the end or leave slots unfilled.
    for (const Color32& c : *pixels)
        kept += all || c.a != 0 ? 1 : 0;
    colors = Transil::Array<Color32>::New(kept);
    points = Transil::Array<Vector3>::New(kept);
    int32_t k = 0;
    // i runs over the whole image while k counts only kept pixels. With width 4 and spacing 0.1,
    // pixel 6 is column 2, row 1, so its point is (0.2, 0.1, 0), wherever k stands.
    for (int32_t i = 0; i < pixels->Length(); ++i) {
        const Color32 c = (*pixels)[i];
        if (!(all || c.a != 0))
            continue;
        (*colors)[k] = c;
        (*points)[k] = Vector3{float(i % width) * spacing, float(i / width) * spacing, 0.0f};
        ++k;
    }
    // This counts every pixel looked at, not just those kept: a 4 by 4 image with 6 opaque pixels
    // gives 16 here and arrays of 6.
    read = pixels->Length();
}

PointArray Copy(PointArray a)
{
    if (a == nullptr)
        return nullptr;
    PointArray copy = Transil::Array<Vector3>::New(a->Length());
    std::copy(a->begin(), a->end(), copy->begin());
    return copy;
}

// Copies the elements one by one into a new array; null stays null. For an array of pointers, such
// as the projection's parents, the new array points at the same objects.
template <class T>
Transil::Array<T>* CopyOf(Transil::Array<T>* a)
{
    if (a == nullptr)
        return nullptr;
    auto* copy = Transil::Array<T>::New(a->Length());
    std::copy(a->begin(), a->end(), copy->begin());
    return copy;
}

// Treats v as a point, so the fourth column (the translation) is added in full. The bottom row is
// ignored and there is no perspective divide, which suits matrices made of move, turn and scale.
Vector3 PointTransform(const Matrix4x4& m, Vector3 v)
{
    return Vector3{m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13,
                   m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23};
}

}  // namespace

// States.

void ParticleStateC::Ctor()
{
    stateDepthmapStrength = 1.0f;
    // With a scale of 0, GetPosition returns the zero vector for every index, so a scale has to be
    // set before the points are of use.
    stateScale = 0.0f;
    stateOffset = Vector3{};
    initialized = false;
    colorLength = positionLength = 0;
}

// Picks the build from which assets are live: an image alone gives a pixel grid, a mesh with a
// texture gives vertices coloured through their texture coordinates, and a mesh alone gives
// vertices without sampling. The state's own fields are passed in, so the build writes the same
// settings back.
void ParticleStateC::Initialize()
{
    const bool hasMesh = IsLive(stateMesh), hasTexture = IsLive(stateTexture);
    if (!hasMesh && hasTexture) {
        // The depth map has to come after the build, since it adds to the z of points that must
        // already exist. Building again starts from z 0, so repeated Initialize calls don't pile
        // up depth, whereas repeated SetDepthmap calls do.
        ConstructParticles(stateTexture, stateScale, stateOffset, stateName, stateTransform);
        if (IsLive(stateDepthmap))
            SetDepthmap();
    } else if (hasMesh && hasTexture) {
        ConstructParticles(stateMesh, stateTexture, stateScale, stateOffset, stateName, stateTransform);
    } else if (hasMesh) {
        ConstructParticles(stateMesh, stateScale, stateOffset, stateName, stateTransform);
    } else {
        // A state without its image or mesh has no points.
        color = nullptr;
        position = normals = nullptr;
        colorLength = positionLength = 0;
        const std::string name = stateName != nullptr ? stateName->ToUtf8() : std::string();
        VexilEngine::Debug::Log(Transil::String::New(
            ("State Texture or State Mesh returned null. Please assign an object to State: " + name + ".").c_str()));
    }
    // Set on every path, including the one that found no source and left the arrays null.
    initialized = true;
}

void ParticleStateC::ConstructParticles(VexilEngine::Texture2D* image, float scale, Vector3 offset,
                                        Transil::String* newStateName, VexilEngine::Transform* newStateTransform)
{
    int32_t read = 0;
    // The spacing is 1, so points are stored in pixel units and stateScale is applied only when
    // they are read. Changing the scale later therefore needs no rebuild, unlike the projection,
    // which bakes its scale into the points.
    PixelGrid(image, 1.0f, color, position, read);
    const int32_t n = position != nullptr ? position->Length() : 0;
    // The grid lies flat in the z = 0 plane, so all of its points share the normal along +z.
    normals = Transil::Array<Vector3>::New(n);
    for (Vector3& normal : *normals)
        normal = Vector3{0, 0, 1};
    stateTransform = newStateTransform;
    stateTexture = image;
    colorLength = color != nullptr ? color->Length() : 0;
    positionLength = n;
    stateScale = scale;
    stateOffset = offset;
    stateName = newStateName;
    initialized = true;
}

// Common part of both mesh builds. Positions and normals come straight from the mesh, while
// colours are sampled once per texture coordinate. A mesh that is not live gives null positions
// and normals and both counts 0.
void ParticleStateC::ConstructMesh(VexilEngine::Mesh* mesh, VexilEngine::Texture2D* texture, float scale,
                                   Vector3 offset, Transil::String* newStateName,
                                   VexilEngine::Transform* newStateTransform)
{
    position = IsLive(mesh) ? mesh->get_vertices() : nullptr;
    normals = IsLive(mesh) ? mesh->get_normals() : nullptr;
    Transil::Array<Vector2>* uv = IsLive(mesh) ? mesh->get_uv() : nullptr;
    const int32_t uvs = uv != nullptr ? uv->Length() : 0;
    const int32_t vertices = position != nullptr ? position->Length() : 0;
    color = Transil::Array<Color32>::New(uvs);
    if (texture != nullptr) {
        // Fewer texture coordinates than vertices: the vertices without one keep no colour of their own.
        for (int32_t i = 0; i < std::min(uvs, vertices); ++i)
            (*color)[i] = Color32::op_ImplicitFromColor(texture->GetPixelBilinear((*uv)[i].x, (*uv)[i].y));
    }
    stateMesh = mesh;
    stateTransform = newStateTransform;
    // Colours are counted by texture coordinates and positions by vertices, so the two can differ:
    // a mesh with 24 vertices and no texture coordinates has colorLength 0 and positionLength 24.
    colorLength = color->Length();
    positionLength = vertices;
    stateScale = scale;
    stateOffset = offset;
    stateName = newStateName;
    initialized = true;
}

void ParticleStateC::ConstructParticles(VexilEngine::Mesh* mesh, VexilEngine::Texture2D* texture, float scale,
                                        Vector3 offset, Transil::String* newStateName,
                                        VexilEngine::Transform* newStateTransform)
{
    ConstructMesh(mesh, texture, scale, offset, newStateName, newStateTransform);
    // Stored here and not in ConstructMesh, so a build from a mesh alone leaves stateTexture
    // untouched.
    stateTexture = texture;
}

void ParticleStateC::ConstructParticles(VexilEngine::Mesh* mesh, float scale, Vector3 offset,
                                        Transil::String* newStateName, VexilEngine::Transform* newStateTransform)
{
    // The null texture makes ConstructMesh skip the sampling loop.
    ConstructMesh(mesh, nullptr, scale, offset, newStateName, newStateTransform);
}

// Pushes points along -z by the brightness of the depth map. It adds to the stored z, so the
// effect builds up with every call. A map that can't be read changes nothing.
void ParticleStateC::SetDepthmap()
{
    // Without points there is nothing to push.
    if (position == nullptr || positionLength <= 0 || position->Length() == 0)
        return;
    ColorArray pixels = MeadowC::GetPixels(stateDepthmap);
    if (pixels == nullptr)
        return;
    // positionLength is kept apart from the array, so the smaller of the two is the bound. The
    // early return above makes sure it is not 0 before it is used as a divisor.
    const int32_t n = std::min(positionLength, position->Length());
    for (int32_t i = 0; i < pixels->Length(); ++i) {
        const Color32 c = (*pixels)[i];
        // The plain mean of the three channels; alpha plays no part. A pixel of (90, 120, 150)
        // gives 120, and with strength 1 the point moves by 120 / -255, about -0.47. White moves
        // it by the full strength and black not at all.
        const int32_t g = (int32_t(c.r) + int32_t(c.g) + int32_t(c.b)) / 3;
        (*position)[i % n].z += float(g) * stateDepthmapStrength / -255.0f;
    }
}

Color32 ParticleStateC::GetColor(int32_t index) { return WrappedAt(color, index, colorLength, kWhite); }
Vector3 ParticleStateC::GetPosition(int32_t index)
{
    // The offset is added before scaling, so it is in the same unscaled units as the stored
    // points. Point (3, 2, 0) with offset (1, 0, 0) and scale 0.5 gives (2, 1, 0).
    return (WrappedAt(position, index, positionLength, Vector3{}) + stateOffset) * stateScale;
}
Vector3 ParticleStateC::GetNormal(int32_t index) { return WrappedAt(normals, index, positionLength, Vector3{0, 0, 1}); }
Vector3 ParticleStateC::GetParentedPosition(int32_t thisPosition)
{
    const Vector3 local = GetPosition(thisPosition);
    // Offset and scale are applied first, then the transform. Without a live transform the result
    // stays in local space.
    return IsLive(stateTransform) ? stateTransform->TransformPoint(local) : local;
}
// The three array getters hand out copies, so a caller can change the result without touching the
// state. Each call allocates, which matters in a loop; the indexed getters do not copy the array.
ColorArray ParticleStateC::GetColors() { return CopyOf(color); }
PointArray ParticleStateC::GetPositions() { return Copy(position); }
PointArray ParticleStateC::GetNormals() { return Copy(normals); }
// The setters don't wrap as the getters do: an index outside the array is ignored.
void ParticleStateC::SetColor(int32_t index, Color32 c)
{
    if (color != nullptr && index >= 0 && index < color->Length())
        (*color)[index] = c;
}
// Stores the raw point. Reading it back through GetPosition gives (v + stateOffset) * stateScale,
// so a value taken from GetPosition can't be written back unchanged unless the offset is 0 and the
// scale 1.
void ParticleStateC::SetPosition(int32_t index, Vector3 v)
{
    if (position != nullptr && index >= 0 && index < position->Length())
        (*position)[index] = v;
}
void ParticleStateC::SetNormal(int32_t index, Vector3 v)
{
    if (normals != nullptr && index >= 0 && index < normals->Length())
        (*normals)[index] = v;
}

// Carries over settings, asset references and counts, but not the colour, position and normal
// arrays. Initialize on the copy builds those again from the shared image or mesh, so edits made
// through the setters stay with the original.
ParticleStateC* ParticleStateC::Clone()
{
    auto* copy = Transil::New<ParticleStateC>();
    copy->stateName = stateName;
    copy->stateScale = stateScale;
    copy->stateTexture = stateTexture;
    copy->stateDepthmap = stateDepthmap;
    copy->stateDepthmapStrength = stateDepthmapStrength;
    copy->stateMesh = stateMesh;
    copy->stateOffset = stateOffset;
    copy->colorLength = colorLength;
    copy->positionLength = positionLength;
    copy->stateTransform = stateTransform;
    return copy;
}

// Projections.

void ParticleProjectionC::Ctor()
{
    projectionOrigin = Vector2{};
    projectionMatrix = Matrix4x4{};
    projectionPosition = projectionDirection = Vector3{};
    projectionRotation = Quaternion{0, 0, 0, 0};
    projectionDistance = 1000.0f;
    projectionScale = 0.1f;
    // All bits are set, so the mask leaves no layer out.
    projectionMask = -1;
    collisionType = COLLISIONTYPEC::Physics3D;
    // The depth range is passed only to the 2D ray; the 3D ray ignores it.
    minDepth = -1.0f;
    maxDepth = 1.0f;
    surfaceOffset = 0.0f;
    liveUpdate = true;
    hasRefreshed = initialized = false;
    colorLength = positionLength = 0;
}

// Without a live texture nothing happens and initialized keeps its value. With liveUpdate on, only
// the arrays are built here and the rays are left to later Update calls; with it off, the rays are
// cast once on the spot.
void ParticleProjectionC::Initialize()
{
    if (!IsLive(projectionTexture))
        return;
    Construct(projectionTexture, projectionTransform);
    if (!liveUpdate) {
        // The order matters: Construct clears the matrix, UpdateSource fills it along with the
        // direction, and Update casts rays from both.
        UpdateSource();
        Update();
    }
    hasRefreshed = false;
    initialized = true;
}

void ParticleProjectionC::Construct(VexilEngine::Texture2D* image, VexilEngine::Transform* transform)
{
    int32_t read = 0;
    // The scale goes into the source points themselves, so a later change of projectionScale shows
    // only after another Construct.
    PixelGrid(image, projectionScale, sourceColors, sourcePositions, read);
    const int32_t n = sourcePositions != nullptr ? sourcePositions->Length() : 0;
    // The target arrays match the kept points one to one, so index k means the same point in all
    // of them.
    targetPositions = Transil::Array<Vector3>::New(n);
    targetNormals = Transil::Array<Vector3>::New(n);
    targetParents = Transil::Array<VexilEngine::Transform*>::New(n);
    hasProjected = Transil::Array<bool>::New(n);
    positionLength = n;
    colorLength = read;
    projectionTexture = image;
    projectionTransform = transform;
    // The pose taken from the old transform is dropped; UpdateSource has to run before the next
    // rays.
    projectionMatrix = Matrix4x4{};
}

// Takes a snapshot of the transform. The rays read only these stored values, so a projector that
// moved has no effect until this runs again. If the transform is gone, the last pose stays in use.
void ParticleProjectionC::UpdateSource()
{
    if (!IsLive(projectionTransform))
        return;
    projectionPosition = projectionTransform->get_position();
    projectionDirection = projectionTransform->get_forward();
    projectionRotation = projectionTransform->get_rotation();
    // This uses the local scale, so a scale on a parent of the projector does not change the size
    // of the grid.
    projectionMatrix = Matrix4x4::TRS(projectionPosition, projectionRotation, projectionTransform->get_localScale());
}

// Casts one ray for each kept pixel, so the cost grows with the image.
void ParticleProjectionC::Update()
{
    for (int32_t i = 0; i < positionLength; ++i)
        Update(i);
}

// Casts the ray of one point and records where it lands. All rays run parallel along
// projectionDirection and differ only in their origin. The long check makes the call do nothing
// before Construct or when the arrays don't cover the index.
void ParticleProjectionC::Update(int32_t index)
{
    const int32_t k = Wrap(index, positionLength);
    if (sourcePositions == nullptr || targetPositions == nullptr || targetNormals == nullptr ||
        targetParents == nullptr || hasProjected == nullptr || k < 0 || k >= sourcePositions->Length() ||
        k >= targetPositions->Length() || k >= targetNormals->Length() || k >= targetParents->Length() ||
        k >= hasProjected->Length())
        return;
    // projectionOrigin shifts the point within the image plane before the matrix is applied, so
    // the shift turns and scales with the projector.
    const Vector3 origin =
        PointTransform(projectionMatrix, (*sourcePositions)[k] + Vector3{projectionOrigin.x, projectionOrigin.y, 0});
    bool hit = false;
    if (collisionType == COLLISIONTYPEC::Physics2D) {
        // The 2D ray drops z from both the origin and the direction, and its hit is stored with z
        // 0.
        VexilEngine::RaycastHit2D h = VexilEngine::Physics2D::Raycast(
            Vector2{origin.x, origin.y}, Vector2{projectionDirection.x, projectionDirection.y}, projectionDistance,
            projectionMask, minDepth, maxDepth);
        if (h.get_collider() != nullptr) {
            // The target is lifted off the surface along its normal: a hit at (0, 2) with normal
            // (0, 1) and surfaceOffset 0.1 is stored as (0, 2.1). The 3D branch does the same.
            const Vector2 p = h.get_point() + h.get_normal() * surfaceOffset;
            (*targetPositions)[k] = Vector3{p.x, p.y, 0.0f};
            (*targetNormals)[k] = Vector3{h.get_normal().x, h.get_normal().y, 0.0f};
            (*targetParents)[k] = h.get_transform();
            hit = true;
        }
    } else {
        VexilEngine::RaycastHit h{};
        if (VexilEngine::Physics::Raycast(origin, projectionDirection, h, projectionDistance, projectionMask)) {
            (*targetPositions)[k] = h.get_point() + h.get_normal() * surfaceOffset;
            (*targetNormals)[k] = h.get_normal();
            (*targetParents)[k] = h.get_transform();
            hit = true;
        }
    }
    // A miss overwrites position, normal and parent, so nothing from an earlier hit at this index
    // lingers.
    if (!hit) {
        (*targetPositions)[k] = MeadowC::initialTargetPosition;
        (*targetNormals)[k] = Vector3{0, 0, 1};
        (*targetParents)[k] = nullptr;
    }
    (*hasProjected)[k] = hit;
}

Color32 ParticleProjectionC::GetColor(int32_t index) { return WrappedAt(sourceColors, index, colorLength, kWhite); }
Vector3 ParticleProjectionC::GetPosition(int32_t index)
{
    // The fallback is the same position that Update stores for a miss; HasProjection tells whether
    // a point really landed.
    return WrappedAt(targetPositions, index, positionLength, MeadowC::initialTargetPosition);
}
Vector3 ParticleProjectionC::GetNormal(int32_t index)
{
    return WrappedAt(targetNormals, index, positionLength, Vector3{0, 0, 1});
}
VexilEngine::Transform* ParticleProjectionC::GetParent(int32_t index)
{
    return WrappedAt(targetParents, index, positionLength, static_cast<VexilEngine::Transform*>(nullptr));
}
bool ParticleProjectionC::HasProjection(int32_t index) { return WrappedAt(hasProjected, index, positionLength, false); }

// Unlike a state's Clone, this duplicates the arrays too, so the copy has its own source and
// target points and can be updated without another Construct. The image and the transforms are
// shared.
ParticleProjectionC* ParticleProjectionC::Clone()
{
    auto* copy = Transil::New<ParticleProjectionC>();
    copy->sourceColors = CopyOf(sourceColors);
    copy->sourcePositions = CopyOf(sourcePositions);
    copy->targetPositions = CopyOf(targetPositions);
    copy->targetNormals = CopyOf(targetNormals);
    copy->hasProjected = CopyOf(hasProjected);
    copy->targetParents = CopyOf(targetParents);
    copy->projectionTexture = projectionTexture;
    copy->projectionOrigin = projectionOrigin;
    copy->projectionTransform = projectionTransform;
    copy->projectionMatrix = projectionMatrix;
    copy->projectionPosition = projectionPosition;
    copy->projectionDirection = projectionDirection;
    copy->projectionRotation = projectionRotation;
    copy->projectionDistance = projectionDistance;
    copy->projectionScale = projectionScale;
    copy->projectionMask = projectionMask;
    copy->collisionType = collisionType;
    copy->minDepth = minDepth;
    copy->maxDepth = maxDepth;
    copy->surfaceOffset = surfaceOffset;
    copy->liveUpdate = liveUpdate;
    copy->hasRefreshed = hasRefreshed;
    copy->initialized = initialized;
    copy->colorLength = colorLength;
    copy->positionLength = positionLength;
    return copy;
}

// World objects.

void WorldObject::Initialize()
{
    gameObject = transform->get_gameObject();
    rigidbody = gameObject->GetComponent<VexilEngine::Rigidbody>();
    renderer = transform->GetComponentInChildren<VexilEngine::Renderer>();
    meshFilter = transform->GetComponentInChildren<VexilEngine::MeshFilter>();
    // Turns true only when a live mesh was found, so a second call on an object that lost its mesh
    // resets it.
    initialized = false;
    if (meshFilter != nullptr) {
        mesh = meshFilter->get_sharedMesh();
        if (IsLive(mesh)) {
            vertexPositions = mesh->get_vertices();
            normals = mesh->get_normals();
            initialized = true;
        }
    }
    cachedId = gameObject->GetInstanceID();
}

// Reads the vertices again so that a deformed mesh is followed. They are in the mesh's own space,
// whereas a skinned object's vertices come out in world space. Normals are refreshed only on
// request, which saves fetching another array.
void WorldObject::Update()
{
    if (!IsLive(mesh))
        return;
    vertexPositions = mesh->get_vertices();
    if (updateNormals)
        normals = mesh->get_normals();
}

// Only references and the updateNormals setting are carried over. Vertices, normals, the cached id
// and the initialized flag are not, so the copy needs its own Initialize.
WorldObject* WorldObject::Clone()
{
    auto* copy = Transil::New<WorldObject>();
    copy->gameObject = gameObject;
    copy->transform = transform;
    copy->rigidbody = rigidbody;
    copy->renderer = renderer;
    copy->meshFilter = meshFilter;
    copy->mesh = mesh;
    copy->updateNormals = updateNormals;
    return copy;
}

void SkinnedWorldObject::Ctor()
{
    downResolution = 1;
    // Starts as true because no skinning pass is under way.
    isDoneThread = true;
}

// Gathers what skinning needs: rest vertices, weights, bones and bind poses. If there is no
// renderer or no live mesh it returns early, before initialized is set, so the later update
// methods do nothing for an object that was never set up.
void SkinnedWorldObject::Initialize()
{
    gameObject = transform->get_gameObject();
    cachedId = gameObject->GetInstanceID();
    rigidbody = gameObject->GetComponent<VexilEngine::Rigidbody>();
    renderer = transform->GetComponentInChildren<VexilEngine::SkinnedMeshRenderer>();
    if (renderer == nullptr)
        return;
    mesh = renderer->get_sharedMesh();
    if (!IsLive(mesh)) {
        VexilEngine::Debug::Log(
            Transil::String::New("No mesh could be found in the assigned Skinned World Object. Make sure a mesh is "
                                 "assigned to your Skinned Mesh Renderer, if so - make sure the hierarchy under only "
                                 "have one Skinned Mesh Renderer component."),
            gameObject);
        return;
    }
    normals = mesh->get_normals();
    localVertices = mesh->get_vertices();
    // localVertices holds the rest shape and is only read by the skinning; vertices receives the
    // result. They must stay separate, or each pass would deform the output of the last one.
    vertices = Transil::Array<Vector3>::New(localVertices != nullptr ? localVertices->Length() : 0);
    weights = mesh->get_boneWeights();
    boneTransforms = renderer->get_bones();
    bindPoses = mesh->get_bindposes();
    boneMatrices = Transil::Array<Matrix4x4>::New(boneTransforms != nullptr ? boneTransforms->Length() : 0);
    // vertexPositions is a second name for the same array, so both have to be repointed together
    // whenever the array is replaced.
    vertexPositions = vertices;
    initialized = true;
    Update();
}

// Fetches the rest shape again after the mesh has changed. The weights are not fetched, so Update
// limits itself to the vertices that have one.
void SkinnedWorldObject::MeshUpdate()
{
    if (!initialized || !IsLive(mesh))
        return;
    localVertices = mesh->get_vertices();
    if (updateNormals)
        normals = mesh->get_normals();
    // A vertex count that changed: the skinned array follows.
    if (localVertices != nullptr && (vertices == nullptr || vertices->Length() != localVertices->Length())) {
        vertices = Transil::Array<Vector3>::New(localVertices->Length());
        vertexPositions = vertices;
    }
}

// Computes one matrix per bone for Update to blend. The bind pose takes a vertex from mesh space
// into the bone's space, and the bone's current matrix takes it from there to the world, which is
// why the skinned vertices are world positions.
void SkinnedWorldObject::BoneUpdate()
{
    if (!initialized || boneTransforms == nullptr || boneMatrices == nullptr)
        return;
    const int32_t bones = std::min(boneTransforms->Length(), boneMatrices->Length());
    for (int32_t b = 0; b < bones; ++b) {
        VexilEngine::Transform* bone = (*boneTransforms)[b];
        // A bone without a bind pose uses the identity, and a bone that is gone gets an empty
        // matrix, so it adds nothing to the blend.
        const Matrix4x4 pose =
            bindPoses != nullptr && b < bindPoses->Length() ? (*bindPoses)[b] : Matrix4x4::get_identity();
        (*boneMatrices)[b] = IsLive(bone) ? bone->get_localToWorldMatrix() * pose : Matrix4x4{};
    }
}

// Linear blend skinning on the CPU: for each vertex the matrices of up to four bones are mixed by
// weight and the mix is applied to the rest position. It reads the stored matrices and not the
// bones, so a new pose shows only after BoneUpdate.
void SkinnedWorldObject::Update()
{
    // The destructor raises the flag on every way out, including the early return, so code that
    // waits for isDoneThread is not left waiting.
    struct Done {
        SkinnedWorldObject* self;
        ~Done() { Store(self->isDoneThread, true); }
    } done{this};
    if (!initialized || vertices == nullptr || localVertices == nullptr || weights == nullptr ||
        boneMatrices == nullptr)
        return;
    // The shortest array sets the bound, because MeshUpdate can change the vertex count without
    // touching the weights.
    const int32_t n = std::min({vertices->Length(), localVertices->Length(), weights->Length()});
    const int32_t bones = boneMatrices->Length();
    // Gives null for a bone index outside the array, and the blend loop then skips that influence.
    auto bone = [&](int32_t index) -> const Matrix4x4* {
        return index >= 0 && index < bones ? &(*boneMatrices)[index] : nullptr;
    };
    for (int32_t v = 0; v < n; ++v) {
        VexilEngine::BoneWeight w = (*weights)[v];
        const Matrix4x4* m[4] = {bone(w.get_boneIndex0()), bone(w.get_boneIndex1()), bone(w.get_boneIndex2()),
                                 bone(w.get_boneIndex3())};
        const float k[4] = {w.get_weight0(), w.get_weight1(), w.get_weight2(), w.get_weight3()};
        float blend[16] = {};
        // The matrices are summed entry by entry. With weights 0.75 and 0.25 on two bones that
        // only move x by 4 and 8, the blended shift is 3 + 2 = 5 and the diagonal stays 1, so a
        // rest x of 1 ends at 6.
        for (int32_t j = 0; j < 4; ++j) {
            if (m[j] == nullptr)
                continue;
            // Walks the matrix as 16 floats in a row starting at m00, which relies on its fields
            // being laid out without gaps. Their order doesn't matter, as the result is written
            // back the same way.
            const float* e = &m[j]->m00;
            for (int32_t c = 0; c < 16; ++c)
                blend[c] += e[c] * k[j];
        }
        Matrix4x4 b;
        std::copy(blend, blend + 16, &b.m00);
        (*vertices)[v] = PointTransform(b, (*localVertices)[v]);
    }
    vertexPositions = vertices;
}

// Copies settings and references only. The skinning arrays, the cached id and the initialized flag
// stay behind, so the copy needs Initialize before it can be skinned.
SkinnedWorldObject* SkinnedWorldObject::Clone()
{
    auto* copy = Transil::New<SkinnedWorldObject>();
    copy->downResolution = downResolution;
    copy->gameObject = gameObject;
    copy->transform = transform;
    copy->rigidbody = rigidbody;
    copy->renderer = renderer;
    copy->meshFilter = meshFilter;
    copy->mesh = mesh;
    copy->updateNormals = updateNormals;
    return copy;
}

// Brushes and paint.

void MeadowBrushC::Ctor()
{
    scale = 1.0f;
    detail = BRUSHDETAILC::High;
    // This is the length of the ray that PaintObjectC::Paint casts, not a size of the brush.
    distance = 10000.0f;
    colorLength = 0;
}

// Reads the pixels at once, so colours changed through SetColor are lost. Assigning the texture
// field directly would leave the old pixels in place until Construct is called.
void MeadowBrushC::SetTexture(VexilEngine::Texture2D* newTexture)
{
    texture = newTexture;
    Construct();
}

void MeadowBrushC::Construct()
{
    color = MeadowC::GetPixels(texture);
    if (color != nullptr)
        colorLength = color->Length();
}

Color32 MeadowBrushC::GetColor(int32_t index) { return WrappedAt(color, index, colorLength, kWhite); }
// The colour comes first and the index second, the reverse of ParticleStateC::SetColor. An index
// out of range is ignored, while GetColor wraps it.
void MeadowBrushC::SetColor(Color32 c, int32_t index)
{
    if (color != nullptr && index >= 0 && index < color->Length())
        (*color)[index] = c;
}

MeadowBrushC* MeadowBrushC::Clone()
{
    auto* copy = Transil::New<MeadowBrushC>();
    copy->texture = texture;
    copy->scale = scale;
    copy->detail = detail;
    copy->distance = distance;
    copy->colorLength = colorLength;
    // The copy gets its own pixels, so SetColor on one brush does not show in the other.
    copy->color = CopyOf(color);
    return copy;
}

void PaintObjectC::Ctor()
{
    positionLength = 0;
    lastPaintPosition = MeadowC::initialTargetPosition;
    collisionType = COLLISIONTYPEC::Physics3D;
    minDepth = -1.0f;
    maxDepth = 1.0f;
    spacing = 0.0f;
    layerMask = -1;
    exceedMaxStopsPaint = false;
    initialized = false;
}

void PaintObjectC::Initialize()
{
    paintPositions = Transil::New<Transil::List<PaintPositionC*>>();
    // This replaces any brush already assigned, so a custom brush has to be set after Initialize.
    brush = Transil::New<MeadowBrushC>();
    lastPaintPosition = MeadowC::initialTargetPosition;
    initialized = true;
}

// Casts the ray, and on a hit hands the point, normal and surface transform to the other overload.
// Returns false on a miss, with no point added and lastPaintPosition unchanged.
bool PaintObjectC::Paint(VexilEngine::Ray ray, Color32 c)
{
    const float length = brush != nullptr ? brush->distance : 10000.0f;
    if (collisionType == COLLISIONTYPEC::Physics2D) {
        // In 2D only x and y of the ray count, and the painted point gets z 0.
        const Vector3 o = ray.get_origin(), d = ray.get_direction();
        VexilEngine::RaycastHit2D hit = VexilEngine::Physics2D::Raycast(Vector2{o.x, o.y}, Vector2{d.x, d.y}, length,
                                                                        layerMask, minDepth, maxDepth);
        if (hit.get_collider() == nullptr)
            return false;
        const Vector3 point{hit.get_point().x, hit.get_point().y, 0.0f};
        Paint(point, Vector3{hit.get_normal().x, hit.get_normal().y, 0.0f}, hit.get_transform(), c);
        lastPaintPosition = point;
        return true;
    }
    VexilEngine::RaycastHit hit{};
    if (!VexilEngine::Physics::Raycast(ray, hit, length, layerMask))
        return false;
    Paint(hit.get_point(), hit.get_normal(), hit.get_transform(), c);
    lastPaintPosition = hit.get_point();
    return true;
}

// Adds one point and returns its index. It can be called without a ray, and it leaves
// lastPaintPosition alone.
int32_t PaintObjectC::Paint(Vector3 pos, Vector3 norm, VexilEngine::Transform* parent, Color32 c)
{
    // The list is made on demand, so painting works even before Initialize or on a copy of an
    // empty object.
    if (paintPositions == nullptr)
        paintPositions = Transil::New<Transil::List<PaintPositionC*>>();
    auto* point = Transil::New<PaintPositionC>();
    // With a live parent the point and normal are stored in the parent's space. That lets Update
    // carry the paint along as the parent moves, turns or scales.
    if (IsLive(parent)) {
        point->parent = parent;
        point->initialPosition = parent->InverseTransformPoint(pos);
        point->initialNormal = parent->InverseTransformDirection(norm);
    } else {
        point->initialPosition = pos;
        point->initialNormal = norm;
    }
    point->color = c;
    point->position = point->initialPosition;
    paintPositions->Add(point);
    // positionLength mirrors the size of the list. The lookups wrap by it, so each change to the
    // list has to refresh it.
    positionLength = paintPositions->get_Count();
    MeadowC* manager = Load(MeadowC::reference);
    const int32_t most = manager != nullptr ? manager->paintMaxPositions : 10000;
    if (!exceedMaxStopsPaint && positionLength > most) {
        // Drops the oldest point, which shifts the remaining indexes down by one, so indexes
        // handed out earlier no longer match. With a limit of 3 and 3 points present, a fourth
        // makes 4, the front one goes, and the new point is returned as index 2.
        paintPositions->RemoveAt(0);
        positionLength = paintPositions->get_Count();
    }
    return positionLength - 1;
}

// Removes the points closer to pos than radius. The test is strict, so a point exactly at the
// radius stays and a radius of 0 removes nothing. The result tells whether at least one was
// removed.
bool PaintObjectC::Erase(Vector3 pos, float radius)
{
    if (paintPositions == nullptr || paintPositions->get_Count() == 0)
        return false;
    bool removed = false;
    // Going backwards keeps the indexes still to be visited valid after a removal.
    for (int32_t i = paintPositions->get_Count() - 1; i >= 0; --i) {
        PaintPositionC* point = paintPositions->get_Item(i);
        if (point != nullptr && Vector3::Distance(point->position, pos) < radius) {
            paintPositions->RemoveAt(i);
            removed = true;
        }
    }
    positionLength = paintPositions->get_Count();
    return removed;
}

// The index is taken as it is, without wrapping, so an index past the end removes nothing instead
// of hitting some other point. Later points move down by one.
bool PaintObjectC::Erase(int32_t index)
{
    if (paintPositions == nullptr || index < 0 || index >= positionLength || index >= paintPositions->get_Count())
        return false;
    paintPositions->RemoveAt(index);
    positionLength = paintPositions->get_Count();
    return true;
}

void PaintObjectC::ClearPaint()
{
    // A fresh list is made instead of emptying the old one, so code that still holds the old list
    // keeps its points. The brush and lastPaintPosition are not reset.
    paintPositions = Transil::New<Transil::List<PaintPositionC*>>();
    positionLength = 0;
}

// Common lookup for the getters and for Update. The wrapped index is checked against the real list
// size as well, and null means there is no such point, which each getter turns into its own
// default.
PaintPositionC* PaintObjectC::At(int32_t index)
{
    if (paintPositions == nullptr)
        return nullptr;
    const int32_t k = Wrap(index, positionLength);
    return k >= 0 && k < paintPositions->get_Count() ? paintPositions->get_Item(k) : nullptr;
}

Vector3 PaintObjectC::GetPosition(int32_t index)
{
    PaintPositionC* point = At(index);
    return point != nullptr ? point->position : Vector3{};
}
Color32 PaintObjectC::GetColor(int32_t index)
{
    PaintPositionC* point = At(index);
    return point != nullptr ? point->color : kWhite;
}
Vector3 PaintObjectC::GetNormal(int32_t index)
{
    PaintPositionC* point = At(index);
    // This is the normal as stored at painting time, so for a parented point it is in the parent's
    // space. GetRotation supplies the parent's rotation as of the last Update.
    return point != nullptr ? point->initialNormal : Vector3{};
}
VexilEngine::Transform* PaintObjectC::GetParent(int32_t index)
{
    PaintPositionC* point = At(index);
    return point != nullptr ? point->parent : nullptr;
}
Quaternion PaintObjectC::GetRotation(int32_t index)
{
    PaintPositionC* point = At(index);
    return point != nullptr ? point->parentRotation : Quaternion::get_identity();
}

// Moves only the points whose parent is still live; the others keep the position they last had.
// The list is checked in the loop condition, so a null list is simply skipped.
void PaintObjectC::Update()
{
    for (int32_t i = 0; paintPositions != nullptr && i < paintPositions->get_Count(); ++i) {
        PaintPositionC* point = paintPositions->get_Item(i);
        if (point != nullptr && IsLive(point->parent))
            Update(i);
    }
}

void PaintObjectC::Update(int32_t thisPosition)
{
    PaintPositionC* point = At(thisPosition);
    if (point == nullptr || !IsLive(point->parent))
        return;
    // The position is always worked out from the stored local point, never from the previous
    // result, so rounding errors don't add up over many updates.
    point->position = point->parent->TransformPoint(point->initialPosition);
    point->parentRotation = point->parent->get_rotation();
}

// Removes points painted without a parent as well as those whose parent has since gone, along with
// null entries.
void PaintObjectC::RemoveNonParented()
{
    // A null list starts the loop at -1, so it never runs. Going backwards means a removal does
    // not skip the next point.
    for (int32_t i = paintPositions != nullptr ? paintPositions->get_Count() - 1 : -1; i >= 0; --i) {
        PaintPositionC* point = paintPositions->get_Item(i);
        if (point == nullptr || !IsLive(point->parent))
            paintPositions->RemoveAt(i);
    }
    positionLength = paintPositions != nullptr ? paintPositions->get_Count() : 0;
}

// Single-point form: true means the point was removed, false that it has a live parent or doesn't
// exist. Unlike Erase, it wraps the index.
bool PaintObjectC::RemoveNonParented(int32_t thisPosition)
{
    if (paintPositions == nullptr)
        return false;
    const int32_t k = Wrap(thisPosition, positionLength);
    if (k < 0 || k >= paintPositions->get_Count())
        return false;
    PaintPositionC* point = paintPositions->get_Item(k);
    if (point != nullptr && IsLive(point->parent))
        return false;
    paintPositions->RemoveAt(k);
    positionLength = paintPositions->get_Count();
    return true;
}

// The copy has its own list, so adding or erasing in one does not affect the other, but the point
// objects in both lists are the same. A point moved by Update through one object is moved for
// both.
PaintObjectC* PaintObjectC::Clone()
{
    auto* copy = Transil::New<PaintObjectC>();
    // For an empty source no list is made here; Paint creates one when it is first needed.
    if (paintPositions != nullptr && paintPositions->get_Count() > 0) {
        copy->paintPositions = Transil::New<Transil::List<PaintPositionC*>>();
        for (int32_t i = 0; i < paintPositions->get_Count(); ++i)
            copy->paintPositions->Add(paintPositions->get_Item(i));
    }
    copy->positionLength = positionLength;
    copy->lastPaintPosition = lastPaintPosition;
    copy->spacing = spacing;
    copy->layerMask = layerMask;
    copy->collisionType = collisionType;
    copy->exceedMaxStopsPaint = exceedMaxStopsPaint;
    copy->initialized = initialized;
    // The brush is cloned, not shared, and a source without one gives the copy a new default
    // brush.
    copy->brush = brush != nullptr ? brush->Clone() : Transil::New<MeadowBrushC>();
    return copy;
}

}  // namespace Meadow

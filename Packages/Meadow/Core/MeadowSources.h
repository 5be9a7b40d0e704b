#pragma once
// The point sources of a particle system beside its transform: states (the opaque pixels of an image, or the
// vertices of a mesh), projections (an image's pixels cast as rays onto the physics world), world objects (a
// mesh's vertices), skinned world objects (a skinned mesh deformed on the CPU), and paint (points painted onto
// colliders, each glued to what it was painted on). Built and refreshed on the main thread; the calculation reads
// them through getters that wrap the index and answer a default for an empty source. Script-layer code.
#include "Packages/Meadow/Core/MeadowValues.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/Collections.h"

namespace Meadow {

enum class BRUSHDETAILC : int32_t { Perfect = 0, High = 1, Medium = 2, Low = 3 };

struct MeadowParticlesC;

using PointArray = Transil::Array<VexilEngine::Vector3>*;
using ColorArray = Transil::Array<VexilEngine::Color32>*;

// An index wrapped into [0, length); an index unchanged while the length is 0.
inline int32_t Wrap(int32_t index, int32_t length) { return length > 0 ? ((index % length) + length) % length : index; }
// The entry at a wrapped index, or the fallback when the array lacks it.
template <class T>
T WrappedAt(Transil::Array<T>* array, int32_t index, int32_t length, T fallback)
{
    const int32_t k = Wrap(index, length);
    return array != nullptr && k >= 0 && k < array->Length() ? (*array)[k] : fallback;
}

struct ParticleStateC : Transil::Object {
    TRANSIL_CLASS(ParticleStateC);
    TRANSIL_DECLARE_FIELD(ColorArray, color, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PointArray, position, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PointArray, normals, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, stateTexture, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, stateDepthmap, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, stateDepthmapStrength, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Mesh*, stateMesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::String*, stateName, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, stateScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, stateOffset, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, stateTransform, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, initialized, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, colorLength, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, positionLength, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Initialize();
    void ConstructParticles(VexilEngine::Texture2D* image, float scale, VexilEngine::Vector3 offset,
                            Transil::String* newStateName, VexilEngine::Transform* newStateTransform);
    void ConstructParticles(VexilEngine::Mesh* mesh, VexilEngine::Texture2D* texture, float scale,
                            VexilEngine::Vector3 offset, Transil::String* newStateName,
                            VexilEngine::Transform* newStateTransform);
    void ConstructParticles(VexilEngine::Mesh* mesh, float scale, VexilEngine::Vector3 offset,
                            Transil::String* newStateName, VexilEngine::Transform* newStateTransform);
    void SetDepthmap();
    // Any thread: white, the zero vector and (0, 0, 1) for a state without points.
    VexilEngine::Color32 GetColor(int32_t index);
    VexilEngine::Vector3 GetPosition(int32_t index);
    VexilEngine::Vector3 GetNormal(int32_t index);
    VexilEngine::Vector3 GetParentedPosition(int32_t thisPosition);
    ColorArray GetColors();
    PointArray GetPositions();
    PointArray GetNormals();
    void SetColor(int32_t index, VexilEngine::Color32 c);
    void SetPosition(int32_t index, VexilEngine::Vector3 v);
    void SetNormal(int32_t index, VexilEngine::Vector3 v);
    ParticleStateC* Clone();

private:
    void ConstructMesh(VexilEngine::Mesh* mesh, VexilEngine::Texture2D* texture, float scale,
                       VexilEngine::Vector3 offset, Transil::String* newStateName,
                       VexilEngine::Transform* newStateTransform);
};
using StateList = Transil::List<ParticleStateC*>*;

struct ParticleProjectionC : Transil::Object {
    TRANSIL_CLASS(ParticleProjectionC);
    TRANSIL_DECLARE_FIELD(ColorArray, sourceColors, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PointArray, sourcePositions, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PointArray, targetPositions, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PointArray, targetNormals, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<bool>*, hasProjected, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Transform*>*, targetParents, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, projectionTexture, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector2, projectionOrigin, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, projectionTransform, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Matrix4x4, projectionMatrix, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, projectionPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, projectionDirection, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Quaternion, projectionRotation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, projectionDistance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, projectionScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, projectionMask, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(COLLISIONTYPEC, collisionType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, minDepth, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, maxDepth, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, surfaceOffset, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, liveUpdate, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, hasRefreshed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, initialized, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, colorLength, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, positionLength, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Initialize();
    void Construct(VexilEngine::Texture2D* image, VexilEngine::Transform* transform);
    void UpdateSource();
    void Update();
    void Update(int32_t index);
    VexilEngine::Color32 GetColor(int32_t index);
    VexilEngine::Vector3 GetPosition(int32_t index);
    VexilEngine::Vector3 GetNormal(int32_t index);
    VexilEngine::Transform* GetParent(int32_t index);
    bool HasProjection(int32_t index);
    ParticleProjectionC* Clone();
};

struct WorldObjectBaseC : Transil::Object {
    TRANSIL_CLASS(WorldObjectBaseC);
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, gameObject, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, transform, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Rigidbody*, rigidbody, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::MeshFilter*, meshFilter, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Mesh*, mesh, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PointArray, vertexPositions, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PointArray, normals, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, updateNormals, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, cachedId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, initialized, .Flags(Transil::kFieldPublic));
};

struct WorldObject : WorldObjectBaseC {
    TRANSIL_CLASS(WorldObject);
    TRANSIL_DECLARE_FIELD(VexilEngine::Renderer*, renderer, .Flags(Transil::kFieldPublic));

    void Initialize();
    void Update();
    WorldObject* Clone();
};

struct SkinnedWorldObject : WorldObjectBaseC {
    TRANSIL_CLASS(SkinnedWorldObject);
    TRANSIL_DECLARE_FIELD(int32_t, downResolution, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::SkinnedMeshRenderer*, renderer, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Transform*>*, boneTransforms, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::BoneWeight>*, weights, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Matrix4x4>*, bindPoses, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Transil::Array<VexilEngine::Matrix4x4>*, boneMatrices, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PointArray, vertices, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PointArray, localVertices, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, isDoneThread, .Flags(Transil::kFieldPublic | Transil::kFieldNotSerialized));

    void Ctor();
    void Initialize();
    // Main thread.
    void MeshUpdate();
    void BoneUpdate();
    // Any thread: the vertices skinned from the bone matrices (a bone index outside the bones counts as weight 0;
    // arrays of different lengths use the shortest).
    void Update();
    // Main thread: the skinning as a job of its own on the pool, none while one is pending (isDoneThread clear);
    // the job skins unless isDoneThread was set meanwhile. With its system, the job takes its turn on the system
    // as the jobs that follow a calculation do (after the frame's calculation, holding the system's claim), so
    // its vertices serve the next frame's pass whatever the number of workers.
    void UpdateOnNewThread(MeadowParticlesC* owner = nullptr);
    // Main thread: a record built while its renderer had no mesh, whose renderer (or the first skinned mesh
    // renderer under its transform now) has one: built again, it becomes the source or target it was meant to be.
    bool MeshArrived();
    SkinnedWorldObject* Clone();
};

struct MeadowBrushC : Transil::Object {
    TRANSIL_CLASS(MeadowBrushC);
    TRANSIL_DECLARE_FIELD(VexilEngine::Texture2D*, texture, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, scale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(BRUSHDETAILC, detail, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, distance, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ColorArray, color, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, colorLength, .Flags(Transil::kFieldPublic));

    void Ctor();
    void SetTexture(VexilEngine::Texture2D* newTexture);
    void Construct();
    // White while the brush has no colours.
    VexilEngine::Color32 GetColor(int32_t index);
    void SetColor(VexilEngine::Color32 c, int32_t index);
    MeadowBrushC* Clone();
};

struct PaintPositionC : Transil::Object {
    TRANSIL_CLASS(PaintPositionC);
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, position, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Color32, color, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, parent, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, initialPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, initialNormal, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Quaternion, parentRotation, .Flags(Transil::kFieldPublic));

    void Ctor() { parentRotation = VexilEngine::Quaternion::get_identity(); }
};
using PaintPositions = Transil::List<PaintPositionC*>*;

struct PaintObjectC : Transil::Object {
    TRANSIL_CLASS(PaintObjectC);
    TRANSIL_DECLARE_FIELD(PaintPositions, paintPositions, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, positionLength, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::Vector3, lastPaintPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(COLLISIONTYPEC, collisionType, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, minDepth, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, maxDepth, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, spacing, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, layerMask, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(MeadowBrushC*, brush, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, exceedMaxStopsPaint, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, initialized, .Flags(Transil::kFieldPublic));

    void Ctor();
    void Initialize();
    bool Paint(VexilEngine::Ray ray, VexilEngine::Color32 color);
    int32_t Paint(VexilEngine::Vector3 pos, VexilEngine::Vector3 norm, VexilEngine::Transform* parent,
                  VexilEngine::Color32 color);
    bool Erase(VexilEngine::Vector3 pos, float radius);
    bool Erase(int32_t index);
    void ClearPaint();
    // Any thread: the zero vector, white, no parent and the identity for a paint without points.
    VexilEngine::Vector3 GetPosition(int32_t index);
    VexilEngine::Color32 GetColor(int32_t index);
    VexilEngine::Vector3 GetNormal(int32_t index);
    VexilEngine::Transform* GetParent(int32_t index);
    VexilEngine::Quaternion GetRotation(int32_t index);
    void Update();
    void Update(int32_t thisPosition);
    void RemoveNonParented();
    bool RemoveNonParented(int32_t thisPosition);
    PaintObjectC* Clone();

private:
    PaintPositionC* At(int32_t index);
};

}  // namespace Meadow

TRANSIL_DECLARE_ENUM(Meadow::BRUSHDETAILC);

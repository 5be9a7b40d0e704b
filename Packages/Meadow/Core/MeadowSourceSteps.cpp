// The main-thread side of the point sources: making world objects, skinned world objects, paint and projections
// for a system, removing a state, the manager's pixel reading, and the source's refresh in the preparation.
#include "Packages/Meadow/Core/Meadow.h"

#include "Runtime/ScriptingAPI/ApplicationClasses.h"
#include "Runtime/ScriptingAPI/InputClasses.h"

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Log.h"
#include "Platform/Transil/String.h"

#include <algorithm>

using VexilEngine::Color32;
using VexilEngine::Quaternion;
using VexilEngine::Vector3;

namespace Meadow {

namespace {

// What `read` gives of an image's pixels; none when the image cannot be read (logged once).
template <class Read>
Transil::Array<Color32>* ReadPixels(Read read)
{
    try {
        return read();
    } catch (Transil::ScriptException& e) {
        // A static in a function template exists once per instantiation, and each caller passes a
        // lambda of its own type, so each caller logs its own first failure.
        static bool s_Logged = false;
        if (!s_Logged) {
            s_Logged = true;
            Transil::LogError("The Meadow could not read the pixels of an image: %s",
                              Transil::DescribeException(e.Get()).c_str());
        }
        return nullptr;
    }
}

}  // namespace

// Gives null for a dead image, an unreadable one, or an empty one in bilinear mode, so callers
// have to check before they index. Without a manager the plain pixels are read.
Transil::Array<Color32>* MeadowC::GetPixels(VexilEngine::Texture2D* image)
{
    if (!IsLive(image))
        return nullptr;
    return ReadPixels([image]() -> Transil::Array<Color32>* {
        MeadowC* manager = Load(reference);
        if (manager != nullptr && manager->pixelFilterMode == PIXELMODEC::Bilinear) {
            const int32_t w = image->get_width(), h = image->get_height();
            if (w <= 0 || h <= 0)
                return nullptr;
            auto* pixels = Transil::Array<Color32>::New(w * h);
            // Fills row by row at x + w * y, the index a reader has to use. The sample points are
            // x / w, so a width of 4 reads at 0, 0.25, 0.5 and 0.75 and never at 1.
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    (*pixels)[x + w * y] = Color32::op_ImplicitFromColor(
                        image->GetPixelBilinear(float(x) / float(w), float(y) / float(h)));
            return pixels;
        }
        return image->GetPixels32();
    });
}

// An image that is dead or cannot be read also counts 0, which a caller cannot tell from an image
// without transparent pixels.
int32_t MeadowC::CountZeroAlphasInTexture(VexilEngine::Texture2D* image)
{
    Transil::Array<Color32>* pixels = IsLive(image) ? ReadPixels([image] { return image->GetPixels32(); }) : nullptr;
    int32_t zeros = 0;
    for (int32_t i = 0; pixels != nullptr && i < pixels->Length(); ++i)
        zeros += (*pixels)[i].a == 0 ? 1 : 0;
    return zeros;
}

namespace {

// The world object's filter's shared mesh, kept as its mesh; none without a filter or a mesh.
VexilEngine::Mesh* SharedMesh(WorldObject* object)
{
    if (object == nullptr || !IsLive(object->meshFilter))
        return nullptr;
    // Asked anew on each call, so a mesh exchanged on the filter is picked up. When the filter has
    // lost its mesh, the null is stored in the object as well.
    VexilEngine::Mesh* shared = object->meshFilter->get_sharedMesh();
    if (shared != object->mesh)
        object->mesh = shared;
    return IsLive(object->mesh) ? object->mesh : nullptr;
}

}  // namespace

// Writes the vertices through the object's transform, so they come out in world space. Without a
// mesh the caller's array stays as it was, old contents included.
void MeadowParticlesC::GetProceduralPosition(Transil::Array<Vector3>*& positions, WorldObject* object)
{
    VexilEngine::Mesh* mesh = SharedMesh(object);
    if (mesh == nullptr)
        return;
    Transil::Array<Vector3>* vertices = mesh->get_vertices();
    const int32_t n = vertices != nullptr ? vertices->Length() : 0;
    // The array is kept while the vertex count stays the same, which saves an allocation per call;
    // holders of the old array do not see the new one after a change of count.
    if (positions == nullptr || positions->Length() != n)
        positions = Transil::Array<Vector3>::New(n);
    for (int32_t i = 0; i < n; ++i)
        (*positions)[i] =
            IsLive(object->transform) ? object->transform->TransformPoint((*vertices)[i]) : (*vertices)[i];
}

// Normals, weights, bind poses and bones are gathered here on the calling thread, and only the
// skinning in Update goes to a job.
void MeadowParticlesC::GetPosition(SkinnedWorldObject* object, bool updateNormals)
{
    if (object == nullptr || !object->initialized || !IsLive(object->mesh))
        return;
    if (updateNormals)
        object->normals = object->mesh->get_normals();
    object->weights = object->mesh->get_boneWeights();
    object->bindPoses = object->mesh->get_bindposes();
    object->MeshUpdate();
    object->BoneUpdate();
    // Marked as busy before the job is queued: PrepareSource skips a frame while this flag is
    // false, so it cannot touch the object while the job has yet to run.
    Store(object->isDoneThread, false);
    MeadowC::RunAsync(nullptr, [object] { object->Update(); });
}

void SkinnedWorldObject::UpdateOnNewThread(MeadowParticlesC* owner)
{
    // A failed claim means that skinning is already under way, so a second request is dropped
    // instead of queued.
    if (!Claim(isDoneThread))
        return;
    SkinnedWorldObject* self = this;
    if (owner == nullptr) {
        // Without an owning system there is no turn to wait for, so the job starts as soon as a
        // worker takes it.
        MeadowC::RunAsync(nullptr, [self] {
            if (!Load(self->isDoneThread))
                self->Update();
        });
        return;
    }
    // The ticket is taken here, on the main thread after the frame's calculations were claimed: the job's turn
    // comes after the calculation that reads these vertices, as with 0 workers.
    const int32_t ticket = owner->TakeJobTicket();
    MeadowC::RunAsync(owner, [self, owner, ticket] {
        struct Done {
            SkinnedWorldObject* self;
            ~Done() { Store(self->isDoneThread, true); }  // a job that raises leaves the object to skin again
        } done{self};
        // Declared after the guard above and so destroyed before it: the turn ends first, and only
        // then is the object marked as done.
        MeadowParticlesC::JobTurn turn(owner, ticket);
        if (!Load(self->isDoneThread))
            self->Update();
    });
}

// True only for a record that was never initialized and whose renderer has a mesh by now.
// PrepareSource builds the record again on that answer, so an initialized one must give false or
// it would be rebuilt each frame. The known renderer is preferred, and the children are searched
// only when it is gone or has no mesh.
bool SkinnedWorldObject::MeshArrived()
{
    if (initialized || !IsLive(transform))
        return false;
    VexilEngine::SkinnedMeshRenderer* found =
        IsLive(renderer) && IsLive(renderer->get_sharedMesh())
            ? renderer
            : transform->GetComponentInChildren<VexilEngine::SkinnedMeshRenderer>();
    return IsLive(found) && IsLive(found->get_sharedMesh());
}

// Hands out the mesh's own vertices in its local space, unlike GetProceduralPosition, which
// transforms them. The caller's array is replaced only when there is a mesh.
void MeadowParticlesC::GetPosition(Transil::Array<Vector3>*& positions, WorldObject* object)
{
    if (VexilEngine::Mesh* mesh = SharedMesh(object))
        positions = mesh->get_vertices();
}

void MeadowParticlesC::GetNormals(Transil::Array<Vector3>*& normals, WorldObject* object)
{
    if (VexilEngine::Mesh* mesh = SharedMesh(object))
        normals = mesh->get_normals();
}

// The result is never null. Without a live transform or a mesh filter below it, the record comes
// back uninitialized and without a transform, so callers test its mesh or its initialized flag
// before use.
WorldObject* MeadowParticlesC::NewWorldObject(VexilEngine::Transform* meshTransform)
{
    auto* object = Transil::New<WorldObject>();
    if (!IsLive(meshTransform))
        return object;
    if (meshTransform->GetComponentInChildren<VexilEngine::MeshFilter>() == nullptr) {
        VexilEngine::Debug::Log(
            Transil::String::New(("Could not find a mesh in " + meshTransform->get_name()->ToUtf8() + ".").c_str()));
        return object;
    }
    object->transform = meshTransform;
    object->Initialize();
    return object;
}

SkinnedWorldObject* MeadowParticlesC::NewSkinnedWorldObject(VexilEngine::Transform* meshTransform)
{
    auto* object = Transil::New<SkinnedWorldObject>();
    if (!IsLive(meshTransform))
        return object;
    if (meshTransform->GetComponentInChildren<VexilEngine::SkinnedMeshRenderer>() == nullptr) {
        VexilEngine::Debug::Log(Transil::String::New(
            ("Could not find a skinned mesh in " + meshTransform->get_name()->ToUtf8() + ".").c_str()));
        return object;
    }
    object->transform = meshTransform;
    object->Initialize();
    return object;
}

// The resolution is set once the object has been built, so Initialize has already run without it.
// It is also kept on a record that found no mesh, and PrepareSource passes it on when it builds
// the record again.
SkinnedWorldObject* MeadowParticlesC::NewSkinnedWorldObject(VexilEngine::Transform* meshTransform,
                                                            int32_t downResolution)
{
    SkinnedWorldObject* object = NewSkinnedWorldObject(meshTransform);
    object->downResolution = downResolution;
    return object;
}

// The object is attached to the system before it is initialized and takes the place of the
// system's earlier paint. With a null system the caller alone holds it.
PaintObjectC* MeadowParticlesC::NewPaintObject(MeadowParticlesC* meadowParticles)
{
    auto* object = Transil::New<PaintObjectC>();
    if (meadowParticles != nullptr)
        meadowParticles->paint = object;
    object->Initialize();
    return object;
}

ParticleProjectionC* MeadowParticlesC::NewProjectionObject(MeadowParticlesC* meadowParticles)
{
    auto* object = Transil::New<ParticleProjectionC>();
    if (meadowParticles != nullptr)
        meadowParticles->projection = object;
    object->Initialize();
    return object;
}

// The active index steps back by one, but not below 0, before the entry is removed. With three
// states and index 2 active it becomes 1, which is still valid for the two that remain.
void MeadowParticlesC::RemoveState(int32_t i)
{
    if (states == nullptr || states->get_Count() == 0)
        return;
    const int32_t count = states->get_Count();
    activeState = std::max(Wrap(activeState, count) - 1, 0);
    if (ParticleStateC* state = states->get_Item(activeState))
        state->Initialize();
    if (i >= 0 && i < states->get_Count())
        states->RemoveAt(i);
}

// Refreshes the position, rotation and scale of the current source, and for some sources the
// direction and the mesh data. False tells the caller to skip this frame, either because the
// system is busy or because its source has nothing usable yet.
bool MeadowParticlesC::PrepareSource()
{
    VexilEngine::Transform* own = particleSystemTransform;
    // The refresh writes arrays a calculation reads: it runs only while no calculation or job holds the system,
    // else the system skips the frame.
    if (!Claim(isDoneThread))
        return false;
    // Gives the claim back on each of the many returns below. It has to come after the successful
    // claim: created earlier, it would free a flag that a running calculation holds.
    struct Release {
        MeadowParticlesC* system;
        ~Release() { Store(system->isDoneThread, true); }
    } release{this};
    // Position and rotation are taken in world space, but the scale is the local one, so scaling
    // of parents does not enter.
    auto take = [this](VexilEngine::Transform* from) {
        stPos = from->get_position();
        stRot = from->get_rotation();
        stSca = from->get_localScale();
    };
    switch (source) {
    case SOURCEC::Transform:
        // A dead transform leaves the last values in place, and the system goes on emitting from
        // there.
        if (IsLive(sourceTransform)) {
            take(sourceTransform);
            // In local space the particles already follow the system's own transform. Its position
            // and rotation would count twice, so both are reset while the scale stays.
            if (localSpace && sourceTransform == own) {
                stPos = Vector3::get_zero();
                stRot = Quaternion::get_identity();
            }
        }
        return true;
    case SOURCEC::Script:
        return true;
    case SOURCEC::State: {
        if (states == nullptr || states->get_Count() == 0)
            return false;
        // Wrap brings the index into the list's range, so an active state beyond the end still
        // picks an entry.
        ParticleStateC* state = states->get_Item(Wrap(activeState, states->get_Count()));
        if (state == nullptr)
            return false;
        if (IsLive(state->stateTransform)) {
            if (!state->initialized)
                state->Initialize();
            take(state->stateTransform);
            if (localSpace && (state->stateTransform->get_parent() == own || state->stateTransform == own)) {
                stPos = Vector3::get_zero();
                stRot = Quaternion::get_identity();
            }
        }
        stateOfPass = state;
        stateReadyForTextureColor = IsLive(state->stateTexture) && state->color != nullptr;
        return true;
    }
    case SOURCEC::WorldObject: {
        if (worldObject == nullptr || !IsLive(worldObject->gameObject))
            return false;
        // Another object put into the record shows by its instance id, since cachedId still
        // belongs to the object the record was built for.
        if (worldObject->gameObject->GetInstanceID() != worldObject->cachedId || !worldObject->initialized)
            worldObject = NewWorldObject(worldObject->gameObject->get_transform());
        // A rebuilt record may have found no mesh and then has no transform either, so this test
        // must come before the transform is read.
        if (!IsLive(worldObject->mesh))
            return false;
        take(worldObject->transform);
        if (localSpace) {
            stPos = Vector3::get_zero();
            stRot = Quaternion::get_identity();
        }
        // Set before Update runs, so the choice already applies to this frame's refresh.
        worldObject->updateNormals = worldObjectUpdateNormals;
        if (worldObjectUpdateVertices)
            worldObject->Update();
        return true;
    }
    case SOURCEC::SkinnedWorldObject: {
        if (skinnedWorldObject == nullptr)
            return false;
        // Built again for another object, and for its own once its renderer has the mesh it lacked (a record that
        // found none logged so once: it is not built again every frame).
        if (IsLive(skinnedWorldObject->gameObject) &&
            (skinnedWorldObject->gameObject->GetInstanceID() != skinnedWorldObject->cachedId ||
             skinnedWorldObject->MeshArrived()))
            skinnedWorldObject = NewSkinnedWorldObject(skinnedWorldObject->gameObject->get_transform(),
                                                       skinnedWorldObject->downResolution);
        // Worked out after the possible rebuild, so it describes the new record and not the one it
        // replaced.
        skinnedWorldObjectReady = IsLive(skinnedWorldObject->gameObject) && IsLive(skinnedWorldObject->mesh) &&
                                  skinnedWorldObject->initialized;
        // With one job for all skinned meshes, the system also waits for that shared job during
        // the manager's first automatic frames.
        MeadowC* manager = Load(MeadowC::reference);
        if (manager != nullptr && manager->skinnedMeshThreadMethod == ThreadMethodComponent::OneForAll &&
            manager->IsFirstUnsafeAutomaticFrames() && !manager->IsDoneThreadSkinnedMeshes())
            return false;
        // The mesh and bone data written below are read by the skinning job, so the frame is
        // skipped while that job has not finished.
        if (!skinnedWorldObjectReady || !Load(skinnedWorldObject->isDoneThread))
            return false;
        take(skinnedWorldObject->transform);
        stDir = skinnedWorldObject->transform->TransformDirection(overflowOffset);
        skinnedWorldObject->updateNormals = worldObjectUpdateNormals;
        // Held to at least 1, because a rate of 0 would divide by zero in the remainder. A rate of
        // 3 refreshes in frames 0, 3 and 6; in the frames between, the system goes on with the
        // bones it has.
        const int32_t rate = std::max(MeadowC::skinnedUpdateRate, 1);
        if (VexilEngine::Time::get_frameCount() % rate == 0) {
            if (worldObjectUpdateVertices)
                skinnedWorldObject->MeshUpdate();
            skinnedWorldObject->BoneUpdate();
        }
        return true;
    }
    case SOURCEC::Paint:
        if (paint == nullptr)
            paint = Transil::New<PaintObjectC>();
        // The frame that initializes the paint is given up, and emission can start in the next
        // one.
        if (!paint->initialized) {
            paint->Initialize();
            return false;
        }
        take(own);
        // Nothing has been painted yet, so there is no position to emit from.
        if (paint->positionLength <= 0)
            return false;
        // Runs over each slot of the particle cache, so the cost grows with the size of the system
        // and not with the number of painted points.
        for (int32_t j = 0; particleCache != nullptr && j < particleCache->Length(); ++j)
            paint->Update(j);
        return true;
    case SOURCEC::Projection: {
        if (projection == nullptr || !IsLive(projection->projectionTexture) || !IsLive(projection->projectionTransform))
            return false;
        if (!projection->initialized)
            projection->Initialize();
        take(projection->projectionTransform);
        // A projection is worked out in world space, so a local system is switched over for good:
        // localSpace stays false, and later frames pass this by.
        if (localSpace && quorvaneParticleSystem != nullptr) {
            quorvaneParticleSystem->set_simulationSpace(VexilEngine::ParticleSystemSimulationSpace::World);
            localSpace = false;
        }
        // Reads the texture and projects when nothing has been refreshed yet, or in each frame
        // with liveUpdate. The source is updated before the projection that uses it.
        if (!(projection->hasRefreshed && !projection->liveUpdate)) {
            projection->UpdateSource();
            projection->Update();
            stDir = projection->projectionTransform->TransformDirection(overflowOffset);
            projection->hasRefreshed = true;
        }
        return true;
    }
    }
    // Reached only when the source holds a value that has no case above.
    return false;
}

}  // namespace Meadow

#pragma once
// The Meadow manager (MeadowC): one scene component that owns the list of particle systems, keeps the package's
// clock, drives every system's main-thread steps once per frame and dispatches their calculations inline or onto
// the script runtime's thread pool; and its static facade (creating systems, scripted emission, per-system
// operations and lookups). Script-layer code: it reaches the engine through the scripting API only.
#include "Packages/Meadow/Core/MeadowParticles.h"

#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/Threading.h"

#include <vector>

namespace Meadow {

using SystemArray = Transil::Array<MeadowParticlesC*>*;

struct MeadowC : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MeadowC);
    TRANSIL_DECLARE_FIELD(SystemList, particleSystems, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, paintMaxPositions, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, calculate, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(PIXELMODEC, pixelFilterMode, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, autoGroup, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, buildZeroAlphaPixels, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, drawGizmos, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, drawSourcePositions, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, showQuorvane, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, paintToolbox, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, showSnapshotsInHierarchy, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, drawWireframe, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(float, collisionPlaneScale, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ThreadMethod, threadMethod, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ThreadMethodComponent, skinnedMeshThreadMethod, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ThreadMethodComponent, turbulenceThreadMethod, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(int32_t, maxThreads, .Flags(Transil::kFieldPublic));
    // The version's suffix and the editor's repaint request: stored and shown, read by nothing at run time.
    TRANSIL_DECLARE_FIELD(Transil::String*, specialVersion, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, triggerSceneRepaint, .Flags(Transil::kFieldPublic));
    // The manager's own transform and game object, taken again at each enabling (a stored value is not read).
    TRANSIL_DECLARE_FIELD(VexilEngine::Transform*, referenceTransform, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(VexilEngine::GameObject*, referenceGameObject, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(ManipulatorList, manipulators, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(bool, isDoneThread, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, isDoneThreadLocal, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, isDoneThreadSkinned, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, isDoneThreadTurbulence, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, isDoneThreadGlobalManipulators,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, threads, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Object*, locker, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(Transil::Object*, lockerLocal, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, frameCount, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, isReady, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, hasActiveParticleSystems,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, hasLocalNoThreads, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, hasLocalOnePerSystem, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, hasLocalOneForAll, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, hasActiveSkinnedMeshes, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, hasActiveTurbulence, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, isFirstUnsafeAutomaticFrames,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(int32_t, threadAggregatorRuns, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(ThreadMethod, previousThreadMethod,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(ThreadMethodComponent, previousSkinnedMeshThreadMethod,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(ThreadMethodComponent, previousTurbulenceThreadMethod,
                          .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));
    TRANSIL_DECLARE_FIELD(bool, loggedMissingResource, .Flags(Transil::kFieldPrivate | Transil::kFieldNotSerialized));

    // The package-wide statics (C++ only; the clock is read by the pool's workers through Load).
    static int32_t meshQuantity;
    static int32_t particlesQuantity;
    static const char* const version;
    static float globalTime;
    static float lastTimeUpdated;
    static float globalDeltaTime;
    static float globalTimescale;
    static VexilEngine::Vector3 initialTargetPosition;
    static int32_t skinnedUpdateRate;
    static float collisionSleepVelocity;
    static int32_t unsafeAutomaticThreadFrames;
    static MeadowC* reference;  // static data: scanned by the collector
    static int32_t processorCount;
    static int32_t activeThreads;
    static Transil::Random* random;
    // Tests ask the manager to wait for its jobs at the start of each Update as on the virtual clock.
    static bool waitForJobs;
    // The manager's callbacks of the events that send to it (static data: scanned by the collector).
    static ParticleCallbacks particleEventBirth;
    static ParticleCallbacks particleEventDeath;
    static ParticleCallbacks particleEventCollision;
    static ParticleCallbacks particleEventTime;
    // Whether each callback had a subscriber when the manager last looked (CheckEvents, at its enabling and each
    // frame): a send goes to the callback only then, so a subscriber added during a frame hears from the next.
    static bool particleEventBirthInitialized;
    static bool particleEventDeathInitialized;
    static bool particleEventCollisionInitialized;
    static bool particleEventTimeInitialized;
    static void CheckEvents();
    // Any thread.
    static void SendParticleEventBirth(MeadowEventParticle* eventParticle)
    {
        if (Load(particleEventBirthInitialized))
            particleEventBirth.Raise(eventParticle);
    }
    static void SendParticleEventDeath(MeadowEventParticle* eventParticle)
    {
        if (Load(particleEventDeathInitialized))
            particleEventDeath.Raise(eventParticle);
    }
    static void SendParticleEventCollision(MeadowEventParticle* eventParticle)
    {
        if (Load(particleEventCollisionInitialized))
            particleEventCollision.Raise(eventParticle);
    }
    static void SendParticleEventTime(MeadowEventParticle* eventParticle)
    {
        if (Load(particleEventTimeInitialized))
            particleEventTime.Raise(eventParticle);
    }

    void Ctor();
    void OnEnable();
    void Start();
    void Update();
    void OnDestroy();
    Transil::Enumerator InitializeMeadow();
    void ThreadAggregator();
    bool HasEnabledGlobalManipulators();
    bool IsDoneThread() { return Load(isDoneThread); }
    bool IsDoneThreadTurbulence() { return Load(isDoneThreadTurbulence); }
    bool IsDoneThreadSkinnedMeshes() { return Load(isDoneThreadSkinned); }
    bool IsDoneThreadGlobalManipulators() { return Load(isDoneThreadGlobalManipulators); }
    bool IsFirstUnsafeAutomaticFrames() { return isFirstUnsafeAutomaticFrames; }

    static bool IsReady();
    static void SetTime();
    static void TimeReset();
    // Back to the state before any manager ran (tests).
    static void ResetStatics();

    // Queues the work on the script runtime's pool, counted until it ends however it ends; a raise is logged
    // once, naming the system's game object (or the manager). Captures are copied to the collected heap.
    template <class Work>
    static void RunAsync(MeadowParticlesC* system, Work work)
    {
        QueueJob(Transil::NewDelegateFromLambda<Transil::WaitCallback>([work](Transil::Object*) { work(); }), system,
                 false);
    }
    // A system's background pass (count rebuild, lifetime timing, emission): queued as RunAsync, but run here and
    // now when the frames wait for the jobs, so that what the rest of the frame sees does not hang on the
    // workers' timing.
    template <class Work>
    static void RunBackground(MeadowParticlesC* system, Work work)
    {
        QueueJob(Transil::NewDelegateFromLambda<Transil::WaitCallback>([work](Transil::Object*) { work(); }), system,
                 WaitsForJobs());
    }
    static void QueueJob(Transil::WaitCallback* job, MeadowParticlesC* system, bool runHere);
    // The frames wait for the jobs (the virtual clock, or tests).
    static bool WaitsForJobs();
    // Main-thread operations on a system's arrays (scripted emission) first let its jobs end when the frames wait
    // for them, so that they come after this frame's calculation whatever the workers' timing.
    static void Settle();
    // Waits until every job the package queued has ended (on the virtual clock, and when tests ask).
    static void WaitForJobs();
    // A job waiting for its turn on a system calculates a system of the last Automatic dispatch that no group's job
    // has reached yet (work queued before it); false when none is left.
    static bool HelpWithCalculations();
    static int32_t OutstandingJobs();
    // Every job queued since ResetStatics (the dispatch's tests count them).
    static int32_t QueuedJobs();
    static int32_t ActiveThreads() { return Load(activeThreads); }
    static int32_t ProcessorCount() { return processorCount; }

    // Helpers.
    // An image's pixels, row after row (bilinear samples at the pixel corners when the manager asks for them); none
    // for a missing or unreadable image (the latter logged once).
    static Transil::Array<VexilEngine::Color32>* GetPixels(VexilEngine::Texture2D* image);
    static VexilEngine::Vector3 Offset(MEADOWORIGINC origin, int32_t imageWidth, int32_t imageHeight, float meshScale);
    static Vectors RandomVector3(int32_t length, VexilEngine::Vector3 min, VexilEngine::Vector3 max);
    static Floats RandomFloat(int32_t length, float min, float max);
    static void ShuffleArray(Floats array);
    static void ShuffleArray(Ints array);
    static int32_t Largest(Ints compare);
    // The pixels of the image whose alpha is 0 (0 for a missing or unreadable image).
    static int32_t CountZeroAlphasInTexture(VexilEngine::Texture2D* image);
    // The group sizes of the Automatic split of count systems over threads groups.
    static std::vector<int32_t> GroupSizes(int32_t count, int32_t threads);

    // Creating systems.
    static VexilEngine::GameObject* ResourceInstantiate(Transil::String* n);
    static MeadowParticlesC* Particle();
    // A new system built by code, named after the count of systems made.
    static MeadowParticlesC* ParticleNew();
    // Systems of image states or mesh states; the short forms take the default name, the origin, no turn, no
    // offset, scale 1 and no material (a renderer without one gets a new material of the default shader).
    static MeadowParticlesC* Particle(VexilEngine::Texture2D* image, Transil::String* name,
                                      VexilEngine::Vector3 position, VexilEngine::Quaternion rotation,
                                      VexilEngine::Vector3 offset, float particleSize, float scale,
                                      VexilEngine::Material* material);
    static MeadowParticlesC* Particle(VexilEngine::Texture2D* image);
    static MeadowParticlesC* Particle(Transil::Array<VexilEngine::Texture2D*>* images, Transil::String* name,
                                      VexilEngine::Vector3 position, VexilEngine::Quaternion rotation,
                                      VexilEngine::Vector3 offset, float particleSize, float scale,
                                      VexilEngine::Material* material);
    static MeadowParticlesC* Particle(Transil::Array<VexilEngine::Texture2D*>* images);
    static MeadowParticlesC* Particle(VexilEngine::Mesh* mesh, VexilEngine::Texture2D* texture, Transil::String* name,
                                      VexilEngine::Vector3 position, VexilEngine::Quaternion rotation,
                                      float particleScale, VexilEngine::Vector3 offset,
                                      VexilEngine::Material* material);
    static MeadowParticlesC* Particle(VexilEngine::Mesh* mesh, VexilEngine::Texture2D* texture);
    static MeadowParticlesC* Particle(Transil::Array<VexilEngine::Mesh*>* meshes,
                                      Transil::Array<VexilEngine::Texture2D*>* textures, Transil::String* name,
                                      VexilEngine::Vector3 position, VexilEngine::Quaternion rotation,
                                      float particleScale, Transil::Array<VexilEngine::Vector3>* offsets,
                                      VexilEngine::Material* material);
    static MeadowParticlesC* Particle(Transil::Array<VexilEngine::Mesh*>* meshes,
                                      Transil::Array<VexilEngine::Texture2D*>* textures);
    static MeadowParticlesC* InstantiatePreset(Transil::String* presetName);
    // The manager, found or made from the resource "Meadow Manager"; none (logged once) without the resource.
    static MeadowC* EnsureReference();

    // Scripted emission.
    static int32_t Emit(MeadowParticlesC* system);
    static int32_t Emit(MeadowParticlesC* system, VexilEngine::Vector3 position, VexilEngine::Vector3 normal,
                        VexilEngine::Color color);
    static void Emit(MeadowParticlesC* system, bool setEmission);

    // Forwards of the per-system operations.
    static void SetParticleCount(MeadowParticlesC* system, int32_t amount);
    static void SetLifetime(MeadowParticlesC* system, float time);
    static void Emission(MeadowParticlesC* system, bool emit) { Emission(system, emit, false); }
    static void Emission(MeadowParticlesC* system, bool emit, bool restEmission);
    static void RefreshScatter(MeadowParticlesC* system);
    static void SetColor(MeadowParticlesC* system, VexilEngine::Color color);
    static void SetAlpha(MeadowParticlesC* system, float alpha);
    static void SetSize(MeadowParticlesC* system, float size);
    static void Translate(MeadowParticlesC* system, VexilEngine::Vector3 direction);
    static void SetMaterial(MeadowParticlesC* system, VexilEngine::Material* material);
    static void Clear(MeadowParticlesC* system);
    static void Destroy(MeadowParticlesC* system);
    static void SetInitialTargetPosition(MeadowParticlesC* system, VexilEngine::Vector3 position);
    static void SetColor(MeadowParticlesC* system, int32_t to);
    static void Add(MeadowParticlesC* system, ParticleStateC* state);
    static void Add(MeadowParticlesC* system, VexilEngine::Texture2D* image, float scale, VexilEngine::Vector3 offset,
                    Transil::String* stateName);
    static void Add(MeadowParticlesC* system, VexilEngine::Texture2D* image, float scale, VexilEngine::Vector3 offset,
                    Transil::String* stateName, VexilEngine::Transform* stateTransform);
    static void Add(MeadowParticlesC* system, VexilEngine::Texture2D* image, VexilEngine::Texture2D* depthmap,
                    float depthmapStrength, float scale, VexilEngine::Vector3 offset, Transil::String* stateName);
    static void Add(MeadowParticlesC* system, VexilEngine::Texture2D* image, VexilEngine::Texture2D* depthmap,
                    float depthmapStrength, float scale, VexilEngine::Vector3 offset, Transil::String* stateName,
                    VexilEngine::Transform* stateTransform);
    // Mesh states (MeshParticles), with or without a state transform.
    static void Add(MeadowParticlesC* system, VexilEngine::Mesh* mesh, float scale, VexilEngine::Vector3 offset,
                    Transil::String* stateName);
    static void Add(MeadowParticlesC* system, VexilEngine::Mesh* mesh, float scale, VexilEngine::Vector3 offset,
                    Transil::String* stateName, VexilEngine::Transform* stateTransform);
    static void Add(MeadowParticlesC* system, VexilEngine::Mesh* mesh, VexilEngine::Texture2D* texture, float scale,
                    VexilEngine::Vector3 offset, Transil::String* stateName);
    static void Add(MeadowParticlesC* system, VexilEngine::Mesh* mesh, VexilEngine::Texture2D* texture, float scale,
                    VexilEngine::Vector3 offset, Transil::String* stateName, VexilEngine::Transform* stateTransform);
    static void GetPosition(struct SkinnedWorldObject* skinnedWorldObject, bool updateNormals);
    static void GetPosition(Transil::Array<VexilEngine::Vector3>*& positions, struct WorldObject* worldObject);
    static void GetNormals(Transil::Array<VexilEngine::Vector3>*& normals, struct WorldObject* worldObject);
    static MeadowColliderC* AddCollider(MeadowParticlesC* system);
    static MeadowColliderC* AddCollider(MeadowParticlesC* system, VexilEngine::Transform* transform);
    // Source objects (the names of the source records are the types' own: spelled with `struct` here).
    static struct WorldObject* WorldObject(VexilEngine::Transform* meshTransform);
    static struct SkinnedWorldObject* SkinnedWorldObject(VexilEngine::Transform* meshTransform);
    static ParticleProjectionC* ParticleProjection(MeadowParticlesC* system);
    static PaintObjectC* PaintObject(MeadowParticlesC* system);
    static int32_t Paint(MeadowParticlesC* system, VexilEngine::Vector3 position, VexilEngine::Vector3 normal,
                         VexilEngine::Transform* parent, VexilEngine::Color32 color);
    static int32_t Paint(PaintObjectC* paintObject, VexilEngine::Vector3 position, VexilEngine::Vector3 normal,
                         VexilEngine::Transform* parent, VexilEngine::Color32 color);
    static bool Erase(MeadowParticlesC* system, VexilEngine::Vector3 position, float radius);
    static bool Erase(PaintObjectC* paintObject, VexilEngine::Vector3 position, float radius);
    static bool Erase(MeadowParticlesC* system, int32_t index);
    static void ClearPaint(MeadowParticlesC* system);
    static int32_t GetPaintPositionLength(MeadowParticlesC* system);

    // Lookups: an index is taken modulo the count; a negative index, an empty list or entry give none.
    static MeadowParticlesC* GetParticles(int32_t i);
    static ManipulatorObjectC* GetManipulator(int32_t i);
    static ManipulatorObjectC* GetManipulator(int32_t i, MeadowParticlesC* system);
    static MeadowEventC* GetEvent(int32_t i, MeadowParticlesC* system);
    // New manipulators, global or of the system; with a transform only: an attractor on every layer, of size and
    // strength 1.
    static ManipulatorObjectC* ManipulatorObject(MANIPULATORTYPEC type, int32_t affects,
                                                 VexilEngine::Transform* manipulatorTransform, float size,
                                                 float strength);
    static ManipulatorObjectC* ManipulatorObject(MANIPULATORTYPEC type, int32_t affects,
                                                 VexilEngine::Transform* manipulatorTransform, float size,
                                                 float strength, MeadowParticlesC* system);
    static ManipulatorObjectC* ManipulatorObject(VexilEngine::Transform* manipulatorTransform);
    static ManipulatorObjectC* ManipulatorObject(VexilEngine::Transform* manipulatorTransform,
                                                 MeadowParticlesC* system);
    static Transil::List<MeadowEventParticle*>* GetManipulatorParticles(int32_t manipulator, MeadowParticlesC* system);
    static Transil::List<MeadowEventParticle*>* GetManipulatorParticles(int32_t manipulator);
    static MeadowEventC* CreateEvent();
    static MeadowEventC* CreateEvent(MeadowParticlesC* system);
    static void RemoveEvent(int32_t i, MeadowParticlesC* system);
};

}  // namespace Meadow

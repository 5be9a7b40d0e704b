#pragma once
// A Meadow particle system (MeadowParticlesC): a scene component beside an engine ParticleSystem that computes
// every particle into its own arrays (MeadowCache) and hands the engine the particle records once per frame. The
// component's settings and run-time state, its life cycle and main-thread steps (MeadowParticles.cpp), the count
// rebuild and lifetime timing (MeadowTiming.cpp), scripted emission and the per-system operations
// (MeadowEmission.cpp), and the calculation pass with its source, rebirth and random steps (MeadowCalculation.cpp).
// Script-layer code: it reaches the engine through the scripting API only.
#include "Packages/Meadow/Core/MeadowCollisions.h"
#include "Packages/Meadow/Core/MeadowManipulators.h"
#include "Packages/Meadow/Core/MeadowSnapshots.h"
#include "Packages/Meadow/Core/MeadowSources.h"
#include "Packages/Meadow/Core/MeadowTurbulence.h"
#include "Packages/Meadow/Core/MeadowValues.h"

#include "Runtime/ScriptingAPI/ColorTypes.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/ParticleAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Coroutine.h"
#include "Platform/Transil/Random.h"

#include <cstdint>
#include <string>

namespace Meadow {

struct MeadowC;
struct MeadowParticlesC;

using Floats = Transil::Array<float>*;
using Bools = Transil::Array<bool>*;
using Ints = Transil::Array<int32_t>*;
using Vectors = Transil::Array<VexilEngine::Vector3>*;
using Colors = Transil::Array<VexilEngine::Color32>*;
using Particles = Transil::Array<VexilEngine::ParticleSystem::Particle>*;
using GradientList = Transil::List<MeadowGradientC*>*;
using SystemList = Transil::List<MeadowParticlesC*>*;
using ManipulatorList = Transil::List<ManipulatorObjectC*>*;

// One array per particle attribute, all indexed by particle index; a new cache has none.
struct MeadowCache : Transil::Object {
    TRANSIL_CLASS(MeadowCache);
    TRANSIL_DECLARE_FIELD(Floats, initialSize, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Floats, size, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Floats, rotation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Floats, life, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Floats, lifetimeSubtraction, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Floats, birth, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Floats, birthDelay, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Floats, death, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Bools, emission, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Bools, rebirth, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Floats, lifetimeOffset, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Vectors, velocity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Vectors, initialVelocity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Vectors, initialLocalVelocity, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Vectors, position, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Vectors, targetPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Vectors, targetDirection, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Vectors, previousTargetPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Vectors, previousParticlePosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Vectors, collisionParticlePosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Vectors, localSpaceMovementCompensation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Vectors, scatterPosition, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Floats, initialRotation, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Floats, rotationSpeed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Colors, color, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Colors, scriptedColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Colors, initialColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Ints, lifetimeColorId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Bools, noForce, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Bools, isNonBirthed, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Bools, isFirstLoop, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Bools, simulate, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Bools, changedByProperty, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Bools, changedByPropertyColor, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Bools, changedByPropertyColorLerp, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Bools, changedByPropertyColorKeepAlpha, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Bools, changedByPropertySize, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Bools, changedByPropertyTarget, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Bools, changedByPropertyDeath, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Ints, propertyTarget, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Ints, propertyId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Ints, propertyColorId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Ints, manipulatorId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Ints, excludeFromManipulatorId, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Bools, isMasked, .Flags(Transil::kFieldPublic));
    TRANSIL_DECLARE_FIELD(Floats, maskAlpha, .Flags(Transil::kFieldPublic));

    // A copy of every array, all cut to the shortest one, every number finite.
    MeadowCache* Clone();
};

// The colours a large system's passes have read from its lifetime gradient, by the gradient's time quantised to
// 1/65535 (the gradient answers one colour of whole bytes for each): valid for the gradient and keys it was filled
// from (MeadowCalculation.cpp).
struct MeadowColorTable : Transil::Object {
    TRANSIL_CLASS(MeadowColorTable);
    VexilEngine::Gradient* gradient;
    Transil::Array<VexilEngine::GradientColorKey>* colorKeys;
    Transil::Array<VexilEngine::GradientAlphaKey>* alphaKeys;
    Transil::Array<uint32_t>* colors;  // a packed colour per time (r in the low byte)
    Transil::Array<uint32_t>* known;   // a bit per time: its colour was read
    bool usable;                       // false once the gradient answered a colour that is not whole bytes
};

// Flags and clocks that the main thread and the pool's workers both touch are read and written whole through
// these (acquire and release): a worker that finds a flag set also sees what was written before it.
template <class T>
T Load(const T& field)
{
    T value;
    __atomic_load(&field, &value, __ATOMIC_ACQUIRE);
    return value;
}
template <class T>
void Store(T& field, T value)
{
    __atomic_store(&field, &value, __ATOMIC_RELEASE);
}
// An array of exactly n elements.
template <class A>
bool Fits(A* array, int32_t n)
{
    return array != nullptr && array->Length() == n;
}
// An engine object that lives (not null, not destroyed).
inline bool IsLive(VexilEngine::Object* object) { return VexilEngine::Object::op_Implicit(object); }

// Claims a flag that reads true by turning it false; only the caller that turned it calculates.
inline bool Claim(bool& doneFlag)
{
    // Read first: a job polling for its turn only reads the line, never takes it from the pass that owns it.
    bool expected = true;
    return Load(doneFlag) &&
           __atomic_compare_exchange_n(&doneFlag, &expected, false, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
}

struct MeadowParticlesC;
// Claims a system ready for this frame's calculation; the claim also spends the frame's readiness, so no later
// dispatch step of the same frame calculates it again.
bool ClaimForFrame(MeadowParticlesC* system);

struct MeadowParticlesC : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(MeadowParticlesC);
    SOURCEC source;
    int32_t activeState;
    bool emit;
    bool loop;
    bool clearParticlesOnEmissionStop;
    bool disableOnDone;
    ONDONE disableOnDoneRoutine;
    int32_t updateRate;
    bool calculate;
    bool calculateDeltaMovement;
    float deltaMovementStrength;
    bool worldObjectUpdateVertices;
    bool worldObjectUpdateNormals;
    int32_t nearestNeighborOrigin;
    int32_t particleCount;
    float emissionRate;
    OVERFLOWMODEC overflowMode;
    VexilEngine::Vector3 overflowOffset;
    bool applySourceScatter;
    VexilEngine::Vector3 sourceScatterMin;
    VexilEngine::Vector3 sourceScatterMax;
    SORTINGC sorting;
    VexilEngine::AnimationCurve* lifetimeSorting;
    float sizeMin;
    float sizeMax;
    float scale;
    float initialRotationMin;
    float initialRotationMax;
    float rotationSpeedMin;
    float rotationSpeedMax;
    bool rotateTowardsDirection;
    VexilEngine::Vector3 rotationNormal;
    VALUEMETHOD lifetimeValueMethod;
    float lifetime;
    float lifetimeMin;
    float lifetimeOffset;
    bool applyLifetimeSize;
    VexilEngine::AnimationCurve* lifetimeSize;
    bool onlySourcePositioning;
    bool onlyLifetimePositioning;
    Vector3AnimationCurveC* lifetimePositioning;
    bool applyLifetimePositioningTimeScale;
    bool applyLifetimePositioningPositionScale;
    VexilEngine::AnimationCurve* lifetimePositioningTimeScale;
    VexilEngine::AnimationCurve* lifetimePositioningPositionScale;
    float lifetimePositioningScale;
    bool lifetimePositioningUsesSourceDirection;
    bool applyLifetimeVelocity;
    Vector3AnimationCurveC* lifetimeVelocity;
    float lifetimeVelocityScale;
    bool applyInitialVelocity;
    VexilEngine::Vector3 initialVelocityMin;
    VexilEngine::Vector3 initialVelocityMax;
    bool applyInitialLocalVelocity;
    VexilEngine::Vector3 initialLocalVelocityMin;
    VexilEngine::Vector3 initialLocalVelocityMax;
    bool applyInitialVelocityShape;
    Vector3AnimationCurveC* initialVelocityShape;
    float initialVelocityShapeScale;
    bool applyVelocityBending;
    VexilEngine::Vector3 velocityBending;
    VELOCITYBENDINGTYPEC velocityBendingType;
    VexilEngine::Vector3 gravity;
    float maxVelocity;
    MeadowAxisConstraintsC* axisConstraints;
    float damping;
    float velocityScale;
    VexilEngine::Gradient* lifetimeColor;
    GradientList lifetimeColors;
    ManipulatorList manipulators;
    COLORSOURCEC colorSource;
    bool sourceUsesLifetimeAlpha;
    bool applyLocalSpaceMovementCompensation;
    bool applyRandomSizeOnRebirth;
    bool applyRandomInitialVelocityOnRebirth;
    bool applyRandomRotationOnRebirth;
    bool applyRandomScatterOnRebirth;
    bool applyInitialColorOnRebirth;
    bool applyRandomLifetimeOnRebirth;
    bool pauseCalculationWhenInvisible;
    bool forceVisibilityWhenOutOfFrustrum;
    bool syncPositionsOnMainThread;
    bool applyLockPosition;
    bool applyLockRotation;
    bool applyLockScale;
    bool lockPositionIsLocal;
    bool lockRotationIsLocal;
    VexilEngine::Vector3 lockPosition;
    VexilEngine::Vector3 lockRotation;
    VexilEngine::Vector3 lockScale;
    bool applyMovementCompensationLifetimeStrength;
    VexilEngine::AnimationCurve* movementCompensationLifetimeStrength;
    int32_t particleMask;
    float particleMaskTime;
    float stretchSpeed;
    VexilEngine::Vector3 stretchStartDirection;
    bool applyLifetimeStretching;
    VexilEngine::AnimationCurve* stretchLifetime;
    ThreadMethodLocal threadMethod;
    int32_t scriptedEmissionIndex;
    VexilEngine::Vector3 scriptedEmissionPosition;
    VexilEngine::Vector3 scriptedEmissionVelocity;
    VexilEngine::Color scriptedEmissionColor;
    bool collision;
    bool affectRigidbodies;
    float mass;
    float collisionRadius;
    float lifetimeLoss;
    float bounciness;
    VexilEngine::Vector3 bounceRandomMin;
    VexilEngine::Vector3 bounceRandomMax;
    COLLISIONTYPEC collisionType;
    float minCollisionDepth;
    float maxCollisionDepth;
    int32_t collisionMask;
    ColliderList colliders;
    StateList states;
    ParticleProjectionC* projection;
    WorldObject* worldObject;
    SkinnedWorldObject* skinnedWorldObject;
    PaintObjectC* paint;
    // The active state as the preparation took it (the pass reads this one, never the list).
    ParticleStateC* stateOfPass;
    SnapshotList snapshots;
    MeadowCache* snapshotData;
    VexilEngine::Transform* sourceTransform;
    MeadowCache* meadowCache;
    Particles particleCache;
    bool loadFromStart;
    int32_t loadFrom;
    bool loadTransition;
    TRANSITIONTYPEC loadTransitionType;
    float loadTransitionTime;
    float timeOfSnapshot;
    bool isSnapshot;
    VexilEngine::ParticleSystem* quorvaneParticleSystem;
    int32_t particleSystemId;
    VexilEngine::GameObject* particleSystemGameObject;
    VexilEngine::Transform* particleSystemTransform;
    VexilEngine::Renderer* particleSystemRenderer;
    VexilEngine::ParticleSystemRenderer* particleSystemRenderer2;
    SystemList eventControlledBy;
    TURBULENCETYPE turbulenceType;
    float turbulenceStrength;
    float turbulenceScale;
    float turbulenceTimeScale;
    bool turbulenceApplyLifetimeStrength;
    VexilEngine::AnimationCurve* turbulenceLifetimeStrength;
    bool isReadyForThreadedCalculations;
    bool inTransition;
    int32_t previousParticleCount;
    float previousEmissionRate;
    bool cameFromNonCalculatedFrame;
    bool cameFromNonEmissionFrame;
    bool renderModeStretch;
    float previousSizeMin;
    float previousSizeMax;
    float previousInitialRotationMin;
    float previousInitialRotationMax;
    float previousRotationSpeedMin;
    float previousRotationSpeedMax;
    VexilEngine::Vector3 previousVelocityMin;
    VexilEngine::Vector3 previousVelocityMax;
    VexilEngine::Vector3 previousLocalVelocityMin;
    VexilEngine::Vector3 previousLocalVelocityMax;
    SORTINGC previousSorting;
    int32_t previousNearestNeighborOrigin;
    VALUEMETHOD previousLifetimeValueMethod;
    float previousLifetime;
    float previousLifetimeMin;
    bool previousEmission;
    bool previousLoop;
    float emissionStopped;
    bool queueEmissionHalt;
    int32_t lifetimeColorId;
    Transil::Random* internalRandom01;
    float lastTimeUpdated;
    float localDeltaTime;
    int32_t previousActiveState;
    float simulationStarted;
    bool loopExceeded;
    int32_t loopExceededOnParticle;
    bool hasEventManipulatorLocal;
    bool hasEventManipulatorGlobal;
    bool hasSeveralManipulatorEvents;
    VexilEngine::Quaternion particleSystemInverseRotation;
    bool hasActiveParticles;
    MeadowParticlesC* thisInstance;
    float t;
    VexilEngine::Vector3 stPos;
    VexilEngine::Quaternion stRot;
    VexilEngine::Vector3 stSca;
    VexilEngine::Vector3 stDir;
    bool localSpace;
    bool overflow;
    bool skinnedWorldObjectReady;
    bool stateReadyForTextureColor;
    int32_t manipulatorEventCount;
    bool hasEvent;
    bool hasTimerEvent;
    float particleTimescale;
    bool isSettingLifetime;
    bool isSettingParticleCount;
    bool isDoneThread;
    bool threadHadNoActiveParticles;
    bool isLoading;
    bool transitionAvailable;
    bool abortTransition;
    bool isYieldRefreshing;
    bool initialized;
    int32_t initNearestNeighborSeq;
    int32_t loggedDamage;
    Transil::String* gameObjectName;
    int32_t passesRunning;
    EventList events;
    MeadowEventParticle* eventParticle;
    PendingEmissions pendingEmissions;
    Transil::Object* pendingLock;
    SimplexNoise* turbulenceSimplex;
    MeadowColorTable* lifetimeColorTable;
    // The global manipulators as the preparation saw them for this system: local positions and layer tests.
    Vectors globalManipulatorPositions;
    Bools globalManipulatorAffected;
    int32_t jobTicketsTaken;
    int32_t jobTicketsServed;

    void Ctor();

    // Engine callbacks (main thread).
    void Awake();
    void OnEnable();
    void Start();
    void OnDestroy();

    void CheckReferences();
    Transil::Enumerator Boot();
    // Engine messages of the renderer: out of every camera's view, the engine particle system plays again a frame
    // later (forceVisibilityWhenOutOfFrustrum), and a system that pauses when unseen stops calculating one second
    // later if it is still unseen, until it is seen again.
    Transil::Enumerator OnBecameInvisible();
    void OnBecameVisible();
    Transil::Enumerator YieldedRefresh();
    bool UpdateSystem();
    bool PrepareThreadedCalculations();

    bool Initialized() { return Load(initialized); }
    bool IsSettingParticleCount() { return Load(isSettingParticleCount); }
    bool IsSettingLifetime() { return Load(isSettingLifetime); }
    bool IsYieldRefreshing() { return Load(isYieldRefreshing); }
    bool InTransition() { return Load(inTransition); }
    bool IsLoading() { return Load(isLoading); }

    // Damaged stored settings read as their defaults: an enumeration outside its members, a non-finite number,
    // a negative count. Each is logged once with the game object. A count beyond the largest a system may have
    // (HeldParticleCount) empties the system, its stored particles with it.
    void CheckStoredSettings();

    // The largest particle count a system may have. Every array of a system is as long as its count, so a count
    // read from a scene or a snapshot decides the memory the system takes: about 400 bytes a particle, 40 MB here.
    static constexpr int32_t kMaxParticleCount = 100000;
    // The count every reader of a stored count uses: negative reads as 0; beyond kMaxParticleCount, one error
    // naming `owner` and what the count is, and 0 (an empty system). A count asked of a system (SetParticleCount)
    // beyond the bound is refused instead: one error, and the system keeps its count and particles.
    static int32_t HeldParticleCount(int32_t count, const std::string& owner, const char* what);

    // The dispatch (a system claimed by the caller is calculated by the job queued here).
    static void NewCalculatedThread(MeadowParticlesC* system);

    // Count, lifetime and emission passes.
    static void SetParticleCount(MeadowParticlesC* meadowParticles, int32_t amount);
    static void SetLifetime(MeadowParticlesC* meadowParticles, SORTINGC sorting, float time);
    static void SetLifetimeSubtraction(MeadowParticlesC* meadowParticles);
    static void SetEmissionRate(MeadowParticlesC* meadowParticles);
    static void SetParticleTimeNow(MeadowParticlesC* meadowParticles);
    static void SetParticleTimeNowWithRestEmission(MeadowParticlesC* meadowParticles);
    static void Emission(MeadowParticlesC* meadowParticles, bool emission, bool callRestEmission);
    void RefreshScatter();

    // Scripted emission: the particle index used, -1 for a system without particles.
    void Emit(bool setEmission);
    int32_t Emit(VexilEngine::Vector3 givePosition, VexilEngine::Vector3 giveVelocity, VexilEngine::Color32 giveColor);
    void Emit(int32_t quantity, VexilEngine::Vector3 givePosition, VexilEngine::Vector3 randomVelocityMin,
              VexilEngine::Vector3 randomVelocityMax, VexilEngine::Color32 giveColor);
    void Emit(int32_t quantity, VexilEngine::Vector3 randomPositionMin, VexilEngine::Vector3 randomPositionMax,
              VexilEngine::Vector3 randomVelocityMin, VexilEngine::Vector3 randomVelocityMax,
              VexilEngine::Color32 giveColor);
    int32_t ThreadSafeEmit(VexilEngine::Vector3 givePosition, VexilEngine::Vector3 giveVelocity,
                           VexilEngine::Color32 giveColor);
    void ThreadSafeEmit(int32_t quantity, VexilEngine::Vector3 givePosition, VexilEngine::Vector3 randomVelocityMin,
                        VexilEngine::Vector3 randomVelocityMax, VexilEngine::Color32 giveColor);
    int32_t EmitProcedure(VexilEngine::Vector3 givePosition, VexilEngine::Vector3 giveVelocity,
                          VexilEngine::Color32 giveColor);

    // Events (any thread; the caller holds the system's claim). The short forms of the dispatch forward to the
    // full one (the two-argument form with the particle's velocity as the velocity before the event).
    void UpdateEventParticle(MeadowEventParticle* eParticle, int32_t p);
    void SendEvent(EVENTTYPEC eventType, int32_t p);
    void SendEvent(EVENTTYPEC eventType, int32_t p, VexilEngine::Vector3 preEventVelocity)
    {
        SendEvent(eventType, p, preEventVelocity, nullptr, nullptr, nullptr);
    }
    void SendEvent(EVENTTYPEC eventType, int32_t p, VexilEngine::Vector3 preEventVelocity,
                   VexilEngine::Transform* collisionTransform)
    {
        SendEvent(eventType, p, preEventVelocity, collisionTransform, nullptr, nullptr);
    }
    void SendEvent(EVENTTYPEC eventType, int32_t p, VexilEngine::Vector3 preEventVelocity,
                   VexilEngine::Transform* collisionTransform, VexilEngine::Collider* collisionCollider)
    {
        SendEvent(eventType, p, preEventVelocity, collisionTransform, collisionCollider, nullptr);
    }
    void SendEvent(EVENTTYPEC eventType, int32_t p, VexilEngine::Vector3 preEventVelocity,
                   VexilEngine::Transform* collisionTransform, VexilEngine::Collider2D* collisionCollider2D)
    {
        SendEvent(eventType, p, preEventVelocity, collisionTransform, nullptr, collisionCollider2D);
    }
    void SendEvent(EVENTTYPEC eventType, int32_t p, VexilEngine::Vector3 preEventVelocity,
                   VexilEngine::Transform* collisionTransform, VexilEngine::Collider* collisionCollider,
                   VexilEngine::Collider2D* collisionCollider2D);
    static void SendDeathEvents(MeadowParticlesC* meadowParticles, int32_t p);
    // The birth callbacks of the tracking manipulators whose volume holds the particle's source point.
    void SendManipulatorBirthEvents(int32_t p);
    // An event's emission into this system: kept (under its own lock) until ApplyPendingEmissions, which the
    // manager runs on the main thread before the system's hand-over; they apply in the order of the source
    // system and particle. The count applied.
    void QueueEmission(int32_t sourceSystemId, int32_t p, int32_t eventIndex, VexilEngine::Vector3 position,
                       VexilEngine::Vector3 velocity, VexilEngine::Color32 color);
    int32_t ApplyPendingEmissions();
    // Main thread, in the preparation: the events' targets and timers.
    void PrepareEvents();

    // Snapshots (main thread): saving and loading run as coroutines of the component.
    void SaveSnapshot();
    void SaveSnapshot(Transil::String* saveName);
    // The snapshot index whose load was started (-1 for none).
    int32_t LoadSnapshot(int32_t loadPointer);
    int32_t LoadSnapshot(Transil::String* loadName);
    Transil::Enumerator SaveRoutine(Transil::String* saveName);
    Transil::Enumerator LoadRoutine(int32_t loadPointer);
    Transil::Enumerator LoadTransition(int32_t loadPointer);
    static float TransitionType(INDIVIDUALTRANSITIONTYPEC thisTransitionType, float t);
    void CopyTo(MeadowParticlesC* meadowParticles);
    void CopySaveDataTo(MeadowParticlesC* meadowParticles);
    // A snapshot's hidden system: inactive, so it never registers nor updates; a child of the owner's object.
    static MeadowParticlesC* NewHiddenSystem(MeadowParticlesC* owner);

    // Sources (main thread).
    static WorldObject* NewWorldObject(VexilEngine::Transform* meshTransform);
    static SkinnedWorldObject* NewSkinnedWorldObject(VexilEngine::Transform* meshTransform);
    static SkinnedWorldObject* NewSkinnedWorldObject(VexilEngine::Transform* meshTransform, int32_t downResolution);
    static PaintObjectC* NewPaintObject(MeadowParticlesC* meadowParticles);
    static ParticleProjectionC* NewProjectionObject(MeadowParticlesC* meadowParticles);
    void RemoveState(int32_t i);
    // The source's refresh of the preparation; false when the frame has nothing to calculate.
    bool PrepareSource();

    // The collision pass (main thread, in the preparation): false when it did not run (the system was held by a
    // calculation or a job, or collisions are off).
    static bool Collisions(MeadowParticlesC* meadowParticles);
    // One collision's lifetime cost (at a loss of 1 or more the life ends).
    void LoseLifetime(int32_t i);

    // Creating systems (main thread). A system instantiated from the resource "Particle Meadow System", named,
    // placed and given the material (null: a new one of the default shader) when its renderer has none; none
    // without the resource.
    static MeadowParticlesC* CreateParticleObject(Transil::String* name, VexilEngine::Vector3 position,
                                                  VexilEngine::Quaternion rotation, float particleSize,
                                                  VexilEngine::Material* material);
    // A created system's empty cache, paint, states, projection and colliders, its sizes and records for its
    // count, registered with the manager.
    static void OnCreateMeadowParticles(MeadowParticlesC* meadowParticles);
    // A created system with a state of each image, in order.
    static MeadowParticlesC* CreateMeadowParticles(Transil::Array<VexilEngine::Texture2D*>* images,
                                                   Transil::String* name, VexilEngine::Vector3 position,
                                                   VexilEngine::Quaternion rotation, VexilEngine::Vector3 offset,
                                                   float particleSize, float scale, VexilEngine::Material* material);
    // A new material of the package's default shader.
    static VexilEngine::Material* DefaultMaterial();

    // Per-system operations.
    static void SetColor(MeadowParticlesC* meadowParticles, VexilEngine::Color color);
    static void SetAlpha(MeadowParticlesC* meadowParticles, float alpha);
    static void SetSize(MeadowParticlesC* meadowParticles, float size);
    static void Translate(MeadowParticlesC* meadowParticles, VexilEngine::Vector3 direction);
    void Translate(int32_t p, VexilEngine::Vector3 translation);
    static void SetMaterial(MeadowParticlesC* meadowParticles, VexilEngine::Material* particleMaterial);
    static void Clear(MeadowParticlesC* meadowParticles);
    static void Destroy(MeadowParticlesC* meadowParticles);
    static void SetInitialTargetPosition(MeadowParticlesC* meadowParticles, VexilEngine::Vector3 position,
                                         bool refreshParticleSystem);
    // Record i takes the colour of state `to` for pixel i (wrapped by the state's colours); nothing for a state
    // index outside the states.
    static void SetColor(MeadowParticlesC* meadowParticles, int32_t to);
    // States: appended and initialised, or built from an image (and a depth map, set after the build).
    static void Add(MeadowParticlesC* meadowParticles, ParticleStateC* state);
    static void Add(MeadowParticlesC* meadowParticles, VexilEngine::Texture2D* image, float scale,
                    VexilEngine::Vector3 offset, Transil::String* stateName, VexilEngine::Transform* stateTransform);
    static void Add(MeadowParticlesC* meadowParticles, VexilEngine::Texture2D* image, VexilEngine::Texture2D* depthmap,
                    float depthmapStrength, float scale, VexilEngine::Vector3 offset, Transil::String* stateName,
                    VexilEngine::Transform* stateTransform);
    // A new collider of the system (on the transform), returned.
    static MeadowColliderC* AddCollider(MeadowParticlesC* meadowParticles);
    static MeadowColliderC* AddCollider(MeadowParticlesC* meadowParticles, VexilEngine::Transform* transform);
    // Paint on the system's paint object or on the one given: -1, false and 0 without one.
    static int32_t Paint(MeadowParticlesC* meadowParticles, VexilEngine::Vector3 position, VexilEngine::Vector3 normal,
                         VexilEngine::Transform* parent, VexilEngine::Color32 color);
    static int32_t Paint(PaintObjectC* paintObject, VexilEngine::Vector3 position, VexilEngine::Vector3 normal,
                         VexilEngine::Transform* parent, VexilEngine::Color32 color);
    static bool Erase(MeadowParticlesC* meadowParticles, VexilEngine::Vector3 position, float radius);
    static bool Erase(PaintObjectC* paintObject, VexilEngine::Vector3 position, float radius);
    static bool Erase(MeadowParticlesC* meadowParticles, int32_t index);
    static void ClearPaint(MeadowParticlesC* meadowParticles);
    static int32_t GetPaintPositionLength(MeadowParticlesC* meadowParticles);
    // A new manipulator (a box of size on every axis, a new property), updated once and appended to the system's
    // manipulators, or to the manager's global ones without a system.
    static ManipulatorObjectC* NewManipulatorObject(MANIPULATORTYPEC type, int32_t affects,
                                                    VexilEngine::Transform* manipulatorTransform, float size,
                                                    float strength, MeadowParticlesC* meadowParticles);
    // Copies of the event particles of the system's particles inside its manipulator, or of every system's
    // inside a global manipulator; none for an index outside the manipulators.
    static Transil::List<MeadowEventParticle*>* GetManipulatorParticles(int32_t manipulator,
                                                                        MeadowParticlesC* meadowParticles);
    static Transil::List<MeadowEventParticle*>* GetManipulatorParticles(int32_t manipulator);
    // A new event with its defaults, or one appended to the system's events.
    static MeadowEventC* CreateEvent();
    static MeadowEventC* CreateEvent(MeadowParticlesC* meadowParticles);
    // Removes event i (wrapped by the count), releasing its target from this system's control.
    static void RemoveEvent(int32_t i, MeadowParticlesC* meadowParticles);

    // The calculation pass (any thread; the caller holds the system's claim).
    static void ThreadedCalculations(MeadowParticlesC* meadowParticles);
    // Main thread (the preparation): keeps the lifetime colour table of a large system to its gradient's keys,
    // which the pass cannot read on a worker.
    void RefreshColorTable();
    static void Rebirth(MeadowParticlesC* meadowParticles, int32_t p, Transil::Random* random);
    void InactivateParticle(int32_t particleId);
    void InactivateParticles();
    void Kill(int32_t p);
    void SetHasActiveParticles();
    bool IsAlive() { return Load(hasActiveParticles); }

    // Random draws and redraws.
    static float RandomRange(Transil::Random* random, float min, float max);
    static VexilEngine::Vector3 RandomRange(Transil::Random* random, VexilEngine::Vector3 min,
                                            VexilEngine::Vector3 max);
    static Floats RandomFloat(int32_t length, float min, float max, Transil::Random* random);
    void RefreshSystemRandom();
    static void SetSizeRandom(MeadowParticlesC* meadowParticles, float sizeMinimum, float sizeMaximum);
    static void SetInitialRotationRandom(MeadowParticlesC* meadowParticles, float rotationMinimum,
                                         float rotationMaximum);
    static void SetRotationRandom(MeadowParticlesC* meadowParticles, float rotationMinimum, float rotationMaximum);
    static void SetVelocityRandom(MeadowParticlesC* meadowParticles, VexilEngine::Vector3 velocityMinimum,
                                  VexilEngine::Vector3 velocityMaximum);
    static void SetLocalVelocityRandom(MeadowParticlesC* meadowParticles, VexilEngine::Vector3 velocityMinimum,
                                       VexilEngine::Vector3 velocityMaximum);
    static VexilEngine::Color32 GetColorAtLifetime(MeadowParticlesC* meadowParticles, float time);
    // Every record takes the lifetime colour at `time`, or (after the lifetime sorting is applied again) at its own
    // life; the records then go to the engine.
    static void SetColorAtLifetime(MeadowParticlesC* meadowParticles, float time);
    static void SetColorWithLifetimeSorting(MeadowParticlesC* meadowParticles);
    // The world points of the world object's mesh vertices, the array made one entry per vertex first.
    static void GetProceduralPosition(Transil::Array<VexilEngine::Vector3>*& positions,
                                      WorldObject* particleStateWorldObject);
    // The mesh readers of world objects. A skinned object reads its mesh and bones here and is skinned on the
    // pool (its vertexPositions then hold the skinned vertices); a world object takes its filter's shared mesh
    // and gives that mesh's vertices or normals through the array.
    static void GetPosition(SkinnedWorldObject* skinnedWorldObject, bool updateNormals);
    static void GetPosition(Transil::Array<VexilEngine::Vector3>*& positions, WorldObject* worldObject);
    static void GetNormals(Transil::Array<VexilEngine::Vector3>*& normals, WorldObject* worldObject);
    static float SignedAngle(VexilEngine::Vector3 a, VexilEngine::Vector3 b, VexilEngine::Vector3 n);
    static VexilEngine::Vector3 Vector3Scale(VexilEngine::Vector3 a, VexilEngine::Vector3 b)
    {
        return VexilEngine::Vector3::Scale(a, b);
    }
    static VexilEngine::Vector3 GetOverflow2(VexilEngine::Vector3 overflow, int32_t currentVal, int32_t maxVal);
    static VexilEngine::Vector3 GetOverflow2(VexilEngine::Vector3 overflow, VexilEngine::Vector3 direction,
                                             int32_t currentVal, int32_t maxVal);

    void Position(int32_t p, VexilEngine::Vector3 position);
    // Particle p at the point `position` of the transform's space, or at the point of the transform's space that
    // the world point `position` is.
    void PositionToTransformPoint(int32_t p, VexilEngine::Vector3 position, VexilEngine::Transform* targetTransform);
    void PositionToInverseTransformPoint(int32_t p, VexilEngine::Vector3 position,
                                         VexilEngine::Transform* targetTransform);
    SimplexNoise* GetSimplex() { return turbulenceSimplex; }
    VexilEngine::Vector3 GetParticlePosition(int32_t p);
    void SetNoForce(int32_t p, bool noForce);
    bool NoForce(int32_t p);
    bool IsLocalSpace() { return localSpace; }
    float GetDeltaTime() { return t; }
    bool HasTurbulence();
    // Adds the turbulence of particle p to its velocity (the lifetime strength always comes from the system's own
    // settings; the last two arguments are not read).
    static void Turbulence(MeadowParticlesC* meadowParticles, SimplexNoise* turbulenceSimplex, int32_t p, float t,
                           TURBULENCETYPE turbulenceType, float turbulenceTimeScale, float turbulenceScale,
                           float turbulenceStrength, bool turbulenceApplyLifetimeStrength,
                           VexilEngine::AnimationCurve* turbulenceLifetimeStrength);
    // The turbulence of every particle without noForce (the turbulence jobs).
    static void TurbulenceOfSystem(MeadowParticlesC* meadowParticles);
    // The global manipulators on every particle (the global-manipulator job).
    static void GlobalManipulatorsOfSystem(MeadowParticlesC* meadowParticles, ManipulatorList manipulators);
    // The same when every one of the first `listed` manipulators that acts is a sphere that only pushes velocities
    // (the pass's inline sums, MeadowCalculation.cpp); false, having done nothing, when one is not.
    static bool GlobalSpheresOfSystem(MeadowParticlesC* meadowParticles, ManipulatorList manipulators, int32_t listed,
                                      Bools affected, float t);

    // The turns of the jobs that follow a system's calculation (the global-manipulator and turbulence jobs): a
    // ticket is taken on the main thread when the job is queued; the job's turn comes when every earlier ticket
    // is served and the system is unclaimed, and it then holds the system's claim and monitor.
    int32_t TakeJobTicket() { return __atomic_fetch_add(&jobTicketsTaken, 1, __ATOMIC_ACQ_REL); }
    struct JobTurn {
        JobTurn(MeadowParticlesC* system, int32_t ticket);
        ~JobTurn();
        JobTurn(const JobTurn&) = delete;
        JobTurn& operator=(const JobTurn&) = delete;
        MeadowParticlesC* m_System;
    };
    // Serves a ticket without work (a job that ended early still lets the later ones run).
    void SkipJobTicket(int32_t ticket);

    // Manipulators (any thread for CalculateManipulator; the caller holds the system's claim). M is the
    // manipulator's position in the system's frame, d its distance argument (DistanceArgument), t the delta time.
    static void CalculateManipulator(MeadowParticlesC* meadowParticles, ManipulatorObjectC* thisManipulator, int32_t p,
                                     float t, float life, VexilEngine::Vector3 particlePosition,
                                     VexilEngine::Vector3 manipulatorPosition, float manipulatorDistance,
                                     bool localSpace);
    // The same for a manipulator that acts on the system (the caller has made the layer test).
    static void CalculateManipulatorOn(MeadowParticlesC* meadowParticles, ManipulatorObjectC* thisManipulator,
                                       int32_t p, float t, float life, VexilEngine::Vector3 particlePosition,
                                       VexilEngine::Vector3 manipulatorPosition, float manipulatorDistance,
                                       bool localSpace);
    // One property change on one particle; `contains` is whether the particle is inside the manipulator.
    static void PropertyManipulator(MeadowParticlesC* meadowParticles, ManipulatorObjectC* thisManipulator,
                                    ManipulatorPropertyC* thisManipulatorProperty, int32_t p, float t,
                                    VexilEngine::Vector3 particlePosition, VexilEngine::Vector3 manipulatorPosition,
                                    float manipulatorDistance, bool localSpace, bool contains);
    // Main thread: the particle is left alone by the manipulator until RemoveParticleProtection.
    void ProtectParticleFromManipulator(int32_t particle, ManipulatorObjectC* manipulator);
    void RemoveParticleProtection(int32_t particle);
    bool HasSeveralManipulatorEvents() { return hasSeveralManipulatorEvents; }
    bool IsSkinnedWorldObjectReady() { return source == SOURCEC::SkinnedWorldObject && skinnedWorldObjectReady; }

    // The game object's name, for messages.
    std::string Describe();
};

// Systems made of mesh states: the operations only, no fields of their own.
struct MeshParticles : MeadowParticlesC {
    TRANSIL_CLASS(MeshParticles);
    // A created system with a state of mesh j and texture j (for each texture), named "State j"; the height maps
    // are not read.
    static MeadowParticlesC* CreateMeshParticles(Transil::Array<VexilEngine::Mesh*>* meshes,
                                                 Transil::Array<VexilEngine::Texture2D*>* textures,
                                                 Transil::Array<VexilEngine::Texture2D*>* heightMap,
                                                 Transil::String* name, VexilEngine::Vector3 position,
                                                 VexilEngine::Quaternion rotation, float particleScale,
                                                 Transil::Array<VexilEngine::Vector3>* offsets,
                                                 VexilEngine::Material* material);
    // A state of the mesh's vertices (coloured by the texture) appended to the system's states.
    static void Add(MeadowParticlesC* meadowParticles, VexilEngine::Mesh* mesh, float scale,
                    VexilEngine::Vector3 offset, Transil::String* stateName, VexilEngine::Transform* stateTransform);
    static void Add(MeadowParticlesC* meadowParticles, VexilEngine::Mesh* mesh, VexilEngine::Texture2D* texture,
                    float scale, VexilEngine::Vector3 offset, Transil::String* stateName,
                    VexilEngine::Transform* stateTransform);
};

// Test hooks (C++ only): a pass that throws once, and a pass slowed by the given microseconds.
void SetCalculationFaultForTests(MeadowParticlesC* system);
void SetCalculationDelayForTests(int32_t microseconds);
// Whether large systems keep the colours their passes read from the lifetime gradient (on unless a test turns it
// off to compare).
void SetColorTablesForTests(bool enabled);
// The lifetime gradient's colour at the time as a large system's pass reads it (twice: the second read comes from
// the table the first filled).
VexilEngine::Color LifetimeColorForTests(MeadowParticlesC* system, float time);
// Passes of one system running at once, the most seen since the last reset (a fault if above 1).
int32_t MostOverlappingPassesForTests();
void ResetOverlappingPassesForTests();

}  // namespace Meadow

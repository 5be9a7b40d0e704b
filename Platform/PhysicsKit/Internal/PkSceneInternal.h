#pragma once
// The scene's record: the Bullet world, the step task, the actors and the shape pairs of the last step.
#include "Platform/PhysicsKit/Internal/PkInternal.h"

#include <atomic>
#include <functional>
#include <unordered_map>

namespace physicskit {

struct PkClothData;

// A std allocator over the kit's memory.
template <class T>
struct PkStdAllocator {
    using value_type = T;
    PkStdAllocator() = default;
    template <class U>
    PkStdAllocator(const PkStdAllocator<U>&)
    {
    }
    T* allocate(size_t count) { return static_cast<T*>(PkAllocate(count * sizeof(T), "PkStd")); }
    void deallocate(T* pointer, size_t) { PkDeallocate(pointer); }
    template <class U>
    bool operator==(const PkStdAllocator<U>&) const
    {
        return true;
    }
};

struct PkPairKey {
    uint64_t a, b;  // a < b
    bool operator==(const PkPairKey& other) const { return a == other.a && b == other.b; }
};
struct PkPairKeyHash {
    size_t operator()(const PkPairKey& key) const { return size_t(key.a * 0x9E3779B97F4A7C15ull ^ key.b); }
};
inline PkPairKey MakePairKey(uint64_t x, uint64_t y) { return x < y ? PkPairKey{x, y} : PkPairKey{y, x}; }

using PkPairMap = std::unordered_map<PkPairKey, PkPairRecord, PkPairKeyHash, std::equal_to<PkPairKey>,
                                     PkStdAllocator<std::pair<const PkPairKey, PkPairRecord>>>;

class PkStepTask : public PkLightCpuTask {
public:
    void run() override;
    const char* getName() const override { return "PkScene.step"; }
    PkSceneData* scene = nullptr;
};

struct PkSceneData {
    PkScene* owner = nullptr;
    btDefaultCollisionConfiguration* configuration = nullptr;
    btCollisionDispatcher* dispatcher = nullptr;
    btDbvtBroadphase* broadphase = nullptr;
    btSequentialImpulseConstraintSolver* solver = nullptr;
    btDiscreteDynamicsWorld* world = nullptr;
    btOverlapFilterCallback* overlapFilter = nullptr;
    PkSimulationFilterShader shader = nullptr;
    PkSimulationEventCallback* callback = nullptr;
    PkTaskManager* taskManager = nullptr;
    PkStepTask stepTask;
    btAlignedObjectArray<PkActorData*> actors;
    btAlignedObjectArray<PkClothData*> cloths;
    PkVec3 clothGravity;  // the gravity of the running step, for its cloths
    float bounceThreshold = 2.0f;
    uint32_t flags = 0;
    float dt = 0.0f;
    bool running = false;
    std::atomic<bool> stepDone{false};
    // Touching pairs after the last step; pairs a removed or changed shape ended, to report lost next.
    PkPairMap pairs;
    btAlignedObjectArray<PkPairRecord> pendingLost;
    btAlignedObjectArray<uint16_t> pendingLostFlags;
    // The poses of the shapes of moving actors before the step, for the sweep against triggers.
    struct SweptShape {
        PkShape* shape;
        PkTransform from;
    };
    btAlignedObjectArray<SweptShape> swept;
};

// A shape leaves its actor: its pairs are reported lost (with the removed flag) at the next fetch.
void NoteShapeRemoved(PkSceneData& scene, PkShapeData& shape);
// A shape turned trigger or solid: its pairs are reported lost at the next fetch and found anew.
void NoteShapeChangedKind(PkSceneData& scene, PkShapeData& shape);

}  // namespace physicskit

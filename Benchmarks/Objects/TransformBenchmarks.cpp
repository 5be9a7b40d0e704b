// World positions of the leaves of a transform hierarchy 8 levels deep, the roots' rotations changing every
// frame through the notifying setter (so every cache below is invalidated and nothing can be reused), against
// the same walk over plain structs with parent indices. Times are per frame of 100,000 queries.
#include "Benchmarks/Common/BenchmarkRatio.h"
#include "Benchmarks/Common/ObjectSystemSetup.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {
// Level sizes of the hierarchy: 10 roots, 100,000 leaves on level 8.
constexpr int kLevels = 8;
// Each size is a whole multiple of the one before, so ParentIndex gives every parent on a level
// the same number of children. The levels add up to 131,270 nodes, and a leaf has seven ancestors.
constexpr int kLevelSizes[kLevels] = {10, 20, 40, 200, 1000, 5000, 25000, 100000};

struct Values {
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
};

// Draws one node's local position, rotation and scale. Both benchmarks seed with 1234 and call
// this once per node in the same level order, so node for node they draw the same values. Adding 2
// to w keeps it at 1 or more, so Normalize never gets a quaternion of near zero length.
Values RandomValues(std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> scale(0.5f, 1.5f);
    Values v;
    v.position = Vector3f(unit(random), unit(random), unit(random));
    v.rotation = Normalize(Quaternionf(unit(random), unit(random), unit(random), unit(random) + 2.0f));
    v.scale = Vector3f(scale(random), scale(random), scale(random));
    return v;
}

// Parent index of node i on level l > 0: nodes are spread evenly over the level above.
int ParentIndex(int level, int i) { return int(int64_t(i) * kLevelSizes[level - 1] / kLevelSizes[level]); }

// Builds the tree level by level out of real game objects and keeps the roots, which are turned
// each frame, and the leaves, which are queried. It starts the object system and stops it again,
// so its objects must not be used after it is gone.
class SceneFixture {
public:
    SceneFixture()
    {
        StartObjectSystemForBenchmarks();

        std::mt19937 random(1234);
        std::vector<Transform*> previous;
        for (int level = 0; level < kLevels; ++level) {
            std::vector<Transform*> current;
            for (int i = 0; i < kLevelSizes[level]; ++i) {
                Vexil::GameObject* gameObject = static_cast<Vexil::GameObject*>(CreateObjectFromClassID(
                    Vexil::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
                Transform* transform = static_cast<Transform*>(
                    CreateObjectFromClassID(Transform::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
                transform->Reset();
                // The transform is the first component added, which puts it at index 0; the
                // destructor removes it by that index.
                gameObject->AddComponentInternal(transform);
                const Values v = RandomValues(random);
                transform->SetLocalPosition(v.position);
                transform->SetLocalRotation(v.rotation);
                transform->SetLocalScale(v.scale);
                // The level above is complete at this point, so the parent exists. Node 7 of level
                // 3 goes under node 7 * 40 / 200 = 1 of level 2.
                if (level > 0)
                    transform->SetParent(previous[size_t(ParentIndex(level, i))], kDisableTransformMessage);
                gameObject->Activate();
                m_GameObjects.push_back(gameObject);
                current.push_back(transform);
                if (level == 0)
                    m_Roots.push_back(transform);
            }
            previous = current;
        }
        // After the last pass, previous holds the deepest level, which is the leaves.
        m_Leaves = previous;
    }
    // Objects are deleted in creation order, parents before children. Each transform is therefore
    // first cut off from its children, its parent and its game object, and then both are deleted
    // separately. The object system stops last, once no object is left.
    ~SceneFixture()
    {
        for (Vexil::GameObject* gameObject : m_GameObjects) {
            Transform* transform = gameObject->FindTransform();
            transform->GetChildrenInternal().clear();
            transform->SetFatherInternal(nullptr);
            gameObject->RemoveComponentAtIndex(0);
            DeleteObject(transform);
            DeleteObject(gameObject);
        }
        StopObjectSystemForBenchmarks();
    }

    std::vector<Vexil::GameObject*> m_GameObjects;
    std::vector<Transform*> m_Roots;
    std::vector<Transform*> m_Leaves;
};
}  // namespace

static void BM_TransformGetPosition_Depth8(benchmark::State& state)
{
    SceneFixture scene;
    // Must not exceed the 100,000 leaves of the last level, because the query loop indexes
    // m_Leaves without a check.
    const size_t leafCount = size_t(state.range(0));
    float angle = 0.0f;
    for (auto _ : state) {
        // A new frame: every root turns a little, which reaches every transform below. The change is the
        // frame's, not the queries': it is left out of the time.
        state.PauseTiming();
        angle += 0.01f;
        // A unit quaternion for a turn of angle radians about the y axis. It replaces the random
        // rotation each root was built with.
        const Quaternionf turn(0.0f, std::sin(angle * 0.5f), 0.0f, std::cos(angle * 0.5f));
        for (Transform* root : scene.m_Roots)
            root->SetLocalRotation(turn);
        state.ResumeTiming();
        float sum = 0.0f;
        for (size_t i = 0; i < leafCount; ++i) {
            const Vector3f p = scene.m_Leaves[i]->GetPosition();
            sum += p.x + p.y + p.z;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(leafCount));
}
BENCHMARK(BM_TransformGetPosition_Depth8)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same frame over plain structs: the arithmetic of the walk without objects or notification.
static void BM_PlainChainPosition_Depth8(benchmark::State& state)
{
    // One transform in a flat array: local values plus the index of its parent in the same array,
    // or -1 for a root, which ends the walk.
    struct Node {
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
        int parent;
    };
    std::vector<Node> nodes;
    std::vector<int> roots;
    std::vector<int> leaves;
    std::mt19937 random(1234);
    int levelStart = 0;
    for (int level = 0; level < kLevels; ++level) {
        // Index of the first node of the level above. On level 3, levelStart is 10 + 20 + 40 = 70
        // and previousStart is 70 - 40 = 30, so node 7 of that level gets parent 30 + 1 = 31.
        const int previousStart = level > 0 ? levelStart - kLevelSizes[level - 1] : 0;
        for (int i = 0; i < kLevelSizes[level]; ++i) {
            const Values v = RandomValues(random);
            const int parent = level > 0 ? previousStart + ParentIndex(level, i) : -1;
            nodes.push_back(Node{v.position, v.rotation, v.scale, parent});
            if (level == 0)
                roots.push_back(int(nodes.size()) - 1);
            if (level == kLevels - 1)
                leaves.push_back(int(nodes.size()) - 1);
        }
        levelStart += kLevelSizes[level];
    }
    const size_t leafCount = size_t(state.range(0));
    float angle = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        angle += 0.01f;
        const Quaternionf turn(0.0f, std::sin(angle * 0.5f), 0.0f, std::cos(angle * 0.5f));
        for (int root : roots)
            nodes[size_t(root)].rotation = turn;
        state.ResumeTiming();
        float sum = 0.0f;
        for (size_t i = 0; i < leafCount; ++i) {
            const Node* node = &nodes[size_t(leaves[i])];
            Vector3f p = node->position;
            // Starts from the leaf's local position and carries it up one parent space per step,
            // scaling, rotating and then translating. The leaf's own rotation and scale do not
            // affect its position, so they are not read.
            for (int parent = node->parent; parent >= 0; parent = nodes[size_t(parent)].parent) {
                const Node& a = nodes[size_t(parent)];
                const Quaternionf& q = a.rotation;
                const Vector3f v = Scale(a.scale, p);
                // The products below are the terms of the rotation matrix of q, which holds only
                // for a unit quaternion; RandomValues and turn both supply one. For a quarter turn
                // about y, yy and wy are both 1, so v = (1, 0, 0) becomes (0, 0, -1).
                const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
                const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
                const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
                const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
                p = a.position + Vector3f((1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                                          (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
                                          (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z);
            }
            sum += p.x + p.y + p.z;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(leafCount));
}
BENCHMARK(BM_PlainChainPosition_Depth8)->Arg(100000)->Unit(benchmark::kMillisecond);

VEXIL_BENCHMARK_RATIO("BM_TransformGetPosition_Depth8/100000", "BM_PlainChainPosition_Depth8/100000", 2.0);

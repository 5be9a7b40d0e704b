#pragma once
// The pools' fixture: the argument-table tweens' engine with the registry emptied between tests, a prefab
// maker, and a receiver of the pool's messages.
#include "Packages/Tween/ComponentTweens/TestSupport/TweenTestSupport.h"
#include "Packages/Tween/Pools/SpawnPool.h"

#include <string>
#include <vector>

namespace PoolTest {

// "OnSpawned <name>", "OnDespawned <name>", in order.
extern std::vector<std::string> g_PoolMessages;

struct PoolMessageReceiver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(PoolMessageReceiver);
    void OnSpawned(Poolcraft::SpawnPool* pool);
    void OnDespawned(Poolcraft::SpawnPool* pool);
};

class PoolEngineTest : public TweenTest::TweenEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // An inactive scene object standing in for a prefab asset, with a message receiver.
    VexilEngine::Transform* MakePrefab(const char* name);
    Poolcraft::SpawnPool* MakePool(const char* objectName);

public:
    static std::string Name(VexilEngine::Object* object);
};

}  // namespace PoolTest

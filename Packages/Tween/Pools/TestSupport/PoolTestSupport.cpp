/*
 * Gives the pool tests a clean registry, a message log and short makers for pools and prefabs. A
 * made prefab carries a receiver that its clones inherit, so whatever the pool sends to an
 * instance ends up in one shared list, in order of arrival. SetUp and TearDown both reset the
 * static registry, so a pool from one test is not found by the next.
 */
#include "Packages/Tween/Pools/TestSupport/PoolTestSupport.h"

namespace PoolTest {

std::vector<std::string> g_PoolMessages;

TRANSIL_DEFINE_CLASS(PoolMessageReceiver, "Game", "PoolMessageReceiver", "TestScripts", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(OnSpawned);
    TRANSIL_METHOD(OnDespawned);
}

void PoolMessageReceiver::OnSpawned(Poolcraft::SpawnPool*)
{
    g_PoolMessages.push_back("OnSpawned " + PoolEngineTest::Name(get_gameObject()));
}

void PoolMessageReceiver::OnDespawned(Poolcraft::SpawnPool*)
{
    g_PoolMessages.push_back("OnDespawned " + PoolEngineTest::Name(get_gameObject()));
}

void PoolEngineTest::SetUp()
{
    // The engine must be up before the pool state is reset for the test.
    TweenTest::TweenEngineTest::SetUp();
    Poolcraft::PoolRegistry::Pools = nullptr;
    g_PoolMessages.clear();
}

void PoolEngineTest::TearDown()
{
    Poolcraft::PoolRegistry::Pools = nullptr;
    TweenTest::TweenEngineTest::TearDown();
}

VexilEngine::Transform* PoolEngineTest::MakePrefab(const char* name)
{
    VexilEngine::GameObject* prefab = MakeObject(name);
    prefab->AddComponent<PoolMessageReceiver>();
    return prefab->get_transform();
}

Poolcraft::SpawnPool* PoolEngineTest::MakePool(const char* objectName)
{
    return MakeObject(objectName)->AddComponent<Poolcraft::SpawnPool>();
}

std::string PoolEngineTest::Name(VexilEngine::Object* object)
{
    // A destroyed object has a non-null pointer but equals null for the engine; asking it for its
    // name would fail.
    if (object == nullptr || VexilEngine::Object::op_Equality(object, nullptr))
        return "null";
    return Transil::String::ToUtf8(object->get_name());
}

}  // namespace PoolTest

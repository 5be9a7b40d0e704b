#pragma once
// A fresh object system, script runtime and script manager per test, with the engine's script classes and a
// small game assembly ("TestScripts", namespace "Game") of behaviours, assets and call targets.
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/TestSupport/ManagerTestSupport.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"

#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

namespace TransilTest {

// Static call targets of the invocation tests; every call is counted.
struct Callee : Transil::Object {
    TRANSIL_CLASS(Callee);
    int32_t m_Value;
    static int32_t Add(int32_t a, int32_t b);
    static bool IsPositive(float value);
    static void Throw();
    static float SumVector(VexilEngine::Vector3 value);
    // The class name of the argument ("null" for null): shows what an object parameter received.
    static Transil::String* Describe(Transil::Object* value);
    static void One(int32_t value);
    int32_t Instance(int32_t add);
    static int32_t s_Calls;
};

// Script classes of the script cache tests.
struct Walker : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Walker);
    void Update() {}
    void LateUpdate(int32_t) {}                              // rejected: parameters
    Transil::IEnumerator* Start() { return nullptr; }        // a coroutine Start
    Transil::IEnumerator* FixedUpdate() { return nullptr; }  // rejected: a coroutine
    static void Awake() {}                                   // static: never used
    void OnParticleCollision(VexilEngine::GameObject*) {}    // first of two overloads: kept
    void OnParticleCollision(VexilEngine::Component*) {}
    void OnBecameVisible(int32_t) {}  // rejected: the message has no parameter
    void OnApplicationPause(bool) {}
    void OnLevelWasLoaded(float) {}  // rejected: int expected
    void OnApplicationQuit() {}
    void OnRenderImage(VexilEngine::RenderTexture*, int32_t) {}  // rejected: wrong parameter type
};

struct FastWalker : Walker {
    TRANSIL_CLASS(FastWalker);
    void Update() {}                                 // replaces the base's
    void OnAnimatorIK(Transil::Object*) {}           // System.Object takes any message parameter
    void OnTriggerEnter(VexilEngine::Component*) {}  // a base of the engine class the message names
};

struct ParticleWatcher : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(ParticleWatcher);
    void OnParticleCollision(VexilEngine::Component*) {}  // rejected: GameObject is no Component
};

struct Settings : VexilEngine::ScriptableObject {
    TRANSIL_CLASS(Settings);
};

struct AbstractWalker : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(AbstractWalker);
};

struct NotAScript : Transil::Object {
    TRANSIL_CLASS(NotAScript);
};

// A behaviour named like an engine class.
struct Transform : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Transform);
};

// No namespace.
struct Loose : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Loose);
};

// Two classes whose keys ("TestScripts:Game:<name>") have the same 32-bit hash.
struct Collide89262 : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Collide89262);
    void Update() {}
};
struct Collide197103 : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(Collide197103);
    void LateUpdate() {}
};

class TransilEngineTest : public ManagerTest::ManagerSystemTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A script manager in slot 5 that opened the engine and game assemblies and awoke.
    TransilManager& MakeManager();
    void DropManager();

    TransilManager* m_Manager = nullptr;
};

bool Contains(const std::string& text, const std::string& part);

}  // namespace TransilTest

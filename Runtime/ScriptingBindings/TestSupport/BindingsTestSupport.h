#pragma once
// The script behaviour fixtures of the bindings' tests: the headless keyboard's and the bindings' internal calls
// are registered before the script runtime starts, so that script code reaches the engine through them;
// RuntimeBindingsTest registers the engine's runtime classes and the default resources as well, and installs the
// runtime's hooks (its users clean the resources up after their tear-down); SceneBindingsTest places game objects
// with components.
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// A component of the class added to the game object, a failure to add failing the test; null then.
inline ::Object* AddComponentExpectingSuccess(Vexil::GameObject& gameObject, int classID)
{
    std::string error;
    ::Object* added = AddComponent(gameObject, classID, nullptr, &error);
    EXPECT_NE(added, nullptr) << error;
    return added;
}

// The script wrapper of a component of the class added to the game object (as above).
template <class Wrapper>
Wrapper* AddWrappedComponent(Vexil::GameObject& gameObject, int classID)
{
    return static_cast<Wrapper*>(GetOrCreateScriptingObject(AddComponentExpectingSuccess(gameObject, classID)));
}

class BindingsTest : public LifecycleTest::ScriptBehaviourTest {
protected:
    void SetUp() override
    {
        RegisterHeadlessKeyboardInternalCalls();
        SetInternalCallRegistrationList(&RegisterScriptingBindings);
        ScriptBehaviourTest::SetUp();
    }
};

class RuntimeBindingsTest : public BindingsTest {
protected:
    void RegisterClasses() override
    {
        InitializeDefaultResourceRegistry();
        RegisterRuntimeClassLifecycles();
    }
    void SetUp() override
    {
        BindingsTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallRuntimeHooks();
    }
};

// The bindings over one module's classes: its class lifecycles registered, and the manager slots given their
// class IDs once the registry is built.
template <void (*RegisterModuleClasses)()>
class ModuleBindingsTest : public BindingsTest {
protected:
    void RegisterClasses() override { RegisterModuleClasses(); }
    void SetUp() override
    {
        BindingsTest::SetUp();
        GetManagerContext().InitializeClassIDs();
    }
};

// The script runtime as a part of another fixture (a device's): that fixture runs its set-up and tear-down.
template <class Fixture>
struct EmbeddedBindings : Fixture {
    void TestBody() override {}
    using Fixture::AddScript;
    using Fixture::m_Roots;
    using Fixture::MakeObject;
    using Fixture::SetUp;
    using Fixture::TearDown;
};

// The objects of each class deleted, class by class (materials before their shaders, say).
inline void DeleteObjectsOfClasses(std::initializer_list<int> classIDs)
{
    for (int classID : classIDs) {
        std::vector<::Object*> made;
        FindObjectsOfType(classID, &made, false);
        for (::Object* object : made)
            DeleteObject(object);
    }
}

// The bindings over a scene's components: game objects placed with their components, and destroyed before the
// managers the components registered with go.
class SceneBindingsTest : public BindingsTest {
protected:
    // The test's game objects still alive, destroyed (each with its components) and forgotten.
    void DestroyRoots()
    {
        for (SInt32 id : m_Roots) {
            if (::Object* object = GetInstanceIDMap()->FindObject(id))
                DestroyObjectImmediate(object);
        }
        m_Roots.clear();
    }
    // A game object at a position, on a layer, with a component of each class; the wrapper of the first.
    template <class Wrapper>
    Wrapper* MakeWith(const char* name, const Vector3f& position, std::initializer_list<int> classIDs, int layer = 0)
    {
        Vexil::GameObject& gameObject = MakeObject(name);
        gameObject.GetTransformPtr()->SetPosition(position);
        gameObject.SetLayer(layer);
        ::Object* first = nullptr;
        for (int classID : classIDs) {
            ::Object* added = AddComponentExpectingSuccess(gameObject, classID);
            if (first == nullptr)
                first = added;
        }
        return static_cast<Wrapper*>(GetOrCreateScriptingObject(first));
    }
};

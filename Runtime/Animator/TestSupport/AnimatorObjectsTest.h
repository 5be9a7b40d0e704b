#pragma once
// The animator tests' fixture: the objects, animation and animator libraries brought up (a test may start others
// in its own SetUp), and the objects a test makes destroyed in reverse order when it ends.
#include "Runtime/Animator/TestSupport/AnimatorTestModule.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "TestSupport/EngineTestScope.h"

#include <gtest/gtest.h>

#include <vector>

class AnimatorObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { m_Engine.Start({Module::Objects, Module::Animation, Module::Animator}); }
    void TearDown() override
    {
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it) {
            if (Object* object = GetInstanceIDMap()->FindObject(*it))
                DestroyObjectImmediate(object);
        }
        m_Engine.Stop();
    }
    template <class T>
    T* Make()
    {
        auto* object =
            static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemAnimation, kCreateObjectDefault));
        m_Made.push_back(object->GetInstanceID());
        return object;
    }

    EngineTestScope m_Engine;
    std::vector<SInt32> m_Made;
};

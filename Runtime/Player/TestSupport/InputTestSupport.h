#pragma once
// Test-only: a fresh object system with the input manager's class registered and initialised (so the key
// tables exist) and the time manager's class, one input manager in context slot 1, and helpers running a transfer kind over it.
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Serialization/TypeTree.h"

#include <vector>

class InputManagerTestBase : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A manager of its own, not in the context.
    InputManager* MakeManager();
    // An object of a registered class (the input and time managers are), deleted at tear-down.
    Object* MakeObject(int classID);

    static std::vector<UInt8> Write(Object& object);
    static SInt64 Read(Object& object, const std::vector<UInt8>& bytes, bool swapped);
    static void ReadChecked(Object& object, const std::vector<UInt8>& bytes, const TypeTree& stored);

    InputManager* m_Input = nullptr;  // in slot 1

private:
    std::vector<Object*> m_Made;
};

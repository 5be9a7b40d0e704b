// The shared fixture of the input tests.
#include "Runtime/Player/TestSupport/InputTestSupport.h"

#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"

void InputManagerTestBase::SetUp()
{
    ObjectSystemTest::SetUp();
    // The context is process-wide; a new one drops manager pointers left by earlier tests.
    GetManagerContext() = ManagerContext();
    // Both classes are registered before the registry is initialised, and the input manager is
    // created only after that, since MakeObject finds its class by ID.
    RegisterInputManagerClassLifecycle();
    RegisterTimeManagerClassLifecycle();
    InitializeClassRegistry();
    RunClassInitializeCallbacks();
    GetManagerContext().InitializeClassIDs();
    m_Input = MakeManager();
    GetManagerContext().SetManager(ManagerContext::kInputManager, m_Input);
}

void InputManagerTestBase::TearDown()
{
    // Cleared before the deletions, so the context never holds a pointer to a destroyed manager.
    GetManagerContext() = ManagerContext();
    for (Object* object : m_Made)
        DeleteObject(object);
    m_Made.clear();
    ObjectSystemTest::TearDown();
}

Object* InputManagerTestBase::MakeObject(int classID)
{
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    // Whatever is made here is deleted in TearDown; a test that deleted it itself would cause a
    // second deletion.
    m_Made.push_back(object);
    return object;
}

InputManager* InputManagerTestBase::MakeManager()
{
    // The cast holds because the object was created from InputManager's own class ID.
    return static_cast<InputManager*>(MakeObject(InputManager::GetClassIDStatic()));
}

std::vector<UInt8> InputManagerTestBase::Write(Object& object) { return ObjectTest::WriteObject(object); }

SInt64 InputManagerTestBase::Read(Object& object, const std::vector<UInt8>& bytes, bool swapped)
{
    return ObjectTest::ReadObject(object, bytes, swapped);
}

void InputManagerTestBase::ReadChecked(Object& object, const std::vector<UInt8>& bytes, const TypeTree& stored)
{
    ObjectTest::ReadObjectChecked(object, bytes, stored);
}

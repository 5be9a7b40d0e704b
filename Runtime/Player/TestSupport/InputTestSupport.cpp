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
    GetManagerContext() = ManagerContext();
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
    GetManagerContext() = ManagerContext();
    for (Object* object : m_Made)
        DeleteObject(object);
    m_Made.clear();
    ObjectSystemTest::TearDown();
}

Object* InputManagerTestBase::MakeObject(int classID)
{
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    m_Made.push_back(object);
    return object;
}

InputManager* InputManagerTestBase::MakeManager()
{
    return static_cast<InputManager*>(MakeObject(InputManager::GetClassIDStatic()));
}

std::vector<UInt8> InputManagerTestBase::Write(Object& object)
{
    std::vector<UInt8> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0, -2);
    transfer.GetCache().Attach(writer);
    object.VirtualRedirectTransfer(transfer);
    EXPECT_TRUE(transfer.GetCache().CompleteWriting());
    return bytes;
}

SInt64 InputManagerTestBase::Read(Object& object, const std::vector<UInt8>& bytes, bool swapped)
{
    MemoryCacheReader reader(bytes);
    if (swapped) {
        SwappedBinaryReadTransfer transfer(kSwapEndianess);
        transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
        object.VirtualRedirectTransfer(transfer);
        return transfer.GetCache().AbsolutePosition();
    }
    BinaryReadTransfer transfer(0);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    object.VirtualRedirectTransfer(transfer);
    return transfer.GetCache().AbsolutePosition();
}

void InputManagerTestBase::ReadChecked(Object& object, const std::vector<UInt8>& bytes, const TypeTree& stored)
{
    MemoryCacheReader reader(bytes);
    CheckedReadTransfer transfer(stored.Root(), 0, SInt64(bytes.size()), 0, kMemDefault);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    object.VirtualRedirectTransfer(transfer);
}

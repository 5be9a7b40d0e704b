#pragma once
// Test support of the persistent manager: loadable test classes that record what happens to them, and a
// fixture with a fresh object system and manager per test.
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace PersistenceTest {

constexpr int kLoadThingClassID = 280;  // awoken with the assets
// The awake queue puts this exact ID after the assets; nothing else registers it in these tests.
constexpr int kLateThingClassID = 95;
constexpr int kUnregisteredClassID = 999;

// How a read treats the references it met (the way the engine's scene classes resolve theirs).
enum class ReferenceReadMode {
    kKeepIDs,       // store the IDs only
    kResolve,       // resolve them as a read must: on the loading thread, producing placeholders
    kDereference,   // dereference them as main-thread code would (what a read must not do)
};

class LoadThing : public Object {
    VEXIL_DECLARE_OBJECT_CLASS(LoadThing, Object)
public:
    LoadThing(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    void AwakeFromLoad(int awakeMode) override;
    void AwakeFromLoadThreaded() override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    SInt32 m_Value = 0;
    PPtr<LoadThing> m_Other;
    PPtr<LoadThing> m_Second;
    // What dereferences made during the last read returned.
    Object* m_DereferencedWhileReading = nullptr;

    static ReferenceReadMode s_ReferenceMode;
    // "awake <id> <mode>" and "threaded <id>" in the order they ran (main thread only: the threaded test
    // reads the counters instead).
    static std::vector<std::string> s_Trace;
    static std::atomic<int> s_ThreadedCount;
    static std::atomic<int> s_AwakeCount;
    static bool s_RecordTrace;
};

class LateThing : public LoadThing {
    VEXIL_DECLARE_OBJECT_CLASS(LateThing, LoadThing)
public:
    LateThing(MemoryLabel label, ObjectCreationMode mode) : LoadThing(label, mode) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

// A fresh object system with the test classes and one persistent manager; every object left in the
// instance-ID map is deleted before the manager goes.
class PersistentManagerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    PersistentManager& Manager() { return *PersistentManager::Instance(); }
    PathNamePersistentManager& PathManager() { return static_cast<PathNamePersistentManager&>(Manager()); }
};

// Captures what the engine log and console print while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::string Stop();

private:
    bool m_Capturing;
};

size_t CountOccurrences(const std::string& text, const std::string& part);

}  // namespace PersistenceTest

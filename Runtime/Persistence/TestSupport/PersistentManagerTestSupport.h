#pragma once
// Test support of the persistent manager: loadable test classes that record what happens to them, and a
// fixture with a fresh object system and manager per test.
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Persistence/PersistentManager.h"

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
    kKeepIDs,      // store the IDs only
    kResolve,      // resolve them as a read must: on the loading thread, producing placeholders
    kDereference,  // dereference them as main-thread code would (what a read must not do)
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

OBJECT_TEST_PLAIN_CLASS(LateThing, LoadThing)

// A stored reference: local file ID (0 this file, k the k-th external) and path ID; {0, 0} is null.
struct StoredReference {
    SInt32 fileID = 0;
    SInt64 pathID = 0;
};

// One object of a test file.
struct StoredThing {
    SInt64 pathID;
    SInt32 value = 0;
    StoredReference other;
    StoredReference second;
    int classID = kLoadThingClassID;  // kLoadThingClassID, kLateThingClassID, or any other ID stored raw
};

// A fresh object system with the test classes and one persistent manager; every object left in the
// instance-ID map, or pending, is deleted before the manager goes. Files go to a temporary folder.
class PersistentManagerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    PersistentManager& Manager() { return *PersistentManager::Instance(); }
    PathNamePersistentManager& PathManager() { return static_cast<PathNamePersistentManager&>(Manager()); }

    // Writes the objects (through their own write transfer, no type trees) with the externals in order;
    // answers the file's path.
    std::string WriteThings(const std::string& name, const std::vector<StoredThing>& things,
                            const std::vector<std::string>& externals = {});
    std::string FolderPath(const std::string& name) const { return m_Folder + "/" + name; }
    // The instance ID of (path, path ID), handed out when new.
    SInt32 IDOf(const std::string& path, SInt64 pathID) { return Manager().ResolveFileObjectID(path, pathID); }
    LoadThing* Load(const std::string& path, SInt64 pathID)
    {
        return static_cast<LoadThing*>(PPtrToObject(IDOf(path, pathID)));
    }

    std::string m_Folder;
};

using ::LogCapture;

inline size_t CountOccurrences(const std::string& text, const std::string& part)
{
    return size_t(LogCapture::CountOccurrences(text, part));
}

}  // namespace PersistenceTest

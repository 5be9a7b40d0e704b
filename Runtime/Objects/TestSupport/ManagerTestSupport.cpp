#include "Runtime/Objects/TestSupport/ManagerTestSupport.h"

#include "Runtime/Objects/ManagerLoadingHooks.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"

#include <cstring>

namespace ManagerTest {

std::vector<std::string> g_Trace;
std::vector<StoredObject> g_File;
int g_ReserveCalls = 0;
// Rises with each lock and falls with each unlock, so it is back at 0 when the calls balance.
int g_LockDepth = 0;

VEXIL_IMPLEMENT_OBJECT_CLASS(PlayerSettings, 129, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(InputManager, 13, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(TimeManager, 5, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(GraphicsSettings, 30, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(QualitySettings, 47, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(BuildSettings, 141, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(RuntimeInitializeOnLoadManager, 300, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(RenderSettings, 104, false)

namespace {
void FakeLock() { ++g_LockDepth; }
void FakeUnlock() { --g_LockDepth; }
bool FakeLoadFileObjectIDs(const char* path, std::vector<SInt64>& localIDs, std::vector<SInt32>& classIDs)
{
    // Both lists are emptied first, so a path other than "mainData" leaves no entries from an
    // earlier call.
    localIDs.clear();
    classIDs.clear();
    if (strcmp(path, "mainData") != 0)
        return true;  // no such file: nothing stored
    // The lists run in parallel: entry i of both describes the same stored object.
    for (const StoredObject& stored : g_File) {
        localIDs.push_back(stored.localID);
        classIDs.push_back(stored.classID);
    }
    return true;
}
SInt32 FakeResolve(const char*, SInt64 localID)
{
    // The path is not looked at. The first entry with the local ID wins if there are duplicates,
    // and 0 means that none matched.
    for (const StoredObject& stored : g_File) {
        if (stored.localID == localID)
            return stored.instanceID;
    }
    return 0;
}
void FakeReserve() { ++g_ReserveCalls; }

template <class T>
void Append(std::vector<UInt8>& bytes, T value, bool swapped)
{
    UInt8 raw[sizeof(T)];
    memcpy(raw, &value, sizeof(T));
    // Swapping reverses the bytes of one value: on a little-endian machine the UInt32 1 becomes 01
    // 00 00 00, or 00 00 00 01 when swapped.
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes.push_back(raw[swapped ? sizeof(T) - 1 - i : i]);
}
}  // namespace

void InstallFakePersistentManager()
{
    SetManagerLoadingHooks({.lock = &FakeLock,
                            .unlock = &FakeUnlock,
                            .loadFileObjectIDs = &FakeLoadFileObjectIDs,
                            .resolveFileObjectID = &FakeResolve,
                            .reserveManagerInstanceIDs = &FakeReserve});
}

StreamBuilder& StreamBuilder::Int(UInt32 value)
{
    Append(m_Bytes, value, m_Swapped);
    return *this;
}

StreamBuilder& StreamBuilder::Int64(UInt64 value)
{
    Append(m_Bytes, value, m_Swapped);
    return *this;
}

StreamBuilder& StreamBuilder::String(const std::string& text)
{
    // The length counts the characters without the padding. It follows the byte order of the
    // builder; the characters are never swapped.
    Int(UInt32(text.size()));
    m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
    // Padding goes by the size of the whole buffer, not of the string. "abc" in an empty builder
    // takes 4 + 3 = 7 bytes and gets one zero to reach 8.
    while (m_Bytes.size() % 4 != 0)
        m_Bytes.push_back(0);
    return *this;
}

StreamBuilder& StreamBuilder::Strings(const std::vector<std::string>& texts)
{
    // The element count comes first, then each string with its own length and padding; an empty
    // list is just a count of 0.
    Int(UInt32(texts.size()));
    for (const std::string& text : texts)
        String(text);
    return *this;
}

std::vector<std::string> ChildNames(const TypeTree& tree, const char* path)
{
    std::vector<std::string> names;
    // An empty path selects the root. A path that matches nothing gives an empty list, the same
    // answer as a node without children.
    TypeTreeCursor node = path[0] == 0 ? tree.Root() : tree.Root().FindByPath(path);
    if (node.IsNull())
        return names;
    for (TypeTreeCursor child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        names.push_back(child.GetName());
    return names;
}

void ManagerSystemTest::SetUp()
{
    ObjectSystemTest::SetUp();
    ResetManagerLoadingHooks();
    // A fresh context drops whatever an earlier test left in the slots.
    GetManagerContext() = ManagerContext();
    g_Trace.clear();
    g_File.clear();
    g_ReserveCalls = 0;
    g_LockDepth = 0;
    RegisterManagerClassLifecycles();
    SetClassLifecycleCallbacks(PlayerSettings::GetClassIDStatic(), &PlayerSettings::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(InputManager::GetClassIDStatic(), &InputManager::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(TimeManager::GetClassIDStatic(), &TimeManager::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(GraphicsSettings::GetClassIDStatic(), &GraphicsSettings::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(QualitySettings::GetClassIDStatic(), &QualitySettings::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(BuildSettings::GetClassIDStatic(), &BuildSettings::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(RuntimeInitializeOnLoadManager::GetClassIDStatic(),
                               &RuntimeInitializeOnLoadManager::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(RenderSettings::GetClassIDStatic(), &RenderSettings::RegisterClass, nullptr, nullptr,
                               nullptr);
    ObjectTest::RegisterTestClasses();
    GetManagerContext().InitializeClassIDs();
}

void ManagerSystemTest::TearDown()
{
    // Every manager still alive goes, emptying its slots.
    std::vector<Object*> managers;
    // The managers are collected before the first deletion, so deleting does not disturb the
    // search. They go while the context and the object system still exist, since their destruction
    // touches both.
    FindObjectsOfType(GameManager::GetClassIDStatic(), &managers, false);
    for (Object* manager : managers)
        DeleteObject(manager);
    GetManagerContext() = ManagerContext();
    ResetManagerLoadingHooks();
    ReleaseDefaultCursor();
    ObjectSystemTest::TearDown();
}

}  // namespace ManagerTest

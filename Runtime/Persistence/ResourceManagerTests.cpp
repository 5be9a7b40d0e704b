#include "Runtime/Persistence/ResourceManager.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"
#include "Runtime/Persistence/TestSupport/ByteBuilderTestSupport.h"
#include "Runtime/Persistence/TestSupport/PersistentManagerTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ResourceManagerTest {

std::vector<SInt32> g_Loaded;
std::map<SInt32, SInt32> g_StoredClass;

Object* RecordLoad(SInt32 instanceID)
{
    g_Loaded.push_back(instanceID);
    return nullptr;
}

SInt32 StoredClass(SInt32 instanceID)
{
    const auto found = g_StoredClass.find(instanceID);
    return found != g_StoredClass.end() ? found->second : -1;
}

class ResourceManagerTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        SetClassLifecycleCallbacks(ResourceManager::GetClassIDStatic(), &ResourceManager::RegisterClass, nullptr,
                                   nullptr, nullptr);
        InitializeClassRegistry();
        SetPersistentManagerHooks({.loadObjectByInstanceID = &RecordLoad});
        g_Loaded.clear();
        g_StoredClass.clear();
        m_Manager = MakeManager();
    }

    void TearDown() override
    {
        for (ResourceManager* manager : m_Made)
            DeleteObject(manager);
        ObjectSystemTest::TearDown();
    }

    ResourceManager* MakeManager()
    {
        auto* manager = static_cast<ResourceManager*>(
            CreateObjectFromClassID(ResourceManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(manager);
        return manager;
    }

    void AddDependencies(SInt32 asset, std::vector<SInt32> dependencies)
    {
        ResourceManager_Dependency record;
        record.m_Object = PPtr<Object>::FromInstanceID(asset);
        for (SInt32 id : dependencies)
            record.m_Dependencies.push_back(PPtr<Object>::FromInstanceID(id));
        m_Manager->GetDependentAssets().push_back(record);
        m_Manager->SortDependentAssets();
    }

    static std::vector<SInt32> IDsInRange(const ResourceManager::Range& range)
    {
        std::vector<SInt32> ids;
        for (auto it = range.first; it != range.second; ++it)
            ids.push_back(it->second.GetInstanceID());
        return ids;
    }

    ResourceManager* m_Manager = nullptr;
    std::vector<ResourceManager*> m_Made;
};

// Queries are lowered before the look-up; stored keys are compared as stored, so one stored with upper-case
// letters is never found, and entries sharing a path come back in their stored order.
TEST_F(ResourceManagerTest, PathRangeLowersTheQueryAndKeepsStoredOrder)
{
    ResourceManager::Container& container = m_Manager->GetContainer();
    container.insert({"textures/hero", PPtr<Object>::FromInstanceID(30)});
    container.insert({"sprites/hero", PPtr<Object>::FromInstanceID(10)});
    container.insert({"textures/hero", PPtr<Object>::FromInstanceID(20)});
    container.insert({"textures/hero", PPtr<Object>::FromInstanceID(25)});
    container.insert({"Textures/Villain", PPtr<Object>::FromInstanceID(40)});

    struct Case {
        const char* query;
        std::vector<SInt32> expected;
    };
    const Case kCases[] = {
        {"textures/hero", {30, 20, 25}},
        {"TEXTURES/Hero", {30, 20, 25}},
        {"sprites/hero", {10}},
        {"Textures/Villain", {}},
        {"textures/villain", {}},
        {"textures/her", {}},
        {"", {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(c.expected, IDsInRange(m_Manager->GetPathRange(c.query)));
    }
}

// Scripts anywhere in the graph load in the first pass, before any other dependency; assets without a record
// of their own load without being descended into, and a cycle is walked once per pass.
TEST_F(ResourceManagerTest, PreloadLoadsScriptsFirstThenEverythingOnceEachPass)
{
    enum : SInt32 { kRoot = 100, kTexture = 101, kMaterial = 102, kScript = 103, kShader = 104, kNoRecord = 105 };
    g_StoredClass = {{kTexture, 28}, {kMaterial, 21}, {kScript, 115}, {kShader, 48}, {kNoRecord, 115}};
    AddDependencies(kRoot, {kTexture, kMaterial});
    AddDependencies(kMaterial, {kScript, kShader, kMaterial});
    AddDependencies(kShader, {kNoRecord});
    // Leaves with a record of their own pointing back up: a cycle.
    AddDependencies(kScript, {kRoot});

    m_Manager->PreloadDependencies(kRoot, StoredClass);

    const std::vector<SInt32> expected = {
        kScript,  kNoRecord,                                                 // pass 1: scripts only, depth first
        kTexture, kMaterial, kScript, kRoot, kShader, kNoRecord, kMaterial,  // pass 2: all, in walk order
    };
    EXPECT_EQ(expected, g_Loaded);
}

TEST_F(ResourceManagerTest, PreloadOfAnAssetWithoutRecordLoadsNothing)
{
    AddDependencies(5, {6});
    m_Manager->PreloadDependencies(7, StoredClass);
    EXPECT_TRUE(g_Loaded.empty());
}

// A chain as long as data may make it does not exhaust the stack.
TEST_F(ResourceManagerTest, PreloadWalksLongChains)
{
    const SInt32 kLength = 200000;
    for (SInt32 id = 1; id < kLength; ++id) {
        ResourceManager_Dependency record;
        record.m_Object = PPtr<Object>::FromInstanceID(id);
        record.m_Dependencies.push_back(PPtr<Object>::FromInstanceID(id + 1));
        m_Manager->GetDependentAssets().push_back(record);
    }
    m_Manager->PreloadDependencies(1, StoredClass);
    ASSERT_EQ(size_t(kLength - 1), g_Loaded.size());
    EXPECT_EQ(2, g_Loaded.front());
    EXPECT_EQ(kLength, g_Loaded.back());
}

namespace {

using PersistenceTest::ByteBuilder;

// The stored bytes, built by hand in either byte order: the layout is checked apart from the transfers.
std::vector<UInt8> StoredManager(bool swapped)
{
    ByteBuilder b(swapped);
    b.Int(3);  // m_Container, key order, equal keys in stored order
    b.String("a/path");
    b.Reference(7);
    b.String("a/path");
    b.Reference(3);
    b.String("b/longer path");
    b.Reference(5);
    b.Int(3);  // m_DependentAssets, in the order they were stored
    b.Reference(9);
    b.Int(2);
    b.Reference(1);
    b.Reference(2);
    b.Reference(4);
    b.Int(0);
    b.Reference(6);
    b.Int(1);
    b.Reference(8);
    return b.Get();
}

}  // namespace

// Every read kind gives the same manager back: the container in stored order, the dependency records sorted
// by asset. The write gives the stored layout.
TEST_F(ResourceManagerTest, SerializedFormRoundTripsThroughEveryReadKind)
{
    ResourceManager::Container& container = m_Manager->GetContainer();
    container.insert({"b/longer path", PPtr<Object>::FromInstanceID(5)});
    container.insert({"a/path", PPtr<Object>::FromInstanceID(7)});
    container.insert({"a/path", PPtr<Object>::FromInstanceID(3)});
    ResourceManager::DependentAssets& dependencies = m_Manager->GetDependentAssets();
    dependencies.push_back(
        {PPtr<Object>::FromInstanceID(9), {PPtr<Object>::FromInstanceID(1), PPtr<Object>::FromInstanceID(2)}});
    dependencies.push_back({PPtr<Object>::FromInstanceID(4), {}});
    dependencies.push_back({PPtr<Object>::FromInstanceID(6), {PPtr<Object>::FromInstanceID(8)}});

    std::vector<UInt8> written;
    {
        MemoryCacheWriter writer(written);
        BinaryWriteTransfer transfer(0, -2);
        transfer.GetCache().Attach(writer);
        m_Manager->VirtualRedirectTransfer(transfer);
        ASSERT_TRUE(transfer.GetCache().CompleteWriting());
    }
    EXPECT_EQ(StoredManager(false), written);

    TypeTree tree;
    {
        TypeTreeTransfer transfer(tree, 0, m_Manager, sizeof(ResourceManager));
        m_Manager->VirtualRedirectTransfer(transfer);
    }
    struct Node {
        const char* path;
        const char* type;
    };
    const Node kNodes[] = {
        {"m_Container", "map"},
        {"m_Container.Array.data", "pair"},
        {"m_Container.Array.data.first", "string"},
        {"m_Container.Array.data.second", "PPtr<Object>"},
        {"m_Container.Array.data.second.m_FileID", "int"},
        {"m_Container.Array.data.second.m_PathID", "SInt64"},
        {"m_DependentAssets", "vector"},
        {"m_DependentAssets.Array.data", "ResourceManager_Dependency"},
        {"m_DependentAssets.Array.data.m_Object", "PPtr<Object>"},
        {"m_DependentAssets.Array.data.m_Dependencies", "vector"},
        {"m_DependentAssets.Array.data.m_Dependencies.Array.data", "PPtr<Object>"},
    };
    EXPECT_STREQ("ResourceManager", tree.Root().GetTypeName());
    for (const Node& node : kNodes) {
        SCOPED_TRACE(node.path);
        TypeTreeCursor cursor = tree.Root().FindByPath(node.path);
        ASSERT_FALSE(cursor.IsNull());
        EXPECT_STREQ(node.type, cursor.GetTypeName());
    }
    EXPECT_EQ("m_DependentAssets", std::string(tree.Root().FirstChild().NextSibling().GetName()));

    enum class Kind { Native, Swapped, Checked, CheckedSwapped };
    for (Kind kind : {Kind::Native, Kind::Swapped, Kind::Checked, Kind::CheckedSwapped}) {
        SCOPED_TRACE(int(kind));
        const bool swapped = kind == Kind::Swapped || kind == Kind::CheckedSwapped;
        const std::vector<UInt8> bytes = StoredManager(swapped);
        ResourceManager* read = MakeManager();
        read->GetContainer().insert({"stale", PPtr<Object>::FromInstanceID(99)});
        MemoryCacheReader reader(bytes);
        SInt64 consumed = 0;
        if (kind == Kind::Native || kind == Kind::Swapped) {
            if (kind == Kind::Native) {
                BinaryReadTransfer transfer(0);
                transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
                read->VirtualRedirectTransfer(transfer);
                consumed = transfer.GetCache().AbsolutePosition();
            } else {
                SwappedBinaryReadTransfer transfer(0);
                transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
                read->VirtualRedirectTransfer(transfer);
                consumed = transfer.GetCache().AbsolutePosition();
            }
            EXPECT_EQ(SInt64(bytes.size()), consumed);
        } else {
            CheckedReadTransfer transfer(tree.Root(), 0, SInt64(bytes.size()), swapped ? UInt32(kSwapEndianess) : 0u,
                                         kMemDefault);
            transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
            read->VirtualRedirectTransfer(transfer);
        }

        std::vector<std::pair<std::string, SInt32>> entries;
        for (const auto& entry : read->GetContainer())
            entries.push_back({entry.first, entry.second.GetInstanceID()});
        const std::vector<std::pair<std::string, SInt32>> expectedEntries = {
            {"a/path", 7}, {"a/path", 3}, {"b/longer path", 5}};
        EXPECT_EQ(expectedEntries, entries);
        std::vector<std::pair<SInt32, std::vector<SInt32>>> records;
        for (const ResourceManager_Dependency& record : read->GetDependentAssets()) {
            std::vector<SInt32> ids;
            for (const PPtr<Object>& dependency : record.m_Dependencies)
                ids.push_back(dependency.GetInstanceID());
            records.push_back({record.m_Object.GetInstanceID(), ids});
        }
        const std::vector<std::pair<SInt32, std::vector<SInt32>>> expectedRecords = {{4, {}}, {6, {8}}, {9, {1, 2}}};
        EXPECT_EQ(expectedRecords, records);
    }
}

// A stored count larger than the data could hold is refused before anything grows: the read logs the
// corruption and leaves small, empty containers.
TEST_F(ResourceManagerTest, StoredCountsBeyondTheDataAreRefused)
{
    ByteBuilder b(false);
    b.Int(0x7FFFFFF0);  // m_Container
    b.String("x");
    std::vector<UInt8> bytes = b.Get();
    std::string logged;
    {
        ConsoleCapture console;
        MemoryCacheReader reader(bytes);
        BinaryReadTransfer transfer(0);
        transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
        m_Manager->VirtualRedirectTransfer(transfer);
        logged = console.Text();
    }
    EXPECT_TRUE(m_Manager->GetContainer().empty());
    EXPECT_LE(m_Manager->GetDependentAssets().size(), 1u);
    EXPECT_FALSE(logged.empty());
}

// Through the persistent manager: the dependencies are read from their file, in walk order.
class ResourceManagerLoadingTest : public PersistenceTest::PersistentManagerTest {
protected:
    void SetUp() override
    {
        PersistentManagerTest::SetUp();
        SetClassLifecycleCallbacks(ResourceManager::GetClassIDStatic(), &ResourceManager::RegisterClass, nullptr,
                                   nullptr, nullptr);
        InitializeClassRegistry();
    }
};

TEST_F(ResourceManagerLoadingTest, PreloadReadsTheDependenciesFromTheirFile)
{
    const std::string path = WriteThings("assets", {{1, 10}, {2, 20}, {3, 30}, {4, 40}});
    const SInt32 root = IDOf(path, 1);
    const SInt32 direct = IDOf(path, 2);
    const SInt32 deeper = IDOf(path, 3);
    const SInt32 untouched = IDOf(path, 4);
    auto* manager = static_cast<ResourceManager*>(
        CreateObjectFromClassID(ResourceManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    manager->GetDependentAssets().push_back(
        {PPtr<Object>::FromInstanceID(root), {PPtr<Object>::FromInstanceID(direct)}});
    manager->GetDependentAssets().push_back(
        {PPtr<Object>::FromInstanceID(direct), {PPtr<Object>::FromInstanceID(deeper)}});
    manager->SortDependentAssets();
    PersistenceTest::LoadThing::s_Trace.clear();

    manager->PreloadDependencies(root);

    EXPECT_TRUE(IsObjectAvailable(direct));
    EXPECT_TRUE(IsObjectAvailable(deeper));
    EXPECT_EQ(nullptr, GetInstanceIDMap()->FindObject(untouched));
    EXPECT_EQ(nullptr, GetInstanceIDMap()->FindObject(root));
    std::vector<std::string> awoken;
    for (const std::string& line : PersistenceTest::LoadThing::s_Trace) {
        if (line.rfind("awake ", 0) == 0)
            awoken.push_back(line.substr(0, line.rfind(' ')));
    }
    EXPECT_EQ((std::vector<std::string>{"awake " + std::to_string(direct), "awake " + std::to_string(deeper)}), awoken);
}

}  // namespace ResourceManagerTest

#pragma once
// Test helpers of the two settings classes: a fresh object system with both classes registered, the
// object's own transfers run over byte buffers, a builder of expected native-form bytes in either byte
// order, and a readable listing of a type tree.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Persistence/TestSupport/ByteBuilderTestSupport.h"
#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SettingsTest {

class SettingsTestBase : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectTest::ObjectSystemTest::SetUp();
        FieldRenameRegistry::Get().Clear();
        RegisterPlayerSettingsClassLifecycle();
        RegisterBuildSettingsClassLifecycle();
        InitializeClassRegistry();
        RunClassInitializeCallbacks();
    }
    void TearDown() override
    {
        for (int slot : {int(ManagerContext::kPlayerSettings), int(ManagerContext::kBuildSettings)})
            GetManagerContext().SetManager(slot, nullptr);
        for (Object* object : m_Objects)
            DeleteObject(object);
        m_Objects.clear();
        SetActiveColorSpaceHook(nullptr);
        SetGraphicsSupportsLinearColorSpace(false);
        FieldRenameRegistry::Get().Clear();
        ReleaseDefaultCursor();
        ObjectTest::ObjectSystemTest::TearDown();
    }

    // A new object of the class, deleted at tear-down.
    template <class T>
    T* Make()
    {
        Object* object = CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        m_Objects.push_back(object);
        return static_cast<T*>(object);
    }

    std::vector<Object*> m_Objects;
};

using ObjectTest::ReadObject;
using ObjectTest::WriteObject;

inline void GenerateObjectTypeTree(Object& object, TypeTree& tree, SInt32 objectSize)
{
    tree.Reset();
    TypeTreeTransfer transfer(tree, 0, &object, objectSize);
    object.VirtualRedirectTransfer(transfer);
}

inline void ReadObjectChecked(Object& object, const std::vector<UInt8>& bytes, const TypeTree& stored, UInt32 flags = 0)
{
    MemoryCacheReader reader(bytes);
    CheckedReadTransfer transfer(stored.Root(), 0, SInt64(bytes.size()), flags, kMemDefault);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    object.VirtualRedirectTransfer(transfer);
}

// Stored data of another layout: a record's walk stands for the layout that wrote it. Its tree's root is
// "Base" of the given class name, as an object's is.
template <class Record>
void WriteRecord(Record& record, const char* className, std::vector<UInt8>& bytes, TypeTree& tree)
{
    tree.Reset();
    TypeTreeTransfer declare(tree, 0, &record, sizeof(Record));
    declare.TransferRoot(record, className);
    bytes.clear();
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0, -2);
    transfer.GetCache().Attach(writer);
    transfer.TransferRoot(record, className);
    EXPECT_TRUE(transfer.GetCache().CompleteWriting());
}

using PersistenceTest::ByteBuilder;

// One line per node: "<depth> <type> <name>", then " align" for kAlignBytesMetaFlag, " v<n>" for a declared
// version other than 1 and " meta=0x<flags>" for flags other than the two alignment marks.
inline std::vector<std::string> ListTypeTree(const TypeTree& tree)
{
    std::vector<std::string> lines;
    for (SInt32 i = 0; i < SInt32(tree.Nodes().size()); ++i) {
        const TypeTreeCursor cursor(&tree, i);
        const TypeTreeNode& node = cursor.GetNode();
        std::string line = std::to_string(node.m_Depth) + " " + cursor.GetTypeName() + " " + cursor.GetName();
        if (node.m_MetaFlag & kAlignBytesMetaFlag)
            line += " align";
        if (node.m_Version != 1)
            line += " v" + std::to_string(node.m_Version);
        const UInt32 otherFlags = node.m_MetaFlag & ~UInt32(kAlignBytesMetaFlag | kAnyChildUsesAlignBytesMetaFlag);
        if (otherFlags != 0) {
            char hex[16];
            snprintf(hex, sizeof(hex), "%x", otherFlags);
            line += std::string(" meta=0x") + hex;
        }
        lines.push_back(line);
    }
    return lines;
}

// The tree's listing against the expected lines, node by node (a fatal failure when the counts differ).
inline void ExpectTypeTreeListing(const TypeTree& tree, const std::vector<std::string>& expected)
{
    const std::vector<std::string> actual = ListTypeTree(tree);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "node " << i;
}

// The nodes of a "string" field at the given depth.
inline void AppendStringNodes(std::vector<std::string>& lines, int depth, const std::string& name, bool aligned = false)
{
    lines.push_back(std::to_string(depth) + " string " + name + (aligned ? " align" : ""));
    lines.push_back(std::to_string(depth + 1) + " Array Array align meta=0x1");
    lines.push_back(std::to_string(depth + 2) + " int size meta=0x1");
    lines.push_back(std::to_string(depth + 2) + " char data meta=0x1");
}

}  // namespace SettingsTest

// The script manager as a global manager: its registration and slot, and its stored layout (the scripts as
// a "set" of references, the assembly names) through every transfer kind.
#include "Runtime/Objects/TestSupport/ManagerTestSupport.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TypeTree.h"

#include <cstring>

using namespace ManagerTest;
using ObjectTest::LogCapture;

namespace {
// Each test starts with a manager that has been made but not placed in its slot. Fill gives it
// content and Stored builds the expected bytes independently of the manager, so a mistake shared
// by its write and its read still shows up.
class TransilManagerTest : public ManagerSystemTest {
protected:
    void SetUp() override
    {
        ManagerSystemTest::SetUp();
        m_Manager = Make<TransilManager>();
    }
    // Adds to what the manager already holds. The scripts land in a set, which sorts them and
    // drops duplicates; the names keep the order given, empty ones included.
    void Fill(std::initializer_list<SInt32> scripts, std::initializer_list<const char*> names)
    {
        m_Manager->GetScripts().insert(scripts.begin(), scripts.end());
        for (const char* name : names)
            m_Manager->GetAssemblyNames().push_back(name);
    }
    std::vector<SInt32> Scripts(TransilManager& manager)
    {
        return std::vector<SInt32>(manager.GetScripts().begin(), manager.GetScripts().end());
    }
    std::vector<std::string> Names(TransilManager& manager)
    {
        std::vector<std::string> names;
        for (const LabeledString& name : manager.GetAssemblyNames())
            names.emplace_back(name.c_str());
        return names;
    }
    // Without file-relative references a script is its instance ID and eight zero bytes.
    static std::vector<UInt8> Stored(bool swapped, std::initializer_list<SInt32> scripts,
                                     const std::vector<std::string>& names)
    {
        // The scripts are written in the order given, without sorting, so callers list them
        // ascending to match a manager's output. One script takes 4 + 8 bytes after the 4-byte
        // count, which puts the name count at offset 16.
        StreamBuilder builder(swapped);
        builder.Int(UInt32(scripts.size()));
        for (SInt32 script : scripts)
            builder.Int(UInt32(script)).Int64(0);
        builder.Strings(names);
        return builder.Bytes();
    }

    // The test that deletes the object itself sets this to null afterwards, so no dangling pointer
    // stays in the fixture.
    TransilManager* m_Manager = nullptr;
};
}  // namespace

TEST_F(TransilManagerTest, IsTheGlobalManagerOfSlotFive)
{
    EXPECT_EQ(m_Manager->ClassIDQuery(), 116);
    EXPECT_EQ(GetBaseClassID(116), GlobalGameManager::GetClassIDStatic());
    EXPECT_STREQ(m_Manager->GetName(), "TransilManager");
    EXPECT_FALSE(m_Manager->ScriptingManagerQuery());
    // The slot knows its class ID before a manager is placed in it.
    EXPECT_EQ(GetManagerContext().GetClassID(ManagerContext::kTransilManager), 116);
    EXPECT_EQ(GetTransilManager(), nullptr);  // made, not yet placed
    GetManagerContext().SetManager(ManagerContext::kTransilManager, m_Manager);
    EXPECT_EQ(GetTransilManager(), m_Manager);
    // Deleting a placed manager has to empty its slot as well, otherwise the getter would hand out
    // a dangling pointer.
    DeleteObject(m_Manager);
    m_Manager = nullptr;
    EXPECT_EQ(GetTransilManager(), nullptr);
}

TEST_F(TransilManagerTest, TypeTreeNamesTheScriptSetAndTheAssemblyNames)
{
    TypeTree tree;
    GenerateTypeTreeForObject(*m_Manager, tree, 0);
    EXPECT_STREQ(tree.Root().GetTypeName(), "TransilManager");
    EXPECT_EQ(tree.Root().GetNode().m_Version, 2);
    EXPECT_EQ(ChildNames(tree, ""), (std::vector<std::string>{"m_Scripts", "m_AssemblyNames"}));
    EXPECT_EQ(ChildNames(tree, "m_Scripts.Array"), (std::vector<std::string>{"size", "data"}));
    // The number is the node's byte size, with -1 where the size depends on the content. A
    // reference is 12 bytes: 4 for the file ID and 8 for the path ID, without padding between
    // them.
    const SerializationTest::TypeTreeFieldCase kCases[] = {
        {"m_Scripts", "set", -1},
        {"m_Scripts.Array", "Array", -1},
        {"m_Scripts.Array.size", "int", 4},
        {"m_Scripts.Array.data", "PPtr<TransilScript>", 12},
        {"m_Scripts.Array.data.m_FileID", "int", 4},
        {"m_Scripts.Array.data.m_PathID", "SInt64", 8},
        {"m_AssemblyNames", "vector", -1},
        {"m_AssemblyNames.Array.data", "string", -1},
        {"m_AssemblyNames.Array.data.Array.data", "char", 1},
    };
    ASSERT_NO_FATAL_FAILURE(SerializationTest::ExpectTypeTreeFields(tree, kCases));
    EXPECT_TRUE(tree.Root().FindByPath("m_Scripts.Array").GetNode().m_IsArray);
}

TEST_F(TransilManagerTest, RoundTripsThroughEveryReadKind)
{
    // The scripts are given out of order and with a negative ID, so the bytes below prove a signed
    // ascending order. The empty name in the middle must keep its place as a string of length
    // zero.
    Fill({-30, 12, 7}, {"VexilEngine.dll", "", "TestScripts.dll"});
    const std::vector<std::string> names = {"VexilEngine.dll", "", "TestScripts.dll"};
    const std::vector<UInt8> bytes = WriteObject(*m_Manager);
    EXPECT_EQ(bytes, Stored(false, {-30, 7, 12}, names));  // ascending

    // Both byte orders must give the same content. The returned count is compared with the input
    // size, so a read that stops early fails even when the fields look right.
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        TransilManager* read = Make<TransilManager>();
        const std::vector<UInt8> input = Stored(swapped, {-30, 7, 12}, names);
        EXPECT_EQ(ReadObject(*read, input, swapped), SInt64(input.size()));
        EXPECT_EQ(Scripts(*read), (std::vector<SInt32>{-30, 7, 12}));
        EXPECT_EQ(Names(*read), names);
    }

    // The checked read gets the stored layout as a type tree beside the bytes. Writing the result
    // again must reproduce the same bytes, which shows that nothing was lost on the way.
    TypeTree tree;
    GenerateTypeTreeForObject(*m_Manager, tree, kTypeTreeForComparison);
    TransilManager* checked = Make<TransilManager>();
    ReadObjectChecked(*checked, bytes, tree);
    EXPECT_EQ(Scripts(*checked), (std::vector<SInt32>{-30, 7, 12}));
    EXPECT_EQ(Names(*checked), names);
    EXPECT_EQ(WriteObject(*checked), bytes);
}

namespace {
SInt32 FileToInstance(SInt32 fileID, SInt64 pathID) { return pathID == 0 ? 0 : SInt32(pathID) * 2 + fileID; }
void InstanceToFile(SInt32 instanceID, SInt32& fileID, SInt64& pathID)
{
    fileID = 1;
    pathID = instanceID * 10;
}
}  // namespace

TEST_F(TransilManagerTest, FileRelativeReferencesGoThroughThePersistentManager)
{
    SetSerializationHooks({.fileAndPathIDToInstanceID = &FileToInstance, .instanceIDToFileAndPathID = &InstanceToFile});
    Fill({4}, {});
    const std::vector<UInt8> bytes = WriteObject(*m_Manager, kReadWriteFromSerializedFile);
    // 4 bytes of script count, 12 for the one reference and 4 for the name count of zero. The
    // reference therefore starts at offset 4 with its file ID, and its path ID follows at offset
    // 8.
    ASSERT_EQ(bytes.size(), size_t(4 + 12 + 4));
    EXPECT_EQ(SerializationTest::ValueAt<SInt32>(bytes, 4), 1);
    EXPECT_EQ(SerializationTest::ValueAt<SInt64>(bytes, 8), 40);
}

TEST_F(TransilManagerTest, RemapVisitsScriptsAscendingAndKeepsThemOrderedAfterWriteBack)
{
    Fill({5, 1, 9}, {"A.dll"});
    class Reverse : public GenerateIDFunctor {
    public:
        SInt32 GenerateInstanceID(SInt32 id, UInt32 metaFlags) override
        {
            visits.push_back({id, metaFlags});
            // Turns the order round: 1, 5, 9 become 99, 95, 91. New IDs stored in visiting order
            // would be descending, so the set has to be sorted again for the check below to pass.
            return 100 - id;
        }
        std::vector<std::pair<SInt32, UInt32>> visits;
    } reverse;
    // With true the functor's answers replace the stored IDs; the second transfer below passes
    // false and only visits.
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&reverse);
    Object& object = *m_Manager;
    object.VirtualRedirectTransfer(transfer);
    const std::vector<std::pair<SInt32, UInt32>> expected = {{1, 0u}, {5, 0u}, {9, 0u}};
    EXPECT_EQ(reverse.visits, expected);
    EXPECT_EQ(Scripts(*m_Manager), (std::vector<SInt32>{91, 95, 99}));
    EXPECT_EQ(Names(*m_Manager), std::vector<std::string>{"A.dll"});

    // The functor would turn 91 into 9 here, so an unchanged set shows that its answers were
    // dropped.
    PPtrRemapTransfer visitOnly(0, false);
    Reverse again;
    visitOnly.SetGenerateIDFunctor(&again);
    object.VirtualRedirectTransfer(visitOnly);
    EXPECT_EQ(Scripts(*m_Manager), (std::vector<SInt32>{91, 95, 99}));
}

TEST_F(TransilManagerTest, CorruptedCountsReadAsEmptyAndAreLogged)
{
    std::vector<UInt8> bytes = Stored(false, {3}, {"A.dll", "B.dll"});
    // Over a billion elements, far more than the few bytes that follow could hold, so the reader
    // has to reject the count before it reserves memory or walks the data.
    const UInt32 huge = 0x40000000u;
    // The script count is the first field of the stored bytes.
    memcpy(&bytes[0], &huge, 4);
    LogCapture log;
    ReadObject(*m_Manager, bytes, false);
    EXPECT_NE(log.Stop().find("is corrupted"), std::string::npos);
    EXPECT_TRUE(m_Manager->GetScripts().empty());

    std::vector<UInt8> names = Stored(false, {3}, {"A.dll"});
    // Offset 16 is 4 bytes of script count plus 12 for the single script.
    memcpy(&names[16], &huge, 4);  // the name count
    LogCapture nameLog;
    ReadObject(*m_Manager, names, false);
    EXPECT_NE(nameLog.Stop().find("is corrupted"), std::string::npos);
    // The scripts come before the names, so a bad name count empties the names alone and leaves
    // the script already read in place.
    EXPECT_EQ(Scripts(*m_Manager), std::vector<SInt32>{3});
    EXPECT_TRUE(m_Manager->GetAssemblyNames().empty());
}

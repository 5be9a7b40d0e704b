// The initialise-on-load manager: its stored layout in every transfer kind, and the run of the two lists
// against small script classes (order, repeats, unknown names, exceptions, damaged indices).
#include "Runtime/Player/Internal/RuntimeInitializeOnLoadManager.h"

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Persistence/TestSupport/ByteBuilderTestSupport.h"
#include "Runtime/Player/TestSupport/ScriptRuntimeTestSupport.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

#include "Platform/Transil/ClassRecord.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace InitOnLoadTest {

// One trace shared by all the script classes below. It is global, so it has to be emptied before a
// run whose calls are compared.
std::vector<std::string> g_Calls;

// Static methods the lists name; each call is traced.
struct Starter : Transil::Object {
    TRANSIL_CLASS(Starter);
    static void First() { g_Calls.push_back("First"); }
    static void Second() { g_Calls.push_back("Second"); }
    static void Throws()
    {
        // Traced before the raise, so the test can see that the method was entered even though it
        // never returns normally.
        g_Calls.push_back("Throws");
        Transil::Raise<Transil::InvalidOperationException>("starter refused");
    }
    // Reaches the manager and empties both lists, storage and all, while they run.
    static void EmptyLists()
    {
        g_Calls.push_back("EmptyLists");
        RuntimeInitializeOnLoadManager* manager = GetRuntimeInitializeOnLoadManager();
        // clear alone would keep the allocation. With shrink_to_fit asking for its release as
        // well, a loop over the manager's own list would be left with dangling iterators.
        manager->GetVexilMethodExecutionOrders().clear();
        manager->GetVexilMethodExecutionOrders().shrink_to_fit();
        // When this method runs from the engine list, the game list has not been copied yet, so
        // the game pass finds nothing to do.
        manager->GetMethodExecutionOrders().clear();
        manager->GetMethodExecutionOrders().shrink_to_fit();
    }
};
TRANSIL_DEFINE_CLASS(Starter, "InitOnLoad", "Starter", "TestScripts", Transil::Object)
{
    TRANSIL_METHOD(First);
    TRANSIL_METHOD(Second);
    TRANSIL_METHOD(Throws);
    TRANSIL_METHOD(EmptyLists);
}

// Its methods are its base's.
struct LateStarter : Starter {
    TRANSIL_CLASS(LateStarter);
};
// The body registers no method, so looking up First on this class succeeds only by way of the
// base.
TRANSIL_DEFINE_CLASS(LateStarter, "InitOnLoad", "LateStarter", "TestScripts", Starter) {}

// One class name in two assemblies.
struct GameTwin : Transil::Object {
    // This class and the next are both registered as InitOnLoad.Twin, and only the assembly
    // differs. The traced text tells which of the two was picked.
    TRANSIL_CLASS(GameTwin);
    static void Mark() { g_Calls.push_back("game twin"); }
};
TRANSIL_DEFINE_CLASS(GameTwin, "InitOnLoad", "Twin", "TestScripts", Transil::Object) { TRANSIL_METHOD(Mark); }
struct PluginTwin : Transil::Object {
    TRANSIL_CLASS(PluginTwin);
    static void Mark() { g_Calls.push_back("plugin twin"); }
};
TRANSIL_DEFINE_CLASS(PluginTwin, "InitOnLoad", "Twin", "InitOnLoadPlugins", Transil::Object) { TRANSIL_METHOD(Mark); }

}  // namespace InitOnLoadTest

namespace {

using InitOnLoadTest::g_Calls;
using PersistenceTest::ByteBuilder;
using Manager = RuntimeInitializeOnLoadManager;
using Strings = std::vector<std::string>;

class RuntimeInitializeOnLoadManagerTest : public PlayerScriptTest::ScriptRuntimeTest {
protected:
    void SetUp() override
    {
        ScriptRuntimeTest::SetUp();
        // Calls traced by an earlier test in the same process would otherwise show up in this one.
        g_Calls.clear();
    }

    // A manager in slot 17 naming, at method indices 0-5: Starter.First, Starter.Second, Starter.Throws,
    // LateStarter.First, Starter.EmptyLists, Twin.Mark (Twin's assembly name says the plug-in assembly).
    Manager& MakeFilledManager()
    {
        Manager& manager = *Make<Manager>();
        // EmptyLists reaches the manager through this slot and uses the pointer without a null
        // check, so the slot must be filled before that method runs.
        GetManagerContext().SetManager(ManagerContext::kRuntimeInitializeOnLoadManager, &manager);
        manager.GetAssemblyNames() = {"TestScripts.dll", "InitOnLoadPlugins.dll"};
        manager.GetNamespaceNames() = {"InitOnLoad"};
        // The columns are assembly index, namespace index, class name, method count, method index
        // and engine flag. The run goes from method to class and uses only the first three.
        manager.GetClassInfos() = {
            {0, 0, "Starter", 4, 0, false}, {0, 0, "LateStarter", 1, 3, false}, {1, 0, "Twin", 1, 5, false}};
        // The first column picks the class. Entry 3 is {1, "First"}, so it resolves to
        // LateStarter, and entry 5 is {2, "Mark"}, so it resolves to Twin.
        manager.GetClassMethodInfos() = {{0, "First", 0}, {0, "Second", 0},     {0, "Throws", 0},
                                         {1, "First", 0}, {0, "EmptyLists", 0}, {2, "Mark", 0}};
        return manager;
    }
};

// Gives a braced list the manager's array type, which EXPECT_EQ needs because it cannot deduce a
// type from bare braces.
template <class T>
Manager::ManagerArray<T> List(std::initializer_list<T> values)
{
    return Manager::ManagerArray<T>(values);
}

// ---- The run ----

TEST_F(RuntimeInitializeOnLoadManagerTest, RunsTheEngineListThenTheGameListInListOrder)
{
    struct Case {
        const char* what;
        std::vector<SInt32> engine;
        std::vector<SInt32> game;
        Strings calls;
    };
    // The values are method indices, where 0 is First and 1 is Second. "engine first" lists 1
    // before 0 across the two lists, so running by ascending index would fail it.
    const Case kCases[] = {
        {"both empty", {}, {}, {}},
        {"engine first", {1}, {0}, {"Second", "First"}},
        {"listed in both runs twice", {0}, {1, 0}, {"First", "Second", "First"}},
        {"twice in one list runs twice", {}, {1, 1}, {"Second", "Second"}},
        {"a base class's method", {3}, {}, {"First"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new manager in the slot, so nothing carries over from the lists of the
        // case before.
        Manager& manager = MakeFilledManager();
        manager.GetVexilMethodExecutionOrders().assign(c.engine.begin(), c.engine.end());
        manager.GetMethodExecutionOrders().assign(c.game.begin(), c.game.end());
        // SetUp clears the trace once per test, not once per case, so the loop must do it too.
        g_Calls.clear();
        LogCapture log;
        manager.RunInitializeOnLoadMethods();
        // Out-of-range entries are logged, so an empty log shows that no index in the case was
        // rejected.
        EXPECT_EQ(log.Stop(), "");
        EXPECT_EQ(g_Calls, c.calls);
    }
}

TEST_F(RuntimeInitializeOnLoadManagerTest, AnExceptionIsLoggedAndTheListGoesOn)
{
    Manager& manager = MakeFilledManager();
    // The throwing method 2 stands first in both lists, so the entry after it shows that each pass
    // goes on.
    manager.GetVexilMethodExecutionOrders() = List<SInt32>({2, 0});
    manager.GetMethodExecutionOrders() = List<SInt32>({2, 1});
    LogCapture log;
    manager.RunInitializeOnLoadMethods();
    const std::string text = log.Stop();
    EXPECT_EQ(g_Calls, (Strings{"Throws", "First", "Throws", "Second"}));
    // One message for each of the two lists; an exception must be neither swallowed nor logged
    // twice.
    EXPECT_EQ(LogCapture::CountOccurrences(text, "starter refused"), 2) << text;
}

TEST_F(RuntimeInitializeOnLoadManagerTest, UnknownClassesAndMethodsAreSkippedSilently)
{
    Manager& manager = MakeFilledManager();
    // The fixture made classes 0 to 2, so this one gets index 3, which the method record below
    // uses.
    manager.GetClassInfos().push_back({0, 0, "Missing", 1, 0, false});
    manager.GetClassMethodInfos().push_back({3, "First", 0});    // 6: no such class
    manager.GetClassMethodInfos().push_back({0, "Nowhere", 0});  // 7: no such method
    // Valid entries follow each unknown one: 0 comes after the missing class 6, and 1 after the
    // missing method 7. Stopping at either would shorten the trace.
    manager.GetMethodExecutionOrders() = List<SInt32>({6, 0, 7, 1});
    LogCapture log;
    manager.RunInitializeOnLoadMethods();
    // A name that is not found must stay quiet, unlike a damaged index, which is logged.
    EXPECT_EQ(log.Stop(), "");
    EXPECT_EQ(g_Calls, (Strings{"First", "Second"}));
}

TEST_F(RuntimeInitializeOnLoadManagerTest, TheClassFoundFirstWinsWhateverTheAssemblyNameSays)
{
    Manager& manager = MakeFilledManager();
    // Method 5 is Twin.Mark, whose class record points at assembly name 1,
    // "InitOnLoadPlugins.dll". The class registered in TestScripts is still the one that runs.
    manager.GetMethodExecutionOrders() = List<SInt32>({5});
    manager.RunInitializeOnLoadMethods();
    EXPECT_EQ(g_Calls, (Strings{"game twin"}));
}

TEST_F(RuntimeInitializeOnLoadManagerTest, AMethodThatEmptiesTheListsDoesNotDisturbTheRun)
{
    Manager& manager = MakeFilledManager();
    // Method 4 empties both lists while entry 0 is still waiting behind it.
    manager.GetVexilMethodExecutionOrders() = List<SInt32>({4, 0});
    manager.GetMethodExecutionOrders() = List<SInt32>({1});
    manager.RunInitializeOnLoadMethods();
    // The engine list ran from its copy; the game list was copied after the engine pass emptied it.
    EXPECT_EQ(g_Calls, (Strings{"EmptyLists", "First"}));
}

TEST_F(RuntimeInitializeOnLoadManagerTest, IndicesOutsideTheirTablesAreLoggedAndSkipped)
{
    Manager& manager = MakeFilledManager();
    manager.GetClassMethodInfos().push_back({3, "First", 0});            // 6: class index past the classes
    manager.GetClassMethodInfos().push_back({-1, "First", 0});           // 7: negative class index
    manager.GetClassInfos().push_back({2, 0, "Starter", 1, 0, false});   // 3: assembly index past the names
    manager.GetClassInfos().push_back({0, -4, "Starter", 1, 0, false});  // 4: negative namespace index
    manager.GetClassMethodInfos().push_back({4, "First", 0});            // 8
    manager.GetClassMethodInfos().push_back({5, "First", 0});            // 9
    // With the classes pushed above, index 3 has become valid. 99 lies beyond the five classes, so
    // this entry still fails the class check.
    manager.GetClassMethodInfos()[6].m_ClassIndex = 99;
    // Entry 6 fails on class 99, entry 0 runs First, 99 is no method, and entry 7 fails on class
    // -1.
    manager.GetVexilMethodExecutionOrders() = List<SInt32>({6, 0, 99, 7});
    // -1 is no method, 8 leads to class 4 with namespace index -4, 1 runs Second, and 9 asks for
    // class 5 when the last is 4. There are ten methods, so 10 is the first index past the end.
    manager.GetMethodExecutionOrders() = List<SInt32>({-1, 8, 1, 9, 10});
    LogCapture log;
    manager.RunInitializeOnLoadMethods();
    const std::string text = log.Stop();
    EXPECT_EQ(g_Calls, (Strings{"First", "Second"}));
    // Each message must appear exactly once, which also shows that a rejected entry is reported by
    // one check only.
    EXPECT_EQ(LogCapture::CountOccurrences(text, "method index 99 is out of range"), 1) << text;
    EXPECT_EQ(LogCapture::CountOccurrences(text, "method index -1 is out of range"), 1) << text;
    EXPECT_EQ(LogCapture::CountOccurrences(text, "method index 10 is out of range"), 1) << text;
    EXPECT_EQ(LogCapture::CountOccurrences(text, "class index 99 of method First is out of range"), 1) << text;
    EXPECT_EQ(LogCapture::CountOccurrences(text, "class index -1 of method First is out of range"), 1) << text;
    EXPECT_EQ(LogCapture::CountOccurrences(text, "name index of class Starter is out of range"), 1) << text;
    EXPECT_EQ(LogCapture::CountOccurrences(text, "class index 5 of method First is out of range"), 1) << text;
}

TEST_F(RuntimeInitializeOnLoadManagerTest, TheContextSlotAndTheRegisteredClass)
{
    // Checked before MakeFilledManager, as the fixture's SetUp leaves the slot empty.
    EXPECT_EQ(GetRuntimeInitializeOnLoadManager(), nullptr);
    // The context knows the class ID of the slot even while no manager is in it.
    EXPECT_EQ(GetManagerContext().GetClassID(ManagerContext::kRuntimeInitializeOnLoadManager), 300);
    const ClassRecord* record = GetClassRecord(300);
    ASSERT_NE(record, nullptr);
    Manager& manager = MakeFilledManager();
    EXPECT_EQ(GetRuntimeInitializeOnLoadManager(), &manager);
    EXPECT_EQ(manager.ClassIDQuery(), 300);
    EXPECT_TRUE(IsDerivedFromClassID(300, GlobalGameManager::GetClassIDStatic()));
    // This manager is not put into the slot. Its tables start empty, so running it would do
    // nothing.
    Manager& fresh = *Make<Manager>();
    EXPECT_TRUE(fresh.GetAssemblyNames().empty());
    EXPECT_TRUE(fresh.GetClassMethodInfos().empty());
    EXPECT_TRUE(fresh.GetMethodExecutionOrders().empty());
}

// ---- The stored layout ----

// The layout of MakeFilledManager's first class and two methods with the lists {1} and {0, 1}.
std::vector<UInt8> ExpectedStream(bool swapped)
{
    // The first value is the assembly count, so the base class's Transfer must add no bytes ahead
    // of it.
    ByteBuilder b(swapped);
    // An array starts with its element count and a string with its length. "InitOnLoadPlugins.dll"
    // has 21 characters, so three bytes of padding follow it.
    b.Int(2).String("TestScripts.dll").String("InitOnLoadPlugins.dll");
    b.Int(1).String("InitOnLoad");
    // One class: name indices 0 and 0, the name, method count 4, method index 7 and the flag. The
    // flag is the only one-byte field, hence the explicit Align.
    b.Int(1).Int(0).Int(0).String("Starter").Int(4).Int(7).Byte(1).Align();
    // Two methods, both of class 0; the 5 and 6 after the names are their order numbers.
    b.Int(2).Int(0).String("First").Int(5).Int(0).String("Second").Int(6);
    // The first 1 is the count and the second the method index. The game list on the next line
    // reads the same way: count 2, then 0 and 1.
    b.Int(1).Int(1);
    b.Int(2).Int(0).Int(1);
    return b.Get();
}

void FillForLayout(Manager& manager)
{
    manager.GetAssemblyNames() = {"TestScripts.dll", "InitOnLoadPlugins.dll"};
    manager.GetNamespaceNames() = {"InitOnLoad"};
    // Method count 4 and method index 7 differ, so a read that swapped the two neighbouring
    // integers would be caught. The flag is true because false is what a skipped field might hold
    // anyway.
    manager.GetClassInfos() = {{0, 0, "Starter", 4, 7, true}};
    manager.GetClassMethodInfos() = {{0, "First", 5}, {0, "Second", 6}};
    manager.GetVexilMethodExecutionOrders() = List<SInt32>({1});
    manager.GetMethodExecutionOrders() = List<SInt32>({0, 1});
}

void ExpectLayoutContents(Manager& manager)
{
    // The size is asserted before an element is touched. A failed ASSERT returns from this helper
    // only, and the calling test goes on.
    ASSERT_EQ(manager.GetAssemblyNames().size(), 2u);
    EXPECT_EQ(manager.GetAssemblyNames()[1], "InitOnLoadPlugins.dll");
    ASSERT_EQ(manager.GetNamespaceNames().size(), 1u);
    EXPECT_EQ(manager.GetNamespaceNames()[0], "InitOnLoad");
    ASSERT_EQ(manager.GetClassInfos().size(), 1u);
    const Manager::ClassInfo& info = manager.GetClassInfos()[0];
    EXPECT_EQ(info.m_ClassName, "Starter");
    EXPECT_EQ(info.m_NumOfMethods, 4);
    EXPECT_EQ(info.m_MethodIndex, 7);
    EXPECT_TRUE(info.m_IsVexilClass);
    ASSERT_EQ(manager.GetClassMethodInfos().size(), 2u);
    EXPECT_EQ(manager.GetClassMethodInfos()[1].m_MethodName, "Second");
    EXPECT_EQ(manager.GetClassMethodInfos()[1].m_OrderNumber, 6);
    EXPECT_EQ(manager.GetVexilMethodExecutionOrders(), List<SInt32>({1}));
    EXPECT_EQ(manager.GetMethodExecutionOrders(), List<SInt32>({0, 1}));
}

// These wrappers let the tests below pass a manager without naming the support namespace each
// time.
std::vector<UInt8> Write(Object& object) { return ObjectTest::WriteObject(object); }
SInt64 Read(Object& object, const std::vector<UInt8>& bytes, bool swapped)
{
    return ObjectTest::ReadObject(object, bytes, swapped);
}
// Unlike Read, this takes the type tree that describes the bytes, so fields are matched by name
// and not by position alone.
void ReadChecked(Object& object, const std::vector<UInt8>& bytes, const TypeTree& stored)
{
    ObjectTest::ReadObjectChecked(object, bytes, stored);
}

// One line per node: indentation by depth, type, name, byte size, and "align" for the 4-byte alignment flag.
std::string Dump(const TypeTree& tree)
{
    std::string text;
    // Nodes are stored parent before children, so one pass with indentation by depth is enough to
    // show the nesting.
    for (size_t i = 0; i < tree.Nodes().size(); ++i) {
        const TypeTreeCursor node(&tree, SInt32(i));
        // A size node at depth 3 becomes six spaces and "int size 4". A byte size of -1 marks a
        // node whose length depends on the data, or on its padding.
        text += std::string(node.GetNode().m_Depth * 2, ' ') + node.GetTypeName() + " " + node.GetName() + " " +
                std::to_string(node.GetNode().m_ByteSize) + ((node.GetNode().m_MetaFlag & 0x4000) ? " align" : "") +
                "\n";
    }
    return text;
}

TEST_F(RuntimeInitializeOnLoadManagerTest, TypeTreeDeclaresTheFieldsByNameAndType)
{
    Manager& manager = *Make<Manager>();
    TypeTree tree;
    // The manager is empty here, yet the tree still describes the element types of all its arrays.
    GenerateTypeTreeForObject(manager, tree, 0);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 1);
    // An AlignTo4 call flags the field transferred just before it. m_AssemblyNames has no such
    // call after it and stays unflagged, while m_NamespaceNames has one. The character array
    // inside a string carries the flag without any call.
    EXPECT_EQ(Dump(tree),
              "RuntimeInitializeOnLoadManager Base -1\n"
              "  vector m_AssemblyNames -1\n"
              "    Array Array -1\n"
              "      int size 4\n"
              "      string data -1\n"
              "        Array Array -1 align\n"
              "          int size 4\n"
              "          char data 1\n"
              "  vector m_NamespaceNames -1 align\n"
              "    Array Array -1\n"
              "      int size 4\n"
              "      string data -1\n"
              "        Array Array -1 align\n"
              "          int size 4\n"
              "          char data 1\n"
              "  vector m_ClassInfos -1 align\n"
              "    Array Array -1\n"
              "      int size 4\n"
              "      ClassInfo data -1\n"
              "        int m_AssemblyNameIndex 4\n"
              "        int m_NamespaceIndex 4 align\n"
              "        string m_ClassName -1 align\n"
              "          Array Array -1 align\n"
              "            int size 4\n"
              "            char data 1\n"
              "        int m_NumOfMethods 4\n"
              "        int m_MethodIndex 4 align\n"
              "        bool m_IsVexilClass 1 align\n"
              "  vector m_ClassMethodInfos -1 align\n"
              "    Array Array -1\n"
              "      int size 4\n"
              "      ClassMethodInfo data -1\n"
              "        int m_ClassIndex 4\n"
              "        string m_MethodName -1 align\n"
              "          Array Array -1 align\n"
              "            int size 4\n"
              "            char data 1\n"
              "        int m_OrderNumber 4 align\n"
              "  vector m_VexilMethodExecutionOrders -1\n"
              "    Array Array -1\n"
              "      int size 4\n"
              "      int data 4\n"
              "  vector m_MethodExecutionOrders -1 align\n"
              "    Array Array -1\n"
              "      int size 4\n"
              "      int data 4\n");
}

TEST_F(RuntimeInitializeOnLoadManagerTest, BinaryFormIsTheStoredLayoutInBothByteOrders)
{
    Manager& written = *Make<Manager>();
    FillForLayout(written);
    const std::vector<UInt8> bytes = Write(written);
    // Compared with a hand-built stream, so a mistake shared by the writer and the reader cannot
    // pass unseen.
    EXPECT_EQ(bytes, ExpectedStream(false));

    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped" : "native");
        Manager& read = *Make<Manager>();
        // Stale contents are replaced, not appended to.
        read.GetMethodExecutionOrders() = List<SInt32>({9, 9, 9});
        // The input is the hand-built stream and not the bytes written above, so reading is tested
        // independently of writing.
        const std::vector<UInt8> stored = ExpectedStream(swapped);
        // The result must equal the full stream length, so a read that stops early or leaves a
        // field behind fails.
        EXPECT_EQ(Read(read, stored, swapped), SInt64(stored.size()));
        ExpectLayoutContents(read);
    }
}

TEST_F(RuntimeInitializeOnLoadManagerTest, CheckedReadOfItsOwnLayoutRoundTrips)
{
    Manager& written = *Make<Manager>();
    FillForLayout(written);
    TypeTree tree;
    // Tree and bytes come from the same manager type, so the checked read should find every field
    // it asks for.
    GenerateTypeTreeForObject(written, tree, 0);
    Manager& read = *Make<Manager>();
    ReadChecked(read, Write(written), tree);
    ExpectLayoutContents(read);
}

// Older data without the engine list, declared and written independently of the manager's walk.
struct OldClassInfo {
    SInt32 assembly = 0, nameSpace = 0;
    std::string name;
    SInt32 numOfMethods = 0, methodIndex = 0;
    bool isVexilClass = false;
    // The type name has to be the one the manager's tree uses, since this struct is called
    // something else in C++.
    static const char* GetTypeString() { return "ClassInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& t)
    {
        // Member names are free to differ here; the stored names in the strings are what the
        // reader matches.
        t.Transfer(assembly, "m_AssemblyNameIndex");
        t.Transfer(nameSpace, "m_NamespaceIndex");
        t.AlignTo4();
        t.Transfer(name, "m_ClassName");
        t.AlignTo4();
        t.Transfer(numOfMethods, "m_NumOfMethods");
        t.Transfer(methodIndex, "m_MethodIndex");
        t.AlignTo4();
        t.Transfer(isVexilClass, "m_IsVexilClass");
        t.AlignTo4();
    }
};
struct OldMethodInfo {
    SInt32 classIndex = 0;
    std::string name;
    SInt32 order = 0;
    // The same arrangement as above: the tree must say ClassMethodInfo whatever the C++ type is
    // called.
    static const char* GetTypeString() { return "ClassMethodInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& t)
    {
        t.Transfer(classIndex, "m_ClassIndex");
        t.Transfer(name, "m_MethodName");
        t.AlignTo4();
        t.Transfer(order, "m_OrderNumber");
        t.AlignTo4();
    }
};
struct OldLayout {
    Strings assemblies{"TestScripts.dll"}, namespaces{"InitOnLoad"};
    std::vector<OldClassInfo> classes{{0, 0, "Starter", 2, 0, false}};
    std::vector<OldMethodInfo> methods{{0, "First", 0}, {0, "Second", 0}};
    // Listed against index order, so the test can tell list order from table order.
    std::vector<SInt32> gameList{1, 0};
    template <class TransferFunction>
    void Transfer(TransferFunction& t)
    {
        t.DeclareVersion(1);
        t.Transfer(assemblies, "m_AssemblyNames");
        t.Transfer(namespaces, "m_NamespaceNames");
        t.AlignTo4();
        t.Transfer(classes, "m_ClassInfos");
        t.AlignTo4();
        t.Transfer(methods, "m_ClassMethodInfos");
        t.AlignTo4();
        // The game list comes straight after the methods. Reading these bytes by position would
        // take it for the engine list, so the read has to go by name.
        t.Transfer(gameList, "m_MethodExecutionOrders");
        t.AlignTo4();
    }
};

TEST_F(RuntimeInitializeOnLoadManagerTest, CheckedReadOfDataWithoutTheEngineListStillRunsTheGameList)
{
    OldLayout old;
    TypeTree tree;
    TypeTreeTransfer declare(tree, 0, &old, SInt32(sizeof(old)));
    // The tree and the bytes below come from two walks over the same object through one Transfer,
    // which keeps them in step.
    declare.TransferRoot(old, "RuntimeInitializeOnLoadManager");
    std::vector<UInt8> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer write(0, -2);
    write.GetCache().Attach(writer);
    // Written under the manager's type name, the same root name the tree declares.
    write.TransferRoot(old, "RuntimeInitializeOnLoadManager");
    // Completes the output before bytes is read; a failed write ends the test here.
    ASSERT_TRUE(write.GetCache().CompleteWriting());

    // Made without MakeFilledManager, so everything the run uses must have come from the old data.
    Manager& manager = *Make<Manager>();
    GetManagerContext().SetManager(ManagerContext::kRuntimeInitializeOnLoadManager, &manager);
    ReadChecked(manager, bytes, tree);
    // The stored tree has no such field, so the list stays as empty as it was on the new manager.
    EXPECT_TRUE(manager.GetVexilMethodExecutionOrders().empty());
    EXPECT_EQ(manager.GetMethodExecutionOrders(), List<SInt32>({1, 0}));
    manager.RunInitializeOnLoadMethods();
    // Entry 1 is Second and entry 0 is First, which is the stored order of the game list.
    EXPECT_EQ(g_Calls, (Strings{"Second", "First"}));
}

TEST_F(RuntimeInitializeOnLoadManagerTest, RemapTransferVisitsNothing)
{
    Manager& manager = *Make<Manager>();
    FillForLayout(manager);
    PPtrRemapTransfer remap(0, true);
    // The remap branch skips the tables altogether, so the contents must be the same afterwards.
    manager.VirtualRedirectTransfer(remap);
    ExpectLayoutContents(manager);
}

}  // namespace

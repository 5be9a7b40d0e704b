#include "Runtime/Transil/TestSupport/ScriptFieldTestSupport.h"

#include "Runtime/Objects/ScriptingBackendApi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace ScriptFieldBuildersTestsFile {

using namespace FieldTests;

namespace {

std::vector<std::string> Names(const ScriptFieldCommandList& list)
{
    std::vector<std::string> names;
    for (const ScriptFieldCommand& command : list.commands)
        names.push_back(command.data.name != nullptr ? command.data.name
                                                     : (command.data.isBeforeSerialize ? "<before>" : "<after>"));
    return names;
}

ScriptFieldCommandList Build(Transil::Class* klass, const ScriptTransferKindTable& kind)
{
    ScriptFieldCommandList list;
    const ScriptCommandBuildContext context{klass, &TestCommonClasses(), 0, &kind, &IsTestScriptImage};
    BuildScriptClassCommands(context, list, false);
    return list;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class ScriptFieldBuilders : public ScriptFieldTest {};

TEST_F(ScriptFieldBuilders, FilterKeepsPublicAndSerializeFieldOnly)
{
    LogCapture log;
    const ScriptFieldCommandList list = Build(ClassOf<Filtered>(), GetNativeReadCommandTable());
    const std::string text = log.Stop();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"keptPublic", "keptSerializeField", "keptSelf"}));
    // The enum over a 64-bit integer is refused with its message.
    EXPECT_NE(text.find("Unsupported enum type 'System.Int64' used for field 'droppedLongEnum' in class 'Filtered'"),
              std::string::npos);
}

TEST_F(ScriptFieldBuilders, SerializePrivateVariablesKeepsEveryField)
{
    const ScriptFieldCommandList list = Build(ClassOf<AllPrivate>(), GetWriteCommandTable());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"keptFirst", "keptSecond"}));
}

TEST_F(ScriptFieldBuilders, BaseClassFieldsComeFirstAndEngineClassesNever)
{
    const ScriptFieldCommandList list = Build(ClassOf<ScriptDerived>(), GetWriteCommandTable());
    // The behaviour base and the engine wrapper's own fields never appear.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"m_BaseValue", "m_DerivedValue"}));
}

TEST_F(ScriptFieldBuilders, SelfTypedFieldIsAReferenceForEngineObjects)
{
    const ScriptFieldCommandList list = Build(ClassOf<SelfReference>(), GetWriteCommandTable());
    ASSERT_EQ(Names(list), (std::vector<std::string>{"m_Next"}));
    EXPECT_EQ(list.commands[0].handler, GetWriteCommandTable().field[static_cast<int>(ScriptFieldKind::kPPtr)]);
}

TEST_F(ScriptFieldBuilders, EveryFieldKindGetsACommand)
{
    for (const ScriptTransferKindTable* kind :
         {&GetWriteCommandTable(), &GetNativeReadCommandTable(), &GetTypeTreeCommandTable()}) {
        const ScriptFieldCommandList list = Build(ClassOf<AllKinds>(), *kind);
        std::vector<std::string> topLevel;
        std::vector<ScriptingFieldPtr> fields;
        ScriptingClassGetFields(ClassOf<AllKinds>(), fields);
        for (const ScriptFieldCommand& command : list.commands)
            if (ScriptingFieldGetParent(command.data.field) == ClassOf<AllKinds>())
                topLevel.push_back(command.data.name);
        EXPECT_EQ(topLevel.size(), fields.size());
    }
}

TEST_F(ScriptFieldBuilders, MetaFlagsOfBoolAndChar)
{
    const ScriptFieldCommandList list = Build(ClassOf<AllKinds>(), GetWriteCommandTable());
    ASSERT_GE(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].data.metaFlags, 0x900u);
    EXPECT_EQ(list.commands[1].data.metaFlags, 0x2000800u);
    EXPECT_EQ(list.commands[2].data.metaFlags, 0x800u);
}

// A chain Node -> Link -> Node ... is cut at depth 8 and the message comes once per build.
TEST_F(ScriptFieldBuilders, DepthLimitStopsCyclesAndReportsOncePerCache)
{
    LogCapture log;
    std::atomic<ScriptCommandCache*> cache{nullptr};
    bool reported = false;
    const ScriptFieldCommandList* list = GetScriptCommandList(
        &cache, ClassOf<Deep>(), TestCommonClasses(), {kScriptTransferBinaryRead, 0}, reported, &IsTestScriptImage);
    const std::string text = log.Stop();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(reported);
    EXPECT_EQ(Count(text, "Serialization depth limit exceeded at 'FieldTests::"), 1u) << text;
    // Nested commands: Root(d0) Value Link(d1) Weight Node(d2) ... the primitives at depth 8 remain.
    // Class fields are kept at depths 0 to 7; the primitives of the Link whose fields lie at depth 8 remain.
    int nested = 0;
    int values = 0;
    int weights = 0;
    for (const ScriptFieldCommand& command : list->commands) {
        nested += command.data.childCount > 0 ? 1 : 0;
        values += std::string(command.data.name) == "m_Value" ? 1 : 0;
        weights += std::string(command.data.name) == "m_Weight" ? 1 : 0;
        EXPECT_NE(std::string(command.data.name), "m_Child");  // a class holding itself is refused
    }
    EXPECT_EQ(nested, 8);
    EXPECT_EQ(values, 4);   // Nodes with fields at depths 1, 3, 5, 7
    EXPECT_EQ(weights, 4);  // Links with fields at depths 2, 4, 6, 8
    DestroyScriptCommandCache(cache.load());
}

TEST_F(ScriptFieldBuilders, ListOfSelfReportsForEveryCachedList)
{
    LogCapture log;
    std::atomic<ScriptCommandCache*> cache{nullptr};
    bool reported = false;
    GetScriptCommandList(&cache, ClassOf<DeepList>(), TestCommonClasses(), {kScriptTransferBinaryRead, 0}, reported,
                         &IsTestScriptImage);
    const std::string text = log.Stop();
    // Class arrays do not pass their flag back: once per cached kind (read, write, type tree; the remap list
    // holds no reference and builds nothing below the List).
    EXPECT_GE(Count(text, "Serialization depth limit exceeded"), 3u) << text;
    DestroyScriptCommandCache(cache.load());
}

TEST_F(ScriptFieldBuilders, RemapListHoldsOnlyReferenceFields)
{
    const ScriptFieldCommandList list = Build(ClassOf<References>(), GetRemapCommandTable());
    // m_Value and m_Plain (no reference), m_Plains (class array without references) drop out; m_Holder
    // remains for the reference inside its Item.
    std::vector<std::string> names = Names(list);
    EXPECT_EQ(names, (std::vector<std::string>{"m_Holder", "m_Inner", "m_Ref", "m_Direct"}));
    const ScriptFieldCommandList none = Build(ClassOf<ScriptDerived>(), GetRemapCommandTable());
    EXPECT_TRUE(none.commands.empty());
}

TEST_F(ScriptFieldBuilders, CallbackCommandsSurroundTheFields)
{
    const ScriptFieldCommandList list = Build(ClassOf<Callbacks>(), GetRemapCommandTable());
    // Callback commands are built whatever the key.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"<before>", "m_Item", "m_Ref", "<after>"}));
}

TEST_F(ScriptFieldBuilders, TwoThreadsBuildOneCachePublished)
{
    std::atomic<ScriptCommandCache*> cache{nullptr};
    std::atomic<int> ready{0};
    const ScriptFieldCommandList* results[2] = {};
    auto build = [&](int index) {
        ++ready;
        while (ready.load() < 2) {}
        bool reported = false;
        results[index] = GetScriptCommandList(&cache, ClassOf<AllKinds>(), TestCommonClasses(),
                                              {kScriptTransferBinaryWrite, 0}, reported, &IsTestScriptImage);
    };
    std::thread first(build, 0);
    std::thread second(build, 1);
    first.join();
    second.join();
    ASSERT_NE(cache.load(), nullptr);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(cache.load()->count, 5 - (FindScriptTransferKindTable(kScriptTransferCheckedRead) == nullptr ? 1 : 0));
    // The byte-swapped key is never cached.
    bool reported = false;
    EXPECT_EQ(GetScriptCommandList(&cache, ClassOf<AllKinds>(), TestCommonClasses(), {kScriptTransferSwappedRead, 0},
                                   reported, &IsTestScriptImage),
              nullptr);
    EXPECT_EQ(GetScriptCommandList(nullptr, ClassOf<AllKinds>(), TestCommonClasses(), {kScriptTransferBinaryRead, 0},
                                   reported, &IsTestScriptImage),
              nullptr);
    DestroyScriptCommandCache(cache.load());
}

}  // namespace

}  // namespace ScriptFieldBuildersTestsFile

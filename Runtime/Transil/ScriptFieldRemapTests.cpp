#include "Runtime/Transil/TestSupport/ScriptFieldTestSupport.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace ScriptFieldRemapTestsFile {

using namespace FieldTests;

namespace {

// Records every visit and answers a replacement from its table (the same ID when absent).
class RecordingFunctor : public GenerateIDFunctor {
public:
    SInt32 GenerateInstanceID(SInt32 oldInstanceID, UInt32 metaFlags) override
    {
        visits.emplace_back(oldInstanceID, metaFlags);
        auto found = replacements.find(oldInstanceID);
        return found != replacements.end() ? found->second : oldInstanceID;
    }
    std::vector<std::pair<SInt32, UInt32>> visits;
    std::map<SInt32, SInt32> replacements;
};

class ScriptFieldRemap : public ScriptFieldTest {
protected:
    void Remap(ScriptingObjectPtr object, RecordingFunctor& functor, bool writeBack)
    {
        PPtrRemapTransfer transfer(0, writeBack);
        transfer.SetGenerateIDFunctor(&functor);
        TransferScriptInstance(transfer, object, ScriptingObjectGetClass(object), nullptr, Common(),
                               &IsTestScriptImage);
    }
};

TEST_F(ScriptFieldRemap, VisitsNestedReferencesAndWritesBack)
{
    References* object = New<References>();
    EngineObject* first = static_cast<EngineObject*>(MakeEngineObject()->GetCachedScriptingObject());
    EngineObject* second = static_cast<EngineObject*>(MakeEngineObject()->GetCachedScriptingObject());
    object->m_Direct = first;
    object->m_Holder = New<Holder>();
    object->m_Holder->m_Inner = New<Item>();
    object->m_Holder->m_Inner->m_Ref = second;

    RecordingFunctor functor;
    functor.replacements[first->m_InstanceID] = second->m_InstanceID;
    Remap(object, functor, true);
    ASSERT_EQ(functor.visits.size(), 2u);
    EXPECT_EQ(functor.visits[0].first, second->m_InstanceID);  // the nested one comes first, in field order
    EXPECT_EQ(functor.visits[1].first, first->m_InstanceID);
    EXPECT_EQ(functor.visits[1].second & 0x800u, 0x800u);
    EXPECT_EQ(object->m_Direct, second);
}

TEST_F(ScriptFieldRemap, WithoutWriteBackReferencesStay)
{
    References* object = New<References>();
    EngineObject* first = static_cast<EngineObject*>(MakeEngineObject()->GetCachedScriptingObject());
    EngineObject* second = static_cast<EngineObject*>(MakeEngineObject()->GetCachedScriptingObject());
    object->m_Direct = first;
    RecordingFunctor functor;
    functor.replacements[first->m_InstanceID] = second->m_InstanceID;
    Remap(object, functor, false);
    EXPECT_EQ(object->m_Direct, first);
    // A class without references performs no visit at all.
    RecordingFunctor none;
    Remap(New<ScriptDerived>(), none, true);
    EXPECT_TRUE(none.visits.empty());
}

TEST_F(ScriptFieldRemap, ArraysOfReferences)
{
    AllKinds* object = New<AllKinds>();
    EngineObject* first = static_cast<EngineObject*>(MakeEngineObject()->GetCachedScriptingObject());
    EngineObject* second = static_cast<EngineObject*>(MakeEngineObject()->GetCachedScriptingObject());
    object->m_Engines = Array<EngineObject*>::New(3);
    (*object->m_Engines)[0] = first;
    (*object->m_Engines)[2] = first;
    object->m_EngineList = List<EngineObject*>::New();
    object->m_EngineList->Add(second);
    RecordingFunctor functor;
    functor.replacements[first->m_InstanceID] = second->m_InstanceID;
    Remap(object, functor, true);
    EXPECT_EQ((*object->m_Engines)[0], second);
    EXPECT_EQ((*object->m_Engines)[1], nullptr);
    EXPECT_EQ((*object->m_Engines)[2], second);
    EXPECT_EQ(object->m_EngineList->Count(), 1);
    // A null array field of references receives an empty array when the remap writes back.
    ASSERT_NE(object->m_Items, nullptr);
    EXPECT_EQ(object->m_Items->Length(), 0);
    // Visits: m_Engine (null), m_Script (null), m_Item's m_Ref (null, the Item made on the way), the three
    // array elements, the List's one element, the class and style arrays' (none: null fields get empty
    // arrays) and the nine references of m_Style (none, the style made on the way).
    size_t zeros = 0;
    for (const auto& visit : functor.visits)
        zeros += visit.first == 0 ? 1 : 0;
    EXPECT_EQ(functor.visits.size(), 16u);
    EXPECT_EQ(zeros, 13u);
    ASSERT_NE(object->m_Style, nullptr);
    ASSERT_NE(object->m_Styles, nullptr);
    EXPECT_EQ(object->m_Styles->Length(), 0);
}

// A style's nine references (the eight state backgrounds, then the font) go through the functor in that
// order under the field's meta flags, in a single style and in every element of a style array and List.
TEST_F(ScriptFieldRemap, StyleReferencesInOrderAndWrittenBack)
{
    AllKinds* object = New<AllKinds>();
    object->m_Style = New<ScriptGUIStyle>();
    ::GUIStyle& style = *object->m_Style->m_Ptr;
    GUIStyleState* states[] = {&style.m_Normal,   &style.m_Hover,   &style.m_Active,   &style.m_Focused,
                               &style.m_OnNormal, &style.m_OnHover, &style.m_OnActive, &style.m_OnFocused};
    for (int i = 0; i < 8; ++i)
        states[i]->background = 101 + i;
    style.m_Font = 109;
    style.m_Name = "kept";
    object->m_Styles = Array<ScriptGUIStyle*>::New(2);  // element 0 null: a new style with no references
    (*object->m_Styles)[1] = New<ScriptGUIStyle>();
    (*object->m_Styles)[1]->m_Ptr->m_Hover.background = 201;
    object->m_StyleList = List<ScriptGUIStyle*>::New();
    object->m_StyleList->Add(New<ScriptGUIStyle>());
    object->m_StyleList->Add(New<ScriptGUIStyle>());
    (*object->m_StyleList)[1]->m_Ptr->m_Font = 301;

    RecordingFunctor functor;
    for (SInt32 id = 101; id <= 109; ++id)
        functor.replacements[id] = id + 1000;
    functor.replacements[201] = 1201;
    functor.replacements[301] = 1301;
    Remap(object, functor, true);

    std::vector<SInt32> styleVisits;
    for (const auto& visit : functor.visits) {
        if (visit.first >= 101 && visit.first <= 109)
            styleVisits.push_back(visit.first);
        if (visit.first != 0) {
            EXPECT_EQ(visit.second & 0x800u, 0x800u);
        }
    }
    EXPECT_EQ(styleVisits, (std::vector<SInt32>{101, 102, 103, 104, 105, 106, 107, 108, 109}));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(states[i]->background, 1101 + i);
    EXPECT_EQ(style.m_Font, 1109);
    EXPECT_EQ(style.m_Name, "kept");
    EXPECT_EQ(object->m_Style->m_AfterDeserializeCalls, 1);
    ASSERT_NE((*object->m_Styles)[0], nullptr);
    EXPECT_EQ((*object->m_Styles)[1]->m_Ptr->m_Hover.background, 1201);
    EXPECT_EQ((*object->m_Styles)[0]->m_AfterDeserializeCalls, 1);
    EXPECT_EQ((*object->m_Styles)[1]->m_AfterDeserializeCalls, 1);
    EXPECT_EQ((*object->m_StyleList)[1]->m_Ptr->m_Font, 1301);
    // 9 references per style: the field, two array elements and two List items.
    EXPECT_EQ(functor.visits.size() - 3u /* m_Engine, m_Script, m_Item's m_Ref */, 9u * 5u);

    // Without write-back the functor still sees every reference, and the references stay.
    RecordingFunctor seen;
    Remap(object, seen, false);
    EXPECT_EQ(style.m_Font, 1109);
    EXPECT_EQ(seen.visits.size(), functor.visits.size());
}

// OnBeforeSerialize before a write and a remap, OnAfterDeserialize after a read and a writing remap, never
// during type-tree generation.
TEST_F(ScriptFieldRemap, SerializationCallbacksByKind)
{
    Callbacks* object = New<Callbacks>();
    object->m_Value = 5;
    const std::vector<UInt8> bytes = Write(object);
    EXPECT_EQ(Callbacks::s_Trace, "before;");
    Callbacks* copy = New<Callbacks>();
    Callbacks::s_Trace.clear();
    ReadNative(copy, bytes);
    EXPECT_EQ(Callbacks::s_Trace, "after:5;");  // after the fields were read

    Callbacks::s_Trace.clear();
    TypeTree tree;
    TypeTreeTransfer typeTree(tree, 0, nullptr, 0);
    typeTree.EnterField("Base", "Callbacks", nullptr, 0);
    TransferScriptInstance(typeTree, copy, ClassOf<Callbacks>(), nullptr, Common(), &IsTestScriptImage);
    typeTree.LeaveField();
    EXPECT_EQ(Callbacks::s_Trace, "");

    RecordingFunctor functor;
    Remap(copy, functor, false);
    EXPECT_EQ(Callbacks::s_Trace, "before;");
    Callbacks::s_Trace.clear();
    Remap(copy, functor, true);
    EXPECT_EQ(Callbacks::s_Trace, "before;after:5;");
}

}  // namespace

}  // namespace ScriptFieldRemapTestsFile

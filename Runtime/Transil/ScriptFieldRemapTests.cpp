#include "Runtime/Transil/TestSupport/ScriptFieldTestSupport.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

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
        TransferScriptInstance(transfer, object, ScriptingObjectGetClass(object), nullptr, Common(), &IsTestScriptImage);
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
    // array elements, the List's one element and the class arrays' (none: null fields get empty arrays).
    size_t zeros = 0;
    for (const auto& visit : functor.visits)
        zeros += visit.first == 0 ? 1 : 0;
    EXPECT_EQ(functor.visits.size(), 7u);
    EXPECT_EQ(zeros, 4u);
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

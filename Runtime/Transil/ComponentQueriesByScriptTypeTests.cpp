// Script code's component queries: by engine class and by script class (derived classes included, missing
// scripts never), on the object alone, its children in pre-order and its parents, active objects only or
// all, as one wrapper, a new array (typed or of Component) or a filled List.
#include "Runtime/Transil/ComponentQueriesByScriptType.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "Runtime/Transil/TestSupport/TransilTestSupport.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/Transform.h"

#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ComponentQueriesByScriptTypeTestsFile {

using LifecycleTest::LoudReceiver;
using LifecycleTest::Receiver;
using TransilTest::Settings;
using TransilTest::Walker;

namespace {

// Fixture for the queries: it builds objects with working or missing scripts, and compares results
// as native components, so that a test can state the expected matches and their order without
// handling wrappers.
class ComponentQueries : public LifecycleTest::ScriptBehaviourTest {
protected:
    // A script behaviour running the script class; with a null class, one whose script is missing.
    Vexil::Component& AddScript(Vexil::GameObject& gameObject, ScriptingClassPtr klass)
    {
        if (klass != nullptr)
            return *ScriptBehaviourTest::AddScript(gameObject, klass);
        ::TransilBehaviour* missing = Make<::TransilBehaviour>();
        // The behaviour gets no script class, so its GetClass() is null and a script class filter
        // must pass over it.
        gameObject.AddComponentInternal(missing);
        return *missing;
    }

    static ScriptingObjectPtr TypeOf(ScriptingClassPtr klass) { return ScriptingClassGetTypeObject(klass); }
    static ScriptingClassPtr ReceiverClass() { return Transil::ClassOf<Receiver>(); }
    static ScriptingClassPtr EngineClass(const char* name) { return GetBuiltinScriptingClass(name); }

    // The native components behind the wrappers of an array.
    static std::vector<Object*> Natives(ScriptingObjectPtr array)
    {
        std::vector<Object*> natives;
        ScriptingArrayPtr items = reinterpret_cast<ScriptingArrayPtr>(array);
        // A wrapper stores the pointer of its native object. The order of the array is kept, which
        // lets the tests check the order of the search too.
        for (SInt32 i = 0; i < ScriptingArrayLength(items); ++i)
            natives.push_back(static_cast<Object*>(ScriptingObjectGetCachedPtr(ScriptingArrayGetObject(items, i))));
        return natives;
    }

    // The baseline is the object alone, all matches, inactive objects included, in a new array of
    // Component. Tests change single fields of the returned query to reach the other modes.
    ComponentQuery Query(Vexil::GameObject& gameObject, ScriptingClassPtr klass)
    {
        return ComponentQuery{&gameObject, TypeOf(klass), nullptr, false, false, true, 0, false};
    }
};

}  // namespace

TEST_F(ComponentQueries, ScriptClassMatchesDerivedScriptsAndNeverAMissingScript)
{
    Vexil::GameObject& gameObject = MakeObject("Root");
    Vexil::Component& receiver = AddScript(gameObject, ReceiverClass());
    AddScript(gameObject, nullptr);
    AddScript(gameObject, Transil::ClassOf<Walker>());
    Vexil::Component& loud = AddScript(gameObject, Transil::ClassOf<LoudReceiver>());

    ScriptingObjectPtr found = QueryComponentsOfScriptType(Query(gameObject, ReceiverClass()));
    // Of the four behaviours, the one without a script and the unrelated Walker drop out; the
    // other two keep the order in which they were added.
    EXPECT_EQ(Natives(found), (std::vector<Object*>{&receiver, &loud}));
    // Untyped results are arrays of Component even for a more specific type.
    EXPECT_EQ(ScriptingObjectGetClass(found), ScriptingArrayClassOf(EngineClass("Component"), 1));

    ComponentQuery typed = Query(gameObject, ReceiverClass());
    typed.typedResult = true;
    // typedResult changes the element class of the array, not which components match.
    EXPECT_EQ(ScriptingObjectGetClass(QueryComponentsOfScriptType(typed)), ScriptingArrayClassOf(ReceiverClass(), 1));

    // A user script class has no engine class ID, so this goes through the full query rather than
    // the direct lookup.
    EXPECT_EQ(FindComponentOfScriptType(gameObject, TypeOf(Transil::ClassOf<LoudReceiver>())),
              loud.GetCachedScriptingObject());
    EXPECT_EQ(FindComponentOfScriptType(gameObject, TypeOf(Transil::ClassOf<Settings>())), nullptr);
}

TEST_F(ComponentQueries, EngineClassMatchesDerivedEngineClassesAndGetsWrappersMadeOnTheSpot)
{
    Vexil::GameObject& gameObject = MakeObject("Root");
    Vexil::Component& receiver = AddScript(gameObject, ReceiverClass());
    ::Transform* transform = gameObject.FindTransform();
    // The wrapper must not exist yet, or the check after the query would not show that the query
    // made it.
    ASSERT_EQ(transform->GetCachedScriptingObject(), nullptr);

    ScriptingObjectPtr components = QueryComponentsOfScriptType(Query(gameObject, EngineClass("Component")));
    // Component is matched by class ID, and the script behaviour counts as a derived class. The
    // transform comes first because MakeObject added it before the script.
    EXPECT_EQ(Natives(components), (std::vector<Object*>{transform, &receiver}));
    EXPECT_NE(transform->GetCachedScriptingObject(), nullptr);

    ScriptingObjectPtr behaviours = QueryComponentsOfScriptType(Query(gameObject, EngineClass("Behaviour")));
    // Transform is a Component but not a Behaviour, so the narrower class leaves it out.
    EXPECT_EQ(Natives(behaviours), (std::vector<Object*>{&receiver}));

    ScriptingObjectPtr fast = FindComponentOfScriptType(gameObject, TypeOf(EngineClass("Transform")));
    // The direct lookup returns the wrapper that the first query made, not a second one for the
    // same transform.
    EXPECT_EQ(fast, transform->GetCachedScriptingObject());
}

TEST_F(ComponentQueries, ChildrenInPreOrderParentsNearestFirstAndInactiveObjectsSkippedUnlessIncluded)
{
    // The tree is Root with the children Child and Second, and Grandchild below Child. Child gets
    // no script, so both walks have to pass through an object that contributes nothing.
    Vexil::GameObject& root = MakeObject("Root");
    Vexil::GameObject& child = MakeObject("Child", &root);
    Vexil::GameObject& grandchild = MakeObject("Grandchild", &child);
    Vexil::GameObject& second = MakeObject("Second", &root);
    Vexil::Component& onRoot = AddScript(root, ReceiverClass());
    Vexil::Component& onGrandchild = AddScript(grandchild, ReceiverClass());
    Vexil::Component& onSecond = AddScript(second, ReceiverClass());

    ComponentQuery children = Query(root, ReceiverClass());
    children.recursive = true;
    // Grandchild comes before Second because Child's subtree is finished first; a level-by-level
    // walk would give the opposite order.
    EXPECT_EQ(Natives(QueryComponentsOfScriptType(children)),
              (std::vector<Object*>{&onRoot, &onGrandchild, &onSecond}));

    children.singleResult = true;
    EXPECT_EQ(QueryComponentsOfScriptType(children), onRoot.GetCachedScriptingObject());

    ComponentQuery parents = Query(grandchild, ReceiverClass());
    parents.recursive = true;
    parents.direction = 1;
    // The way up is Grandchild, Child, Root. Second is a sibling of Child and is not on it.
    EXPECT_EQ(Natives(QueryComponentsOfScriptType(parents)), (std::vector<Object*>{&onGrandchild, &onRoot}));
    parents.singleResult = true;
    // The start object is examined before its parents, so its own script wins.
    EXPECT_EQ(QueryComponentsOfScriptType(parents), onGrandchild.GetCachedScriptingObject());

    // An inactive child hides its subtree's components unless inactive objects are included.
    child.SetActive(false);
    children.singleResult = false;
    children.includeInactive = false;
    // Grandchild was not switched off itself; it is inactive in the hierarchy through Child.
    // Second hangs directly from Root and stays in the result.
    EXPECT_EQ(Natives(QueryComponentsOfScriptType(children)), (std::vector<Object*>{&onRoot, &onSecond}));
    children.includeInactive = true;
    EXPECT_EQ(Natives(QueryComponentsOfScriptType(children)),
              (std::vector<Object*>{&onRoot, &onGrandchild, &onSecond}));

    ComponentQuery nowhere = Query(root, ReceiverClass());
    nowhere.recursive = true;
    // 7 is neither down nor up, so no object is examined, not even Root with its script. The
    // result is an empty array rather than null.
    nowhere.direction = 7;
    EXPECT_EQ(Natives(QueryComponentsOfScriptType(nowhere)), std::vector<Object*>{});
}

TEST_F(ComponentQueries, ListResultKeepsALargeEnoughItemArrayAndReplacesAShortOne)
{
    Vexil::GameObject& gameObject = MakeObject("Root");
    std::vector<Object*> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(&AddScript(gameObject, ReceiverClass()));

    typedef Transil::List<Transil::Object*> ObjectList;
    struct Case {
        int capacity;
        bool keepsArray;
    };
    // Five results against three capacities: 8 leaves three slots to clear, 5 is the exact fit at
    // the boundary, and 2 forces a new array.
    const Case kCases[] = {{8, true}, {5, true}, {2, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.capacity);
        ObjectList* list = Transil::New<ObjectList>();
        list->m_Items = Transil::Array<Transil::Object*>::New(c.capacity);
        // The list itself serves as the stale entry: it is not null and differs from the wrapper
        // of every component, so a slot left unwritten shows up.
        for (int i = 0; i < c.capacity; ++i)
            list->m_Items->Set(i, list);  // stale entries the query must clear
        Transil::Array<Transil::Object*>* before = list->m_Items;
        const int32_t version = list->m_Version;

        ComponentQuery query = Query(gameObject, ReceiverClass());
        query.resultList = list;
        EXPECT_EQ(QueryComponentsOfScriptType(query), nullptr);
        EXPECT_EQ(list->m_Items == before, c.keepsArray);
        // A kept array keeps its length, and a replacement has exactly one slot per result.
        EXPECT_EQ(list->m_Items->Length(), c.keepsArray ? c.capacity : 5);
        EXPECT_EQ(list->m_Size, 5);
        // The version rises once per query, not once per item.
        EXPECT_EQ(list->m_Version, version + 1);
        for (int i = 0; i < list->m_Items->Length(); ++i) {
            Transil::Object* item = list->m_Items->Get(i);
            // Slots from 5 on must be null; with capacity 8 these are 5, 6 and 7.
            EXPECT_EQ(item, i < 5 ? made[size_t(i)]->GetCachedScriptingObject() : nullptr) << i;
        }
    }
}

TEST_F(ComponentQueries, ManyComponentsComeInOrderIntoAListAndAnArray)
{
    // More than a query keeps in place: the rest come from its temporary array, in the same order.
    Vexil::GameObject& gameObject = MakeObject("Root");
    std::vector<Object*> made;
    // 16 fit in place, so components 16 to 19 go to the temporary array.
    for (int i = 0; i < 20; ++i)
        made.push_back(&AddScript(gameObject, ReceiverClass()));
    EXPECT_EQ(Natives(QueryComponentsOfScriptType(Query(gameObject, ReceiverClass()))), made);

    typedef Transil::List<Transil::Object*> ObjectList;
    ObjectList* list = Transil::New<ObjectList>();
    ComponentQuery query = Query(gameObject, ReceiverClass());
    query.resultList = list;
    // After the first run the item array has at least 20 slots, so the second run refills it
    // without making another.
    for (int run = 0; run < 2; ++run) {  // the second fills the list through the fields found the first time
        QueryComponentsOfScriptType(query);
        ASSERT_EQ(list->m_Size, 20);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(list->m_Items->Get(i), made[size_t(i)]->GetCachedScriptingObject()) << i;
    }
}

TEST_F(ComponentQueries, NullTypeRaisesArgumentException)
{
    Vexil::GameObject& gameObject = MakeObject("Root");
    // The object has a script that would match, so the null type alone accounts for the exception.
    AddScript(gameObject, ReceiverClass());
    ComponentQuery query = Query(gameObject, ReceiverClass());
    query.type = nullptr;
    std::string message;
    try {
        QueryComponentsOfScriptType(query);
    } catch (const Transil::ScriptException& e) {
        message = Transil::String::ToUtf8(e.Get()->m_Message);
        EXPECT_EQ(e.Get()->m_Class->Name(), std::string("ArgumentException"));
    }
    // Checked outside the handler on purpose: if nothing is raised, the handler is skipped and
    // this comparison is what fails.
    EXPECT_EQ(message, "Type cannot be null.");
}

}  // namespace ComponentQueriesByScriptTypeTestsFile

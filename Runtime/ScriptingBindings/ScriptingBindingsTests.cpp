// The engine's internal calls seen from script code: the key list against the table, how wrappers of null,
// unbound and destroyed objects fail, the main-thread gate, and the object, game object, component and
// transform members on a small scene.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"

#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Objects/ScriptingExceptions.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/EngineHelpers.h"
#include "Runtime/ScriptingAPI/InternalCallKeys.h"
#include "Runtime/ScriptingAPI/ScriptAttributes.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/ScriptingAPI/YieldInstructions.h"
#include "Runtime/Persistence/AsyncOperation.h"
#include "Runtime/Persistence/AssetBundle.h"
#include "Runtime/Persistence/ResourceManager.h"
#include "Runtime/Transil/TextAsset.h"
#include "Runtime/Transil/TransilScript.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/InternalCall.h"
#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Inside the namespace, Object and Transform are the script classes; the engine's are ::Object and ::Transform.
namespace VexilEngine {

using Transil::Ref;
using Transil::String;

namespace {

// A script method whose internal call nothing registers.
constexpr char kUnregisteredKey[] = "VexilEngine.Object::NoSuchBinding(System.Int32)";
// The key is spelled out again as the macro's argument and has to stay identical to
// kUnregisteredKey, from which the tests build the expected log line, the exception text and the
// list of unresolved call sites.
int32_t CallUnregistered(int32_t value)
{
    return TRANSIL_INTERNAL_CALL(int32_t(int32_t), "VexilEngine.Object::NoSuchBinding(System.Int32)")(value);
}

// Whether another thread can take the object mutex within a second: a raise that left it held fails here.
bool ObjectMutexIsFree()
{
    // The promise is shared because the thread is detached: when the wait below gives up, the
    // thread may still be blocked on the mutex, and its copy of the pointer keeps the promise
    // alive until it gets through.
    auto taken = std::make_shared<std::promise<void>>();
    std::future<void> done = taken->get_future();
    // Detached rather than joined: if a raise left the mutex held, a join would hang the whole run
    // instead of failing one expectation.
    std::thread([taken] {
        LockObjectMutex();
        UnlockObjectMutex();
        taken->set_value();
    }).detach();
    // Waiting on a future that comes from a promise ends at the timeout, so a held mutex costs one
    // second and gives false.
    return done.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
}

// Script classes with component rules: a requirement, a single-instance base and a class that cannot be added.
struct Helper : TransilBehaviour {
    TRANSIL_CLASS(Helper);
};
TRANSIL_DEFINE_CLASS(Helper, "Game", "Helper", "TestScripts", TransilBehaviour) {}
struct Needy : TransilBehaviour {
    TRANSIL_CLASS(Needy);
};
TRANSIL_DEFINE_CLASS(Needy, "Game", "Needy", "TestScripts", TransilBehaviour)
{
    // Only one type is named, so two of the attribute's three slots stay null; the attribute test
    // expects exactly these nulls back.
    b.Attribute<RequireComponent>(Helper::StaticClass());
}
// Carries no attribute of its own. It shows that the requirement on Needy is inherited: the lookup
// has to give the same three slots for both classes.
struct NeedyChild : Needy {
    TRANSIL_CLASS(NeedyChild);
};
TRANSIL_DEFINE_CLASS(NeedyChild, "Game", "NeedyChild", "TestScripts", Needy) {}
// Closes a loop of requirements: it needs a Needy, Needy needs a Helper, and DeepNeedy itself is a
// Helper. Adding it therefore must not bring in a separate Helper.
struct DeepNeedy : Helper {
    TRANSIL_CLASS(DeepNeedy);
};
TRANSIL_DEFINE_CLASS(DeepNeedy, "Game", "DeepNeedy", "TestScripts", Helper)
{
    b.Attribute<RequireComponent>(Needy::StaticClass());
}
struct Settings : ScriptableObject {
    TRANSIL_CLASS(Settings);
};
TRANSIL_DEFINE_CLASS(Settings, "Game", "Settings", "TestScripts", ScriptableObject) {}
struct Single : TransilBehaviour {
    TRANSIL_CLASS(Single);
};
TRANSIL_DEFINE_CLASS(Single, "Game", "Single", "TestScripts", TransilBehaviour)
{
    // Both attributes sit on the base only, and the tests ask for them through SingleChild as
    // well, so each lookup has to climb the parent classes.
    b.Attribute<DisallowMultipleComponent>();
    b.Attribute<ExecuteInEditMode>();
}
struct SingleChild : Single {
    TRANSIL_CLASS(SingleChild);
};
TRANSIL_DEFINE_CLASS(SingleChild, "Game", "SingleChild", "TestScripts", Single) {}
struct Unfinished : TransilBehaviour {
    TRANSIL_CLASS(Unfinished);
};
// The record macro is used where the plain class macro has no place for class flags; here it marks
// the class abstract, which AddComponent has to refuse with its own message.
TRANSIL_DEFINE_RECORD(Unfinished, "Game", "Unfinished", "TestScripts", &Transil::ParentClassOf<TransilBehaviour>,
                      Reference, Transil::kClassPublic | Transil::kClassAbstract)
{
}
struct IWalker : Transil::Object {
    TRANSIL_CLASS(IWalker);
};
TRANSIL_DEFINE_INTERFACE(IWalker, "Game", "IWalker", "TestScripts") {}
struct Pooled : TransilBehaviour {  // an open generic behaviour
    TRANSIL_CLASS(Pooled);
};
// The name includes the generic arity suffix, and the refusal message is expected to print it
// unchanged, as Pooled`1.
TRANSIL_DEFINE_RECORD(Pooled, "Game", "Pooled`1", "TestScripts", &Transil::ParentClassOf<TransilBehaviour>, Reference,
                      Transil::kClassPublic | Transil::kClassGenericDefinition)
{
}

// Each test works on two views of one object: the engine object made by MakeGameObject or
// MakeChild, and the script wrapper that Wrap gives for it. Calls go through the wrapper, and
// results are checked on either side.
class ScriptingBindingsTest : public BindingsTest {
protected:
    void SetUp() override
    {
        // As the players do: the headless keyboard's calls and the bindings, before the runtime starts.
        BindingsTest::SetUp();
        m_Tags = Make<TagManager>();
        m_Tags->ResetToDefaults();
        // Tag and layer names are looked up through the manager context, so the tests that use
        // names need this manager installed, with its default tags, before they run.
        GetManagerContext().SetManager(ManagerContext::kTagManager, m_Tags);
    }
    void TearDown() override
    {
        // The context gives up its pointer before the manager is deleted, so that it does not
        // refer to a deleted object during the rest of the teardown.
        GetManagerContext().SetManager(ManagerContext::kTagManager, nullptr);
        DeleteObject(m_Tags);
        ScriptBehaviourTest::TearDown();
    }

    Vexil::GameObject& MakeGameObject(const char* name) { return MakeObject(name); }
    // Children line up in the order of these calls, and the tests that use child indices and
    // depth-first order rely on it.
    Vexil::GameObject& MakeChild(const char* name, Vexil::GameObject& parent)
    {
        Vexil::GameObject& child = MakeGameObject(name);
        child.GetTransformPtr()->SetParent(parent.GetTransformPtr());
        return child;
    }
    // One engine object has one wrapper, so a second call gives the same pointer. That lets the
    // tests compare wrappers with plain pointer equality.
    static GameObject* Wrap(Vexil::GameObject& gameObject)
    {
        return static_cast<GameObject*>(GetOrCreateScriptingObject(&gameObject));
    }
    static Transform* WrapTransform(Vexil::GameObject& gameObject)
    {
        return static_cast<Transform*>(GetOrCreateScriptingObject(gameObject.GetTransformPtr()));
    }
    // A wrapper that was made and destroyed: its engine object is gone.
    GameObject* DestroyedWrapper()
    {
        Vexil::GameObject& gameObject = MakeGameObject("Doomed");
        // The wrapper has to be made while the object lives. Destroying the object then clears the
        // wrapper's instance ID but leaves the wrapper itself readable, which is the state the
        // tests want.
        GameObject* wrapper = Wrap(gameObject);
        DestroyObjectImmediate(&gameObject);
        return wrapper;
    }
    // A wrapper made by script code without the engine: never bound.
    template <class T>
    static T* UnboundWrapper()
    {
        // NewObject only allocates. Transil::New would also run the constructor, and the
        // GameObject constructor makes an engine object and binds it, so it could not produce this
        // state.
        return static_cast<T*>(Transil::NewObject(T::StaticClass()));
    }

    // Owned by the fixture: made in SetUp and deleted in TearDown. Tests may register further
    // names in it, since each test gets a new one.
    TagManager* m_Tags = nullptr;
};

}  // namespace

TEST_F(ScriptingBindingsTest, EveryListedKeyResolvesWithAndWithoutItsParameterList)
{
    // The set finds duplicates: insert reports false in its second member when the key is already
    // there, and the trace above each check names the key concerned.
    std::set<std::string> keys;
    for (const char* key : VexilEngine::InternalCalls::kAllKeys) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(keys.insert(key).second) << "listed twice";
        EXPECT_NE(Transil::ResolveInternalCall(key), nullptr);
        // Copies the characters from the start of the key up to its first parenthesis, the same
        // cut Register makes. For example, "VexilEngine.Object::NoSuchBinding(System.Int32)"
        // becomes "VexilEngine.Object::NoSuchBinding". Each listed key therefore needs a
        // parenthesis.
        std::string registered(key, std::strchr(key, '('));
        EXPECT_NE(Transil::ResolveInternalCall(registered.c_str()), nullptr);
    }
    // Every call site of the program names a listed key; the one unregistered site of this test is the only
    // one left over.
    EXPECT_EQ(Transil::UnresolvedInternalCalls(), std::vector<std::string>{kUnregisteredKey});
}

TEST_F(ScriptingBindingsTest, AMissingBindingIsLoggedAndRaisesInsteadOfCallingThroughNull)
{
    ConsoleCapture console;
    // RaisedText gives the exception as class name, colon, space and message, and no text when
    // nothing was raised. The expectations in all these tests are written in that form.
    EXPECT_EQ(RaisedText([] { CallUnregistered(1); }),
              std::string("System.MissingMethodException: Internal call not found: ") + kUnregisteredKey);
    EXPECT_TRUE(console.Contains(std::string("No internal call is registered for ") + kUnregisteredKey));
    // Still unresolved on the next call: it raises again rather than remembering a null function.
    EXPECT_NE(RaisedText([] { CallUnregistered(2); }), "");
}

TEST_F(ScriptingBindingsTest, NullUnboundAndDestroyedReceiversRaiseNullReferenceWithAnEmptyMessage)
{
    using Row = std::function<void(Object*)>;
    // The label goes into the failure trace only; the lambda makes the call. Every lambda takes
    // the base class Object, so one table can hold members of several classes and be run on each
    // receiver.
    struct Case {
        const char* binding;
        Row call;
    };
    const Vector3 v{1, 2, 3};
    const Case kCases[] = {
        {"Object::get_name", [](Object* o) { o->get_name(); }},
        {"Object::set_name", [](Object* o) { o->set_name(Text("x")); }},
        {"Object::set_hideFlags", [](Object* o) { o->set_hideFlags(1); }},
        {"Object::Internal_CloneSingle", [](Object* o) { Object::Internal_CloneSingle(o); }},
        {"GameObject::get_transform", [](Object* o) { static_cast<GameObject*>(o)->get_transform(); }},
        {"GameObject::get_layer", [](Object* o) { static_cast<GameObject*>(o)->get_layer(); }},
        {"GameObject::SetActive", [](Object* o) { static_cast<GameObject*>(o)->SetActive(true); }},
        {"GameObject::get_activeSelf", [](Object* o) { static_cast<GameObject*>(o)->get_activeSelf(); }},
        {"GameObject::get_tag", [](Object* o) { static_cast<GameObject*>(o)->get_tag(); }},
        {"GameObject::GetComponent",
         [](Object* o) { static_cast<GameObject*>(o)->GetComponent(Transil::TypeObjectOf<Transform>()); }},
        {"GameObject::AddComponent",
         [](Object* o) { static_cast<GameObject*>(o)->AddComponent(Transil::TypeObjectOf<Transform>()); }},
        {"GameObject::SendMessage", [](Object* o) { static_cast<GameObject*>(o)->SendMessage(Text("Go")); }},
        {"Component::get_gameObject", [](Object* o) { static_cast<Component*>(o)->get_gameObject(); }},
        {"Component::get_transform", [](Object* o) { static_cast<Component*>(o)->get_transform(); }},
        {"Transform::INTERNAL_get_position", [](Object* o) { static_cast<Transform*>(o)->get_position(); }},
        {"Transform::INTERNAL_set_position", [v](Object* o) { static_cast<Transform*>(o)->set_position(v); }},
        {"Transform::INTERNAL_CALL_TransformPoint", [v](Object* o) { static_cast<Transform*>(o)->TransformPoint(v); }},
        {"Transform::GetChild", [](Object* o) { static_cast<Transform*>(o)->GetChild(0); }},
        {"Transform::eulerAngles", [](Object* o) { static_cast<Transform*>(o)->get_eulerAngles(); }},
        {"Transform::forward", [](Object* o) { static_cast<Transform*>(o)->get_forward(); }},
        {"Transform::Rotate", [v](Object* o) { static_cast<Transform*>(o)->Rotate(v, Space::World); }},
        {"Transform::get_childCount", [](Object* o) { static_cast<Transform*>(o)->get_childCount(); }},
        {"Behaviour::get_enabled", [](Object* o) { static_cast<VexilEngine::Behaviour*>(o)->get_enabled(); }},
    };
    struct Receiver {
        const char* kind;
        Object* wrapper;
    };
    // The three ways a wrapper can lack an engine object. With 23 rows above, the loops make 69
    // calls, and each must fail in the same way whichever of the three it meets.
    const Receiver kReceivers[] = {
        {"null", nullptr},
        {"never bound", UnboundWrapper<Transform>()},
        {"destroyed", DestroyedWrapper()},
    };
    for (const Receiver& receiver : kReceivers) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.binding) + " on a " + receiver.kind + " wrapper");
            // The expected text stops after the colon and the space, so the message has to be
            // empty. A call that returns normally gives no text at all and fails the comparison
            // too.
            EXPECT_EQ(RaisedText([&] { c.call(receiver.wrapper); }), "System.NullReferenceException: ");
        }
    }
    // One check after all the calls is enough: a lock that any of the raises left held would still
    // be held here and keep the other thread out.
    EXPECT_TRUE(ObjectMutexIsFree());
}

TEST_F(ScriptingBindingsTest, DestroyingNullOrDestroyedObjectsDoesNothing)
{
    GameObject* destroyed = DestroyedWrapper();
    ConsoleCapture console;
    // All five calls share one lambda, so the first to raise would skip the others and show up as
    // the result. The console check below covers the other way of complaining, a logged message.
    EXPECT_EQ(RaisedText([&] {
                  Object::Destroy(nullptr);
                  Object::Destroy(destroyed, 1.0f);
                  Object::DestroyImmediate(nullptr);
                  Object::DestroyImmediate(destroyed, true);
                  Object::DontDestroyOnLoad(destroyed);
              }),
              "");
    EXPECT_EQ(console.Size(), 0u) << console.Text();
    EXPECT_EQ(Utf8(destroyed->ToStringImpl()), "null");
}

TEST_F(ScriptingBindingsTest, DestroyDisablesAtOnceAndDestroysAtTheFramesDelayedCalls)
{
    // Needed because a plain Destroy only queues the destruction; the loop's Frame call is what
    // carries it out in this test.
    LifecycleTest::TestPlayerLoop loop;
    Vexil::GameObject& parent = MakeGameObject("Parent");
    Vexil::GameObject& child = MakeChild("Child", parent);
    ::TransilBehaviour* own = AddScript(parent, LifecycleTest::Idle::StaticClass());
    ::TransilBehaviour* childs = AddScript(child, LifecycleTest::Idle::StaticClass());
    GameObject* wrapper = Wrap(parent);

    Object::Destroy(wrapper);
    // Only the parent was passed to Destroy, yet the child's script has to be off as well:
    // disabling reaches down the hierarchy at once, while the destruction itself waits for the
    // frame.
    EXPECT_FALSE(own->GetEnabled());
    EXPECT_FALSE(childs->GetEnabled());
    EXPECT_TRUE(Object::op_Implicit(wrapper));  // still bound for the rest of the call
    loop.Frame();
    EXPECT_FALSE(Object::op_Implicit(wrapper));
    EXPECT_EQ(wrapper->GetInstanceID(), 0);
}

TEST_F(ScriptingBindingsTest, FindObjectOfTypeGivesTheFirstOrNull)
{
    Transil::TypeObject* idleType = Transil::TypeObjectOf<LifecycleTest::Idle>();
    // Asked before any such script exists, so the answer is null and not an error. This also
    // relies on earlier tests having left no Idle behind.
    EXPECT_EQ(Object::FindObjectOfType(idleType), nullptr);
    Vexil::GameObject& holder = MakeGameObject("Holder");
    ::TransilBehaviour* idle = AddScript(holder, LifecycleTest::Idle::StaticClass());
    // The search answers with the wrapper that the engine object already has or gets, so it equals
    // the one asked for here.
    EXPECT_EQ(Object::FindObjectOfType(idleType), GetOrCreateScriptingObject(idle));
}

TEST_F(ScriptingBindingsTest, DestroyedWrappersCountAsNullAndEqualEachOther)
{
    Vexil::GameObject& living = MakeGameObject("Living");
    GameObject* alive = Wrap(living);
    GameObject* first = DestroyedWrapper();
    GameObject* second = DestroyedWrapper();

    // Two destroyed wrappers both have ID 0, and so compare equal to each other and to null,
    // although they are different script objects at different addresses.
    EXPECT_EQ(first->GetInstanceID(), 0);  // destruction clears the ID
    EXPECT_TRUE(Object::op_Equality(first, nullptr));
    EXPECT_FALSE(Object::op_Inequality(first, nullptr));
    EXPECT_FALSE(Object::op_Implicit(first));
    EXPECT_TRUE(first->EqualsImpl(nullptr));
    EXPECT_TRUE(Object::op_Equality(first, first));
    EXPECT_TRUE(Object::op_Equality(first, second));
    EXPECT_TRUE(Object::op_Equality(nullptr, nullptr));
    // Another class counts as null: equal for a destroyed wrapper, not for a living one.
    EXPECT_TRUE(first->EqualsImpl(Text("text")));
    EXPECT_FALSE(alive->EqualsImpl(Text("text")));
    EXPECT_TRUE(Object::op_Implicit(alive));
    EXPECT_FALSE(Object::op_Equality(alive, first));
    // For a living object the hash is its instance ID. The hash is kept separately from the ID,
    // which matters once destruction has set the ID to 0.
    EXPECT_EQ(alive->GetHashCodeImpl(), living.GetInstanceID());
    // Unlike the operators above, which accept null, this call needs a wrapper to look at and
    // raises without one.
    EXPECT_EQ(RaisedText([] { Object::IsNativeObjectAlive(nullptr); }), "System.NullReferenceException: ");

    // Ref has comparison operators of its own, so the same rules are checked again through it:
    // null, truth value, two destroyed objects, and refs of different static types (Object against
    // GameObject).
    Ref<GameObject> destroyedRef = first;
    Ref<GameObject> otherDestroyedRef = second;
    Ref<Object> aliveRef = alive;
    EXPECT_TRUE(destroyedRef == nullptr);
    EXPECT_FALSE(destroyedRef);
    EXPECT_TRUE(destroyedRef == otherDestroyedRef);  // by instance ID, not by address
    EXPECT_FALSE(aliveRef == destroyedRef);
}

TEST_F(ScriptingBindingsTest, DestroyedKeysAreStillFoundAndRemovedFromHashedCollections)
{
    Vexil::GameObject& kept = MakeGameObject("Kept");
    Vexil::GameObject& doomed = MakeGameObject("Doomed");
    GameObject* keptWrapper = Wrap(kept);
    GameObject* doomedWrapper = Wrap(doomed);
    // Taken while the object lives, to be compared after the destruction. The collections store
    // entries under this value.
    const int32_t hash = doomedWrapper->GetHashCodeImpl();
    auto* scores = Transil::Dictionary<GameObject*, int32_t>::New();
    auto* seen = Transil::HashSet<Object*>::New();
    scores->Add(keptWrapper, 1);
    scores->Add(doomedWrapper, 2);
    seen->Add(keptWrapper);
    seen->Add(doomedWrapper);

    DestroyObjectImmediate(&doomed);
    // The test is worthless unless the ID is really gone: a hash computed from the ID would now be
    // 0, and the lookups below would search for the wrong value.
    ASSERT_EQ(doomedWrapper->GetInstanceID(), 0);
    EXPECT_EQ(doomedWrapper->GetHashCodeImpl(), hash);  // the hash outlives the ID
    // A lookup needs the same hash and then an equal key. The hash was kept, and a destroyed
    // wrapper still equals itself, so the entry can be found and removed.
    EXPECT_TRUE(scores->ContainsKey(doomedWrapper));
    EXPECT_TRUE(scores->Remove(doomedWrapper));
    EXPECT_TRUE(seen->Remove(doomedWrapper));
    EXPECT_EQ(scores->Count(), 1);
    EXPECT_EQ(seen->Count(), 1);
    // The removals must have hit the destroyed key only: the living key still gives its value 1
    // and is still in the set.
    EXPECT_EQ(scores->get_Item(keptWrapper), 1);
    EXPECT_TRUE(seen->Contains(keptWrapper));
    // A wrapper destroyed before it was ever hashed stays findable too: its hash was kept at binding.
    GameObject* late = DestroyedWrapper();
    EXPECT_NE(late->GetHashCodeImpl(), 0);
    EXPECT_TRUE(seen->Add(late));
    EXPECT_TRUE(seen->Remove(late));
}

TEST_F(ScriptingBindingsTest, RefsToTwoWrappersOfOneInstanceIDAreEqual)
{
    Vexil::GameObject& gameObject = MakeGameObject("Twice");
    GameObject* bound = Wrap(gameObject);
    GameObject* copy = UnboundWrapper<GameObject>();
    // Copying both fields by hand gives a second script object that refers to the same engine
    // object, a state GetOrCreateScriptingObject does not produce. It separates comparison by ID
    // from comparison by address.
    copy->m_InstanceID = bound->m_InstanceID;
    copy->m_CachedPtr = bound->m_CachedPtr;
    EXPECT_TRUE(Ref<GameObject>(bound) == Ref<GameObject>(copy));
    // The never-bound wrapper does not have the bound one's ID, so the two differ even though they
    // are of the same class.
    EXPECT_FALSE(Ref<GameObject>(bound) == Ref<GameObject>(UnboundWrapper<GameObject>()));
}

TEST_F(ScriptingBindingsTest, OneEngineObjectHasOneWrapper)
{
    Vexil::GameObject& gameObject = MakeGameObject("Once");
    // The wrappers are first made from the engine side. The script side's own paths, component to
    // game object and back, must then arrive at the same pointers and not make new wrappers.
    Transform* transform = WrapTransform(gameObject);
    GameObject* wrapper = Wrap(gameObject);
    EXPECT_EQ(transform->get_gameObject(), wrapper);
    EXPECT_EQ(wrapper->get_transform(), transform);
    EXPECT_EQ(transform->get_transform(), transform);
}

TEST_F(ScriptingBindingsTest, InstantiateChecksTheReferenceAndNamesTheClone)
{
    // The null check looks at the reference itself. A destroyed wrapper counts as null for
    // op_Equality, yet it passes this check and fails later for want of an engine object, hence
    // the different exception in the next expectation.
    EXPECT_EQ(RaisedText([] { Object::Instantiate(nullptr); }),
              "System.ArgumentException: The thing you want to instantiate is null.");
    EXPECT_EQ(RaisedText([this] { Object::Instantiate(DestroyedWrapper()); }), "System.NullReferenceException: ");
    // A refused Instantiate must leave the object mutex free, or the next thread that needs it
    // would wait for ever.
    EXPECT_TRUE(ObjectMutexIsFree());

    Vexil::GameObject& source = MakeGameObject("Crate");
    MakeChild("Lid", source);
    Object* clone = Object::Instantiate(Wrap(source));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(Utf8(clone->get_name()), "Crate(Clone)");
    // The clone takes its children along: the source has one child, Lid, and the copy has to
    // report one as well.
    EXPECT_EQ(static_cast<GameObject*>(clone)->get_transform()->get_childCount(), 1);

    Vector3 at{1, 2, 3};
    Quaternion identity{0, 0, 0, 1};
    // The overload with a position and a rotation: the clone starts at the given point instead of
    // the source's. The quaternion with w = 1 and zeros elsewhere means no turn.
    auto* placed = static_cast<GameObject*>(Object::Instantiate(Wrap(source), at, identity));
    Vector3 position = placed->get_transform()->get_position();
    EXPECT_EQ(position.x, 1);
    EXPECT_EQ(position.z, 3);
    // The clones were made by the script call and not by the fixture's helpers, so the test
    // destroys them itself.
    Object::DestroyImmediate(clone);
    Object::DestroyImmediate(placed);
}

TEST_F(ScriptingBindingsTest, ScriptConstructedGameObjectsAreBoundToTheirWrapper)
{
    // Transil::New runs the script constructor, and this constructor creates the engine object and
    // binds it to the new wrapper. Without a name argument the object gets a default name.
    auto* named = Transil::New<GameObject>(Text("Made"));
    EXPECT_TRUE(Object::op_Implicit(named));
    EXPECT_EQ(Utf8(named->get_name()), "Made");
    EXPECT_NE(named->get_transform(), nullptr);
    auto* unnamed = Transil::New<GameObject>();
    EXPECT_EQ(Utf8(unnamed->get_name()), "New Game Object");
    // A living object prints its name followed by the full class name in parentheses; a destroyed
    // one prints "null", as checked in an earlier test.
    EXPECT_EQ(Utf8(named->ToStringImpl()), "Made (VexilEngine.GameObject)");
    Object::DestroyImmediate(named);
    Object::DestroyImmediate(unnamed);
}

TEST_F(ScriptingBindingsTest, ComponentWithoutGameObjectHasNoTransform)
{
    // Made directly as an engine object, without a game object around it, a state that
    // AddComponent does not lead to.
    auto* loose = Make<::Transform>();
    auto* wrapper = static_cast<Transform*>(GetOrCreateScriptingObject(loose));
    // The two getters treat a missing game object differently: get_transform raises with an
    // explanation, while get_gameObject quietly gives null.
    EXPECT_EQ(RaisedText([&] { wrapper->get_transform(); }),
              "VexilEngine.VexilException: The component is not attached to any game object!");
    EXPECT_EQ(wrapper->get_gameObject(), nullptr);
    DestroyObjectImmediate(loose);
}

TEST_F(ScriptingBindingsTest, TagsAreCheckedAgainstTheTagManager)
{
    Vexil::GameObject& gameObject = MakeGameObject("Tagged");
    GameObject* wrapper = Wrap(gameObject);
    EXPECT_EQ(Utf8(wrapper->get_tag()), "Untagged");
    // Setting by name works only for names the tag manager knows. The lookup by tag below then
    // finds the same wrapper, so the tag reached the engine object.
    wrapper->set_tag(Text("Player"));
    EXPECT_EQ(Utf8(wrapper->get_tag()), "Player");
    EXPECT_EQ(GameObject::FindGameObjectWithTag(Text("Player")), wrapper);

    // The two refusals differ in class: an unknown name is a VexilException, a null name a
    // NullReferenceException that carries a message.
    EXPECT_EQ(RaisedText([&] { wrapper->set_tag(Text("Nope")); }),
              "VexilEngine.VexilException: Tag: Nope is not defined.");
    EXPECT_EQ(RaisedText([&] { wrapper->set_tag(nullptr); }), "System.NullReferenceException: Tag: tag name is null.");
    EXPECT_EQ(Utf8(wrapper->get_tag()), "Player");  // unchanged by the refusals
    // Sets the tag number on the engine object, past the name check that set_tag makes. The number
    // has no name in the tag manager, so reading the tag by name has to raise.
    gameObject.SetTag(12345);
    EXPECT_EQ(RaisedText([&] { wrapper->get_tag(); }), "VexilEngine.VexilException: GameObject has undefined tag!");
}

TEST_F(ScriptingBindingsTest, LayersOutsideTheRangeAreRefusedAndLogged)
{
    GameObject* wrapper = Wrap(MakeGameObject("Layered"));
    wrapper->set_layer(5);
    ConsoleCapture console;
    // 32 is the first value above the range 0 to 31. The setter logs and returns instead of
    // raising, so the layer set before, 5, must still be there afterwards.
    wrapper->set_layer(32);
    EXPECT_TRUE(
        console.Contains("A game object can only be in one layer. The layer needs to be in the range [0...31]"));
    EXPECT_EQ(wrapper->get_layer(), 5);
}

TEST_F(ScriptingBindingsTest, LayerMasksNameLayersThroughTheTagManager)
{
    m_Tags->RegisterLayer(9, "Enemies");
    EXPECT_EQ(Utf8(LayerMask::LayerToName(9)), "Enemies");
    EXPECT_EQ(LayerMask::NameToLayer(Text("Enemies")), 9);
    // An unknown name gives -1 rather than an exception. An index out of bounds, tried next, gives
    // an empty name and a logged message.
    EXPECT_EQ(LayerMask::NameToLayer(Text("Nobody")), -1);
    ConsoleCapture console;
    EXPECT_EQ(Utf8(LayerMask::LayerToName(40)), "");
    EXPECT_TRUE(console.Contains("Layer index out of bounds"));

    auto* names = Transil::Array<String*>::New(3);
    names->Set(0, Text("Enemies"));
    names->Set(1, Text("Default"));  // layer 0 cannot be selected by name
    names->Set(2, Text("Nobody"));   // unknown: bit 31
    // The mask holds one bit for each usable name: Enemies is layer 9 and gives 0x200, the unknown
    // name gives 0x80000000, together 0x80000200. The cast to unsigned is needed because bit 31 is
    // the sign bit of the returned int32_t.
    EXPECT_EQ(static_cast<uint32_t>(LayerMask::GetMask(names)), (1u << 9) | (1u << 31));
    EXPECT_EQ(RaisedText([] { LayerMask::GetMask(nullptr); }), "System.NullReferenceException: ");
    // The conversions keep the bits as they are, so a negative number survives the way there and
    // back.
    EXPECT_EQ(LayerMask::op_ImplicitToInt(LayerMask::op_ImplicitFromInt(-5)), -5);
}

TEST_F(ScriptingBindingsTest, FindFollowsPathsOverActiveObjects)
{
    Vexil::GameObject& foo = MakeGameObject("Foo");
    Vexil::GameObject& bar = MakeChild("Bar", foo);
    Vexil::GameObject& baz = MakeChild("Baz", bar);
    // Baz is inactive and still has to be found through Foo/Bar/Baz. Being inactive hides an
    // object on the first level below the root, as the last step of the test shows, but not at
    // this depth.
    baz.SetActive(false);
    struct Case {
        const char* path;
        Vexil::GameObject* found;
    };
    // A leading slash ties the path to a root, so "/Bar" finds nothing although Bar exists below
    // Foo. Names must match as a whole ("FooBar" is neither object), and a path whose last part is
    // missing does not fall back to the part that was found.
    const Case kCases[] = {
        {"Foo", &foo},       {"/Foo", &foo},    {"Foo/Bar", &bar}, {"Foo/Bar/Baz", &baz},
        {"FooBar", nullptr}, {"/Bar", nullptr}, {"", nullptr},     {"Foo/Nothing", nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        GameObject* found = GameObject::Find(Text(c.path));
        EXPECT_EQ(found, c.found != nullptr ? Wrap(*c.found) : nullptr);
    }
    // An inactive first level below the root is skipped.
    bar.SetActive(false);
    EXPECT_EQ(GameObject::Find(Text("Foo/Bar")), nullptr);
}

TEST_F(ScriptingBindingsTest, GetComponentInChildrenSearchesDepthFirst)
{
    // The tree is Root with First and Second below it, and Deep below First; Deep and Second carry
    // scripts. A search level by level would meet Second first, a depth-first one meets Deep.
    Vexil::GameObject& root = MakeGameObject("Root");
    Vexil::GameObject& first = MakeChild("First", root);
    Vexil::GameObject& deep = MakeChild("Deep", first);
    Vexil::GameObject& second = MakeChild("Second", root);
    AddScript(deep, LifecycleTest::Idle::StaticClass());
    AddScript(second, LifecycleTest::Idle::StaticClass());
    // The search asks for a base class of the script that was added, so it has to match derived
    // classes too.
    Transil::TypeObject* behaviourType = Transil::TypeObjectOf<VexilEngine::Behaviour>();

    Component* found = Wrap(root)->GetComponentInChildren(behaviourType);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->get_gameObject(), Wrap(deep));  // the lower child's subtree wins over the later sibling
    // The receiver itself belongs to the search: Second has no children and finds its own script.
    EXPECT_EQ(Wrap(second)->GetComponentInChildren(behaviourType)->get_gameObject(), Wrap(second));
    // With the root inactive nothing is found, although the scripts are still attached to the
    // objects below.
    root.SetActive(false);
    EXPECT_EQ(Wrap(root)->GetComponentInChildren(behaviourType), nullptr);
}

TEST_F(ScriptingBindingsTest, TypedGetComponentAnswersThroughTheCallersSlot)
{
    Vexil::GameObject& gameObject = MakeGameObject("Typed");
    GameObject* wrapper = Wrap(gameObject);
    EXPECT_EQ(wrapper->GetComponent<Transform>(), WrapTransform(gameObject));
    // A game object without a script has no Behaviour, and a Transform is not one, so the typed
    // call gives null.
    EXPECT_EQ(WrapTransform(gameObject)->GetComponent<VexilEngine::Behaviour>(), nullptr);
    EXPECT_EQ(RaisedText([this] { DestroyedWrapper()->GetComponent<Transform>(); }), "System.NullReferenceException: ");
}

TEST_F(ScriptingBindingsTest, TypedQueriesSelectTheSearchAndCastTheirResults)
{
    using LifecycleTest::Idle;
    Vexil::GameObject& root = MakeGameObject("Root");
    Vexil::GameObject& child = MakeChild("Child", root);
    Vexil::GameObject& hidden = MakeChild("Hidden", child);
    ::TransilBehaviour* rootIdle = AddScript(root, Idle::StaticClass());
    ::TransilBehaviour* childIdle = AddScript(child, Idle::StaticClass());
    ::TransilBehaviour* hiddenIdle = AddScript(hidden, Idle::StaticClass());
    // Only the lowest object is switched off. It separates the calls that skip inactive objects,
    // which count two scripts, from those asked to include them, which count three.
    hidden.SetActive(false);
    auto wrapper = [](::TransilBehaviour* behaviour) {
        return static_cast<Idle*>(GetOrCreateScriptingObject(behaviour));
    };

    // Arrays of T: the element type is the searched one, in depth-first order; inactive objects on request.
    Transil::Array<Idle*>* own = Wrap(root)->GetComponents<Idle>();
    ASSERT_EQ(own->Length(), 1);
    EXPECT_EQ(own->Get(0), wrapper(rootIdle));
    // The array's own element class must be the searched type and not Component, because a strict
    // cast of the array looks at that class.
    EXPECT_EQ(own->ElementClass(), Idle::StaticClass());
    Transil::Array<Idle*>* below = WrapTransform(root)->GetComponentsInChildren<Idle>();
    ASSERT_EQ(below->Length(), 2);
    // Index 0 is the receiver's own script, so the child's comes second; the script on the
    // inactive object is missing here.
    EXPECT_EQ(below->Get(1), wrapper(childIdle));
    EXPECT_EQ(Wrap(root)->GetComponentsInChildren<Idle>(true)->Length(), 3);

    // Lists keep only the hits; parents are listed from the receiver upwards.
    auto* list = Transil::New<Transil::List<Idle*>>();
    // Two old entries go in first. The count of 1 after the query proves that the list is emptied
    // and refilled, not appended to.
    list->Add(wrapper(hiddenIdle));
    list->Add(wrapper(hiddenIdle));
    WrapTransform(child)->GetComponents<Idle>(list);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->get_Item(0), wrapper(childIdle));
    Wrap(hidden)->GetComponentsInParent<Idle>(true, list);
    // From the receiver upwards these are hidden, child and root. The true argument is needed for
    // the first of them, which is inactive.
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->get_Item(0), wrapper(hiddenIdle));
    EXPECT_EQ(list->get_Item(2), wrapper(rootIdle));

    EXPECT_EQ(WrapTransform(root)->GetComponentInChildren<Idle>(), wrapper(rootIdle));
    EXPECT_EQ(Object::FindObjectOfType<Idle>(), Object::FindObjectsOfType<Idle>()->Get(0));
    // With no match the plural search gives an empty array and the singular one null, so callers
    // may read the array's length without a null check.
    EXPECT_EQ(Object::FindObjectsOfType<LifecycleTest::Probe>()->Length(), 0);
    EXPECT_EQ(Object::FindObjectOfType<LifecycleTest::Probe>(), nullptr);

    // Instantiate checks the reference itself and casts the clone; AddComponent gives null for a refusal.
    EXPECT_EQ(RaisedText([] { Object::Instantiate<GameObject>(nullptr); }),
              "System.ArgumentException: The thing you want to instantiate is null.");
    // The typed overload returns the argument's own type, so no cast is needed here; the clone's
    // name shows that it went through the same call as the untyped one.
    GameObject* clone = Object::Instantiate(Wrap(root));
    EXPECT_EQ(Utf8(clone->get_name()), "Root(Clone)");
    Object::DestroyImmediate(clone);
    ConsoleCapture console;
    // A game object has its one Transform already, so a second is refused. The typed call passes
    // the refusal on as null and does not raise.
    EXPECT_EQ(Wrap(root)->AddComponent<Transform>(), nullptr);
    EXPECT_NE(Wrap(root)->AddComponent<Idle>(), nullptr);

    // A strict cast refuses an array of another element type.
    auto* transforms = Transil::Array<Transform*>::New(1);
    // rfind with a start position of 0 can match only at the beginning, so this checks the
    // exception class and leaves the rest of the message open.
    EXPECT_EQ(RaisedText([&] { CastArray<Idle>(transforms); }).rfind("System.InvalidCastException", 0), 0u);
    EXPECT_EQ(CastArray<Idle>(nullptr), nullptr);
    // Here the array type is acceptable and the element is not: a Transform inside an array of
    // Object must stop the conversion to Idle.
    EXPECT_EQ(RaisedText([&] {
                  auto* mixed = Transil::Array<Object*>::New(1);
                  mixed->Set(0, WrapTransform(root));
                  Resources::ConvertObjects<Idle>(mixed);
              }).rfind("System.InvalidCastException", 0),
              0u);
}

TEST_F(ScriptingBindingsTest, AttributesGiveRequirementsTheSingleInstanceBaseAndEditModeScripts)
{
    // The helper returns a plain script object. The lambda views it as an array of type objects so
    // that the length and the slots can be checked.
    auto types = [](Transil::Object* result) {
        return reinterpret_cast<Transil::Array<Transil::TypeObject*>*>(result);
    };
    Transil::TypeObject* helper = Transil::TypeObjectOf<Helper>();
    // A lone attribute on a class directly below TransilBehaviour: all three slots, nulls included (what its
    // subclasses find too); on a class further down: the named types only.
    for (Transil::TypeObject* type : {Transil::TypeObjectOf<Needy>(), Transil::TypeObjectOf<NeedyChild>()}) {
        auto* slots = types(AttributeHelperEngine::GetRequiredComponents(type));
        ASSERT_NE(slots, nullptr);
        ASSERT_EQ(slots->Length(), 3);
        EXPECT_EQ(slots->Get(0), helper);
        EXPECT_EQ(slots->Get(1), nullptr);
        EXPECT_EQ(slots->Get(2), nullptr);
    }
    // DeepNeedy has Helper between itself and TransilBehaviour, so it gets the short form: one
    // element, no null slots.
    auto* deep = types(AttributeHelperEngine::GetRequiredComponents(Transil::TypeObjectOf<DeepNeedy>()));
    ASSERT_NE(deep, nullptr);
    ASSERT_EQ(deep->Length(), 1);
    EXPECT_EQ(deep->Get(0), Transil::TypeObjectOf<Needy>());
    EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(helper), nullptr);
    EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(nullptr), nullptr);

    // The answer is the class that carries the attribute, not the one asked about: SingleChild
    // leads to Single. Without the attribute anywhere in the chain the answer is null.
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(Transil::TypeObjectOf<SingleChild>()),
              Transil::TypeObjectOf<Single>());
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(helper), nullptr);
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(Transil::TypeObjectOf<SingleChild>()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(helper));
}

TEST_F(ScriptingBindingsTest, ScriptSideAddComponentFollowsTheScriptRules)
{
    // The first type is added to a new object and has to succeed; the row is about what the second
    // add does after that.
    struct Case {
        const char* name;
        Transil::TypeObject* first;
        Transil::TypeObject* second;
        const char* error;  // logged by the second add, which gives null; none: it is added
    };
    const Case kCases[] = {
        {"the same single-instance class", Transil::TypeObjectOf<Single>(), Transil::TypeObjectOf<Single>(),
         "Can't add 'Single' to Holder because a 'Single' is already added to the game object!"},
        {"a derived one after the base", Transil::TypeObjectOf<Single>(), Transil::TypeObjectOf<SingleChild>(),
         "Can't add 'SingleChild' to Holder because a 'Single' is already added to the game object!"},
        {"the base after a derived one", Transil::TypeObjectOf<SingleChild>(), Transil::TypeObjectOf<Single>(),
         "Can't add 'Single' to Holder because a 'SingleChild' is already added to the game object!\nA GameObject "
         "can only contain one 'Single' component"},
        {"an abstract script", Transil::TypeObjectOf<Helper>(), Transil::TypeObjectOf<Unfinished>(),
         "Can't add script behaviour Unfinished. The script class can't be abstract!"},
        // An interface derives from no behaviour: it is not a script class, and no engine class has its name.
        {"an interface", Transil::TypeObjectOf<Helper>(), Transil::TypeObjectOf<IWalker>(),
         "AddComponent asking for \"IWalker\" which is not a Vexil engine type."},
        {"a generic script", Transil::TypeObjectOf<Helper>(), Transil::TypeObjectOf<Pooled>(),
         "Can't add script behaviour Pooled`1. Generic TransilBehaviours are not supported!"},
        {"two of a class without the rule", Transil::TypeObjectOf<Helper>(), Transil::TypeObjectOf<Helper>(), nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GameObject* holder = Wrap(MakeGameObject("Holder"));
        ASSERT_NE(holder->AddComponent(c.first), nullptr);
        // Set up after the first add, so only messages from the second are looked at. In the row
        // without an error the console must stay empty.
        ConsoleCapture console;
        Component* second = holder->AddComponent(c.second);
        if (c.error != nullptr) {
            EXPECT_EQ(second, nullptr);
            EXPECT_TRUE(console.Contains(c.error)) << console.Text();
        } else {
            EXPECT_NE(second, nullptr);
            EXPECT_EQ(console.Size(), 0u) << console.Text();
        }
    }
    EXPECT_TRUE(ObjectMutexIsFree());

    // A required script class is added first, once, when it has a script; a present one is not added again.
    struct Scripts {
        // The script assets through which required classes are found. They are destroyed by the
        // destructor because a failing ASSERT leaves the test early, and a plain clean-up at the
        // end would then be skipped.
        std::vector<TransilScript*> made{CreateTransilScriptForClass(Helper::StaticClass()),
                                         CreateTransilScriptForClass(Needy::StaticClass())};
        ~Scripts()
        {
            for (TransilScript* script : made)
                DestroyObjectImmediate(script);
        }
    } scripts;
    Vexil::GameObject& needing = MakeGameObject("Needing");
    auto* needy = Wrap(needing)->AddComponent<Needy>();
    ASSERT_NE(needy, nullptr);
    // The three are the Transform at index 0, then Helper, then Needy: the requirement is added
    // before the class that asked for it.
    ASSERT_EQ(needing.GetComponentCount(), 3);
    EXPECT_EQ(static_cast<::TransilBehaviour&>(needing.GetComponentAtIndex(1)).GetClass(), Helper::StaticClass());
    // NeedyChild inherits the requirement for a Helper, but one is already there, so the count
    // rises by one to 4 and not by two.
    EXPECT_NE(Wrap(needing)->AddComponent<NeedyChild>(), nullptr);
    EXPECT_EQ(needing.GetComponentCount(), 4);

    // A requirement is met by a pending class too: DeepNeedy is a Helper, so Needy's Helper is not added.
    Vexil::GameObject& deep = MakeGameObject("Deep");
    ASSERT_NE(Wrap(deep)->AddComponent<DeepNeedy>(), nullptr);
    // The three are the Transform, Needy at index 1 and DeepNeedy. A fourth component would mean
    // that Needy's requirement was judged without the DeepNeedy still being added.
    ASSERT_EQ(deep.GetComponentCount(), 3);
    EXPECT_EQ(static_cast<::TransilBehaviour&>(deep.GetComponentAtIndex(1)).GetClass(), Needy::StaticClass());

    // By name: the script of that class name.
    std::string error;
    // The lookup by name depends on the script assets held by the local struct above, so it has to
    // run while they exist.
    Vexil::Component* named = AddComponentByName(MakeGameObject("Named"), "Helper", &error);
    ASSERT_NE(named, nullptr) << error;
    EXPECT_EQ(static_cast<::TransilBehaviour*>(named)->GetClass(), Helper::StaticClass());

    // Two behaviours are of one kind only when their script classes are the same.
    Vexil::Component& helperComponent = needing.GetComponentAtIndex(1);
    EXPECT_TRUE(GetScriptBehaviourHooks().sameScriptClass(helperComponent, *named));
    // Index 2 holds the Needy. Both components are behaviours to the engine, and only the script
    // class tells them apart.
    EXPECT_FALSE(GetScriptBehaviourHooks().sameScriptClass(helperComponent, needing.GetComponentAtIndex(2)));
}

TEST_F(ScriptingBindingsTest, TransformsMoveThroughTheirParents)
{
    Vexil::GameObject& parent = MakeGameObject("Parent");
    Vexil::GameObject& child = MakeChild("Child", parent);
    Transform* parentTransform = WrapTransform(parent);
    Transform* childTransform = WrapTransform(child);

    parentTransform->set_position(Vector3{10, 0, 0});
    childTransform->set_localPosition(Vector3{1, 0, 0});
    // World position is the parent's 10 plus the local 1, so 11. Setting the world position to 0
    // then has to give a local x of 0 - 10 = -10.
    EXPECT_FLOAT_EQ(childTransform->get_position().x, 11);
    childTransform->set_position(Vector3{0, 0, 0});
    EXPECT_FLOAT_EQ(childTransform->get_localPosition().x, -10);
    EXPECT_EQ(childTransform->get_parent(), parentTransform);

    // Turned 90 degrees about y, the transform's own x axis is the world's -z.
    parentTransform->set_localEulerAngles(Vector3{0, 90, 0});
    Vector3 before = parentTransform->get_position();
    // Without a space argument the step is taken along the transform's own axes, so after the turn
    // one unit of x moves it by -1 in z. With Space::World the same vector moves it by +1 in x.
    parentTransform->Translate(Vector3{1, 0, 0});
    Vector3 after = parentTransform->get_position();
    EXPECT_NEAR(after.x - before.x, 0, 1e-5);
    EXPECT_NEAR(after.z - before.z, -1, 1e-5);
    parentTransform->Translate(Vector3{1, 0, 0}, Space::World);
    EXPECT_NEAR(parentTransform->get_position().x - after.x, 1, 1e-5);

    // Re-parenting under one's own child changes nothing.
    ConsoleCapture console;
    // The child cannot become its own parent's parent. The call is ignored without an exception or
    // a message, and the parent stays a root.
    parentTransform->SetParent(childTransform);
    EXPECT_EQ(parentTransform->get_parent(), nullptr);
    EXPECT_EQ(console.Size(), 0u) << console.Text();
}

TEST_F(ScriptingBindingsTest, ChildrenAreReachedByIndexAndEnumerated)
{
    Vexil::GameObject& parent = MakeGameObject("Parent");
    Transform* transform = WrapTransform(parent);
    // With no children the first MoveNext is already false, so a loop over the enumerator does not
    // run at all.
    EXPECT_FALSE(transform->GetEnumerator()->MoveNext());
    Vexil::GameObject& a = MakeChild("A", parent);
    Vexil::GameObject& b = MakeChild("B", parent);
    // With two children the valid indices are 0 and 1, so 2 is the first beyond the end and -1 the
    // first below the start.
    for (int32_t index : {2, -1})
        EXPECT_EQ(RaisedText([&] { transform->GetChild(index); }),
                  "VexilEngine.VexilException: Transform child out of bounds");

    Transil::IEnumerator* children = transform->GetEnumerator();
    ASSERT_TRUE(children->MoveNext());
    EXPECT_EQ(children->get_Current(), WrapTransform(a));
    ASSERT_TRUE(children->MoveNext());
    EXPECT_EQ(children->get_Current(), WrapTransform(b));
    EXPECT_FALSE(children->MoveNext());

    // Moving B to the front changes the order only; index 0 gives B afterwards and the parent
    // stays the same.
    WrapTransform(b)->SetAsFirstSibling();
    EXPECT_EQ(transform->GetChild(0), WrapTransform(b));
    transform->SetAsFirstSibling();  // a root: nothing to move
    EXPECT_EQ(transform->get_parent(), nullptr);
}

TEST_F(ScriptingBindingsTest, LookAtTurnsTowardsThePointUnlessItIsTooClose)
{
    Transform* transform = WrapTransform(MakeGameObject("Eye"));
    // The eye stands at the origin, so the target point is also the viewing direction. Looking at
    // +x has to turn the local forward axis, +z, onto the world's +x.
    transform->LookAt(Vector3{10, 0, 0});
    Vector3 forward = transform->TransformDirection(Vector3{0, 0, 1});
    EXPECT_NEAR(forward.x, 1, 1e-5);
    EXPECT_NEAR(forward.z, 0, 1e-5);
    // Straight up with the default up vector: no look rotation, the shortest arc instead.
    transform->LookAt(Vector3{0, 5, 0});
    forward = transform->TransformDirection(Vector3{0, 0, 1});
    EXPECT_NEAR(forward.y, 1, 1e-5);
    Quaternion kept = transform->get_rotation();
    // The target is a millionth of a unit away, too close to give a direction, so the call must
    // leave the rotation alone.
    transform->LookAt(Vector3{0, 0, 1e-6f});
    Quaternion after = transform->get_rotation();
    // Compared byte by byte and not within a tolerance: the rotation must not have been written
    // again, not even with a nearly equal value.
    EXPECT_EQ(std::memcmp(&kept, &after, sizeof kept), 0);
}

TEST_F(ScriptingBindingsTest, BindingsRefuseOtherThreadsAndChangeNothing)
{
    Vexil::GameObject& gameObject = MakeGameObject("Mover");
    Transform* transform = WrapTransform(gameObject);
    std::string raised;
    std::thread other([&] {
        // Attaches the new thread to the script runtime before it runs script code, and detaches
        // it when the lambda ends.
        Transil::ThreadScope attached;
        raised = RaisedText([&] { transform->set_position(Vector3{5, 5, 5}); });
    });
    // The join comes before the string is read, so the other thread has finished writing it.
    other.join();
    EXPECT_EQ(raised,
              "VexilEngine.VexilException: Transform::INTERNAL_set_position can only be called from the main thread.");
    // The gate refuses before the binding runs, so the position is still the initial 0 and not 5.
    EXPECT_EQ(gameObject.GetTransformPtr()->GetPosition().x, 0);
}

// Each thread keeps the gate's answer: when the main thread moves, both the old and the new one see it at their
// next call.
TEST_F(ScriptingBindingsTest, TheGateFollowsTheMainThreadWhenItMoves)
{
    Vexil::GameObject& gameObject = MakeGameObject("Mover");
    Transform* transform = WrapTransform(gameObject);
    const ThreadID original = GetMainThreadID();
    // Each call uses another x value, so the position at the end tells which move came last.
    auto move = [&](float x) { return RaisedText([&] { transform->set_position(Vector3{x, 0, 0}); }); };
    const std::string refused =
        "VexilEngine.VexilException: Transform::INTERNAL_set_position can only be called from the main thread.";
    // This first call makes the thread remember that it is the main one. Without it, the refusal
    // after the change would not show that a remembered answer is given up.
    EXPECT_EQ(move(1), "");  // this thread's answer is kept: the main thread

    // The promises put the steps of both threads into one fixed order: the other thread moves and
    // reports its ID, becomes the main thread, moves again, loses the role, and moves a last time.
    // Neither side changes the main thread while the other is in a call.
    std::promise<ThreadID> otherID;
    std::promise<void> otherIsMain, otherMoved, mainIsBack;
    std::string otherBefore, otherAsMain, otherAfter;
    std::thread other([&] {
        Transil::ThreadScope attached;
        otherBefore = move(2);  // kept: not the main thread
        otherID.set_value(CurrentThreadID());
        otherIsMain.get_future().wait();
        otherAsMain = move(3);
        otherMoved.set_value();
        mainIsBack.get_future().wait();
        otherAfter = move(4);
    });
    SetMainThreadID(otherID.get_future().get());
    // This thread was accepted a moment ago and must now be refused, before the other thread is
    // told to go on.
    const std::string thisAsOther = move(5);
    otherIsMain.set_value();
    otherMoved.get_future().wait();
    // The original ID has to come back before the last checks, and also for the teardown and later
    // tests, whose binding calls come from this thread.
    SetMainThreadID(original);
    mainIsBack.set_value();
    other.join();
    EXPECT_EQ(otherBefore, refused);
    EXPECT_EQ(thisAsOther, refused);
    EXPECT_EQ(otherAsMain, "");
    EXPECT_EQ(otherAfter, refused);
    EXPECT_EQ(move(6), "");
    // The refused calls with 2, 5 and 4 changed nothing, and the accepted 3 was overwritten by the
    // final 6.
    EXPECT_EQ(gameObject.GetTransformPtr()->GetPosition().x, 6);
}

namespace {
// An operation that is never done, for its reference count.
class PendingOperation : public ::AsyncOperation {
public:
    bool IsDone() const override { return false; }
    // A value that is neither 0 nor 1, so the test can tell that the script property really read
    // it from the operation.
    float GetProgress() const override { return 0.25f; }
};
}  // namespace

TEST_F(ScriptingBindingsTest, ReleasesWithoutARecordDoNothingAndFinalizersLogInsteadOfRaising)
{
    auto* handle = Transil::New<Coroutine>();
    auto* request = Transil::New<AsyncOperation>();
    ConsoleCapture console;
    // Both objects were made by script code without an engine record. Releasing and finalizing
    // them has to be harmless in any order, and silent as well.
    EXPECT_EQ(RaisedText([&] {
                  handle->ReleaseCoroutine();
                  request->InternalDestroy();
                  handle->Finalize();
                  request->Finalize();
              }),
              "");
    EXPECT_EQ(console.Size(), 0u) << console.Text();
    EXPECT_EQ(RaisedText([&] { request->get_progress(); }), "System.NullReferenceException: GetRef");
    EXPECT_EQ(RaisedText([&] { request->set_allowSceneActivation(false); }), "System.NullReferenceException: GetRef");

    // The script object's reference is dropped once, however often it is released.
    auto* operation = new PendingOperation();
    // The operation starts with one reference, which stays with the test. This second one stands
    // for the script object's, so one correct release brings the count from 2 back to 1.
    operation->Retain();
    request->m_Ptr = operation;
    EXPECT_FLOAT_EQ(request->get_progress(), 0.25f);
    request->InternalDestroy();
    EXPECT_EQ(request->m_Ptr, nullptr);
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    // The first release cleared the pointer, so the second finds nothing to drop and the count
    // stays at 1.
    request->InternalDestroy();
    EXPECT_EQ(operation->GetReferenceCount(), 1);

    // A release that fails in a finalizer (here: off the main thread) is logged, not raised, and the pointer
    // is cleared: nothing can release it a second time.
    operation->Retain();
    request->m_Ptr = operation;
    // A starting text that no exception would give, so an empty result proves that the finalizer
    // ran and raised nothing.
    std::string raised = "(not run)";
    std::thread other([&] {
        Transil::ThreadScope attached;
        raised = RaisedText([&] { request->Finalize(); });
    });
    other.join();
    EXPECT_EQ(raised, "");
    EXPECT_EQ(request->m_Ptr, nullptr);
    // Still 2: the release was refused on the other thread, so the reference was not dropped
    // although the script object has let go of its pointer.
    EXPECT_EQ(operation->GetReferenceCount(), 2);
    EXPECT_TRUE(console.Contains("InternalDestroy failed in the finalizer")) << console.Text();
    // Two releases by hand: the test's own reference and the one that the refused finalizer left
    // behind.
    operation->Release();
    operation->Release();
}

TEST_F(ScriptingBindingsTest, LongMessagesAreCutOnACharacterBoundary)
{
    // 5118 bytes of ASCII, then a two-byte character that does not fit in the 5120-byte buffer.
    std::string text(5118, 'a');
    // The buffer holds 5119 bytes of text and the terminating zero. After 5118 letters one byte is
    // left, but the character needs two, so a cut by bytes alone would keep its first half. The
    // expected message ends before the character.
    text += "\xC3\xA9tail";
    std::string raised = RaisedText([&] { RaiseArgumentException("%s", text.c_str()); });
    std::string message = raised.substr(std::strlen("System.ArgumentException: "));
    EXPECT_EQ(message, std::string(5118, 'a'));
}

}  // namespace VexilEngine

namespace VexilEngine {
namespace {

class RectTransformBindingsTest : public ScriptingBindingsTest {
protected:
    RectTransform* MakeRect(const char* name, Transform* parent)
    {
        // The component names form a list that ends with the null pointer. Naming RectTransform
        // gives the game object a rectangle as its transform, which makes the cast below valid.
        Vexil::GameObject& gameObject = CreateGameObjectWithComponents(name, "RectTransform", nullptr);
        // Kept as an ID and not as a pointer, because the object may already be gone at teardown;
        // an ID can then be looked up again and give null.
        m_Rects.push_back(gameObject.GetInstanceID());
        auto* wrapper = static_cast<RectTransform*>(GetOrCreateScriptingObject(gameObject.GetTransformPtr()));
        if (parent != nullptr)
            wrapper->SetParent(parent, false);
        return wrapper;
    }
    // The rectangles' game objects go first, children before parents, while their parents still exist.
    void TearDown() override
    {
        // The tests make parents before their children, so walking the list backwards destroys
        // children first.
        for (auto id = m_Rects.rbegin(); id != m_Rects.rend(); ++id)
            if (::Object* gameObject = PPtr<::Object>::FromInstanceID(*id))
                DestroyObjectImmediate(gameObject);
        ScriptingBindingsTest::TearDown();
    }
    std::vector<SInt32> m_Rects;
};

}  // namespace

TEST_F(RectTransformBindingsTest, InsetFromAnEdgeSetsAnchorsSizeAndPosition)
{
    struct Case {
        RectTransformEdge edge;
        float anchor;
        float position;
    };
    // With an inset of 10, a size of 100 and a pivot of 0.5, the right edge gives -(10 + 100 * (1
    // - 0.5)) = -60 and the left edge 10 + 100 * 0.5 = 60.
    const Case kCases[] = {{RectTransformEdge::Right, 1, -60}, {RectTransformEdge::Left, 0, 60}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        RectTransform* rect = MakeRect("Panel", nullptr);
        // The pivot differs on the two axes so that a mix-up shows: using the vertical 0.25 would
        // give -85 and 35 instead of -60 and 60.
        rect->set_pivot(Vector2{0.5f, 0.25f});
        rect->set_sizeDelta(Vector2{7, 9});
        rect->SetInsetAndSizeFromParentEdge(c.edge, 10, 100);
        EXPECT_FLOAT_EQ(rect->get_anchorMin().x, c.anchor);
        EXPECT_FLOAT_EQ(rect->get_anchorMax().x, c.anchor);
        EXPECT_FLOAT_EQ(rect->get_sizeDelta().x, 100);
        EXPECT_FLOAT_EQ(rect->get_sizeDelta().y, 9);  // the other axis keeps its values
        EXPECT_FLOAT_EQ(rect->get_anchoredPosition().x, c.position);
    }
}

TEST_F(RectTransformBindingsTest, SizeWithCurrentAnchorsSubtractsTheParentsShare)
{
    RectTransform* parent = MakeRect("Parent", nullptr);
    parent->set_sizeDelta(Vector2{300, 50});
    RectTransform* child = MakeRect("Child", parent);
    child->set_anchorMin(Vector2{0, 0});
    child->set_anchorMax(Vector2{1, 0});
    // The anchors span the parent's full width of 300. The size is that span plus sizeDelta, so a
    // width of 200 needs 200 - 300 = -100.
    child->SetSizeWithCurrentAnchors(RectTransformAxis::Horizontal, 200);
    EXPECT_FLOAT_EQ(child->get_sizeDelta().x, -100);

    // A parent with a plain Transform has no rectangle and so no share to subtract; sizeDelta is
    // then the whole requested size of 200.
    Transform* plain = WrapTransform(MakeGameObject("Plain"));
    RectTransform* underPlain = MakeRect("UnderPlain", plain);
    underPlain->SetSizeWithCurrentAnchors(RectTransformAxis::Horizontal, 200);
    EXPECT_FLOAT_EQ(underPlain->get_sizeDelta().x, 200);
}

TEST_F(RectTransformBindingsTest, CornersNeedFourElements)
{
    RectTransform* rect = MakeRect("Cornered", nullptr);
    rect->set_sizeDelta(Vector2{4, 2});
    auto* three = Transil::Array<Vector3>::New(3);
    // A marker value: the refused call must leave the array as it was, not fill the three elements
    // it has.
    three->Set(0, Vector3{9, 9, 9});
    ConsoleCapture console;
    rect->GetLocalCorners(three);
    rect->GetWorldCorners(nullptr);
    EXPECT_EQ(console.Count("Calling GetLocalCorners with an array that is null or has less than 4 elements."), 1);
    EXPECT_EQ(console.Count("Calling GetWorldCorners with an array that is null or has less than 4 elements."), 1);
    EXPECT_EQ(three->Get(0).x, 9);

    // One element more than needed is accepted, and the marker in the last one shows that writing
    // stops after the fourth corner.
    auto* five = Transil::Array<Vector3>::New(5);
    five->Set(4, Vector3{7, 7, 7});
    rect->GetLocalCorners(five);
    Rect r = rect->get_rect();
    // The corners start at the lower left and go round by way of the upper left, upper right and
    // lower right, so index 1 has the upper y and index 2 the right-hand x.
    EXPECT_FLOAT_EQ(five->Get(0).x, r.m_XMin);
    EXPECT_FLOAT_EQ(five->Get(1).y, r.m_YMin + r.m_Height);
    EXPECT_FLOAT_EQ(five->Get(2).x, r.m_XMin + r.m_Width);
    EXPECT_FLOAT_EQ(five->Get(3).y, r.m_YMin);
    EXPECT_EQ(five->Get(4).x, 7);  // beyond the four corners nothing is written
}

TEST_F(RectTransformBindingsTest, SettingTheParentPropertyOfARectTransformWarnsAndStillReparents)
{
    Transform* parent = WrapTransform(MakeGameObject("Parent"));
    RectTransform* rect = MakeRect("Rect", nullptr);
    Transform* plain = WrapTransform(MakeGameObject("Plain"));
    // Started after the objects are made, so only the two assignments below can add messages. The
    // plain transform goes first, to show that the warning belongs to rectangles.
    ConsoleCapture console;
    plain->set_parent(parent);
    EXPECT_EQ(console.Size(), 0u) << console.Text();
    rect->set_parent(parent);
    EXPECT_EQ(console.Count("Parent of RectTransform is being set with parent property."), 1);
    EXPECT_EQ(rect->get_parent(), parent);
}

}  // namespace VexilEngine

namespace VexilEngine {
namespace {

class AssetBindingsTest : public ScriptingBindingsTest {
protected:
    void SetUp() override
    {
        SetClassLifecycleCallbacks(ResourceManager::GetClassIDStatic(), &ResourceManager::RegisterClass, nullptr,
                                   nullptr, nullptr);
        // The bundle class is registered here as well because one of the tests makes an engine
        // bundle directly with Make.
        SetClassLifecycleCallbacks(::AssetBundle::GetClassIDStatic(), &::AssetBundle::RegisterClass, nullptr, nullptr,
                                   nullptr);
        ScriptingBindingsTest::SetUp();
        m_Resources = Make<ResourceManager>();
        GetManagerContext().SetManager(ManagerContext::kResourceManager, m_Resources);
    }
    void TearDown() override
    {
        // As with the tag manager, the context lets go first. The assets are destroyed after the
        // resource manager, whose container refers to them.
        GetManagerContext().SetManager(ManagerContext::kResourceManager, nullptr);
        DeleteObject(m_Resources);
        for (::Object* asset : m_Assets)
            DestroyObjectImmediate(asset);
        ScriptingBindingsTest::TearDown();
    }
    ::TextAsset& MakeText(const char* path, const std::string& data)
    {
        auto* text = Make<::TextAsset>();
        text->AssignScript(data);
        // The path has to be given in lower case: a request is turned into lower case before the
        // lookup, so a key with capitals would not be found.
        m_Resources->GetContainer().insert({path, PPtr<::Object>(text)});
        m_Assets.push_back(text);
        return *text;
    }

    ResourceManager* m_Resources = nullptr;
    std::vector<::Object*> m_Assets;
};

}  // namespace

TEST_F(AssetBindingsTest, ResourcesLoadByLowerCasePathAndType)
{
    ::TextAsset& notes = MakeText("levels/notes", std::string("first\0second", 12));
    Vexil::GameObject& prefab = MakeGameObject("Prefab");
    AddScript(prefab, LifecycleTest::Idle::StaticClass());
    m_Resources->GetContainer().insert({"levels/prefab", PPtr<::Object>(&prefab)});

    Object* loaded = Resources::Load(Text("Levels/NOTES"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded, GetOrCreateScriptingObject(&notes));
    auto* text = Transil::Cast<TextAsset>(loaded);
    EXPECT_EQ(Utf8(text->get_text()), "first");  // up to the first NUL
    EXPECT_EQ(Utf8(text->ToStringImpl()), "first");
    // The data is 5 + 1 + 6 = 12 bytes with the zero byte in the middle. The text stops at that
    // byte, while the byte array keeps everything, up to the last 'd' at index 11.
    EXPECT_EQ(text->get_bytes()->Length(), 12);
    EXPECT_EQ(text->get_bytes()->Get(11), 'd');

    // An asset of another type at the right path counts as not found: null, without an exception.
    EXPECT_EQ(Resources::LoadOfType(Text("levels/notes"), Transil::TypeObjectOf<GameObject>()), nullptr);
    EXPECT_EQ(Resources::Load(Text("levels/missing")), nullptr);
    // A game object at the path answers for a component of the type.
    Object* idle = Resources::LoadOfType(Text("levels/prefab"), Transil::TypeObjectOf<LifecycleTest::Idle>());
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(static_cast<Component*>(idle)->get_gameObject(), Wrap(prefab));
    EXPECT_EQ(RaisedText([] { Resources::LoadOfType(Text("levels/notes"), nullptr); }),
              "System.NullReferenceException: (null)");
    auto* request = Transil::New<ResourceRequest>();
    // The request's property does the load itself from the stored path and type, so it gives the
    // same wrapper as the direct call, again whatever the case of the letters.
    request->m_Path = Text("LEVELS/notes");
    request->m_Type = Transil::TypeObjectOf<TextAsset>();
    EXPECT_EQ(request->get_asset(), loaded);
}

TEST_F(AssetBindingsTest, ScriptAssetsAreMadeByTypeAndOnlyAssetsUnload)
{
    Settings* made = ScriptableObject::CreateInstance<Settings>();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(Object::op_Implicit(made));
    EXPECT_EQ(ScriptableObject::CreateInstanceFromType(nullptr), nullptr);

    // Made at run time it belongs to no file: the engine refuses to unload it as an asset.
    ConsoleCapture console;
    // Refused with a logged message and no exception, and the object has to survive it.
    Resources::UnloadAsset(made);
    EXPECT_TRUE(Object::op_Implicit(made));
    EXPECT_EQ(console.Count("UnloadAsset can only unload assets"), 1) << console.Text();
    // A null or destroyed wrapper: nothing at all.
    Object::DestroyImmediate(made);
    Resources::UnloadAsset(made);
    Resources::UnloadAsset(nullptr);
    // The size counts everything since the capture began, so it stays at the one message from the
    // refused unload: the two later calls logged nothing.
    EXPECT_EQ(console.Size(), 1u) << console.Text();
}

// A data asset loaded on the loading thread runs its constructor there, its wrapper bound already: the constructor's
// call makes nothing and raises nothing. Making a new one is for the main thread only.
TEST_F(AssetBindingsTest, AScriptAssetsConstructorCallRunsOnAnyThreadWhenTheEngineMadeIt)
{
    Settings* made = ScriptableObject::CreateInstance<Settings>();
    ASSERT_NE(made, nullptr);
    // Remembered so that the second constructor call can be shown to keep the binding: a newly
    // made engine object would have another ID.
    const int32_t id = made->GetInstanceID();
    std::string boundRaised = "not run";
    std::string newRaised;
    std::thread loader([&] {
        Transil::ThreadScope attached;
        // The wrapper is bound already, so the call has nothing to make and is allowed here. The
        // next line runs the same constructor call on an unbound object, which does need a new
        // engine object and is refused.
        boundRaised = RaisedText([&] { ScriptableObject::Internal_CreateScriptableObject(made); });
        newRaised = RaisedText([] { Transil::New<Settings>(); });
    });
    loader.join();
    EXPECT_EQ(boundRaised, "");
    EXPECT_EQ(made->GetInstanceID(), id);
    EXPECT_EQ(newRaised,
              "VexilEngine.VexilException: ScriptableObject::Internal_CreateScriptableObject can only be "
              "called from the main thread.");
}

TEST_F(AssetBindingsTest, AssetBundleLoadsCheckTheNameBeforeTheType)
{
    struct Case {
        Transil::String* name;
        Transil::TypeObject* type;
        const char* raised;
    };
    // The rows follow the order of the checks: each gets past the one before and stops at the
    // next. The first two also lack a type, so they show that the name is looked at first.
    const Case kCases[] = {
        {nullptr, nullptr, "System.NullReferenceException: The input asset name cannot be null."},
        {Text(""), nullptr, "System.ArgumentException: The input asset name cannot be empty."},
        {Text("hero"), nullptr, "System.NullReferenceException: The input type cannot be null."},
        // An unbound bundle wrapper has no engine object.
        {Text("hero"), Transil::TypeObjectOf<Object>(), "System.NullReferenceException: "},
    };
    auto* bundle = UnboundWrapper<AssetBundle>();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.raised);
        EXPECT_EQ(RaisedText([&] { bundle->LoadAsset(c.name, c.type); }), c.raised);
    }
    // The request has a bundle but no asset name, so its property has to end in the same name
    // check as LoadAsset.
    auto* request = Transil::New<AssetBundleRequest>();
    request->m_AssetBundle = bundle;
    EXPECT_EQ(RaisedText([&] { request->get_asset(); }),
              "System.NullReferenceException: The input asset name cannot be null.");
    // The sub-asset form goes to the engine unchecked.
    EXPECT_EQ(RaisedText([&] { bundle->LoadAssetWithSubAssets_Internal(nullptr, nullptr); }),
              "System.NullReferenceException: ");
}

TEST_F(AssetBindingsTest, ALoadedBundlesAssetsLoadByPathAndScriptType)
{
    auto* native = Make<::AssetBundle>();
    // Handed to the fixture, which destroys it together with the texts at teardown.
    m_Assets.push_back(native);
    ::TextAsset& notes = MakeText("unused", "bundled");
    Vexil::GameObject& prefab = MakeGameObject("Prefab");
    for (std::pair<const char*, ::Object*> entry :
         {std::pair<const char*, ::Object*>{"assets/notes.txt", &notes}, {"assets/prefab.prefab", &prefab}}) {
        ::AssetInfo info;
        info.asset = PPtr<::Object>(entry.second);
        native->GetContainer().emplace(entry.first, info);
    }
    auto* bundle = static_cast<AssetBundle*>(GetOrCreateScriptingObject(native));
    ASSERT_NE(bundle, nullptr);
    // The bundle knows the asset as assets/notes.txt. The bare name without folder and extension
    // has to find it too, whatever the case of its letters; the next call uses the full path.
    EXPECT_EQ(bundle->LoadAsset(Text("Notes"), Transil::TypeObjectOf<TextAsset>()), GetOrCreateScriptingObject(&notes));
    EXPECT_EQ(bundle->LoadAsset(Text("assets/notes.txt"), Transil::TypeObjectOf<Object>()),
              GetOrCreateScriptingObject(&notes));
    // The type filters: the text is no game object.
    EXPECT_EQ(bundle->LoadAsset(Text("notes"), Transil::TypeObjectOf<GameObject>()), nullptr);
    EXPECT_EQ(bundle->LoadAsset(Text("missing"), Transil::TypeObjectOf<Object>()), nullptr);
    EXPECT_EQ(bundle->LoadAssetWithSubAssets_Internal(Text(""), Transil::TypeObjectOf<Object>())->Length(), 2);
    // Without a name the type alone selects: only the prefab of the two assets is a game object.
    EXPECT_EQ(bundle->LoadAssetWithSubAssets_Internal(nullptr, Transil::TypeObjectOf<GameObject>())->Length(), 1);
}

}  // namespace VexilEngine

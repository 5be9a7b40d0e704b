#include "Runtime/Transil/Internal/ScriptFieldConversions.h"

#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Transil/ScriptFieldCommands.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"
#include "Runtime/Transil/TestSupport/TransilTestSupport.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>

namespace ConversionTest {

// Script classes of the test: a value type, a serializable class, engine-class objects holding a native
// value in their first field, and engine-object wrappers.
struct Point {
    TRANSIL_CLASS(Point);
    TRANSIL_DECLARE_FIELD(float, x);
    TRANSIL_DECLARE_FIELD(float, y);
    TRANSIL_DECLARE_FIELD(float, z);
};

struct Item : Transil::Object {
    TRANSIL_CLASS(Item);
    int32_t m_Value;
    int32_t m_Constructed;
    void Ctor() { m_Constructed += 1; }
};

// How the engine-class constructors of the test behave.
enum class ConstructorFault { None, ThrowBeforeValue, ThrowAfterValue };
ConstructorFault g_ConstructorFault = ConstructorFault::None;

template <class Native>
struct NativeHolder : Transil::Object {
    Native* m_Ptr;  // at byte 16
    void MakeValue()
    {
        if (g_ConstructorFault == ConstructorFault::ThrowBeforeValue)
            Transil::Raise<Transil::InvalidOperationException>("no value");
        m_Ptr = new Native();
        if (g_ConstructorFault == ConstructorFault::ThrowAfterValue)
            Transil::Raise<Transil::InvalidOperationException>("value made");
    }
    void FreeValue() { delete m_Ptr; }
};

struct ScriptRectOffset : NativeHolder<RectOffset> {
    TRANSIL_CLASS(ScriptRectOffset);
    void Ctor() { MakeValue(); }
    void Finalize() { FreeValue(); }
};
struct ScriptGUIStyle : NativeHolder<GUIStyle> {
    TRANSIL_CLASS(ScriptGUIStyle);
    void Ctor() { MakeValue(); }
    void Finalize() { FreeValue(); }
};
struct ScriptCurve : NativeHolder<AnimationCurve> {
    TRANSIL_CLASS(ScriptCurve);
    void Ctor() { MakeValue(); }
    void Finalize() { FreeValue(); }
};

struct EngineObject : Transil::Object {
    TRANSIL_CLASS(EngineObject);
    int32_t m_InstanceID;
    void* m_CachedPtr;
};
struct ThingWrapper : EngineObject {
    TRANSIL_CLASS(ThingWrapper);
};
struct OtherWrapper : EngineObject {
    TRANSIL_CLASS(OtherWrapper);
};

TRANSIL_DEFINE_STRUCT(Point, "FieldConversionTests", "Point", "FieldConversionTests") {}
TRANSIL_DEFINE_CLASS(Item, "FieldConversionTests", "Item", "FieldConversionTests", Transil::Object)
{
    TRANSIL_FIELD(m_Value);
    TRANSIL_FIELD(m_Constructed);
    TRANSIL_CONSTRUCTOR(Ctor);
}
TRANSIL_DEFINE_CLASS(ScriptRectOffset, "FieldConversionTests", "RectOffset", "FieldConversionTests", Transil::Object)
{
    b.Native<&ScriptRectOffset::m_Ptr>();
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&ScriptRectOffset::Finalize>();
}
TRANSIL_DEFINE_CLASS(ScriptGUIStyle, "FieldConversionTests", "GUIStyle", "FieldConversionTests", Transil::Object)
{
    b.Native<&ScriptGUIStyle::m_Ptr>();
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&ScriptGUIStyle::Finalize>();
}
TRANSIL_DEFINE_CLASS(ScriptCurve, "FieldConversionTests", "AnimationCurve", "FieldConversionTests", Transil::Object)
{
    b.Native<&ScriptCurve::m_Ptr>();
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&ScriptCurve::Finalize>();
}
TRANSIL_DEFINE_CLASS(EngineObject, "FieldConversionTests", "Object", "FieldConversionTests", Transil::Object)
{
    TRANSIL_FIELD(m_InstanceID);
    TRANSIL_FIELD(m_CachedPtr).Flags(Transil::kFieldPrivate);
}
TRANSIL_DEFINE_CLASS(ThingWrapper, "FieldConversionTests", "Thing", "FieldConversionTests", EngineObject) {}
TRANSIL_DEFINE_CLASS(OtherWrapper, "FieldConversionTests", "Other", "FieldConversionTests", EngineObject) {}

// An engine class for references to resolve to.
OBJECT_TEST_PLAIN_CLASS(ConversionThing, Object)
constexpr int kConversionThingClassID = 298;
VEXIL_IMPLEMENT_OBJECT_CLASS(ConversionThing, kConversionThingClassID, false)

// What the persistent manager is asked for, and what it hands out.
int g_MainThreadLoads = 0;
int g_ThreadedLoads = 0;
Object* g_Loadable = nullptr;
Object* LoadOnMainThread(SInt32)
{
    ++g_MainThreadLoads;
    return g_Loadable;
}
Object* LoadThreaded(SInt32)
{
    ++g_ThreadedLoads;
    return g_Loadable;
}

template <class T>
ScriptingClassPtr ClassOf()
{
    return Transil::ClassOf<T>();
}

class ScriptFieldConversionsTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        SetClassLifecycleCallbacks(kConversionThingClassID, &ConversionThing::RegisterClass, nullptr, nullptr, nullptr);
        InitializeClassRegistry();
        SetMainThreadID(CurrentThreadID());
        ASSERT_TRUE(ScriptingRuntimeInitialize());
        SetPersistentManagerHooks({.loadObjectByInstanceID = &LoadOnMainThread, .loadObjectThreaded = &LoadThreaded});
        g_MainThreadLoads = g_ThreadedLoads = 0;
        g_Loadable = nullptr;
        g_ConstructorFault = ConstructorFault::None;
        m_Console.emplace();
    }

    void TearDown() override
    {
        m_Console.reset();
        for (Object* object : m_Made)
            DeleteObject(object);
        ScriptingRuntimeShutdown();
        ObjectSystemTest::TearDown();
    }

    // A live engine object bound to a new wrapper of the class.
    template <class Wrapper>
    ConversionThing& MakeThing(ScriptingObjectPtr& wrapper)
    {
        auto* thing = static_cast<ConversionThing*>(
            CreateObjectFromClassID(kConversionThingClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(thing);
        wrapper = ScriptingObjectNew(ClassOf<Wrapper>());
        ScriptingObjectSetInstanceID(wrapper, thing->GetInstanceID());
        ScriptingObjectSetCachedPtr(wrapper, thing);
        thing->SetCachedScriptingObject(wrapper);
        return *thing;
    }

    std::vector<Object*> m_Made;
    std::optional<ConsoleCapture> m_Console;  // from the end of the set-up
};

template <class T>
T& Element(ScriptingArrayPtr array, SInt32 index)
{
    return *static_cast<T*>(ScriptingArrayElementAddress(array, index, sizeof(T)));
}

template <class T>
T* NativeOf(ScriptingObjectPtr object)
{
    return static_cast<NativeHolder<T>*>(static_cast<Transil::Object*>(object))->m_Ptr;
}

TEST_F(ScriptFieldConversionsTest, BufferToArrayKeepsAnArrayOfTheSameCountAndReplacesAnyOther)
{
    const ScriptingClassPtr floatClass = Transil::ClassOf<float>();
    ScriptElementBuffer<float> buffer = {1.5f, -2.0f, 3.25f};

    // No array in the field (count -1): a new array, also for an empty buffer.
    ScriptArraySlot slot{nullptr, -1};
    ScriptElementBuffer<float> empty;
    CopyElementBufferToScriptArray(empty, slot, floatClass);
    ASSERT_NE(slot.array, nullptr);
    EXPECT_EQ(slot.count, 0);
    EXPECT_EQ(ScriptingArrayLength(slot.array), 0);

    // Another count: a new array of exactly the buffer's size.
    ScriptingArrayPtr previous = slot.array;
    CopyElementBufferToScriptArray(buffer, slot, floatClass);
    EXPECT_NE(slot.array, previous);
    ASSERT_EQ(slot.count, 3);
    EXPECT_EQ(ScriptingArrayLength(slot.array), 3);
    EXPECT_EQ(Element<float>(slot.array, 2), 3.25f);

    // The same count: the same array, overwritten.
    previous = slot.array;
    buffer = {7.0f, 8.0f, 9.0f};
    CopyElementBufferToScriptArray(buffer, slot, floatClass);
    EXPECT_EQ(slot.array, previous);
    EXPECT_EQ(Element<float>(slot.array, 0), 7.0f);

    // A List's item array with spare capacity: kept when its size matches; the spare elements stay.
    ScriptArraySlot items{ScriptingArrayNew(floatClass, 5), 2};
    Element<float>(items.array, 3) = 42.0f;
    ScriptElementBuffer<float> two = {1.0f, 2.0f};
    CopyElementBufferToScriptArray(two, items, floatClass);
    EXPECT_EQ(ScriptingArrayLength(items.array), 5);
    EXPECT_EQ(items.count, 2);
    EXPECT_EQ(Element<float>(items.array, 1), 2.0f);
    EXPECT_EQ(Element<float>(items.array, 3), 42.0f);
}

TEST_F(ScriptFieldConversionsTest, ValueTypesCopyAsTheyLieBothWays)
{
    struct NativePoint {
        float x, y, z;
    };
    ScriptElementBuffer<NativePoint> buffer = {{1, 2, 3}, {4, 5, 6}};
    ScriptArraySlot slot{nullptr, -1};
    CopyElementBufferToScriptArray(buffer, slot, ClassOf<Point>());
    ASSERT_EQ(slot.count, 2);
    EXPECT_EQ(Element<Point>(slot.array, 1).y, 5.0f);

    // Back: the List's size, not its capacity, gives the buffer's size.
    Element<Point>(slot.array, 0).z = -9.0f;
    ScriptElementBuffer<NativePoint> back;
    CopyScriptArrayToElementBuffer(back, ScriptArraySlot{slot.array, 1});
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].z, -9.0f);
    CopyScriptArrayToElementBuffer(back, ScriptArraySlot{nullptr, -1});
    EXPECT_TRUE(back.empty());
}

TEST_F(ScriptFieldConversionsTest, StringsAreAlwaysNewAndEndAtTheFirstZeroByte)
{
    ScriptElementBuffer<LabeledString> buffer(3);
    buffer[0] = "abc";
    buffer[2].assign("x\0y", 3);
    ScriptArraySlot slot{ScriptingArrayNew(Transil::ClassOf<Transil::String>(), 3), 3};
    ScriptingArrayPtr array = slot.array;
    ScriptingStringPtr old = ScriptingStringNew("old");
    ScriptingArraySetObject(array, 0, reinterpret_cast<ScriptingObjectPtr>(old));
    CopyElementBufferToScriptArray(buffer, slot, Transil::ClassOf<Transil::String>());
    EXPECT_EQ(slot.array, array);

    auto stringAt = [&](SInt32 i) { return static_cast<ScriptingStringPtr>(ScriptingArrayGetObject(array, i)); };
    EXPECT_NE(stringAt(0), old);
    EXPECT_EQ(ScriptingStringToUtf8(stringAt(0)), "abc");
    ASSERT_NE(stringAt(1), nullptr);  // an empty text gives an empty string, never null
    EXPECT_EQ(ScriptingStringToUtf8(stringAt(1)), "");
    EXPECT_EQ(ScriptingStringToUtf8(stringAt(2)), "x");

    // Back: a null element gives the empty text; non-ASCII text comes back as UTF-8.
    ScriptingArraySetObject(array, 1, nullptr);
    ScriptingArraySetObject(array, 2, reinterpret_cast<ScriptingObjectPtr>(ScriptingStringNew("\xC3\xA9t\xC3\xA9")));
    ScriptElementBuffer<LabeledString> back = {"stale", "stale", "stale", "stale"};
    CopyScriptArrayToElementBuffer(back, slot);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0], "abc");
    EXPECT_EQ(back[1], "");
    EXPECT_EQ(back[2], "\xC3\xA9t\xC3\xA9");

    LabeledString text = "stale";
    ScriptStringToLabeledString(nullptr, text);
    EXPECT_TRUE(text.empty());
}

TEST_F(ScriptFieldConversionsTest, ReferencesResolveToWrappersAndOnlyOfTheFieldsClass)
{
    ScriptingObjectPtr wrapper = nullptr;
    ConversionThing& thing = MakeThing<ThingWrapper>(wrapper);
    const SInt32 id = thing.GetInstanceID();

    ScriptElementBuffer<ScriptPPtrElement> buffer(3);
    buffer[1].m_InstanceID = id;
    buffer[2].m_InstanceID = -987654;  // names nothing
    ScriptArraySlot slot{nullptr, -1};
    CopyElementBufferToScriptArray(buffer, slot, ClassOf<EngineObject>(), 0);
    ASSERT_EQ(slot.count, 3);
    EXPECT_EQ(ScriptingArrayGetObject(slot.array, 0), nullptr);
    EXPECT_EQ(ScriptingArrayGetObject(slot.array, 1), wrapper);
    EXPECT_EQ(ScriptingArrayGetObject(slot.array, 2), nullptr);

    // A typed field holds no object of another class: the reference reads as null.
    ScriptArraySlot others{nullptr, -1};
    CopyElementBufferToScriptArray(buffer, others, ClassOf<OtherWrapper>(), 0);
    EXPECT_EQ(ScriptingArrayGetObject(others.array, 1), nullptr);
    EXPECT_EQ(InstanceIDToScriptObject(id, 0, ClassOf<OtherWrapper>()), nullptr);
    EXPECT_EQ(InstanceIDToScriptObject(id, 0, ClassOf<ThingWrapper>()), wrapper);

    // Back: instance IDs, 0 for null.
    ScriptElementBuffer<ScriptPPtrElement> back;
    CopyScriptArrayToElementBuffer(back, slot);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].m_InstanceID, 0);
    EXPECT_EQ(back[1].m_InstanceID, id);
    EXPECT_EQ(back[2].m_InstanceID, 0);
}

TEST_F(ScriptFieldConversionsTest, TheFlagsWordChoosesHowAnAbsentObjectIsLoaded)
{
    ScriptingObjectPtr wrapper = nullptr;
    ConversionThing& thing = MakeThing<ThingWrapper>(wrapper);
    g_Loadable = &thing;
    const SInt32 stored = 4242;  // a file object not in memory: the persistent manager hands out `thing`

    // Flags 0: the ordinary dereference, which loads on the main thread.
    EXPECT_EQ(InstanceIDToScriptObject(stored, 0), wrapper);
    EXPECT_EQ(g_MainThreadLoads, 1);
    EXPECT_EQ(g_ThreadedLoads, 0);
    // Any flag: the map under the mutex, then the loading-thread path.
    EXPECT_EQ(InstanceIDToScriptObject(stored, kReadWriteFromSerializedFile), wrapper);
    EXPECT_EQ(g_ThreadedLoads, 1);
    // An object in memory needs no load; ID 0 is null without a question.
    EXPECT_EQ(InstanceIDToScriptObject(thing.GetInstanceID(), kLoadingThreadRead), wrapper);
    EXPECT_EQ(InstanceIDToScriptObject(0, kReadWriteFromSerializedFile), nullptr);
    EXPECT_EQ(g_ThreadedLoads, 1);
    EXPECT_EQ(g_MainThreadLoads, 1);
    // Nothing to load: null.
    g_Loadable = nullptr;
    EXPECT_EQ(InstanceIDToScriptObject(stored, kReadWriteFromSerializedFile), nullptr);
    EXPECT_EQ(InstanceIDToScriptObject(stored, 0), nullptr);
}

// The pending table's lock comes before the object mutex (an integration takes both in that order): a read on
// the loading thread asks the table with the object mutex free, else it and the main thread's integration wait
// for each other for good.
bool g_ObjectMutexFreeWhilePendingAsked = false;
int g_PendingAsks = 0;
// The other thread's try: it ends once the reader lets the mutex go, so the test waits for it after the read.
std::future<void> g_OtherLocker;
Object* FindPendingNoting(SInt32)
{
    ++g_PendingAsks;
    g_OtherLocker = std::async(std::launch::async, [] {
        LockObjectMutex();
        UnlockObjectMutex();
    });
    g_ObjectMutexFreeWhilePendingAsked = g_OtherLocker.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    return g_Loadable;
}

TEST_F(ScriptFieldConversionsTest, ALoadingThreadReadAsksThePendingTableWithTheObjectMutexFree)
{
    ScriptingObjectPtr wrapper = nullptr;
    ConversionThing& thing = MakeThing<ThingWrapper>(wrapper);
    SetPersistentManagerHooks({.findPendingObject = &FindPendingNoting});
    g_Loadable = &thing;
    g_PendingAsks = 0;
    std::thread reader([&] { EXPECT_EQ(InstanceIDToScriptObject(4243, kLoadingThreadRead), wrapper); });
    reader.join();
    if (g_OtherLocker.valid())
        g_OtherLocker.wait();
    EXPECT_EQ(g_PendingAsks, 1);
    EXPECT_TRUE(g_ObjectMutexFreeWhilePendingAsked);
}

TEST_F(ScriptFieldConversionsTest, EngineClassObjectsAreMadeWhenNullAndTheirValueReplacedWhole)
{
    // A null field gets a new object whose native value is the copy.
    ScriptingObjectPtr field = nullptr;
    RectOffset offset{1, 2, 3, 4};
    NativeValueToScriptObject(ClassOf<ScriptRectOffset>(), offset, &field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(*NativeOf<RectOffset>(field), offset);

    // An object present keeps its identity; its style is replaced as a whole, name included.
    ScriptingObjectPtr styleField = nullptr;
    GUIStyle style;
    style.m_Name = "first";
    style.m_FontSize = 12;
    NativeValueToScriptObject(ClassOf<ScriptGUIStyle>(), style, &styleField);
    ScriptingObjectPtr kept = styleField;
    GUIStyle* keptNative = NativeOf<GUIStyle>(kept);
    GUIStyle second;
    second.m_Name = "second";
    second.m_OnHover.background = 31;
    NativeValueToScriptObject(ClassOf<ScriptGUIStyle>(), second, &styleField);
    EXPECT_EQ(styleField, kept);
    EXPECT_EQ(NativeOf<GUIStyle>(kept), keptNative);
    EXPECT_EQ(keptNative->m_Name, "second");
    EXPECT_EQ(keptNative->m_FontSize, 0);
    EXPECT_EQ(keptNative->m_OnHover.background, 31);

    // Script to native: a null field is made (default value) and stored before it is copied.
    ScriptingObjectPtr empty = nullptr;
    GUIStyle out;
    out.m_Name = "stale";
    ScriptObjectToNativeValue(ClassOf<ScriptGUIStyle>(), &empty, out);
    EXPECT_NE(empty, nullptr);
    EXPECT_TRUE(out.m_Name.empty());

    // Curves: the keys are copied into the object's own key array, resized to the source's count.
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 1.0f));
    curve.AddKey(Keyframe(1.0f, 3.0f));
    ScriptingObjectPtr curveField = nullptr;
    NativeValueToScriptObject(ClassOf<ScriptCurve>(), curve, &curveField);
    AnimationCurve* native = NativeOf<AnimationCurve>(curveField);
    ASSERT_EQ(native->GetKeyCount(), 2);
    EXPECT_EQ(native->GetKey(1).value, 3.0f);
    AnimationCurve one;
    one.AddKey(Keyframe(2.0f, 5.0f));
    NativeValueToScriptObject(ClassOf<ScriptCurve>(), one, &curveField);
    ASSERT_EQ(native->GetKeyCount(), 1);
    EXPECT_EQ(native->GetKey(0).time, 2.0f);
}

TEST_F(ScriptFieldConversionsTest, AConstructorThatThrowsIsLoggedAndItsObjectKept)
{
    // Thrown after making the value: the object is kept, stored and filled.
    g_ConstructorFault = ConstructorFault::ThrowAfterValue;
    ScriptingObjectPtr field = nullptr;
    NativeValueToScriptObject(ClassOf<ScriptRectOffset>(), RectOffset{5, 6, 7, 8}, &field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(*NativeOf<RectOffset>(field), (RectOffset{5, 6, 7, 8}));
    EXPECT_NE(m_Console->Text().find("value made"), std::string::npos);

    // Thrown before: kept and stored, but there is no value to fill; nothing is written through null.
    g_ConstructorFault = ConstructorFault::ThrowBeforeValue;
    m_Console->Clear();
    ScriptingObjectPtr broken = nullptr;
    NativeValueToScriptObject(ClassOf<ScriptRectOffset>(), RectOffset{1, 1, 1, 1}, &broken);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(NativeOf<RectOffset>(broken), nullptr);
    EXPECT_NE(m_Console->Text().find("holds no native value"), std::string::npos);
    RectOffset out{9, 9, 9, 9};
    ScriptObjectToNativeValue(ClassOf<ScriptRectOffset>(), &broken, out);
    EXPECT_EQ(out, (RectOffset{9, 9, 9, 9}));
}

TEST_F(ScriptFieldConversionsTest, EngineClassArraysReuseElementsAndWriteDefaultsForNull)
{
    const ScriptingClassPtr styleClass = ClassOf<ScriptGUIStyle>();
    ScriptElementBuffer<GUIStyle> buffer(2);
    buffer[0].m_Name = "a";
    buffer[1].m_Name = "b";
    ScriptArraySlot slot{ScriptingArrayNew(styleClass, 2), 2};
    ScriptingArrayPtr array = slot.array;
    ScriptingObjectPtr present = nullptr;
    ScriptObjectToNativeValue(styleClass, &present, buffer[0]);  // makes an object; buffer[0] becomes default
    buffer[0].m_Name = "a";
    ScriptingArraySetObject(array, 0, present);

    CopyElementBufferToScriptArray(buffer, slot, styleClass);
    EXPECT_EQ(slot.array, array);
    EXPECT_EQ(ScriptingArrayGetObject(array, 0), present);
    ASSERT_NE(ScriptingArrayGetObject(array, 1), nullptr);
    EXPECT_EQ(NativeOf<GUIStyle>(present)->m_Name, "a");
    EXPECT_EQ(NativeOf<GUIStyle>(ScriptingArrayGetObject(array, 1))->m_Name, "b");

    // Back: a null element writes the default style.
    NativeOf<GUIStyle>(present)->m_RichText = false;
    ScriptingArraySetObject(array, 1, nullptr);
    ScriptElementBuffer<GUIStyle> back;
    CopyScriptArrayToElementBuffer(back, slot);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].m_Name, "a");
    EXPECT_FALSE(back[0].m_RichText);
    EXPECT_TRUE(back[1].m_Name.empty());
    EXPECT_TRUE(back[1].m_RichText);
}

}  // namespace ConversionTest

namespace ConversionTest {

using WrapperResolutionTest = TransilTest::TransilEngineTest;

// A stored reference to an object that no script code touched yet: its wrapper is made and bound on the
// way, in both resolution paths, rather than the reference reading as null.
TEST_F(WrapperResolutionTest, AReferenceToAnObjectWithoutAWrapperGetsItsNewWrapper)
{
    MakeManager();
    for (UInt32 flags : {0u, UInt32(kReadWriteFromSerializedFile)}) {
        SCOPED_TRACE(flags);
        Object* component = Make<Vexil::Component>();
        ASSERT_EQ(component->GetCachedScriptingObject(), nullptr);
        ScriptingObjectPtr wrapper =
            InstanceIDToScriptObject(component->GetInstanceID(), flags, VexilEngine::Component::StaticClass());
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(component->GetCachedScriptingObject(), wrapper);
        EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), component->GetInstanceID());
        // The same object read again: the same wrapper.
        EXPECT_EQ(InstanceIDToScriptObject(component->GetInstanceID(), flags, nullptr), wrapper);
        DeleteObject(component);
    }
}

}  // namespace ConversionTest

namespace ConversionTest {

// The engine's own script classes hold the native values the conversions copy.
TEST_F(ScriptFieldConversionsTest, TheEnginesStyleAndOffsetClassesMakeTheirNativeValues)
{
    ScriptingObjectPtr style = nullptr;
    GUIStyle value;
    value.m_Name = "toolbar";
    NativeValueToScriptObject(VexilEngine::GUIStyle::StaticClass(), value, &style);
    ASSERT_NE(style, nullptr);
    auto* native =
        static_cast<GUIStyle*>(static_cast<VexilEngine::GUIStyle*>(static_cast<Transil::Object*>(style))->m_Ptr);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->m_Name, "toolbar");
    CallGUIStyleAfterDeserialize(style);  // present and harmless

    ScriptingObjectPtr offset = nullptr;
    RectOffset read{-1, -1, -1, -1};
    ScriptObjectToNativeValue(VexilEngine::RectOffset::StaticClass(), &offset, read);
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(read, RectOffset{});
    EXPECT_EQ(m_Console->Text().find("holds no native value"), std::string::npos);
}

}  // namespace ConversionTest

/*
 * Registers the script classes, structs, interface and enums used by the field tests, and
 * implements their fixture. The registration blocks describe each type to the scripting runtime:
 * its parent, flags, attributes, fields and methods. TestCommonClasses points the engine's
 * common-class table at these types, and Write and ReadNative pass that table and
 * IsTestScriptImage to TransferScriptInstance, which moves an object's fields to or from bytes.
 * SetUp has to bring up the object system, class registry and scripting runtime before a test
 * makes an object. TearDown first deletes the engine objects collected in m_Objects, then takes
 * those systems down.
 */
#include "Runtime/Transil/TestSupport/ScriptFieldTestSupport.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/SerializationHooks.h"

#include "Platform/Transil/ClassRecord.h"

#include <cstring>

// The class ID given here is the one SetUp attaches the register callback to and MakeEngineObject
// creates by, so the three uses have to agree.
VEXIL_IMPLEMENT_OBJECT_CLASS(FieldTests::FieldTestThing, FieldTests::kFieldTestThingClassID, false)

namespace FieldTests {

int32_t Filtered::s_DroppedStatic = 0;
// Static, so its text outlives a single test; SetUp clears it to keep one test's trace out of the
// next.
std::string Callbacks::s_Trace;

// #T makes the C++ type name the registered script name as well, so renaming a type here also
// changes the name the runtime knows it by.
#define FIELD_TEST_CLASS(T, PARENT) TRANSIL_DEFINE_CLASS(T, "FieldTests", #T, "FieldTests", PARENT)
#define FIELD_TEST_STRUCT(T) TRANSIL_DEFINE_STRUCT(T, "FieldTests", #T, "FieldTests")

FIELD_TEST_CLASS(SerializeField, Attribute) {}
FIELD_TEST_CLASS(SerializePrivateVariables, Attribute) {}
TRANSIL_DEFINE_INTERFACE(ISerializationCallbackReceiver, "FieldTests", "ISerializationCallbackReceiver", "FieldTests")
{
    b.Declaration("OnBeforeSerialize", {}, TypeOf<void>(), kMethodPublic);
    b.Declaration("OnAfterDeserialize", {}, TypeOf<void>(), kMethodPublic);
}

FIELD_TEST_CLASS(EngineObject, Object)
{
    TRANSIL_FIELD(m_InstanceID).Flags(kFieldPrivate);
    TRANSIL_FIELD(m_CachedPtr).Flags(kFieldPrivate);
}
FIELD_TEST_CLASS(OtherEngineObject, EngineObject) {}
FIELD_TEST_CLASS(Behaviour, EngineObject) {}

FIELD_TEST_STRUCT(Vector2)
{
    TRANSIL_FIELD(x);
    TRANSIL_FIELD(y);
}
FIELD_TEST_STRUCT(Vector3)
{
    TRANSIL_FIELD(x);
    TRANSIL_FIELD(y);
    TRANSIL_FIELD(z);
}
FIELD_TEST_STRUCT(Vector4)
{
    TRANSIL_FIELD(x);
    TRANSIL_FIELD(y);
    TRANSIL_FIELD(z);
    TRANSIL_FIELD(w);
}
FIELD_TEST_STRUCT(Quaternion)
{
    TRANSIL_FIELD(x);
    TRANSIL_FIELD(y);
    TRANSIL_FIELD(z);
    TRANSIL_FIELD(w);
}
FIELD_TEST_STRUCT(Rect)
{
    TRANSIL_FIELD(x);
    TRANSIL_FIELD(y);
    TRANSIL_FIELD(width);
    TRANSIL_FIELD(height);
}
FIELD_TEST_STRUCT(Color)
{
    TRANSIL_FIELD(r);
    TRANSIL_FIELD(g);
    TRANSIL_FIELD(b);
    TRANSIL_FIELD(a);
}
FIELD_TEST_STRUCT(Color32)
{
    TRANSIL_FIELD(r);
    TRANSIL_FIELD(g);
    TRANSIL_FIELD(b);
    TRANSIL_FIELD(a);
}
FIELD_TEST_STRUCT(LayerMask) { TRANSIL_FIELD(m_Mask); }
FIELD_TEST_STRUCT(Bounds)
{
    TRANSIL_FIELD(m_Center);
    TRANSIL_FIELD(m_Extents);
}
FIELD_TEST_STRUCT(Matrix4x4)
{
    // Registered column by column, with the row as the first digit of the name: an element's
    // position is column * 4 + row, so m21 comes at 1 * 4 + 2 = 6, counting from zero.
    TRANSIL_FIELD(m00);
    TRANSIL_FIELD(m10);
    TRANSIL_FIELD(m20);
    TRANSIL_FIELD(m30);
    TRANSIL_FIELD(m01);
    TRANSIL_FIELD(m11);
    TRANSIL_FIELD(m21);
    TRANSIL_FIELD(m31);
    TRANSIL_FIELD(m02);
    TRANSIL_FIELD(m12);
    TRANSIL_FIELD(m22);
    TRANSIL_FIELD(m32);
    TRANSIL_FIELD(m03);
    TRANSIL_FIELD(m13);
    TRANSIL_FIELD(m23);
    TRANSIL_FIELD(m33);
}

// The class flags are spelled out in the macro, and kClassSerializable is among them; Item and the
// other serializable classes below add that flag in their bodies through b.Flags instead.
TRANSIL_DEFINE_RECORD(Pair, "FieldTests", "Pair", "FieldTests", nullptr, Value,
                      ::Transil::kClassPublic | ::Transil::kClassSealed | ::Transil::kClassSerializable)
{
    TRANSIL_FIELD(a);
    TRANSIL_FIELD(b);
}
FIELD_TEST_CLASS(Item, Object)
{
    b.Flags(kClassSerializable);
    TRANSIL_FIELD(m_Id);
    TRANSIL_FIELD(m_Label);
    TRANSIL_FIELD(m_Ref);
    // Private and without a SerializeField attribute, the same combination as droppedPrivate in
    // Filtered.
    TRANSIL_FIELD(m_Constructed).Flags(kFieldPrivate);
    TRANSIL_CONSTRUCTOR(Ctor);
}
FIELD_TEST_CLASS(Plain, Object)
{
    b.Flags(kClassSerializable);
    TRANSIL_FIELD(m_Value);
}
FIELD_TEST_CLASS(Holder, Object)
{
    b.Flags(kClassSerializable);
    TRANSIL_FIELD(m_Inner);
}
FIELD_TEST_CLASS(OtherScript, Behaviour) { TRANSIL_FIELD(m_Value); }

FIELD_TEST_CLASS(ScriptCurve, Object)
{
    // b.Native takes the member without a script name or field flags, so the pointer is not
    // declared as a script field the way TRANSIL_FIELD would declare it. The constructor and
    // finalizer are registered together because the object is tied to a native value; the other
    // engine-class wrappers below follow the same pattern.
    b.Native<&ScriptCurve::m_Ptr>();
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&ScriptCurve::Finalize>();
}
FIELD_TEST_CLASS(ScriptGradient, Object)
{
    b.Native<&ScriptGradient::m_Ptr>();
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&ScriptGradient::Finalize>();
}
FIELD_TEST_CLASS(ScriptRectOffset, Object)
{
    b.Native<&ScriptRectOffset::m_Ptr>();
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&ScriptRectOffset::Finalize>();
}
FIELD_TEST_CLASS(ScriptGUIStyle, Object)
{
    b.Native<&ScriptGUIStyle::m_Ptr>();
    b.Native<&ScriptGUIStyle::m_AfterDeserializeCalls>();
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&ScriptGUIStyle::Finalize>();
    // Registered as a script method, unlike the finalizer, so that it can be looked up by name on
    // the class.
    TRANSIL_METHOD(InternalOnAfterDeserialize);
}

FIELD_TEST_CLASS(AllKinds, Behaviour)
{
    TRANSIL_FIELD(m_Bool);
    TRANSIL_FIELD(m_Char);
    TRANSIL_FIELD(m_SInt8);
    TRANSIL_FIELD(m_UInt8);
    TRANSIL_FIELD(m_SInt16);
    TRANSIL_FIELD(m_UInt16);
    TRANSIL_FIELD(m_SInt32);
    TRANSIL_FIELD(m_UInt32);
    TRANSIL_FIELD(m_SInt64);
    TRANSIL_FIELD(m_UInt64);
    TRANSIL_FIELD(m_Float);
    TRANSIL_FIELD(m_Double);
    TRANSIL_FIELD(m_String);
    TRANSIL_FIELD(m_Vector2);
    TRANSIL_FIELD(m_Vector3);
    TRANSIL_FIELD(m_Vector4);
    TRANSIL_FIELD(m_Quaternion);
    TRANSIL_FIELD(m_Rect);
    TRANSIL_FIELD(m_Matrix);
    TRANSIL_FIELD(m_Bounds);
    TRANSIL_FIELD(m_Color);
    TRANSIL_FIELD(m_Color32);
    TRANSIL_FIELD(m_Layers);
    TRANSIL_FIELD(m_ByteEnum);
    TRANSIL_FIELD(m_IntEnum);
    TRANSIL_FIELD(m_Engine);
    TRANSIL_FIELD(m_Script);
    TRANSIL_FIELD(m_Pair);
    TRANSIL_FIELD(m_Item);
    TRANSIL_FIELD(m_Bools);
    TRANSIL_FIELD(m_Bytes);
    TRANSIL_FIELD(m_Shorts);
    TRANSIL_FIELD(m_Chars);
    TRANSIL_FIELD(m_Ints);
    TRANSIL_FIELD(m_Longs);
    TRANSIL_FIELD(m_Doubles);
    TRANSIL_FIELD(m_Strings);
    TRANSIL_FIELD(m_Vectors);
    TRANSIL_FIELD(m_Matrices);
    TRANSIL_FIELD(m_Colors);
    TRANSIL_FIELD(m_Enums);
    TRANSIL_FIELD(m_Engines);
    TRANSIL_FIELD(m_Pairs);
    TRANSIL_FIELD(m_Items);
    TRANSIL_FIELD(m_IntList);
    TRANSIL_FIELD(m_StringList);
    TRANSIL_FIELD(m_ItemList);
    TRANSIL_FIELD(m_PairList);
    TRANSIL_FIELD(m_EngineList);
    TRANSIL_FIELD(m_Curve);
    TRANSIL_FIELD(m_Gradient);
    TRANSIL_FIELD(m_Offset);
    TRANSIL_FIELD(m_Style);
    TRANSIL_FIELD(m_Curves);
    TRANSIL_FIELD(m_Gradients);
    TRANSIL_FIELD(m_Offsets);
    TRANSIL_FIELD(m_Styles);
    TRANSIL_FIELD(m_StyleList);
}

FIELD_TEST_CLASS(Notify, MulticastDelegate) { TRANSIL_METHOD(Invoke); }

// Each field differs from a plain public one in its flags, its attribute, its name or its type, so
// that a field filter can be checked one rule at a time. Keep to one difference per field when
// adding a case, or a result no longer shows which rule caused it.
FIELD_TEST_CLASS(Filtered, Behaviour)
{
    TRANSIL_FIELD(keptPublic);
    TRANSIL_FIELD(droppedPrivate).Flags(kFieldPrivate);
    // Private like the field before it; the attribute is the only registered difference between
    // the two.
    TRANSIL_FIELD(keptSerializeField).Flags(kFieldPrivate).Attribute<SerializeField>();
    TRANSIL_STATIC_FIELD(s_DroppedStatic);
    // This field and the next two keep kFieldPublic beside their extra flag, so access cannot be
    // what sets them apart from keptPublic.
    TRANSIL_FIELD(droppedConst).Flags(kFieldPublic | kFieldLiteral);
    TRANSIL_FIELD(droppedReadOnly).Flags(kFieldPublic | kFieldInitOnly);
    TRANSIL_FIELD(droppedNotSerialized).Flags(kFieldPublic | kFieldNotSerialized);
    // Uses b.Field with an explicit name because a C++ identifier cannot contain a dot, and
    // TRANSIL_FIELD takes the name from the member.
    b.Field<&Filtered::droppedDotted>("dropped.Dotted");
    // From here on the fields carry no flags or attributes, so only their types distinguish them
    // from keptPublic.
    TRANSIL_FIELD(droppedDelegate);
    TRANSIL_FIELD(keptSelf);
    TRANSIL_FIELD(droppedDictionary);
    TRANSIL_FIELD(droppedSystemObject);
    TRANSIL_FIELD(droppedLongEnum);
}
FIELD_TEST_CLASS(AllPrivate, Behaviour)
{
    // The attribute sits on the class, and neither private field has a SerializeField of its own,
    // so nothing but the class attribute can make them eligible.
    b.Attribute<SerializePrivateVariables>();
    TRANSIL_FIELD(keptFirst).Flags(kFieldPrivate);
    TRANSIL_FIELD(keptSecond).Flags(kFieldPrivate);
}
FIELD_TEST_CLASS(ScriptBase, Behaviour) { TRANSIL_FIELD(m_BaseValue); }
// Registers only its own field; m_BaseValue is reached through the parent record. Write and
// ReadNative start from the object's actual class, so a ScriptDerived instance is handled as
// ScriptDerived.
FIELD_TEST_CLASS(ScriptDerived, ScriptBase) { TRANSIL_FIELD(m_DerivedValue); }
// Derives from EngineObject through Behaviour, whereas Node and ListOfSelf below derive from the
// plain script Object and are marked kClassSerializable.
FIELD_TEST_CLASS(SelfReference, Behaviour) { TRANSIL_FIELD(m_Next); }

FIELD_TEST_CLASS(Node, Object)
{
    b.Flags(kClassSerializable);
    TRANSIL_FIELD(m_Value);
    TRANSIL_FIELD(m_Child);
    TRANSIL_FIELD(m_Link);
}
FIELD_TEST_CLASS(Link, Object)
{
    b.Flags(kClassSerializable);
    TRANSIL_FIELD(m_Weight);
    TRANSIL_FIELD(m_Node);
}
FIELD_TEST_CLASS(Deep, Behaviour) { TRANSIL_FIELD(m_Root); }
FIELD_TEST_CLASS(ListOfSelf, Object)
{
    b.Flags(kClassSerializable);
    TRANSIL_FIELD(m_Value);
    TRANSIL_FIELD(m_Children);
}
FIELD_TEST_CLASS(DeepList, Behaviour) { TRANSIL_FIELD(m_Root); }

FIELD_TEST_CLASS(Callbacks, Behaviour)
{
    // This is the interface TestCommonClasses puts in the table, and the two methods registered
    // below bear the names it declares. Changing a name on one side only would break the match
    // between interface and class.
    b.Interface<ISerializationCallbackReceiver>();
    TRANSIL_FIELD(m_Value);
    TRANSIL_FIELD(m_Item);
    TRANSIL_METHOD(OnBeforeSerialize);
    TRANSIL_METHOD(OnAfterDeserialize);
}
FIELD_TEST_CLASS(References, Behaviour)
{
    TRANSIL_FIELD(m_Value);
    TRANSIL_FIELD(m_Plain);
    TRANSIL_FIELD(m_Holder);
    TRANSIL_FIELD(m_Plains);
    TRANSIL_FIELD(m_Direct);
}
FIELD_TEST_CLASS(Padding, Behaviour)
{
    TRANSIL_FIELD(m_Flag);
    TRANSIL_FIELD(m_Number);
    TRANSIL_FIELD(m_Shorts);
    TRANSIL_FIELD(m_Text);
    TRANSIL_FIELD(m_Byte);
    TRANSIL_FIELD(m_Point);
}
FIELD_TEST_CLASS(ItemsThenFlags, Behaviour)
{
    TRANSIL_FIELD(m_Items);
    TRANSIL_FIELD(m_Flag);
    TRANSIL_FIELD(m_Flags);
    TRANSIL_FIELD(m_Number);
    TRANSIL_FIELD(m_Text);
}

// The table is built on the first call and kept for the rest of the process, while SetUp and
// TearDown restart the runtime around each test. It therefore relies on the class and method
// handles staying the same across restarts.
const CommonScriptingClasses& TestCommonClasses()
{
    static const CommonScriptingClasses common = [] {
        // Value-initialised, so that an entry not assigned below does not hold an indeterminate
        // pointer.
        CommonScriptingClasses c{};
        c.m_TransilBehaviour = ClassOf<Behaviour>();
        c.m_Object = ClassOf<EngineObject>();
        c.m_System_Object = ClassOf<Transil::Object>();
        c.m_System_MulticastDelegate = ClassOf<MulticastDelegate>();
        c.m_SerializeField = ClassOf<SerializeField>();
        c.m_SerializePrivateVariables = ClassOf<SerializePrivateVariables>();
        c.m_ISerializationCallbackReceiver = ClassOf<ISerializationCallbackReceiver>();
        // The lookup goes through the interface entry, so that entry has to be assigned first.
        c.m_ISerializationCallbackReceiver_OnBeforeSerialize =
            FindScriptingMethod(c.m_ISerializationCallbackReceiver, "OnBeforeSerialize");
        c.m_ISerializationCallbackReceiver_OnAfterDeserialize =
            FindScriptingMethod(c.m_ISerializationCallbackReceiver, "OnAfterDeserialize");
        c.m_Vector2 = ClassOf<Vector2>();
        c.m_Vector3 = ClassOf<Vector3>();
        c.m_Vector4 = ClassOf<Vector4>();
        c.m_Quaternion = ClassOf<Quaternion>();
        c.m_Rect = ClassOf<Rect>();
        c.m_Matrix4x4 = ClassOf<Matrix4x4>();
        c.m_Bounds = ClassOf<Bounds>();
        c.m_Color = ClassOf<Color>();
        c.m_Color32 = ClassOf<Color32>();
        c.m_LayerMask = ClassOf<LayerMask>();
        // The engine-class entries take the test's own wrappers, so a field of type ScriptCurve is
        // matched as the engine's animation curve, and likewise for the next three.
        c.m_AnimationCurve = ClassOf<ScriptCurve>();
        c.m_Gradient = ClassOf<ScriptGradient>();
        c.m_RectOffset = ClassOf<ScriptRectOffset>();
        c.m_GUIStyle = ClassOf<ScriptGUIStyle>();
        return c;
    }();
    return common;
}

// Accepts an image only on an exact name match, and rejects one without a name. The text has to
// equal the one in the registration macros; if only one of them changed, the test classes would no
// longer count as script classes.
bool IsTestScriptImage(ScriptingImagePtr image)
{
    const char* name = ScriptingImageGetName(image);
    return name != nullptr && std::strcmp(name, "FieldTests") == 0;
}

void ScriptFieldTest::SetUp()
{
    // Hooks are process-wide, so they are reset before anything else starts, in case an earlier
    // test left some installed.
    ResetPersistentManagerHooks();
    ResetSerializationHooks();
    InitializeObjectSystem();
    InitializeObjectEventPool();
    // Set before InitializeClassRegistry, so that the registry already has the callback for
    // FieldTestThing when it starts.
    SetClassLifecycleCallbacks(kFieldTestThingClassID, &FieldTestThing::RegisterClass, nullptr, nullptr, nullptr);
    InitializeClassRegistry();
    // A failed assertion returns from SetUp at once; GoogleTest then skips the test body but still
    // runs TearDown.
    ASSERT_TRUE(ScriptingRuntimeInitialize());
    Callbacks::s_Trace.clear();
}

void ScriptFieldTest::TearDown()
{
    // Deleted while the scripting runtime is still up, because each of these objects refers to a
    // script wrapper.
    for (::Object* object : m_Objects)
        DeleteObject(object);
    m_Objects.clear();
    ScriptingRuntimeShutdown();
    // Comes after the runtime shutdown, so a finalizer that runs during shutdown can still release
    // its own value before the remaining ones are freed.
    FreeTrackedNativeValues();
    RunClassCleanupCallbacks();
    CleanupObjectEventPool();
    CleanupObjectSystem();
}

ScriptingObjectPtr ScriptFieldTest::NewScriptObject(Transil::Class* klass)
{
    ScriptingObjectPtr object = ScriptingObjectNew(klass);
    ScriptingObjectConstruct(object);
    return object;
}

// Creates an engine object and a wrapper that refer to each other. A null wrapperClass gives a
// plain EngineObject wrapper. The wrapper is allocated but, unlike in NewScriptObject,
// ScriptingObjectConstruct is not called on it.
FieldTestThing* ScriptFieldTest::MakeEngineObject(Transil::Class* wrapperClass)
{
    auto* thing = static_cast<FieldTestThing*>(
        CreateObjectFromClassID(kFieldTestThingClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ScriptingObjectPtr wrapper = ScriptingObjectNew(wrapperClass != nullptr ? wrapperClass : ClassOf<EngineObject>());
    // The wrapper needs both the instance ID and the pointer, and the engine object needs the
    // wrapper; leaving out one of these calls would give a link that resolves in one direction
    // only.
    ScriptingObjectSetInstanceID(wrapper, thing->GetInstanceID());
    ScriptingObjectSetCachedPtr(wrapper, thing);
    thing->SetCachedScriptingObject(wrapper);
    // The fixture owns the object from here on; a test that deleted it itself would cause a second
    // delete in TearDown.
    m_Objects.push_back(thing);
    return thing;
}

// Returns only the wrapper; its engine object stays in m_Objects and lives until TearDown.
ScriptingObjectPtr ScriptFieldTest::NewWrappedScriptObject(Transil::Class* klass)
{
    return MakeEngineObject(klass)->GetCachedScriptingObject();
}

std::vector<UInt8> ScriptFieldTest::Write(ScriptingObjectPtr object, std::atomic<ScriptCommandCache*>* cache,
                                          UInt32 flags)
{
    std::vector<UInt8> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(flags, -2);
    transfer.GetCache().Attach(writer);
    TransferScriptInstance(transfer, object, ScriptingObjectGetClass(object), cache, Common(), &IsTestScriptImage);
    // Completes the buffered writing before the bytes are returned. The check is non-fatal, so a
    // failure is reported and whatever was written still goes back to the caller.
    EXPECT_TRUE(transfer.GetCache().CompleteWriting());
    return bytes;
}

// Reads into an existing object and returns the position reached. Nothing here compares it with
// the input size: for 24 bytes, a caller expecting full consumption checks for 24.
SInt64 ScriptFieldTest::ReadNative(ScriptingObjectPtr object, const std::vector<UInt8>& bytes,
                                   std::atomic<ScriptCommandCache*>* cache, UInt32 flags)
{
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(flags);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    TransferScriptInstance(transfer, object, ScriptingObjectGetClass(object), cache, Common(), &IsTestScriptImage);
    return transfer.GetCache().AbsolutePosition();
}

}  // namespace FieldTests

// 200 fits an unsigned byte but not a signed one: as a signed 8-bit value, 0xC8 would be -56.
TRANSIL_DEFINE_ENUM(FieldTests::ByteEnum, "FieldTests", "ByteEnum", "FieldTests") { b.Value("A", 1).Value("B", 200); }
// Covers a negative value and one beyond 16 bits: cut to 16 bits, 70000 would become 70000 - 65536
// = 4464.
TRANSIL_DEFINE_ENUM(FieldTests::IntEnum, "FieldTests", "IntEnum", "FieldTests") { b.Value("A", -5).Value("B", 70000); }
TRANSIL_DEFINE_ENUM(FieldTests::LongEnum, "FieldTests", "LongEnum", "FieldTests") { b.Value("A", 1); }

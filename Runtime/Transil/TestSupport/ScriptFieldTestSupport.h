#pragma once
// Script classes of every serialized field kind, the common-class record that points at them, an engine
// object class whose wrappers script fields refer to, and helpers that run the script field transfers over
// byte buffers in memory.
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/Gradient.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/CommonScriptingClasses.h"
#include "Runtime/Transil/ScriptFieldCommands.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"
#include "Runtime/Transil/TestSupport/TrackedNativeValues.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Collections.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace FieldTests {

using namespace Transil;
using Object = Transil::Object;

// ---- Engine side ----

constexpr int kFieldTestThingClassID = 296;

OBJECT_TEST_PLAIN_CLASS(FieldTestThing, ::Object)

// ---- Script side ----

struct SerializeField : Attribute {
    TRANSIL_CLASS(SerializeField);
};
struct SerializePrivateVariables : Attribute {
    TRANSIL_CLASS(SerializePrivateVariables);
};
struct ISerializationCallbackReceiver : Object {
    TRANSIL_CLASS(ISerializationCallbackReceiver);
};

// The engine wrapper base: instance ID at 16, native object at 24.
struct EngineObject : Object {
    TRANSIL_CLASS(EngineObject);
    int32_t m_InstanceID;
    void* m_CachedPtr;
};
struct OtherEngineObject : EngineObject {
    TRANSIL_CLASS(OtherEngineObject);
};
struct Behaviour : EngineObject {
    TRANSIL_CLASS(Behaviour);
};

struct Vector2 {
    TRANSIL_CLASS(Vector2);
    float x, y;
};
struct Vector3 {
    TRANSIL_CLASS(Vector3);
    float x, y, z;
};
struct Vector4 {
    TRANSIL_CLASS(Vector4);
    float x, y, z, w;
};
struct Quaternion {
    TRANSIL_CLASS(Quaternion);
    float x, y, z, w;
};
struct Rect {
    TRANSIL_CLASS(Rect);
    float x, y, width, height;
};
struct Color {
    TRANSIL_CLASS(Color);
    float r, g, b, a;
};
struct Color32 {
    TRANSIL_CLASS(Color32);
    uint8_t r, g, b, a;
};
struct LayerMask {
    TRANSIL_CLASS(LayerMask);
    uint32_t m_Mask;
};
struct Bounds {
    TRANSIL_CLASS(Bounds);
    Vector3 m_Center;
    Vector3 m_Extents;
};
// Column-major, as the engine's matrix: m<row><column>.
struct Matrix4x4 {
    TRANSIL_CLASS(Matrix4x4);
    float m00, m10, m20, m30, m01, m11, m21, m31, m02, m12, m22, m32, m03, m13, m23, m33;
};

enum class ByteEnum : uint8_t { A = 1, B = 200 };
enum class IntEnum : int32_t { A = -5, B = 70000 };
enum class LongEnum : int64_t { A = 1 };

// A serializable value type and class, nested in the script classes below.
struct Pair {
    TRANSIL_CLASS(Pair);
    int32_t a;
    float b;
};
struct Item : Object {
    TRANSIL_CLASS(Item);
    int32_t m_Id;
    String* m_Label;
    EngineObject* m_Ref;
    int32_t m_Constructed;  // set by the constructor
    void Ctor() { m_Constructed = 7; }
};
// A nested class without references and a nested class whose only reference is deep down.
struct Plain : Object {
    TRANSIL_CLASS(Plain);
    int32_t m_Value;
};
struct Holder : Object {
    TRANSIL_CLASS(Holder);
    Item* m_Inner;
};

struct OtherScript : Behaviour {
    TRANSIL_CLASS(OtherScript);
    int32_t m_Value;
};

// The engine classes whose objects hold a pointer to their native value at byte 16, made by the
// constructor and freed by the finalizer (or at tear-down). The style counts its hook's calls.
template <class Native>
struct NativeHolder : Object {
    Native* m_Ptr;
    void MakeValue() { m_Ptr = NewTrackedNativeValue<Native>(); }
    void FreeValue() { DeleteTrackedNativeValue(m_Ptr); }
};
#define FIELD_TEST_NATIVE_HOLDER_METHODS \
    void Ctor() { MakeValue(); }         \
    void Finalize() { FreeValue(); }
struct ScriptCurve : NativeHolder<::AnimationCurve> {
    TRANSIL_CLASS(ScriptCurve);
    FIELD_TEST_NATIVE_HOLDER_METHODS
};
struct ScriptGradient : NativeHolder<::Gradient> {
    TRANSIL_CLASS(ScriptGradient);
    FIELD_TEST_NATIVE_HOLDER_METHODS
};
struct ScriptRectOffset : NativeHolder<::RectOffset> {
    TRANSIL_CLASS(ScriptRectOffset);
    FIELD_TEST_NATIVE_HOLDER_METHODS
};
struct ScriptGUIStyle : NativeHolder<::GUIStyle> {
    TRANSIL_CLASS(ScriptGUIStyle);
    FIELD_TEST_NATIVE_HOLDER_METHODS
    int32_t m_AfterDeserializeCalls;
    void InternalOnAfterDeserialize() { ++m_AfterDeserializeCalls; }
};

// One field of every kind, with arrays and Lists of each.
struct AllKinds : Behaviour {
    TRANSIL_CLASS(AllKinds);
    bool m_Bool;
    char16_t m_Char;
    int8_t m_SInt8;
    uint8_t m_UInt8;
    int16_t m_SInt16;
    uint16_t m_UInt16;
    int32_t m_SInt32;
    uint32_t m_UInt32;
    int64_t m_SInt64;
    uint64_t m_UInt64;
    float m_Float;
    double m_Double;
    String* m_String;
    Vector2 m_Vector2;
    Vector3 m_Vector3;
    Vector4 m_Vector4;
    Quaternion m_Quaternion;
    Rect m_Rect;
    Matrix4x4 m_Matrix;
    Bounds m_Bounds;
    Color m_Color;
    Color32 m_Color32;
    LayerMask m_Layers;
    ByteEnum m_ByteEnum;
    IntEnum m_IntEnum;
    EngineObject* m_Engine;
    OtherScript* m_Script;
    Pair m_Pair;
    Item* m_Item;
    Array<bool>* m_Bools;
    Array<uint8_t>* m_Bytes;
    Array<int16_t>* m_Shorts;
    Array<char16_t>* m_Chars;
    Array<int32_t>* m_Ints;
    Array<int64_t>* m_Longs;
    Array<double>* m_Doubles;
    Array<String*>* m_Strings;
    Array<Vector3>* m_Vectors;
    Array<Matrix4x4>* m_Matrices;
    Array<Color32>* m_Colors;
    Array<IntEnum>* m_Enums;
    Array<EngineObject*>* m_Engines;
    Array<Pair>* m_Pairs;
    Array<Item*>* m_Items;
    List<int32_t>* m_IntList;
    List<String*>* m_StringList;
    List<Item*>* m_ItemList;
    List<Pair>* m_PairList;
    List<EngineObject*>* m_EngineList;
    ScriptCurve* m_Curve;
    ScriptGradient* m_Gradient;
    ScriptRectOffset* m_Offset;
    ScriptGUIStyle* m_Style;
    Array<ScriptCurve*>* m_Curves;
    Array<ScriptGradient*>* m_Gradients;
    Array<ScriptRectOffset*>* m_Offsets;
    Array<ScriptGUIStyle*>* m_Styles;
    List<ScriptGUIStyle*>* m_StyleList;
};

struct Notify : Delegate<void()> {
    TRANSIL_CLASS(Notify);
};

// The filter's cases: only the fields named "kept*" are serialized.
struct Filtered : Behaviour {
    TRANSIL_CLASS(Filtered);
    int32_t keptPublic;
    int32_t droppedPrivate;
    int32_t keptSerializeField;
    static int32_t s_DroppedStatic;
    int32_t droppedConst;
    int32_t droppedReadOnly;
    int32_t droppedNotSerialized;
    int32_t droppedDotted;
    Notify* droppedDelegate;
    Filtered* keptSelf;  // an engine object: a reference
    Dictionary<int32_t, int32_t>* droppedDictionary;
    Object* droppedSystemObject;
    LongEnum droppedLongEnum;
};
struct AllPrivate : Behaviour {
    TRANSIL_CLASS(AllPrivate);
    int32_t keptFirst;
    int32_t keptSecond;
};
struct ScriptBase : Behaviour {
    TRANSIL_CLASS(ScriptBase);
    int32_t m_BaseValue;
};
struct ScriptDerived : ScriptBase {
    TRANSIL_CLASS(ScriptDerived);
    int32_t m_DerivedValue;
};
// A class that refers to itself as an engine object (a PPtr, allowed).
struct SelfReference : Behaviour {
    TRANSIL_CLASS(SelfReference);
    SelfReference* m_Next;
};

// A cycle of serializable classes: a chain that ends at the depth limit.
struct Node : Object {
    TRANSIL_CLASS(Node);
    int32_t m_Value;
    Node* m_Child;  // refused as its own class: the chain goes through Link
    struct Link* m_Link;
};
struct Link : Object {
    TRANSIL_CLASS(Link);
    float m_Weight;
    Node* m_Node;
};
struct Deep : Behaviour {
    TRANSIL_CLASS(Deep);
    Node* m_Root;
};
struct ListOfSelf : Object {
    TRANSIL_CLASS(ListOfSelf);
    int32_t m_Value;
    List<ListOfSelf*>* m_Children;
};
struct DeepList : Behaviour {
    TRANSIL_CLASS(DeepList);
    ListOfSelf* m_Root;
};

// Serialization callbacks, recorded in a text.
struct Callbacks : Behaviour {
    TRANSIL_CLASS(Callbacks);
    int32_t m_Value;
    Item* m_Item;
    void OnBeforeSerialize() { s_Trace += "before;"; }
    void OnAfterDeserialize() { s_Trace += "after:" + std::to_string(m_Value) + ";"; }
    static std::string s_Trace;
};
struct References : Behaviour {
    TRANSIL_CLASS(References);
    int32_t m_Value;
    Plain* m_Plain;
    Holder* m_Holder;
    Array<Plain*>* m_Plains;
    EngineObject* m_Direct;
};
// The padding case: bool, int, short array, string.
struct Padding : Behaviour {
    TRANSIL_CLASS(Padding);
    bool m_Flag;
    int32_t m_Number;
    Array<int16_t>* m_Shorts;
    String* m_Text;
    uint8_t m_Byte;
    Vector3 m_Point;
};

// A class array, then a bool, a bool array, an int and a string: what follows a refused count, and stored bools.
struct ItemsThenFlags : Behaviour {
    TRANSIL_CLASS(ItemsThenFlags);
    Array<Item*>* m_Items;
    bool m_Flag;
    Array<bool>* m_Flags;
    int32_t m_Number;
    String* m_Text;
};

// ---- Fixture ----

// The common classes of the script classes above.
const CommonScriptingClasses& TestCommonClasses();
bool IsTestScriptImage(ScriptingImagePtr image);

// A fresh object system and script runtime per test.
class ScriptFieldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An engine object with a wrapper of the given script class (EngineObject by default).
    FieldTestThing* MakeEngineObject(Transil::Class* wrapperClass = nullptr);
    template <class T>
    T* New()
    {
        return static_cast<T*>(NewScriptObject(ClassOf<T>()));
    }
    ScriptingObjectPtr NewScriptObject(Transil::Class* klass);
    // A script object of the class wrapping a new engine object (for script-to-script references).
    template <class T>
    T* NewWrapped()
    {
        return static_cast<T*>(NewWrappedScriptObject(ClassOf<T>()));
    }
    ScriptingObjectPtr NewWrappedScriptObject(Transil::Class* klass);

    std::vector<UInt8> Write(ScriptingObjectPtr object, std::atomic<ScriptCommandCache*>* cache = nullptr,
                             UInt32 flags = 0);
    // Answers the bytes consumed.
    SInt64 ReadNative(ScriptingObjectPtr object, const std::vector<UInt8>& bytes,
                      std::atomic<ScriptCommandCache*>* cache = nullptr, UInt32 flags = 0);
    const CommonScriptingClasses& Common() { return TestCommonClasses(); }

    std::vector<::Object*> m_Objects;
};

}  // namespace FieldTests

TRANSIL_DECLARE_ENUM(FieldTests::ByteEnum);
TRANSIL_DECLARE_ENUM(FieldTests::IntEnum);
TRANSIL_DECLARE_ENUM(FieldTests::LongEnum);

#pragma once
// Script classes, a common-class record and a fixture for the tests of the script-field read kinds: write
// a script object with the write kind, describe it with the type-tree kind, then read it back with the
// byte-swapped or the checked read.
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Foundation/AnimationCurve.h"
#include "Runtime/Foundation/Gradient.h"
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/CommonScriptingClasses.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"
#include "Runtime/Transil/TestSupport/TrackedNativeValues.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace FieldReadTest {

// Engine value types in engine layout.
struct Vector3 {
    TRANSIL_CLASS(Vector3);
    TRANSIL_DECLARE_FIELD(float, x);
    TRANSIL_DECLARE_FIELD(float, y);
    TRANSIL_DECLARE_FIELD(float, z);
};
struct Color32 {
    TRANSIL_CLASS(Color32);
    TRANSIL_DECLARE_FIELD(uint8_t, r);
    TRANSIL_DECLARE_FIELD(uint8_t, g);
    TRANSIL_DECLARE_FIELD(uint8_t, b);
    TRANSIL_DECLARE_FIELD(uint8_t, a);
};
struct Matrix4x4 {
    TRANSIL_CLASS(Matrix4x4);
    float m[16];  // column-major
};
struct Bounds {
    TRANSIL_CLASS(Bounds);
    TRANSIL_DECLARE_FIELD(Vector3, center);
    TRANSIL_DECLARE_FIELD(Vector3, extent);
};
struct LayerMask {
    TRANSIL_CLASS(LayerMask);
    TRANSIL_DECLARE_FIELD(uint32_t, m_Mask);
};

// VexilEngine.Object and two wrapper classes.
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

// Engine classes holding their native value at byte 16; the style counts its after-deserialize calls.
struct ScriptGUIStyle : Transil::Object {
    TRANSIL_CLASS(ScriptGUIStyle);
    GUIStyle* m_Ptr;
    int32_t m_AfterDeserializeCalls;
    void Ctor() { m_Ptr = NewTrackedNativeValue<GUIStyle>(); }
    void Finalize() { DeleteTrackedNativeValue(m_Ptr); }
    void InternalOnAfterDeserialize() { ++m_AfterDeserializeCalls; }
};
struct ScriptRectOffset : Transil::Object {
    TRANSIL_CLASS(ScriptRectOffset);
    RectOffset* m_Ptr;
    void Ctor() { m_Ptr = NewTrackedNativeValue<RectOffset>(); }
    void Finalize() { DeleteTrackedNativeValue(m_Ptr); }
};

struct ScriptCurve : Transil::Object {
    TRANSIL_CLASS(ScriptCurve);
    AnimationCurve* m_Ptr;
    void Ctor() { m_Ptr = NewTrackedNativeValue<AnimationCurve>(); }
    void Finalize() { DeleteTrackedNativeValue(m_Ptr); }
};
struct ScriptGradient : Transil::Object {
    TRANSIL_CLASS(ScriptGradient);
    Gradient* m_Ptr;
    void Ctor() { m_Ptr = NewTrackedNativeValue<Gradient>(); }
    void Finalize() { DeleteTrackedNativeValue(m_Ptr); }
};

// Serializable classes nested in the sample.
struct Inner {
    TRANSIL_CLASS(Inner);
    TRANSIL_DECLARE_FIELD(float, a);
    TRANSIL_DECLARE_FIELD(int32_t, b);
};
struct Item : Transil::Object {
    TRANSIL_CLASS(Item);
    int32_t m_Value;
    Transil::String* m_Label;
};

// One field of every kind the read kinds distinguish.
struct Sample : Transil::Object {
    TRANSIL_CLASS(Sample);
    bool m_Flag;
    int32_t m_Count;
    int16_t m_Small;
    int64_t m_Big;
    double m_Precise;
    float m_Ratio;
    Transil::String* m_Name;
    Vector3 m_Position;
    Matrix4x4 m_Matrix;
    Color32 m_Tint;
    LayerMask m_Mask;
    Bounds m_Bounds;
    Inner m_Inner;
    Transil::Array<int32_t>* m_Values;
    Transil::Array<int16_t>* m_Shorts;
    Transil::Array<Transil::String*>* m_Tags;
    Transil::Array<Vector3>* m_Points;
    ThingWrapper* m_Target;
    Transil::Array<ThingWrapper*>* m_Targets;
    Transil::Array<Item*>* m_Items;
};

// The same data as read by a later version of the class: m_Count now a float, m_Ratio now an int,
// m_Name renamed to m_Title (registered as a former name), m_Small now a string, m_Tags gone, m_Added new.
struct SampleV2 : Transil::Object {
    TRANSIL_CLASS(SampleV2);
    float m_Count;
    int32_t m_Ratio;
    Transil::String* m_Title;
    Transil::String* m_Small;  // was an SInt16
    int32_t m_Added;
    Transil::Array<float>* m_Values;
    Vector3 m_Position;
    Transil::Array<Item*>* m_Items;
};

// The former-name attribute: its one argument is a name the field's data was stored under before.
struct FormerlySerializedAs : Transil::Attribute {
    TRANSIL_CLASS(FormerlySerializedAs);
};
// The sample's data as read by a later version whose fields were renamed, each recorded with its former
// names; the item's fields too.
struct RenamedItem : Transil::Object {
    TRANSIL_CLASS(RenamedItem);
    int32_t m_Amount;         // was m_Value
    Transil::String* m_Text;  // was m_Label
};
struct SampleRenamed : Transil::Object {
    TRANSIL_CLASS(SampleRenamed);
    int32_t m_Number;                            // was m_Count
    double m_Precise;                            // also names m_Big, but its own name is stored
    float m_Scale;                               // was m_Gone, before that m_Ratio
    Transil::String* m_Title;                    // was m_Name
    Vector3 m_Where;                             // was m_Position
    Inner m_Nested;                              // was m_Inner
    Transil::Array<int32_t>* m_Numbers;          // was m_Values
    Transil::Array<Transil::String*>* m_Labels;  // was m_Tags
    ThingWrapper* m_Ref;                         // was m_Target
    Transil::Array<ThingWrapper*>* m_Refs;       // was m_Targets
    Transil::Array<RenamedItem*>* m_Things;      // was m_Items
    int32_t m_Unrelated;                         // names m_Missing, which is not stored either
};

// A serializable class that stores nothing, in an array followed by one int.
struct Empty : Transil::Object {
    TRANSIL_CLASS(Empty);
};
struct Empties : Transil::Object {
    TRANSIL_CLASS(Empties);
    Transil::Array<Empty*>* m_Empties;
    int32_t m_After;
};

// Engine-class fields.
struct StyleHolder : Transil::Object {
    TRANSIL_CLASS(StyleHolder);
    ScriptGUIStyle* m_Style;
    Transil::Array<ScriptGUIStyle*>* m_Styles;
    ScriptRectOffset* m_Offset;
};

// Every engine class as a field and as an array.
struct EngineClasses : Transil::Object {
    TRANSIL_CLASS(EngineClasses);
    ScriptCurve* m_Curve;
    ScriptGradient* m_Gradient;
    ScriptRectOffset* m_Offset;
    ScriptGUIStyle* m_Style;
    Transil::Array<ScriptCurve*>* m_Curves;
    Transil::Array<ScriptGradient*>* m_Gradients;
    Transil::Array<ScriptRectOffset*>* m_Offsets;
    Transil::Array<ScriptGUIStyle*>* m_Styles;
};

// Engine objects for references.
OBJECT_TEST_PLAIN_CLASS(ReadTestThing, Object)
constexpr int kReadTestThingClassID = 299;

template <class T>
ScriptingClassPtr ClassOf()
{
    return Transil::ClassOf<T>();
}

class ScriptFieldReadTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A live engine object bound to a new wrapper of the class; deleted at tear-down.
    template <class Wrapper>
    Wrapper* MakeThing()
    {
        return static_cast<Wrapper*>(MakeThingOfClass(ClassOf<Wrapper>()));
    }
    Transil::Object* MakeThingOfClass(ScriptingClassPtr wrapperClass);

    // The kinds over one script object. The tree's root is "Base" typed rootType. The binary reads expect
    // to consume every byte.
    std::vector<UInt8> Write(Transil::Object* object);
    void DeclareTree(Transil::Object* object, TypeTree& tree, const char* rootType);
    void ReadNative(Transil::Object* object, const std::vector<UInt8>& bytes);
    void ReadSwapped(Transil::Object* object, const std::vector<UInt8>& bytes, UInt32 flags = 0);
    void ReadChecked(Transil::Object* object, const std::vector<UInt8>& bytes, const TypeTree& tree,
                     const char* rootType, UInt32 flags = 0);

    CommonScriptingClasses m_Common{};
    std::vector<Object*> m_Made;
};

// A sample whose every field differs from zero; the references name `target`.
Sample* MakeSample(ThingWrapper* target);
// Field by field, arrays element by element (class elements by their fields).
void ExpectSamplesEqual(Sample* expected, Sample* actual);
std::string Text(Transil::String* string);
// Engine-class fields whose native values differ from the defaults, arrays of two (the first element of
// each null); a style's references name `background`.
EngineClasses* MakeEngineClasses(SInt32 background);
// Every serialized member of two states or styles.
void ExpectStatesEqual(const GUIStyleState& expected, const GUIStyleState& actual);
void ExpectStylesEqual(const GUIStyle& expected, const GUIStyle& actual);
// The native values field by field; a null expected element stands for the class's default value.
void ExpectEngineClassesEqual(EngineClasses* expected, EngineClasses* actual);

}  // namespace FieldReadTest

/*
 * Writes script objects to bytes, reads them back through three kinds of reader and compares the
 * results. Each path goes through TransferScriptInstance with the same class table, m_Common, and
 * the same image filter, so only the transfer object differs. Write and DeclareTree produce the
 * data and its type tree; ReadNative and ReadSwapped rely on the field order alone, while
 * ReadChecked also takes the tree. The Make functions fill objects with distinctive values, and
 * the Expect functions compare an original with its copy.
 */
#include "Runtime/Transil/TestSupport/ScriptFieldReadTestSupport.h"

#include "Runtime/Foundation/Thread.h"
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
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TypeConverter.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"
#include "Runtime/Transil/ScriptFieldCommands.h"

#include <cstring>

namespace FieldReadTest {

// Shared by all the script classes below. IsTestImage compares against the image of Sample alone,
// so a class defined under another image name would not match it.
#define FIELD_READ_TEST_IMAGE "FieldReadTests"
// SetUp stores the classes of these value types in m_Common, the table handed to each transfer.
TRANSIL_DEFINE_STRUCT(Vector3, "FieldReadTests", "Vector3", FIELD_READ_TEST_IMAGE) {}
TRANSIL_DEFINE_STRUCT(Color32, "FieldReadTests", "Color32", FIELD_READ_TEST_IMAGE) {}
// The matrix is read and written through its own kind, never field by field.
TRANSIL_DEFINE_STRUCT(Matrix4x4, "FieldReadTests", "Matrix4x4", FIELD_READ_TEST_IMAGE) { b.Native<&Matrix4x4::m>(); }
TRANSIL_DEFINE_STRUCT(Bounds, "FieldReadTests", "Bounds", FIELD_READ_TEST_IMAGE) {}
TRANSIL_DEFINE_STRUCT(LayerMask, "FieldReadTests", "LayerMask", FIELD_READ_TEST_IMAGE) {}
// Base of the wrappers for native objects. Both fields are marked private; MakeThingOfClass fills
// them through the scripting calls rather than directly.
TRANSIL_DEFINE_CLASS(EngineObject, "FieldReadTests", "Object", FIELD_READ_TEST_IMAGE, Transil::Object)
{
    TRANSIL_FIELD(m_InstanceID).Flags(Transil::kFieldPrivate);
    TRANSIL_FIELD(m_CachedPtr).Flags(Transil::kFieldPrivate);
}
TRANSIL_DEFINE_CLASS(ThingWrapper, "FieldReadTests", "Thing", FIELD_READ_TEST_IMAGE, EngineObject) {}
TRANSIL_DEFINE_CLASS(OtherWrapper, "FieldReadTests", "Other", FIELD_READ_TEST_IMAGE, EngineObject) {}
// Wraps a native GUIStyle reached through m_Ptr. The pointer and the call counter are declared
// with Native instead of as script fields. MakeEngineClasses writes through m_Ptr straight after
// Transil::New, so a new wrapper must already own a native value; the same holds for the offset,
// curve and gradient wrappers below.
TRANSIL_DEFINE_CLASS(ScriptGUIStyle, "FieldReadTests", "GUIStyle", FIELD_READ_TEST_IMAGE, Transil::Object)
{
    b.Native<&ScriptGUIStyle::m_Ptr>();
    b.Native<&ScriptGUIStyle::m_AfterDeserializeCalls>();
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(InternalOnAfterDeserialize);
    b.Finalizer<&ScriptGUIStyle::Finalize>();
}
TRANSIL_DEFINE_CLASS(ScriptRectOffset, "FieldReadTests", "RectOffset", FIELD_READ_TEST_IMAGE, Transil::Object)
{
    b.Native<&ScriptRectOffset::m_Ptr>();
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&ScriptRectOffset::Finalize>();
}
TRANSIL_DEFINE_CLASS(ScriptCurve, "FieldReadTests", "AnimationCurve", FIELD_READ_TEST_IMAGE, Transil::Object)
{
    b.Native<&ScriptCurve::m_Ptr>();
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&ScriptCurve::Finalize>();
}
TRANSIL_DEFINE_CLASS(ScriptGradient, "FieldReadTests", "Gradient", FIELD_READ_TEST_IMAGE, Transil::Object)
{
    b.Native<&ScriptGradient::m_Ptr>();
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&ScriptGradient::Finalize>();
}
TRANSIL_DEFINE_STRUCT(Inner, "FieldReadTests", "Inner", FIELD_READ_TEST_IMAGE) { b.Flags(Transil::kClassSerializable); }
// Element type of Sample::m_Items. The serializable flag marks it as a class that is stored inside
// its holder.
TRANSIL_DEFINE_CLASS(Item, "FieldReadTests", "Item", FIELD_READ_TEST_IMAGE, Transil::Object)
{
    b.Flags(Transil::kClassSerializable);
    TRANSIL_FIELD(m_Value);
    TRANSIL_FIELD(m_Label);
}
// The main test object, with scalars, strings, structs, arrays, object references and nested
// items. A field added here also needs a value in MakeSample and a check in ExpectSamplesEqual, or
// nothing tests it.
TRANSIL_DEFINE_CLASS(Sample, "FieldReadTests", "Sample", FIELD_READ_TEST_IMAGE, Transil::Object)
{
    TRANSIL_FIELD(m_Flag);
    TRANSIL_FIELD(m_Count);
    TRANSIL_FIELD(m_Small);
    TRANSIL_FIELD(m_Big);
    TRANSIL_FIELD(m_Precise);
    TRANSIL_FIELD(m_Ratio);
    TRANSIL_FIELD(m_Name);
    TRANSIL_FIELD(m_Position);
    TRANSIL_FIELD(m_Matrix);
    TRANSIL_FIELD(m_Tint);
    TRANSIL_FIELD(m_Mask);
    TRANSIL_FIELD(m_Bounds);
    TRANSIL_FIELD(m_Inner);
    TRANSIL_FIELD(m_Values);
    TRANSIL_FIELD(m_Shorts);
    TRANSIL_FIELD(m_Tags);
    TRANSIL_FIELD(m_Points);
    TRANSIL_FIELD(m_Target);
    TRANSIL_FIELD(m_Targets);
    TRANSIL_FIELD(m_Items);
}
// Shares some field names with Sample but in another order: m_Ratio comes before m_Small and
// m_Values before m_Position. It lacks others, such as m_Flag, and adds m_Title and m_Added. Data
// written from a Sample can therefore be matched to it by name but not by position.
TRANSIL_DEFINE_CLASS(SampleV2, "FieldReadTests", "SampleV2", FIELD_READ_TEST_IMAGE, Transil::Object)
{
    TRANSIL_FIELD(m_Count);
    TRANSIL_FIELD(m_Ratio);
    TRANSIL_FIELD(m_Title);
    TRANSIL_FIELD(m_Small);
    TRANSIL_FIELD(m_Added);
    TRANSIL_FIELD(m_Values);
    TRANSIL_FIELD(m_Position);
    TRANSIL_FIELD(m_Items);
}
TRANSIL_DEFINE_CLASS(FormerlySerializedAs, "FieldReadTests", "FormerlySerializedAs", FIELD_READ_TEST_IMAGE,
                     Transil::Attribute)
{
}
// Item under new field names; each attribute gives the name used in Item.
TRANSIL_DEFINE_CLASS(RenamedItem, "FieldReadTests", "RenamedItem", FIELD_READ_TEST_IMAGE, Transil::Object)
{
    b.Flags(Transil::kClassSerializable);
    TRANSIL_FIELD(m_Amount).Attribute<FormerlySerializedAs>("m_Value");
    TRANSIL_FIELD(m_Text).Attribute<FormerlySerializedAs>("m_Label");
}
// Sample under new field names, each carrying an old one, so data written from a Sample can reach
// it only through the rename attributes, apart from m_Precise.
TRANSIL_DEFINE_CLASS(SampleRenamed, "FieldReadTests", "SampleRenamed", FIELD_READ_TEST_IMAGE, Transil::Object)
{
    TRANSIL_FIELD(m_Number).Attribute<FormerlySerializedAs>("m_Count");
    // Sample has both m_Precise and m_Big, so its data holds a field for the current name as well
    // as one for the old name.
    TRANSIL_FIELD(m_Precise).Attribute<FormerlySerializedAs>("m_Big");
    // Two old names on one field: Sample has no m_Gone, but it does have m_Ratio.
    TRANSIL_FIELD(m_Scale).Attribute<FormerlySerializedAs>("m_Gone").Attribute<FormerlySerializedAs>("m_Ratio");
    TRANSIL_FIELD(m_Title).Attribute<FormerlySerializedAs>("m_Name");
    TRANSIL_FIELD(m_Where).Attribute<FormerlySerializedAs>("m_Position");
    TRANSIL_FIELD(m_Nested).Attribute<FormerlySerializedAs>("m_Inner");
    TRANSIL_FIELD(m_Numbers).Attribute<FormerlySerializedAs>("m_Values");
    TRANSIL_FIELD(m_Labels).Attribute<FormerlySerializedAs>("m_Tags");
    TRANSIL_FIELD(m_Ref).Attribute<FormerlySerializedAs>("m_Target");
    TRANSIL_FIELD(m_Refs).Attribute<FormerlySerializedAs>("m_Targets");
    TRANSIL_FIELD(m_Things).Attribute<FormerlySerializedAs>("m_Items");
    // Sample has no m_Missing either, so neither name of this field occurs in its data.
    TRANSIL_FIELD(m_Unrelated).Attribute<FormerlySerializedAs>("m_Missing");
}
// A serializable class without any fields, used as the element type of Empties::m_Empties.
TRANSIL_DEFINE_CLASS(Empty, "FieldReadTests", "Empty", FIELD_READ_TEST_IMAGE, Transil::Object)
{
    b.Flags(Transil::kClassSerializable);
}
TRANSIL_DEFINE_CLASS(Empties, "FieldReadTests", "Empties", FIELD_READ_TEST_IMAGE, Transil::Object)
{
    TRANSIL_FIELD(m_Empties);
    // Follows the field-less elements, so a reader that consumes the wrong number of bytes for
    // them shows up as a wrong value here.
    TRANSIL_FIELD(m_After);
}
TRANSIL_DEFINE_CLASS(StyleHolder, "FieldReadTests", "StyleHolder", FIELD_READ_TEST_IMAGE, Transil::Object)
{
    TRANSIL_FIELD(m_Style);
    TRANSIL_FIELD(m_Styles);
    TRANSIL_FIELD(m_Offset);
}

TRANSIL_DEFINE_CLASS(EngineClasses, "FieldReadTests", "EngineClasses", FIELD_READ_TEST_IMAGE, Transil::Object)
{
    TRANSIL_FIELD(m_Curve);
    TRANSIL_FIELD(m_Gradient);
    TRANSIL_FIELD(m_Offset);
    TRANSIL_FIELD(m_Style);
    TRANSIL_FIELD(m_Curves);
    TRANSIL_FIELD(m_Gradients);
    TRANSIL_FIELD(m_Offsets);
    TRANSIL_FIELD(m_Styles);
}

// The native class behind the wrappers. SetUp registers its callbacks under the same ID that
// MakeThingOfClass uses to create it.
VEXIL_IMPLEMENT_OBJECT_CLASS(ReadTestThing, kReadTestThingClassID, false)

namespace {

// The image filter given to each TransferScriptInstance call; true for the image that holds
// Sample.
bool IsTestImage(ScriptingImagePtr image) { return image == ScriptingClassGetImage(ClassOf<Sample>()); }

ScriptingClassPtr ClassOfObject(Transil::Object* object) { return ScriptingObjectGetClass(object); }

}  // namespace

void ScriptFieldReadTest::SetUp()
{
    ResetPersistentManagerHooks();
    ResetSerializationHooks();
    InitializeObjectSystem();
    InitializeObjectEventPool();
    // Has to come before InitializeClassRegistry, which builds the registry from the registered
    // callbacks.
    SetClassLifecycleCallbacks(kReadTestThingClassID, &ReadTestThing::RegisterClass, nullptr, nullptr, nullptr);
    InitializeClassRegistry();
    SetMainThreadID(CurrentThreadID());
    ASSERT_TRUE(ScriptingRuntimeInitialize());
    RegisterBasicTypeConverters();
    // Reset first, so entries not assigned below hold their defaults. The classes are looked up
    // only after the script runtime has started.
    m_Common = CommonScriptingClasses{};
    m_Common.m_Vector3 = ClassOf<Vector3>();
    m_Common.m_Color32 = ClassOf<Color32>();
    m_Common.m_Matrix4x4 = ClassOf<Matrix4x4>();
    m_Common.m_Bounds = ClassOf<Bounds>();
    m_Common.m_LayerMask = ClassOf<LayerMask>();
    m_Common.m_Object = ClassOf<EngineObject>();
    m_Common.m_GUIStyle = ClassOf<ScriptGUIStyle>();
    m_Common.m_RectOffset = ClassOf<ScriptRectOffset>();
    m_Common.m_AnimationCurve = ClassOf<ScriptCurve>();
    m_Common.m_Gradient = ClassOf<ScriptGradient>();
    m_Common.m_System_Object = Transil::ClassOf<Transil::Object>();
    m_Common.m_FormerlySerializedAsAttribute = ClassOf<FormerlySerializedAs>();
}

// Takes things down in the reverse order of SetUp. The native objects are deleted while the script
// runtime is still up, because each one holds a cached wrapper that belongs to it. Renames and
// converters are global registries and are cleared so that no test sees entries left by another.
void ScriptFieldReadTest::TearDown()
{
    FieldRenameRegistry::Get().Clear();
    ClearTypeConverters();
    for (Object* object : m_Made)
        DeleteObject(object);
    ScriptingRuntimeShutdown();
    FreeTrackedNativeValues();
    RunClassCleanupCallbacks();
    CleanupObjectEventPool();
    CleanupObjectSystem();
    ResetPersistentManagerHooks();
}

// Creates a native object and a wrapper of the given class, linked in both directions: the wrapper
// stores the instance ID and the native pointer, and the native object caches the wrapper. Thanks
// to that cache, reading a reference back can return this same wrapper, which the pointer
// comparisons in ExpectSamplesEqual depend on. The object joins m_Made and is deleted in TearDown.
Transil::Object* ScriptFieldReadTest::MakeThingOfClass(ScriptingClassPtr wrapperClass)
{
    Object* thing = CreateObjectFromClassID(kReadTestThingClassID, 0, kMemBaseObject, kCreateObjectDefault);
    m_Made.push_back(thing);
    ScriptingObjectPtr wrapper = ScriptingObjectNew(wrapperClass);
    ScriptingObjectSetInstanceID(wrapper, thing->GetInstanceID());
    ScriptingObjectSetCachedPtr(wrapper, thing);
    thing->SetCachedScriptingObject(wrapper);
    return static_cast<Transil::Object*>(wrapper);
}

std::vector<UInt8> ScriptFieldReadTest::Write(Transil::Object* object)
{
    std::vector<UInt8> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0, -2);
    transfer.GetCache().Attach(writer);
    TransferScriptInstance(transfer, object, ClassOfObject(object), nullptr, m_Common, IsTestImage);
    // CompleteWriting must run before the bytes are returned, since the writer goes through a
    // cache; the result is checked as well.
    EXPECT_TRUE(transfer.GetCache().CompleteWriting());
    return bytes;
}

void ScriptFieldReadTest::DeclareTree(Transil::Object* object, TypeTree& tree, const char* rootType)
{
    // Lets a caller reuse one tree for several objects without mixing their nodes.
    tree.Reset();
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    // The whole object sits under one "Base" node of type rootType. ReadChecked enters a field of
    // the same name before reading, so the two must stay in step.
    transfer.EnterField("Base", rootType, nullptr, 0);
    TransferScriptInstance(transfer, object, ClassOfObject(object), nullptr, m_Common, IsTestImage);
    transfer.LeaveField();
}

void ScriptFieldReadTest::ReadNative(Transil::Object* object, const std::vector<UInt8>& bytes)
{
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    TransferScriptInstance(transfer, object, ClassOfObject(object), nullptr, m_Common, IsTestImage);
    // Every byte must have been consumed. With no tree to guide this read, a leftover or an
    // overrun means that reader and writer disagree about the layout.
    EXPECT_EQ(transfer.GetCache().AbsolutePosition(), SInt64(bytes.size()));
}

// Same steps as ReadNative through the swapped reader. The flags go to the transfer, so the caller
// decides how the bytes are interpreted.
void ScriptFieldReadTest::ReadSwapped(Transil::Object* object, const std::vector<UInt8>& bytes, UInt32 flags)
{
    MemoryCacheReader reader(bytes);
    SwappedBinaryReadTransfer transfer(flags);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    TransferScriptInstance(transfer, object, ClassOfObject(object), nullptr, m_Common, IsTestImage);
    EXPECT_EQ(transfer.GetCache().AbsolutePosition(), SInt64(bytes.size()));
}

// The tree describes the bytes and may come from another class than that of the object, for
// example a Sample tree with a SampleV2 object. The final position is not checked here, unlike in
// the two reads above.
void ScriptFieldReadTest::ReadChecked(Transil::Object* object, const std::vector<UInt8>& bytes, const TypeTree& tree,
                                      const char* rootType, UInt32 flags)
{
    MemoryCacheReader reader(bytes);
    CheckedReadTransfer transfer(tree.Root(), 0, SInt64(bytes.size()), flags, kMemDefault);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    // The transfer must be inside the root before any member is read. If the root is absent, the
    // assertion leaves this function at once and the object stays as it was.
    ASSERT_NE(transfer.EnterField("Base", rootType, nullptr, true), CheckedReadTransfer::kFieldAbsent);
    TransferScriptInstance(transfer, object, ClassOfObject(object), nullptr, m_Common, IsTestImage);
    transfer.LeaveField();
}

std::string Text(Transil::String* string) { return ScriptingStringToUtf8(string); }

// Compares a filled original, a, with a copy that was read back, b. The arrays and items of a are
// used without null checks, so it should come from MakeSample; those of b are checked first. An
// ASSERT failure ends only this function, and the calling test goes on.
void ExpectSamplesEqual(Sample* a, Sample* b)
{
    EXPECT_EQ(a->m_Flag, b->m_Flag);
    EXPECT_EQ(a->m_Count, b->m_Count);
    EXPECT_EQ(a->m_Small, b->m_Small);
    EXPECT_EQ(a->m_Big, b->m_Big);
    EXPECT_EQ(a->m_Precise, b->m_Precise);
    EXPECT_EQ(a->m_Ratio, b->m_Ratio);
    EXPECT_EQ(Text(a->m_Name), Text(b->m_Name));
    // memcmp compares the exact bits, so even a change of sign on a zero counts as a difference.
    EXPECT_EQ(memcmp(&a->m_Position, &b->m_Position, sizeof(Vector3)), 0);
    EXPECT_EQ(memcmp(&a->m_Matrix, &b->m_Matrix, sizeof(Matrix4x4)), 0);
    EXPECT_EQ(memcmp(&a->m_Tint, &b->m_Tint, sizeof(Color32)), 0);
    EXPECT_EQ(a->m_Mask.m_Mask, b->m_Mask.m_Mask);
    EXPECT_EQ(memcmp(&a->m_Bounds, &b->m_Bounds, sizeof(Bounds)), 0);
    EXPECT_EQ(a->m_Inner.a, b->m_Inner.a);
    EXPECT_EQ(a->m_Inner.b, b->m_Inner.b);
    ASSERT_NE(b->m_Values, nullptr);
    ASSERT_EQ(a->m_Values->Length(), b->m_Values->Length());
    for (int i = 0; i < a->m_Values->Length(); ++i)
        EXPECT_EQ((*a->m_Values)[i], (*b->m_Values)[i]);
    ASSERT_NE(b->m_Shorts, nullptr);
    ASSERT_EQ(a->m_Shorts->Length(), b->m_Shorts->Length());
    for (int i = 0; i < a->m_Shorts->Length(); ++i)
        EXPECT_EQ((*a->m_Shorts)[i], (*b->m_Shorts)[i]);
    ASSERT_NE(b->m_Tags, nullptr);
    ASSERT_EQ(a->m_Tags->Length(), b->m_Tags->Length());
    for (int i = 0; i < a->m_Tags->Length(); ++i)
        EXPECT_EQ(Text((*a->m_Tags)[i]), Text((*b->m_Tags)[i]));
    ASSERT_NE(b->m_Points, nullptr);
    ASSERT_EQ(a->m_Points->Length(), b->m_Points->Length());
    EXPECT_EQ(memcmp(a->m_Points->Data(), b->m_Points->Data(), sizeof(Vector3) * a->m_Points->Length()), 0);
    // Compared by pointer: the copy must refer to the very same wrapper, not to an equal one.
    EXPECT_EQ(a->m_Target, b->m_Target);
    ASSERT_NE(b->m_Targets, nullptr);
    ASSERT_EQ(a->m_Targets->Length(), b->m_Targets->Length());
    for (int i = 0; i < a->m_Targets->Length(); ++i)
        EXPECT_EQ((*a->m_Targets)[i], (*b->m_Targets)[i]);
    ASSERT_NE(b->m_Items, nullptr);
    ASSERT_EQ(a->m_Items->Length(), b->m_Items->Length());
    for (int i = 0; i < a->m_Items->Length(); ++i) {
        ASSERT_NE((*b->m_Items)[i], nullptr);
        EXPECT_EQ((*a->m_Items)[i]->m_Value, (*b->m_Items)[i]->m_Value);
        EXPECT_EQ(Text((*a->m_Items)[i]->m_Label), Text((*b->m_Items)[i]->m_Label));
    }
}

// Builds the reference Sample. The numbers are chosen so that truncated, swapped or shifted reads
// give visibly different values.
Sample* MakeSample(ThingWrapper* target)
{
    Sample* s = Transil::New<Sample>();
    s->m_Flag = true;
    s->m_Count = -123456;
    s->m_Small = -300;
    // Needs more than 32 bits, so a read that keeps only half of it is noticed.
    s->m_Big = -0x123456789ALL;
    s->m_Precise = 3.25e100;
    s->m_Ratio = 0.75f;
    // The last character takes two bytes in UTF-8, so the text has 6 characters but 7 bytes;
    // mixing up the two lengths would show.
    s->m_Name = Transil::String::New("name \xC3\xA9");
    s->m_Position = {1.5f, -2.5f, 4.0f};
    for (int i = 0; i < 16; ++i)
        s->m_Matrix.m[i] = float(i + 1);
    // Four different bytes, so treating the colour as one swapped 32-bit number would turn 11 22
    // 33 44 into 44 33 22 11.
    s->m_Tint = {0x11, 0x22, 0x33, 0x44};
    // Sets bits 0, 5 and 31; the top bit catches a mask that is handled as a signed number.
    s->m_Mask.m_Mask = 0x80000021u;
    s->m_Bounds = {{1, 2, 3}, {4, 5, 6}};
    s->m_Inner = {9.5f, -7};
    s->m_Values = Transil::Array<int32_t>::New(3);
    // Gives 1000, 2001 and 3002.
    for (int i = 0; i < 3; ++i)
        (*s->m_Values)[i] = 1000 * (i + 1) + i;
    s->m_Shorts = Transil::Array<int16_t>::New(3);
    // Gives -258, -259 and -260. As 16 bits, -259 is 0xFEFD, which differs from its byte-swapped
    // form 0xFDFE.
    for (int i = 0; i < 3; ++i)
        (*s->m_Shorts)[i] = int16_t(-i - 0x0102);
    s->m_Tags = Transil::Array<Transil::String*>::New(2);
    (*s->m_Tags)[0] = Transil::String::New("first");
    (*s->m_Tags)[1] = Transil::String::New("");
    s->m_Points = Transil::Array<Vector3>::New(2);
    (*s->m_Points)[0] = {1, 2, 3};
    (*s->m_Points)[1] = {-4, -5, -6};
    s->m_Target = target;
    // Only element 1 is assigned, so the array mixes an unset reference with a real one.
    s->m_Targets = Transil::Array<ThingWrapper*>::New(2);
    (*s->m_Targets)[1] = target;
    s->m_Items = Transil::Array<Item*>::New(2);
    for (int i = 0; i < 2; ++i) {
        Item* item = Transil::New<Item>();
        item->m_Value = 50 + i;
        item->m_Label = Transil::String::New(i == 0 ? "zero" : "one");
        (*s->m_Items)[i] = item;
    }
    return s;
}

namespace {

void FillCurve(AnimationCurve& curve, float base)
{
    // The keys must stay in ascending order. A base of 0.5 places them at 0.5, 1.5 and 4.5; a base
    // of -3 places them at -3, -2 and 1.
    Keyframe keys[3] = {Keyframe(base, 1.0f), Keyframe(base + 1.0f, -2.5f), Keyframe(base + 4.0f, 0.125f)};
    // The middle key gets different in and out slopes, and the two infinity modes below differ as
    // well, so exchanging either pair would be caught.
    keys[1].inSlope = 3.0f;
    keys[1].outSlope = -0.5f;
    curve.Assign(keys, keys + 3);
    curve.SetPreInfinity(kWrapPingPong);
    curve.SetPostInfinity(kWrapRepeat);
}

void FillGradient(Gradient& gradient, UInt8 seed)
{
    // Fills every slot, including those past the key counts set below, because
    // ExpectGradientsEqual compares the whole arrays. With a seed of 3 the colour times are 3,
    // 1003, 2003 and so on, while the alpha times fall from 65535 in steps of 999.
    for (int i = 0; i < Gradient::kMaxKeys; ++i) {
        gradient.m_Keys[i] = ColorRGBA32(UInt8(seed + i), 0x80, UInt8(0xF0 - i), 0x07);
        gradient.m_ColorTimes[i] = UInt16(1000 * i + seed);
        gradient.m_AlphaTimes[i] = UInt16(65535 - 999 * i);
    }
    // Different counts for colour and alpha, so mixing them up fails the comparison.
    gradient.m_NumColorKeys = 5;
    gradient.m_NumAlphaKeys = 3;
}

// Changes a selection of members and leaves the rest at their defaults, so both kinds are
// compared. The background value also serves as the font reference. Each edge of the two offsets
// has its own number, which exposes edges read in the wrong order.
void FillStyle(GUIStyle& style, const char* name, SInt32 background)
{
    style.m_Name = name;
    style.m_Hover.background = background;
    style.m_OnFocused.background = background;
    style.m_Active.textColor = ColorRGBAf(0.25f, 0.5f, 0.75f, 0.0f);
    style.m_Padding = RectOffset{1, 2, 3, 4};
    style.m_Overflow = RectOffset{-4, -3, -2, -1};
    style.m_Font = background;
    style.m_FontSize = 13;
    style.m_WordWrap = true;
    style.m_RichText = false;
    style.m_ImagePosition = 2;
    style.m_ContentOffset = Vector2f(-1.5f, 2.5f);
    style.m_FixedWidth = 90.0f;
    style.m_StretchWidth = false;
    style.m_StretchHeight = true;
}

void ExpectCurvesEqual(const AnimationCurve& a, const AnimationCurve& b)
{
    ASSERT_EQ(a.GetKeyCount(), b.GetKeyCount());
    // Keys are compared bit by bit, slopes included; the index is added to the failure message.
    for (int i = 0; i < a.GetKeyCount(); ++i)
        EXPECT_EQ(std::memcmp(&a.GetKey(i), &b.GetKey(i), sizeof(Keyframe)), 0) << i;
    EXPECT_EQ(a.GetPreInfinity(), b.GetPreInfinity());
    EXPECT_EQ(a.GetPostInfinity(), b.GetPostInfinity());
}

void ExpectGradientsEqual(const Gradient& a, const Gradient& b)
{
    EXPECT_EQ(std::memcmp(a.m_Keys, b.m_Keys, sizeof(a.m_Keys)), 0);
    EXPECT_EQ(std::memcmp(a.m_ColorTimes, b.m_ColorTimes, sizeof(a.m_ColorTimes)), 0);
    EXPECT_EQ(std::memcmp(a.m_AlphaTimes, b.m_AlphaTimes, sizeof(a.m_AlphaTimes)), 0);
    EXPECT_EQ(a.m_NumColorKeys, b.m_NumColorKeys);
    EXPECT_EQ(a.m_NumAlphaKeys, b.m_NumAlphaKeys);
}

// The native value of an expected object: the class's default for null.
template <class Native, class Wrapper>
const Native& NativeOrDefault(Wrapper* wrapper)
{
    // One shared default per template instance, created on first use and only ever read.
    static const Native defaultValue;
    return wrapper != nullptr ? *wrapper->m_Ptr : defaultValue;
}

// Checks two arrays of wrappers by comparing their native values. A null expected element stands
// for a default native value, while the actual element must exist. The native type is given
// explicitly because it cannot be deduced from the wrapper arrays. If a fatal check fails inside
// compare, only compare ends and the loop moves on to the next element.
template <class Native, class Wrapper, class Compare>
void ExpectArraysEqual(Transil::Array<Wrapper*>* expected, Transil::Array<Wrapper*>* actual, Compare compare)
{
    ASSERT_NE(actual, nullptr);
    ASSERT_EQ(actual->Length(), expected->Length());
    for (int i = 0; i < expected->Length(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE((*actual)[i], nullptr);  // null elements are read as new objects
        compare(NativeOrDefault<Native>((*expected)[i]), *(*actual)[i]->m_Ptr);
    }
}

}  // namespace

void ExpectStatesEqual(const GUIStyleState& a, const GUIStyleState& b)
{
    EXPECT_EQ(a.background, b.background);
    EXPECT_EQ(a.textColor.r, b.textColor.r);
    EXPECT_EQ(a.textColor.g, b.textColor.g);
    EXPECT_EQ(a.textColor.b, b.textColor.b);
    EXPECT_EQ(a.textColor.a, b.textColor.a);
}

void ExpectStylesEqual(const GUIStyle& a, const GUIStyle& b)
{
    EXPECT_EQ(a.m_Name, b.m_Name);
    // A table of member pointers, so the eight states share one comparison. A state added to
    // GUIStyle has to be added here too.
    const GUIStyleState GUIStyle::*const states[] = {&GUIStyle::m_Normal,   &GUIStyle::m_Hover,    &GUIStyle::m_Active,
                                                     &GUIStyle::m_Focused,  &GUIStyle::m_OnNormal, &GUIStyle::m_OnHover,
                                                     &GUIStyle::m_OnActive, &GUIStyle::m_OnFocused};
    for (const GUIStyleState GUIStyle::*state : states)
        ExpectStatesEqual(a.*state, b.*state);
    EXPECT_EQ(a.m_Border, b.m_Border);
    EXPECT_EQ(a.m_Margin, b.m_Margin);
    EXPECT_EQ(a.m_Padding, b.m_Padding);
    EXPECT_EQ(a.m_Overflow, b.m_Overflow);
    EXPECT_EQ(a.m_Font, b.m_Font);
    EXPECT_EQ(a.m_FontSize, b.m_FontSize);
    EXPECT_EQ(a.m_FontStyle, b.m_FontStyle);
    EXPECT_EQ(a.m_Alignment, b.m_Alignment);
    EXPECT_EQ(a.m_WordWrap, b.m_WordWrap);
    EXPECT_EQ(a.m_RichText, b.m_RichText);
    EXPECT_EQ(a.m_TextClipping, b.m_TextClipping);
    EXPECT_EQ(a.m_ImagePosition, b.m_ImagePosition);
    EXPECT_EQ(a.m_ContentOffset, b.m_ContentOffset);
    EXPECT_EQ(a.m_FixedWidth, b.m_FixedWidth);
    EXPECT_EQ(a.m_FixedHeight, b.m_FixedHeight);
    EXPECT_EQ(a.m_StretchWidth, b.m_StretchWidth);
    EXPECT_EQ(a.m_StretchHeight, b.m_StretchHeight);
}

// Builds one object of each wrapped engine class plus an array of each. Element 0 of each array is
// left unassigned and element 1 is filled with values that differ from the single object, so a
// mix-up between the two shows. The background value ends up as a reference inside both styles.
EngineClasses* MakeEngineClasses(SInt32 background)
{
    EngineClasses* e = Transil::New<EngineClasses>();
    e->m_Curve = Transil::New<ScriptCurve>();
    FillCurve(*e->m_Curve->m_Ptr, 0.5f);
    e->m_Gradient = Transil::New<ScriptGradient>();
    FillGradient(*e->m_Gradient->m_Ptr, 3);
    e->m_Offset = Transil::New<ScriptRectOffset>();
    *e->m_Offset->m_Ptr = RectOffset{-7, 8, -9, 10};
    e->m_Style = Transil::New<ScriptGUIStyle>();
    FillStyle(*e->m_Style->m_Ptr, "button", background);
    e->m_Curves = Transil::Array<ScriptCurve*>::New(2);
    (*e->m_Curves)[1] = Transil::New<ScriptCurve>();
    FillCurve(*(*e->m_Curves)[1]->m_Ptr, -3.0f);
    e->m_Gradients = Transil::Array<ScriptGradient*>::New(2);
    (*e->m_Gradients)[1] = Transil::New<ScriptGradient>();
    FillGradient(*(*e->m_Gradients)[1]->m_Ptr, 40);
    e->m_Offsets = Transil::Array<ScriptRectOffset*>::New(2);
    (*e->m_Offsets)[1] = Transil::New<ScriptRectOffset>();
    *(*e->m_Offsets)[1]->m_Ptr = RectOffset{5, 6, 7, 8};
    e->m_Styles = Transil::Array<ScriptGUIStyle*>::New(2);
    (*e->m_Styles)[1] = Transil::New<ScriptGUIStyle>();
    FillStyle(*(*e->m_Styles)[1]->m_Ptr, "toggle with a longer name", background);
    return e;
}

// Expects a to come from MakeEngineClasses, since its wrappers are used unchecked. Each single
// wrapper of b is checked for null before it is used, and a missing one ends the comparison there.
void ExpectEngineClassesEqual(EngineClasses* a, EngineClasses* b)
{
    ASSERT_NE(b->m_Curve, nullptr);
    ExpectCurvesEqual(*a->m_Curve->m_Ptr, *b->m_Curve->m_Ptr);
    ASSERT_NE(b->m_Gradient, nullptr);
    ExpectGradientsEqual(*a->m_Gradient->m_Ptr, *b->m_Gradient->m_Ptr);
    ASSERT_NE(b->m_Offset, nullptr);
    EXPECT_EQ(*a->m_Offset->m_Ptr, *b->m_Offset->m_Ptr);
    ASSERT_NE(b->m_Style, nullptr);
    ExpectStylesEqual(*a->m_Style->m_Ptr, *b->m_Style->m_Ptr);
    ExpectArraysEqual<AnimationCurve>(a->m_Curves, b->m_Curves, ExpectCurvesEqual);
    ExpectArraysEqual<Gradient>(a->m_Gradients, b->m_Gradients, ExpectGradientsEqual);
    // RectOffset has its own equality operator, so a small lambda is enough instead of a separate
    // compare function.
    ExpectArraysEqual<RectOffset>(a->m_Offsets, b->m_Offsets,
                                  [](const RectOffset& x, const RectOffset& y) { EXPECT_EQ(x, y); });
    ExpectArraysEqual<GUIStyle>(a->m_Styles, b->m_Styles, ExpectStylesEqual);
}

}  // namespace FieldReadTest

#include "Runtime/Transil/TestSupport/ScriptFieldReadTestSupport.h"

#include "Runtime/Foundation/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ObjectHooks.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingBridge.h"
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

#define FIELD_READ_TEST_IMAGE "FieldReadTests"
TRANSIL_DEFINE_STRUCT(Vector3, "FieldReadTests", "Vector3", FIELD_READ_TEST_IMAGE) {
    TRANSIL_FIELD(x);
    TRANSIL_FIELD(y);
    TRANSIL_FIELD(z);
}
TRANSIL_DEFINE_STRUCT(Color32, "FieldReadTests", "Color32", FIELD_READ_TEST_IMAGE) {}
TRANSIL_DEFINE_STRUCT(Matrix4x4, "FieldReadTests", "Matrix4x4", FIELD_READ_TEST_IMAGE) {}
TRANSIL_DEFINE_STRUCT(Bounds, "FieldReadTests", "Bounds", FIELD_READ_TEST_IMAGE) {}
TRANSIL_DEFINE_STRUCT(LayerMask, "FieldReadTests", "LayerMask", FIELD_READ_TEST_IMAGE) {}
TRANSIL_DEFINE_CLASS(EngineObject, "FieldReadTests", "Object", FIELD_READ_TEST_IMAGE, Transil::Object) {
    TRANSIL_FIELD(m_InstanceID).Flags(Transil::kFieldPrivate);
}
TRANSIL_DEFINE_CLASS(ThingWrapper, "FieldReadTests", "Thing", FIELD_READ_TEST_IMAGE, EngineObject) {}
TRANSIL_DEFINE_CLASS(OtherWrapper, "FieldReadTests", "Other", FIELD_READ_TEST_IMAGE, EngineObject) {}
TRANSIL_DEFINE_CLASS(ScriptGUIStyle, "FieldReadTests", "GUIStyle", FIELD_READ_TEST_IMAGE, Transil::Object) {
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(InternalOnAfterDeserialize);
    b.Finalizer<&ScriptGUIStyle::Finalize>();
}
TRANSIL_DEFINE_CLASS(ScriptRectOffset, "FieldReadTests", "RectOffset", FIELD_READ_TEST_IMAGE, Transil::Object) {
    TRANSIL_CONSTRUCTOR(Ctor);
    b.Finalizer<&ScriptRectOffset::Finalize>();
}
TRANSIL_DEFINE_STRUCT(Inner, "FieldReadTests", "Inner", FIELD_READ_TEST_IMAGE) {
    b.Flags(Transil::kClassSerializable);
    TRANSIL_FIELD(a);
    TRANSIL_FIELD(b);
}
TRANSIL_DEFINE_CLASS(Item, "FieldReadTests", "Item", FIELD_READ_TEST_IMAGE, Transil::Object) {
    b.Flags(Transil::kClassSerializable);
    TRANSIL_FIELD(m_Value);
    TRANSIL_FIELD(m_Label);
}
TRANSIL_DEFINE_CLASS(Sample, "FieldReadTests", "Sample", FIELD_READ_TEST_IMAGE, Transil::Object) {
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
TRANSIL_DEFINE_CLASS(SampleV2, "FieldReadTests", "SampleV2", FIELD_READ_TEST_IMAGE, Transil::Object) {
    TRANSIL_FIELD(m_Count);
    TRANSIL_FIELD(m_Ratio);
    TRANSIL_FIELD(m_Title);
    TRANSIL_FIELD(m_Small);
    TRANSIL_FIELD(m_Added);
    TRANSIL_FIELD(m_Values);
    TRANSIL_FIELD(m_Position);
    TRANSIL_FIELD(m_Items);
}
TRANSIL_DEFINE_CLASS(StyleHolder, "FieldReadTests", "StyleHolder", FIELD_READ_TEST_IMAGE, Transil::Object) {
    TRANSIL_FIELD(m_Style);
    TRANSIL_FIELD(m_Styles);
    TRANSIL_FIELD(m_Offset);
}

VEXIL_IMPLEMENT_OBJECT_CLASS(ReadTestThing, kReadTestThingClassID, false)

namespace {

bool IsTestImage(ScriptingImagePtr image) { return image == ScriptingClassGetImage(ClassOf<Sample>()); }

ScriptingClassPtr ClassOfObject(Transil::Object* object) { return ScriptingObjectGetClass(object); }

}  // namespace

void ScriptFieldReadTest::SetUp()
{
    ResetScriptingBridgeHooks();
    ResetPersistentManagerHooks();
    ResetSerializationHooks();
    InitializeObjectSystem();
    InitializeObjectEventPool();
    SetClassLifecycleCallbacks(kReadTestThingClassID, &ReadTestThing::RegisterClass, nullptr, nullptr, nullptr);
    InitializeClassRegistry();
    SetMainThreadID(CurrentThreadID());
    ASSERT_TRUE(ScriptingRuntimeInitialize());
    RegisterBasicTypeConverters();
    m_Common = CommonScriptingClasses{};
    m_Common.m_Vector3 = ClassOf<Vector3>();
    m_Common.m_Color32 = ClassOf<Color32>();
    m_Common.m_Matrix4x4 = ClassOf<Matrix4x4>();
    m_Common.m_Bounds = ClassOf<Bounds>();
    m_Common.m_LayerMask = ClassOf<LayerMask>();
    m_Common.m_Object = ClassOf<EngineObject>();
    m_Common.m_GUIStyle = ClassOf<ScriptGUIStyle>();
    m_Common.m_RectOffset = ClassOf<ScriptRectOffset>();
    m_Common.m_System_Object = Transil::ClassOf<Transil::Object>();
}

void ScriptFieldReadTest::TearDown()
{
    FieldRenameRegistry::Get().Clear();
    ClearTypeConverters();
    for (Object* object : m_Made)
        DeleteObject(object);
    ScriptingRuntimeShutdown();
    RunClassCleanupCallbacks();
    CleanupObjectEventPool();
    CleanupObjectSystem();
    ResetPersistentManagerHooks();
}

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
    EXPECT_TRUE(transfer.GetCache().CompleteWriting());
    return bytes;
}

void ScriptFieldReadTest::DeclareTree(Transil::Object* object, TypeTree& tree, const char* rootType)
{
    tree.Reset();
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    transfer.EnterField("Base", rootType, nullptr, 0);
    TransferScriptInstance(transfer, object, ClassOfObject(object), nullptr, m_Common, IsTestImage);
    transfer.LeaveField();
}

void ScriptFieldReadTest::ReadSwapped(Transil::Object* object, const std::vector<UInt8>& bytes, UInt32 flags)
{
    MemoryCacheReader reader(bytes);
    SwappedBinaryReadTransfer transfer(flags);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    TransferScriptInstance(transfer, object, ClassOfObject(object), nullptr, m_Common, IsTestImage);
    EXPECT_EQ(transfer.GetCache().AbsolutePosition(), SInt64(bytes.size()));
}

void ScriptFieldReadTest::ReadChecked(Transil::Object* object, const std::vector<UInt8>& bytes, const TypeTree& tree,
                                      const char* rootType, UInt32 flags)
{
    MemoryCacheReader reader(bytes);
    CheckedReadTransfer transfer(tree.Root(), 0, SInt64(bytes.size()), flags, kMemDefault);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    ASSERT_NE(transfer.EnterField("Base", rootType, nullptr, true), CheckedReadTransfer::kFieldAbsent);
    TransferScriptInstance(transfer, object, ClassOfObject(object), nullptr, m_Common, IsTestImage);
    transfer.LeaveField();
}

std::string Text(Transil::String* string) { return ScriptingStringToUtf8(string); }

void ExpectSamplesEqual(Sample* a, Sample* b)
{
    EXPECT_EQ(a->m_Flag, b->m_Flag);
    EXPECT_EQ(a->m_Count, b->m_Count);
    EXPECT_EQ(a->m_Small, b->m_Small);
    EXPECT_EQ(a->m_Big, b->m_Big);
    EXPECT_EQ(a->m_Precise, b->m_Precise);
    EXPECT_EQ(a->m_Ratio, b->m_Ratio);
    EXPECT_EQ(Text(a->m_Name), Text(b->m_Name));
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

Sample* MakeSample(ThingWrapper* target)
{
    Sample* s = Transil::New<Sample>();
    s->m_Flag = true;
    s->m_Count = -123456;
    s->m_Small = -300;
    s->m_Big = -0x123456789ALL;
    s->m_Precise = 3.25e100;
    s->m_Ratio = 0.75f;
    s->m_Name = Transil::String::New("name \xC3\xA9");
    s->m_Position = {1.5f, -2.5f, 4.0f};
    for (int i = 0; i < 16; ++i)
        s->m_Matrix.m[i] = float(i + 1);
    s->m_Tint = {0x11, 0x22, 0x33, 0x44};
    s->m_Mask.m_Mask = 0x80000021u;
    s->m_Bounds = {{1, 2, 3}, {4, 5, 6}};
    s->m_Inner = {9.5f, -7};
    s->m_Values = Transil::Array<int32_t>::New(3);
    for (int i = 0; i < 3; ++i)
        (*s->m_Values)[i] = 1000 * (i + 1) + i;
    s->m_Shorts = Transil::Array<int16_t>::New(3);
    for (int i = 0; i < 3; ++i)
        (*s->m_Shorts)[i] = int16_t(-i - 0x0102);
    s->m_Tags = Transil::Array<Transil::String*>::New(2);
    (*s->m_Tags)[0] = Transil::String::New("first");
    (*s->m_Tags)[1] = Transil::String::New("");
    s->m_Points = Transil::Array<Vector3>::New(2);
    (*s->m_Points)[0] = {1, 2, 3};
    (*s->m_Points)[1] = {-4, -5, -6};
    s->m_Target = target;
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

}  // namespace FieldReadTest

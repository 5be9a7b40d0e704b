// Every built-in handler, single and in every collection shape, saved and loaded through the facade plain,
// obfuscated and AES-encrypted; enumerations by their 32-bit value; components read into place.
#include "Packages/SaveFiles/Coffer.h"
#include "Packages/SaveFiles/CofferHandlers.h"
#include "Packages/SaveFiles/TestSupport/CofferTestSupport.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/SpriteAPI.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace CofferRoundTripScripts {
// The three underlying types are 32, 8 and 64 bits wide because the enumeration test expects the
// first to be stored and the other two to be refused. 70000 does not fit in 16 bits, so a store
// that narrowed the value would change it.
enum class Wide : int32_t { A = 1, B = 70000 };
enum class Small : uint8_t { A = 1, B = 2 };
enum class Huge : int64_t { A = 1, B = 2 };
}  // namespace CofferRoundTripScripts

TRANSIL_DECLARE_ENUM(CofferRoundTripScripts::Wide);
TRANSIL_DECLARE_ENUM(CofferRoundTripScripts::Small);
TRANSIL_DECLARE_ENUM(CofferRoundTripScripts::Huge);
// The names and numbers given to the builder repeat the C++ enumerators above by hand, so a change
// to an enumerator has to be made in both places.
TRANSIL_DEFINE_ENUM(CofferRoundTripScripts::Wide, "CofferRoundTripScripts", "Wide", "Packages")
{
    b.Value("A", 1).Value("B", 70000);
}
TRANSIL_DEFINE_ENUM(CofferRoundTripScripts::Small, "CofferRoundTripScripts", "Small", "Packages")
{
    b.Value("A", 1).Value("B", 2);
}
TRANSIL_DEFINE_ENUM(CofferRoundTripScripts::Huge, "CofferRoundTripScripts", "Huge", "Packages")
{
    b.Value("A", 1).Value("B", 2);
}

using namespace Packages;
using CofferTest::RaisedClass;
using CofferTest::S;
using Transil::String;

namespace {

// Adds nothing to the engine fixture; it gives these tests a suite name of their own, while
// helpers such as FileBytes come from the base.
class CofferRoundTrip : public CofferTest::CofferEngineTest {};

// A pointer is compared as a string by its text, since a loaded string is another object than the
// saved one; this helper therefore suits no other pointer type. The rest is compared byte for
// byte: 0.0f and -0.0f count as different, and padding would count too, which is why the tests
// start their structs from empty braces.
template <class T>
bool SameValue(const T& a, const T& b)
{
    if constexpr (std::is_pointer_v<T>)
        return String::Equals(a, b);
    else
        return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Saves a and b in every shape under the options and checks what comes back.
template <class T>
void RoundTrip(const std::string& name, const std::string& options, T a, T b)
{
    // EveryMode calls this function with the same name three times, so the trace carries the
    // options too; without them a failure would not tell which mode broke.
    SCOPED_TRACE(name + " " + options);
    // The path stops right after the tag key so that id can append the shape and then the options.
    // For "int", "list" and "&encrypt=true" the identifier is "rt/int.sav?tag=list&encrypt=true".
    // The options must therefore be empty or start with an ampersand.
    const std::string file = "rt/" + name + ".sav?tag=";
    auto id = [&](const char* shape) { return S(file + shape + options); };

    Coffer::Save(a, id("single"));
    // The load uses the same identifier as the save, so in the encrypted modes both sides get the
    // same password and cipher.
    EXPECT_TRUE(SameValue(Coffer::Load<T>(id("single")), a));

    auto* array = Transil::Array<T>::New(2);
    (*array)[0] = a;
    (*array)[1] = b;
    Coffer::SaveArray(array, id("array"));
    Transil::Array<T>* arrayBack = Coffer::LoadArray<T>(id("array"));
    // The length is asserted before the elements are indexed. A failed assertion returns from this
    // function alone, so EveryMode still goes on to its next mode.
    ASSERT_EQ(arrayBack->Length(), 2);
    EXPECT_TRUE(SameValue((*arrayBack)[0], a));
    EXPECT_TRUE(SameValue((*arrayBack)[1], b));

    // The sides differ so that swapped dimensions show. The pattern is a b a over b a b; if it
    // were written row by row and read back column by column, cell (0,1) would receive the third
    // value, a, where b is expected.
    auto* grid = Transil::Array2D<T>::New(2, 3);
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 3; ++j)
            grid->operator()(i, j) = (i + j) % 2 == 0 ? a : b;
    Coffer::Save2DArray(grid, id("grid"));
    Transil::Array2D<T>* gridBack = Coffer::Load2DArray<T>(id("grid"));
    ASSERT_EQ(gridBack->GetLength(0), 2);
    ASSERT_EQ(gridBack->GetLength(1), 3);
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 3; ++j)
            EXPECT_TRUE(SameValue(gridBack->operator()(i, j), (i + j) % 2 == 0 ? a : b));

    auto* dictionary = Transil::Dictionary<String*, T>::New();
    dictionary->Add(S("first"), a);
    dictionary->Add(S("second"), b);
    Coffer::SaveDictionary(dictionary, id("dictionary"));
    auto* dictionaryBack = Coffer::LoadDictionary<String*, T>(id("dictionary"));
    ASSERT_EQ(dictionaryBack->Count(), 2);
    // Entries are looked up by key, so the check does not depend on the order in which the
    // dictionary gives its entries back.
    EXPECT_TRUE(SameValue(dictionaryBack->get_Item(S("first")), a));
    EXPECT_TRUE(SameValue(dictionaryBack->get_Item(S("second")), b));

    auto* list = Transil::List<T>::New();
    list->Add(a);
    list->Add(b);
    Coffer::SaveList(list, id("list"));
    auto* listBack = Coffer::LoadList<T>(id("list"));
    ASSERT_EQ(listBack->Count(), 2);
    EXPECT_TRUE(SameValue(listBack->get_Item(0), a));
    EXPECT_TRUE(SameValue(listBack->get_Item(1), b));

    auto* queue = Transil::Queue<T>::New();
    queue->Enqueue(a);
    queue->Enqueue(b);
    Coffer::SaveQueue(queue, id("queue"));
    auto* queueBack = Coffer::LoadQueue<T>(id("queue"));
    ASSERT_EQ(queueBack->Count(), 2);
    // Dequeue empties the queue as it checks it, so the count has to be tested first. The first
    // item in must be the first one out after loading.
    EXPECT_TRUE(SameValue(queueBack->Dequeue(), a));
    EXPECT_TRUE(SameValue(queueBack->Dequeue(), b));

    auto* stack = Transil::Stack<T>::New();
    stack->Push(a);
    stack->Push(b);
    Coffer::SaveStack(stack, id("stack"));
    auto* stackBack = Coffer::LoadStack<T>(id("stack"));
    ASSERT_EQ(stackBack->Count(), 2);
    // b was pushed last and must still be on top. A loader that pushed the items back from the top
    // down would turn the stack over, and a would come out here.
    EXPECT_TRUE(SameValue(stackBack->Pop(), b));
    EXPECT_TRUE(SameValue(stackBack->Pop(), a));

    auto* set = Transil::HashSet<T>::New();
    set->Add(a);
    set->Add(b);
    Coffer::SaveHashSet(set, id("set"));
    auto* setBack = Coffer::LoadHashSet<T>(id("set"));
    // A set keeps one of two equal values, so the expected count depends on whether a and b are
    // the same. Membership is not looked up here; the count alone is compared.
    EXPECT_EQ(setBack->Count(), SameValue(a, b) ? 1 : 2);

    // The file holds one record of each shape, and an untyped read gives every one back.
    EXPECT_EQ(Coffer::GetTags(S("rt/" + name + ".sav")).size(), 8u);
    // There is no tag here, so the options become the first parameters: "&encrypt=true" loses its
    // ampersand and follows a question mark. The empty case is split off because substr(1) on an
    // empty string throws std::out_of_range.
    CofferData* all = Coffer::LoadAll(S("rt/" + name + ".sav" + (options.empty() ? "" : "?" + options.substr(1))));
    EXPECT_TRUE(SameValue(all->Load<T>("single"), a));
    EXPECT_EQ(all->LoadList<T>("list")->Count(), 2);
    EXPECT_TRUE(SameValue(all->LoadStack<T>("stack")->Pop(), b));
}

template <class T>
void EveryMode(const std::string& name, T a, T b)
{
    // The empty string is the plain mode. Both encrypted modes name their cipher and password
    // outright, so the result does not rest on the configured defaults.
    for (const char* options : {"", "&encrypt=true&encryptiontype=obfuscate&password=Secret",
                                "&encrypt=true&encryptiontype=aes128&password=Secret"})
        RoundTrip<T>(name, options, a, b);
}

VexilEngine::Vector3 V3(float x, float y, float z)
{
    VexilEngine::Vector3 v{};
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

}  // namespace

TEST_F(CofferRoundTrip, RuntimeValuesInEveryShapeAndMode)
{
    // The type is spelled out in each call because the literals would otherwise be deduced as int
    // or double and pick another handler. The values lean on the limits of their types: negative
    // numbers where there is a sign, all bits set for the unsigned 16, 32 and 64-bit types, and a
    // 64-bit value of -2^40 that 32 bits cannot hold.
    EveryMode<bool>("bool", true, false);
    EveryMode<uint8_t>("byte", 7, 250);
    EveryMode<int8_t>("sbyte", -7, 100);
    EveryMode<char16_t>("char", u'A', u'\u20AC');
    EveryMode<int16_t>("short", -300, 12345);
    EveryMode<uint16_t>("ushort", 65535, 3);
    // The four bytes of 0x12345678 differ from one another, so a wrong byte order or a lost byte
    // changes the result.
    EveryMode<int32_t>("int", -1, 0x12345678);
    EveryMode<uint32_t>("uint", 0xFFFFFFFFu, 9);
    EveryMode<int64_t>("long", -(int64_t{1} << 40), 5);
    EveryMode<uint64_t>("ulong", ~uint64_t{0}, 11);
    EveryMode<float>("float", 1.5f, -0.25f);
    EveryMode<double>("double", 3.141592653589793, -1e300);
    EveryMode<Transil::Decimal>("decimal", Transil::Decimal::FromInt64(-123456789), Transil::Decimal::FromInt64(42));
    // The first string has a character that takes two bytes in UTF-8, so its character count and
    // byte count differ. The second is 300 characters long, a length that does not fit in one
    // byte.
    EveryMode<String*>("string", S("h\xC3\xA9llo"), S(std::string(300, 'x')));
}

TEST_F(CofferRoundTrip, EngineValuesInEveryShapeAndMode)
{
    using namespace VexilEngine;
    EveryMode<Vector2>("vector2", Vector2{1, 2}, Vector2{-3, 4.5f});
    EveryMode<Vector3>("vector3", V3(1, 2, 3), V3(-1, 0.5f, 8));
    // Some components are left at zero on purpose: the set ones differ between the two values, so
    // a handler that skips or swaps a component gives a value that no longer matches.
    Vector4 v4a{};
    v4a.x = 1;
    v4a.w = 4;
    Vector4 v4b{};
    v4b.y = -2;
    EveryMode<Vector4>("vector4", v4a, v4b);
    Quaternion qa{};
    qa.x = 0.5f;
    qa.w = 0.5f;
    Quaternion qb{};
    qb.w = 1;
    EveryMode<Quaternion>("quaternion", qa, qb);
    Color ca{};
    ca.r = 1;
    ca.a = 0.5f;
    Color cb{};
    cb.g = 0.25f;
    EveryMode<Color>("color", ca, cb);
    Color32 c32a{};
    c32a.r = 255;
    c32a.a = 7;
    Color32 c32b{};
    c32b.g = 9;
    EveryMode<Color32>("color32", c32a, c32b);
    Rect ra{};
    ra.Ctor(1, 2, 3, 4);
    Rect rb{};
    rb.Ctor(-1, 0, 10, 20);
    EveryMode<Rect>("rect", ra, rb);
    Bounds ba{};
    ba.Ctor(V3(1, 2, 3), V3(2, 4, 6));
    Bounds bb{};
    bb.Ctor(V3(0, 0, 0), V3(1, 1, 1));
    EveryMode<Bounds>("bounds", ba, bb);
    Matrix4x4 ma{};
    // The matrix is filled through a pointer to its first field, which relies on the sixteen
    // floats lying one after another in memory. The values 1 to 16 are distinct, so any two
    // exchanged elements show.
    float* m = &ma.m00;
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<float>(i + 1);
    Matrix4x4 mb{};
    mb.m00 = 1;
    EveryMode<Matrix4x4>("matrix", ma, mb);
    BoneWeight wa{};
    wa.set_boneIndex0(3);
    wa.set_weight0(0.75f);
    BoneWeight wb{};
    wb.set_boneIndex3(1);
    EveryMode<BoneWeight>("boneweight", wa, wb);
}

TEST_F(CofferRoundTrip, TheMatrixAndRectEncodingsFollowTheirFieldOrder)
{
    VexilEngine::Matrix4x4 m{};
    float* values = &m.m00;
    for (int i = 0; i < 16; ++i)
        values[i] = static_cast<float>(i + 1);
    // A save and load alone would pass even if writer and reader shared the same wrong order. The
    // raw bytes are looked at here to pin the order itself, and the reader is then checked against
    // the same bytes.
    std::vector<uint8_t> bytes = CofferTest::MemoryRecords([&](CofferWriter& w) { w.WriteValue(m, "m"); });
    // The value starts at byte 12: one marker byte, two for the tag length and "m", four for the
    // record length, one FF and four for the hash. A longer tag would move it.
    float first[4];
    std::memcpy(first, bytes.data() + 12, sizeof first);  // after 7E 01 'm', the length, FF and the hash
    EXPECT_EQ(first[0], 1.0f);                            // m00
    EXPECT_EQ(first[1], 2.0f);                            // m10: the first column comes first
    EXPECT_EQ(first[3], 4.0f);
    CofferReader reader(CofferTest::Arr(bytes), CofferSettings(SaveLocation::Memory));
    VexilEngine::Matrix4x4 back = reader.Read<VexilEngine::Matrix4x4>("m");
    // In memory order the fourth value is m30 and the fifth is m01, so 4 and 5 sit on either side
    // of the step from the first column to the second.
    EXPECT_EQ(back.m30, 4.0f);
    EXPECT_EQ(back.m01, 5.0f);
}

TEST_F(CofferRoundTrip, EnumerationsAreStoredAsTheir32BitValue)
{
    using CofferRoundTripScripts::Huge;
    using CofferRoundTripScripts::Small;
    using CofferRoundTripScripts::Wide;
    Coffer::Save(Wide::B, S("enum.sav?tag=wide"));
    EXPECT_EQ(Coffer::Load<Wide>(S("enum.sav?tag=wide")), Wide::B);
    // Every enumeration type shares the handler of System.Enum; an Int32 handler takes a Wide too.
    EXPECT_EQ(CofferTypeManager::GetCofferType(Transil::ClassOf<Wide>())->hash,
              CofferType::GetHash(std::string("System.Enum")));
    std::vector<uint8_t> asInt = CofferTest::MemoryRecords([](CofferWriter& w) {
        // The third argument names the handler to use in place of the one that belongs to the
        // value's own type.
        w.WriteValue(Wide::B, "e", CofferTypeManager::GetCofferType(Transil::ClassOf<int32_t>()));
    });
    EXPECT_EQ(asInt[12], 0x70);  // 70000 = 0x11170, little-endian
    EXPECT_EQ(asInt[13], 0x11);
    // Byte and 64-bit enumerations are refused before anything is stored.
    EXPECT_THROW(Coffer::Save(Small::B, S("enum.sav?tag=small")), Transil::ScriptException);
    EXPECT_THROW(Coffer::Save(Huge::B, S("enum.sav?tag=huge")), Transil::ScriptException);
    // The exact list shows that neither refused save left a record behind and that the one saved
    // earlier is still there.
    EXPECT_EQ(Coffer::GetTags(S("enum.sav")), (std::vector<std::string>{"wide"}));
}

TEST_F(CofferRoundTrip, ATransformIsReadIntoPlaceOrOntoANewObject)
{
    using namespace VexilEngine;
    auto* mover = Transil::New<GameObject>(S("Mover"));
    Transform* transform = mover->get_transform();
    transform->set_position(V3(1, 2, 3));
    transform->set_localScale(V3(2, 2, 2));
    Coffer::Save(transform, S("objects.sav?tag=mover"));
    auto* other = Transil::New<GameObject>(S("Other"));
    // Loading into place fills the transform of an object that already exists; the typed load
    // further down has no target and has to bring its own game object, which is why it must not
    // answer the one of other.
    Coffer::LoadInto(S("objects.sav?tag=mover"), other->get_transform());
    EXPECT_TRUE(SameValue(other->get_transform()->get_position(), V3(1, 2, 3)));
    EXPECT_TRUE(SameValue(other->get_transform()->get_localScale(), V3(2, 2, 2)));
    Transform* made = Coffer::Load<Transform*>(S("objects.sav?tag=mover"));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->get_gameObject(), other);
    EXPECT_TRUE(SameValue(made->get_position(), V3(1, 2, 3)));
}

TEST_F(CofferRoundTrip, CollidersKeepTheirShapes)
{
    using namespace VexilEngine;
    auto* body = Transil::New<GameObject>(S("Body"));
    auto* box = body->AddComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    box->set_center(V3(0, 1, 0));
    box->set_size(V3(2, 3, 4));
    box->set_isTrigger(true);
    Coffer::Save(box, S("colliders.sav?tag=box"));
    // Both colliders sit on one body and go to one file under separate tags, so the second save
    // must leave the box record intact for the load that follows.
    auto* sphere = body->AddComponent<SphereCollider>();
    sphere->set_radius(2.5f);
    Coffer::Save(sphere, S("colliders.sav?tag=sphere"));
    BoxCollider* boxBack = Coffer::Load<BoxCollider*>(S("colliders.sav?tag=box"));
    ASSERT_NE(boxBack, nullptr);
    EXPECT_NE(boxBack->get_gameObject(), body);
    EXPECT_TRUE(SameValue(boxBack->get_size(), V3(2, 3, 4)));
    EXPECT_TRUE(boxBack->get_isTrigger());
    auto* target = Transil::New<GameObject>(S("Target"))->AddComponent<SphereCollider>();
    Coffer::LoadInto(S("colliders.sav?tag=sphere"), target);
    EXPECT_FLOAT_EQ(target->get_radius(), 2.5f);
}

TEST_F(CofferRoundTrip, MeshCollidersKeepTheirMeshConvexAndTriggerButNoTangents)
{
    using namespace VexilEngine;
    auto* mesh = Transil::New<Mesh>();
    // The four points are alternate corners of a cube and do not lie in one plane, so the mesh
    // encloses a volume and can serve as a convex hull. The twelve indices below are its four
    // faces.
    auto* vertices = Transil::Array<Vector3>::New(4);
    (*vertices)[0] = V3(1, 1, 1);
    (*vertices)[1] = V3(-1, -1, 1);
    (*vertices)[2] = V3(-1, 1, -1);
    (*vertices)[3] = V3(1, -1, -1);
    mesh->set_vertices(vertices);
    const int32_t faces[12] = {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
    auto* triangles = Transil::Array<int32_t>::New(12);
    for (int32_t i = 0; i < 12; ++i)
        (*triangles)[i] = faces[i];
    mesh->set_triangles(triangles);
    // The source mesh is given four tangents, one for each vertex. Without them the later check
    // for zero tangents would pass whatever the writer did.
    mesh->set_tangents(Transil::Array<Vector4>::New(4));
    auto* collider = Transil::New<GameObject>(S("Hull"))->AddComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    collider->set_sharedMesh(mesh);
    collider->set_convex(true);
    collider->set_isTrigger(true);
    Coffer::Save(collider, S("colliders.sav?tag=hull"));

    auto* target = Transil::New<GameObject>(S("Target"))->AddComponent<MeshCollider>();
    Coffer::LoadInto(S("colliders.sav?tag=hull"), target);
    EXPECT_TRUE(target->get_convex());
    EXPECT_TRUE(target->get_isTrigger());
    Mesh* back = target->get_sharedMesh();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, mesh) << "a new mesh from the record";
    ASSERT_EQ(back->get_vertexCount(), 4);
    EXPECT_TRUE(SameValue((*back->get_vertices())[2], V3(-1, 1, -1)));
    EXPECT_EQ(back->get_triangles()->Length(), 12);
    EXPECT_EQ(back->get_tangents()->Length(), 0) << "the collider's mesh is written without tangents";
    // The same record is read a second time with no target, so the path that creates the component
    // is covered as well as the one that fills an existing component.
    MeshCollider* made = Coffer::Load<MeshCollider*>(S("colliders.sav?tag=hull"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->get_convex());
}

TEST_F(CofferRoundTrip, TexturesKeepTheirPixelsAndSampling)
{
    using namespace VexilEngine;
    auto* texture = Transil::New<Texture2D>(4, 2);
    Color red{};
    red.r = 1;
    red.a = 1;
    texture->SetPixel(1, 1, red);
    texture->Apply();
    texture->set_wrapMode(1);
    texture->set_filterMode(0);
    Coffer::Save(texture, S("assets.sav?tag=texture"));
    std::vector<uint8_t> bytes = FileBytes("assets.sav");
    // Byte 18 is the part count: one marker byte, eight for the tag length and "texture", four for
    // the record length, one FF and four for the hash. It holds for a tag of seven letters in the
    // first record of the file.
    ASSERT_GT(bytes.size(), 18u);
    EXPECT_EQ(bytes[18], 6);  // marker, tag, length, FF, hash, then the part count
    Texture2D* back = Coffer::Load<Texture2D*>(S("assets.sav?tag=texture"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_width(), 4);
    EXPECT_EQ(back->get_height(), 2);
    EXPECT_EQ(back->get_wrapMode(), 1);
    Transil::Array<Color32>* pixels = back->GetPixels32();
    Transil::Array<Color32>* original = texture->GetPixels32();
    ASSERT_EQ(pixels->Length(), 8);
    // Pixels run row by row, so (1,1) in a texture four wide is index 1 * 4 + 1 = 5. The red of
    // 1.0 comes back as 255 in the byte form.
    EXPECT_EQ((*pixels)[1 * 4 + 1].r, 255);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_TRUE(SameValue((*pixels)[i], (*original)[i])) << i;
}

TEST_F(CofferRoundTrip, MeshesKeepTheChannelsTheirFlagsName)
{
    using namespace VexilEngine;
    auto* mesh = Transil::New<Mesh>();
    auto* vertices = Transil::Array<Vector3>::New(3);
    (*vertices)[0] = V3(0, 0, 0);
    (*vertices)[1] = V3(1, 0, 0);
    (*vertices)[2] = V3(0, 1, 0);
    mesh->set_vertices(vertices);
    // The indices run 0, 2, 1 so that a sorted or renumbered list would be noticed; the check
    // below looks at the middle one.
    auto* triangles = Transil::Array<int32_t>::New(3);
    (*triangles)[0] = 0;
    (*triangles)[1] = 2;
    (*triangles)[2] = 1;
    mesh->set_triangles(triangles);
    auto* uv = Transil::Array<Vector2>::New(3);
    (*uv)[1] = Vector2{1, 0};
    mesh->set_uv(uv);
    Coffer::Save(mesh, S("assets.sav?tag=mesh&saveuv2=false"));
    Mesh* back = Coffer::Load<Mesh*>(S("assets.sav?tag=mesh"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->get_vertexCount(), 3);
    EXPECT_TRUE(SameValue((*back->get_vertices())[1], V3(1, 0, 0)));
    EXPECT_EQ((*back->get_triangles())[1], 2);
    EXPECT_EQ((*back->get_uv())[1].x, 1.0f);
    // The flags travel in the record: the reader follows them, not its own settings.
    CofferReader reader(CofferSettings(std::string("assets.sav")));
    // The setting is turned on first so that the false seen after the read can come from the
    // record alone. Reading a mesh thus changes the settings of the reader it is read with.
    reader.settings.saveUV2 = true;
    reader.Read<Mesh*>("mesh");
    EXPECT_FALSE(reader.settings.saveUV2);
}

namespace {

// A parsed shader of the given source; with a mapper, found by its name as the player finds shaders.
VexilEngine::Shader* CofferRoundTripShader(const char* source, ScriptMapper* mapper, const char* name)
{
    // The native shader is built and parsed first, and its scripting object is what the caller
    // gets. The name is used just for the mapper, so a caller that passes no mapper can pass null
    // for it too.
    auto* shader = static_cast<::Shader*>(
        CreateObjectFromClassID(::Shader::GetClassIDStatic(), 0, kMemShader, kCreateObjectDefault));
    shader->Reset();
    shader->SetScriptTextAndProcess(source);
    if (mapper != nullptr)
        mapper->AddShader(shader, name);
    return static_cast<VexilEngine::Shader*>(GetOrCreateScriptingObject(shader));
}

VexilEngine::Texture2D* CofferRoundTripTexture(int32_t width, int32_t height)
{
    // The green pixel at (1,0) is index 1 of the pixel array whatever the width, which is where
    // the material test looks for it. The width must be at least 2.
    auto* texture = Transil::New<VexilEngine::Texture2D>(width, height);
    VexilEngine::Color green{};
    green.g = 1;
    green.a = 1;
    texture->SetPixel(1, 0, green);
    texture->Apply();
    return texture;
}

}  // namespace

TEST_F(CofferRoundTrip, MaterialsKeepTheirShaderColourAndTexturesOrRaise)
{
    using namespace VexilEngine;
    auto* mapper = static_cast<ScriptMapper*>(
        CreateObjectFromClassID(ScriptMapper::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    // Loading a material looks its shader up by the saved name, so the mapper has to be in place
    // before the load below.
    GetManagerContext().SetManager(ManagerContext::kScriptMapper, mapper);
    // The shader declares _Color and _MainTex because the material is given a colour and a texture
    // under those properties and is asked for them again after loading.
    constexpr char kSource[] =
        "Shader \"Test/Coffer\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) _MainTex (\"Tex\", 2D) = "
        "\"white\" {} } SubShader { Pass { } } }";
    VexilEngine::Shader* shader = CofferRoundTripShader(kSource, mapper, "Test/Coffer");
    auto* material = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
    material->CtorShader(shader);
    material->set_color(Color{0.25f, 0.5f, 0.75f, 1.0f});
    material->SetTexture(S("_MainTex"), CofferRoundTripTexture(2, 2));
    material->SetTextureOffset(S("_MainTex"), Vector2{0.5f, 0.0f});
    material->SetTextureScale(S("_MainTex"), Vector2{2.0f, 3.0f});
    Coffer::Save(material, S("assets.sav?tag=material"));

    Material* back = Coffer::Load<Material*>(S("assets.sav?tag=material"));
    ASSERT_NE(back, nullptr);
    // The shader is found, not rebuilt, so the very same object is expected; the texture, by
    // contrast, is checked by its size and a pixel.
    EXPECT_EQ(back->get_shader(), shader);
    EXPECT_TRUE(SameValue(back->get_color(), material->get_color()));
    auto* texture = Transil::As<Texture2D>(back->GetTexture(S("_MainTex")));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->get_width(), 2);
    EXPECT_EQ((*texture->GetPixels32())[1].g, 255);
    EXPECT_TRUE(SameValue(back->GetTextureOffset(S("_MainTex")), Vector2{0.5f, 0.0f}));
    EXPECT_TRUE(SameValue(back->GetTextureScale(S("_MainTex")), Vector2{2.0f, 3.0f}));

    // A shader that this build cannot find by the saved name: the material cannot be made.
    auto* stray = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
    // With no mapper passed, this shader is never registered under a name. Saving the material
    // still works, and it is the load that has to raise.
    stray->CtorShader(CofferRoundTripShader("Shader \"Test/Gone\" { SubShader { Pass { } } }", nullptr, nullptr));
    Coffer::Save(stray, S("assets.sav?tag=stray"));
    EXPECT_EQ(RaisedClass([] { Coffer::Load<Material*>(S("assets.sav?tag=stray")); }),
              Transil::ClassOf<CofferInvalidDataException>());
    // The manager slot is cleared before the mapper is deleted; the other way round it would hold
    // a pointer to a destroyed object.
    GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
    DeleteObject(mapper);
}

TEST_F(CofferRoundTrip, SpritesKeepTheirRectanglePivotScaleAndName)
{
    using namespace VexilEngine;
    // A quarter-way pivot on a 256-pixel-wide rectangle at 100 pixels a unit: written as (0.25, 0.5) and 100.
    Texture2D* texture = CofferRoundTripTexture(256, 4);
    Sprite* sprite = Sprite::Create(texture, Rect{0, 0, 256, 4}, Vector2{0.25f, 0.5f}, 100.0f);
    ASSERT_NE(sprite, nullptr);
    sprite->set_name(S("Leaf"));
    Coffer::Save(sprite, S("assets.sav?tag=sprite"));
    std::vector<uint8_t> bytes = FileBytes("assets.sav");
    // The record ends in the pivot, the pixels per unit, the name and the terminator.
    ASSERT_GT(bytes.size(), 18u);
    // Counted from the end: one terminator byte, five for the name (a length byte and "Leaf"),
    // four for the pixels per unit and eight for the two pivot floats, 18 in all. The three floats
    // read from there are pivot x, pivot y and the scale. Another name length, or a second record
    // in the file, would move them.
    const size_t tail = bytes.size() - 1 - 5 - 4 - 8;
    float written[3];
    std::memcpy(written, &bytes[tail], sizeof written);
    EXPECT_NEAR(written[0], 0.25f, 1e-6f);
    EXPECT_NEAR(written[1], 0.5f, 1e-6f);
    EXPECT_NEAR(written[2], 100.0f, 1e-4f);

    Sprite* back = Coffer::Load<Sprite*>(S("assets.sav?tag=sprite"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(String::ToUtf8(back->get_name()), "Leaf");
    EXPECT_TRUE(SameValue(back->get_rect(), sprite->get_rect()));
    EXPECT_NEAR(back->get_pixelsPerUnit(), 100.0f, 1e-4f);
    // The pivot is 64 pixels from the left edge and the middle of the rectangle 128, so the centre
    // lies 64 pixels, or 0.64 units, to the right of the pivot. A pivot restored wrongly would
    // shift it.
    EXPECT_NEAR(back->get_bounds().get_center().x, sprite->get_bounds().get_center().x, 1e-5f);
    EXPECT_NE(back->get_texture(), texture);
    EXPECT_EQ(back->get_texture()->get_width(), 256);

    // In a collection and encrypted, through the same handler.
    auto* sheet = Transil::List<Sprite*>::New();
    sheet->Add(sprite);
    sheet->Add(Sprite::Create(texture, Rect{0, 0, 128, 4}, Vector2{0.5f, 0.5f}, 50.0f));
    Coffer::SaveList(sheet, S("assets.sav?tag=sheet&encrypt=true&password=Sheet"));
    // The load gives the password but does not ask for encryption; that the record is encrypted is
    // taken from the record itself. The plain sprite saved earlier stays in the same file.
    auto* sheetBack = Coffer::LoadList<Sprite*>(S("assets.sav?tag=sheet&password=Sheet"));
    ASSERT_EQ(sheetBack->Count(), 2);
    EXPECT_EQ(String::ToUtf8((*sheetBack)[0]->get_name()), "Leaf");
    EXPECT_NEAR((*sheetBack)[1]->get_pixelsPerUnit(), 50.0f, 1e-4f);
    EXPECT_EQ((*sheetBack)[1]->get_rect().get_width(), 128.0f);
}

TEST_F(CofferRoundTrip, SkinnedRenderersKeepBonesBoundsQualityAndMesh)
{
    using namespace VexilEngine;
    auto* owner = Transil::New<GameObject>(S("Body"));
    auto* renderer = owner->AddComponent<SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    auto* bones = Transil::Array<Transform*>::New(2);
    // The bones stand at (0, 2, 0) and (1, 2, 0), so the check on the second one also shows that
    // their order is kept.
    for (int32_t i = 0; i < 2; ++i) {
        (*bones)[i] = Transil::New<GameObject>(S("Bone"))->get_transform();
        (*bones)[i]->set_position(V3(float(i), 2, 0));
    }
    renderer->set_bones(bones);
    auto* mesh = Transil::New<Mesh>();
    auto* vertices = Transil::Array<Vector3>::New(3);
    (*vertices)[1] = V3(1, 0, 0);
    (*vertices)[2] = V3(0, 1, 0);
    mesh->set_vertices(vertices);
    renderer->set_sharedMesh(mesh);
    renderer->set_quality(SkinQuality::Bone2);
    Bounds bounds{};
    bounds.set_center(V3(0, 1, 0));
    bounds.set_size(V3(2, 2, 2));
    renderer->set_localBounds(bounds);
    Coffer::Save(renderer, S("assets.sav?tag=body"));

    auto* copy = Transil::New<GameObject>(S("Copy"))->AddComponent<SkinnedMeshRenderer>();
    // The copy starts without bones or mesh of its own, so what is found on it afterwards was put
    // there by the load.
    Coffer::LoadInto(S("assets.sav?tag=body"), copy);
    Transil::Array<Transform*>* backBones = copy->get_bones();
    ASSERT_NE(backBones, nullptr);
    ASSERT_EQ(backBones->Length(), 2);
    EXPECT_TRUE(SameValue((*backBones)[1]->get_position(), V3(1, 2, 0)));
    EXPECT_NE((*backBones)[1], (*bones)[1]);  // each bone comes back as a new object
    EXPECT_EQ(copy->get_quality(), SkinQuality::Bone2);
    EXPECT_TRUE(SameValue(copy->get_localBounds().get_center(), V3(0, 1, 0)));
    ASSERT_NE(copy->get_sharedMesh(), nullptr);
    EXPECT_EQ(copy->get_sharedMesh()->get_vertexCount(), 3);
}

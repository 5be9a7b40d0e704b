// The auto-save component on live game objects: its tags, its loads into place, the refused prefixes, the
// outside-driven mode and the single save at quitting.
#include "Packages/SaveFiles/CofferAuto.h"

#include "Packages/SaveFiles/Coffer.h"
#include "Packages/SaveFiles/TestSupport/CofferTestSupport.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace Packages;
using CofferTest::S;
using VexilEngine::GameObject;
using VexilEngine::Vector3;

namespace {

class CofferAutoSave : public CofferTest::CofferEngineTest {};

Vector3 At(float x, float y, float z)
{
    Vector3 v{};
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

CofferAuto* Saver(GameObject* owner)
{
    auto* saver = owner->AddComponent<CofferAuto>();
    saver->saveFile = S("auto/objects.sav");
    saver->savePosition = true;
    saver->saveScale = true;
    return saver;
}

}  // namespace

TEST_F(CofferAutoSave, RecordsLandUnderTheObjectsNameAndLoadIntoPlace)
{
    auto* crate = Transil::New<GameObject>(S("Crate"));
    CofferAuto* saver = Saver(crate);
    crate->get_transform()->set_position(At(1, 2, 3));
    crate->get_transform()->set_localScale(At(2, 2, 2));
    saver->saveBoxCollider = true;
    auto* box = crate->AddComponent<VexilEngine::BoxCollider>();
    box->set_size(At(4, 5, 6));
    saver->Save();
    EXPECT_EQ(Coffer::GetTags(S("auto/objects.sav")),
              (std::vector<std::string>{"Crateboxcollider", "Cratescale", "Crateposition"}));
    // The prefix stays once taken, whatever the object is called later.
    crate->set_name(S("Renamed"));
    saver->Save();
    EXPECT_EQ(saver->uniqueTag->ToUtf8(), "Crate");

    auto* copy = Transil::New<GameObject>(S("Crate"));
    CofferAuto* loader = Saver(copy);
    loader->saveRotation = true;  // no record: left as it is
    loader->saveBoxCollider = true;
    loader->Load();
    EXPECT_TRUE(Same(copy->get_transform()->get_position(), At(1, 2, 3)));
    EXPECT_TRUE(Same(copy->get_transform()->get_localScale(), At(2, 2, 2)));
    auto* added = copy->GetComponent<VexilEngine::BoxCollider>();
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(Same(added->get_size(), At(4, 5, 6)));
}

TEST_F(CofferAutoSave, TheMeshColliderItemSavesAndAddsTheCollider)
{
    auto* hull = Transil::New<GameObject>(S("Hull"));
    CofferAuto* saver = Saver(hull);
    saver->savePosition = false;
    saver->saveScale = false;
    saver->saveMeshCollider = true;
    saver->Save();
    EXPECT_FALSE(FileExists("auto/objects.sav")) << "no collider: nothing stored";
    auto* mesh = Transil::New<VexilEngine::Mesh>();
    auto* vertices = Transil::Array<VexilEngine::Vector3>::New(3);
    (*vertices)[1] = At(1, 0, 0);
    (*vertices)[2] = At(0, 0, 1);
    mesh->set_vertices(vertices);
    auto* triangles = Transil::Array<int32_t>::New(3);
    (*triangles)[1] = 2;
    (*triangles)[2] = 1;
    mesh->set_triangles(triangles);
    hull->AddComponent<VexilEngine::MeshCollider>()->set_sharedMesh(mesh);
    saver->Save();
    EXPECT_EQ(Coffer::GetTags(S("auto/objects.sav")), (std::vector<std::string>{"Hullmeshcollider"}));

    auto* copy = Transil::New<GameObject>(S("Hull"));
    CofferAuto* loader = Saver(copy);
    loader->saveMeshCollider = true;
    loader->Load();
    auto* added = copy->GetComponent<VexilEngine::MeshCollider>();
    ASSERT_NE(added, nullptr);
    ASSERT_NE(added->get_sharedMesh(), nullptr);
    EXPECT_EQ(added->get_sharedMesh()->get_vertexCount(), 3);
    EXPECT_FALSE(added->get_convex());
}

TEST_F(CofferAutoSave, APrefixThatWouldSplitTheParametersIsLoggedAndSkipped)
{
    auto* odd = Transil::New<GameObject>(S("a=b"));
    CofferAuto* saver = Saver(odd);
    LogCapture capture;
    saver->Save();
    saver->Load();
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "holds '?', '&' or '='"), 4);
    EXPECT_FALSE(FileExists("auto/objects.sav"));
}

TEST_F(CofferAutoSave, DrivenFromOutsideItNeitherLoadsNorSavesByItself)
{
    auto* owner = Transil::New<GameObject>(S("Driven"));
    CofferAuto* saver = Saver(owner);
    saver->isPlayMaker = true;
    saver->set_enabled(false);
    EXPECT_FALSE(FileExists("auto/objects.sav"));
    saver->Save();
    EXPECT_EQ(Coffer::GetTags(S("auto/objects.sav")).size(), 2u);
}

TEST_F(CofferAutoSave, QuittingSavesOnceAndTheDisablingAfterItSavesNothing)
{
    auto* owner = Transil::New<GameObject>(S("Quitter"));
    CofferAuto* saver = Saver(owner);
    owner->get_transform()->set_position(At(5, 0, 0));
    saver->OnApplicationQuit();
    std::vector<uint8_t> atQuit = FileBytes("auto/objects.sav");
    EXPECT_FALSE(atQuit.empty());
    owner->get_transform()->set_position(At(9, 9, 9));
    saver->set_enabled(false);
    EXPECT_EQ(FileBytes("auto/objects.sav"), atQuit);
    // Without quitting, disabling saves.
    auto* other = Transil::New<GameObject>(S("Other"));
    CofferAuto* second = Saver(other);
    second->set_enabled(false);
    EXPECT_TRUE(Coffer::Exists(S("auto/objects.sav?tag=Otherposition")));
}

TEST_F(CofferAutoSave, AMeshComesBackIntoAFilterAddedWhenMissing)
{
    auto* crate = Transil::New<GameObject>(S("Crate"));
    auto* mesh = Transil::New<VexilEngine::Mesh>();
    auto* vertices = Transil::Array<Vector3>::New(3);
    (*vertices)[1] = At(1, 0, 0);
    (*vertices)[2] = At(0, 1, 0);
    mesh->set_vertices(vertices);
    crate->AddComponent<VexilEngine::MeshFilter>()->set_sharedMesh(mesh);
    CofferAuto* saver = Saver(crate);
    saver->saveMesh = true;
    saver->Save();
    EXPECT_EQ(Coffer::GetTags(S("auto/objects.sav")),
              (std::vector<std::string>{"Cratemesh", "Cratescale", "Crateposition"}));

    // Without a filter one is added; a filter's own mesh is replaced by the loaded one.
    auto* bare = Transil::New<GameObject>(S("Crate"));
    Saver(bare)->saveMesh = true;
    bare->GetComponent<CofferAuto>()->Load();
    auto* added = bare->GetComponent<VexilEngine::MeshFilter>();
    ASSERT_NE(added, nullptr);
    ASSERT_NE(added->get_sharedMesh(), nullptr);
    EXPECT_EQ(added->get_sharedMesh()->get_vertexCount(), 3);
    VexilEngine::Mesh* first = added->get_sharedMesh();
    bare->GetComponent<CofferAuto>()->Load();
    EXPECT_NE(added->get_sharedMesh(), first);
    EXPECT_EQ(added->get_sharedMesh()->get_vertexCount(), 3);
    // The shared mesh of the first object is an asset of its own: it is still there.
    EXPECT_EQ(mesh->get_vertexCount(), 3);
}

#include "Game/Run/Foes/TestSupport/FoesTestSupport.h"

#include "Game/Run/Board/TileVisuals.h"
#include "Game/Run/Foes/ExplodeBreaky.h"

#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include "Platform/Transil/HashCollections.h"

#include <gtest/gtest.h>

namespace ExplodeBreakyTestsFile {

namespace {

using namespace Game;
using FoesTest::FoesEngineTest;
using VexilEngine::Vector2;
using VexilEngine::Vector3;

class ExplodeBreakyTest : public FoesEngineTest {
protected:
    // A burst of one piece: a three-vertex mesh on a rigid body below the burst's root.
    ExplodeBreaky* MakeBurst(VexilEngine::MeshFilter** filterOut, VexilEngine::Rigidbody** bodyOut)
    {
        VexilEngine::GameObject* root = MakeObject("Burst");
        ExplodeBreaky* burst = root->AddComponent<ExplodeBreaky>();
        VexilEngine::GameObject* piece = MakeObject("Piece");
        piece->get_transform()->set_parent(root->get_transform());
        auto* filter = piece->AddComponent<VexilEngine::MeshFilter>();
        auto* mesh = Transil::New<VexilEngine::Mesh>();
        auto* vertices = Transil::Array<Vector3>::New(3);
        (*vertices)[1] = Vector3{1.0f, 0.0f, 0.0f};
        (*vertices)[2] = Vector3{0.0f, 1.0f, 0.0f};
        mesh->set_vertices(vertices);
        filter->set_mesh(mesh);
        *bodyOut = piece->AddComponent<VexilEngine::Rigidbody>();
        (*bodyOut)->set_useGravity(false);
        burst->subMeshes->Add(filter);
        *filterOut = filter;
        return burst;
    }
    // The board's table: "Tile_Sword" shows as "Sword", whose one piece takes (0.5, 0.25) at every vertex.
    void MakeTable()
    {
        TileInfo* info = MakeObject("TileInfo")->AddComponent<TileInfo>();
        TileInfo::instance = info;
        info->vt = Transil::New<TileNameMap>();
        info->vt->Add(Transil::String::New("Tile_Sword"), Transil::String::New("Sword"));
        auto* set = Transil::New<UVSet>();
        set->theList = Transil::Array<Vector2>::New(3);
        for (int32_t v = 0; v < 3; ++v)
            (*set->theList)[v] = Vector2{0.5f, 0.25f};
        auto* pieces = Transil::New<SubmeshList>();
        pieces->theList->Add(set);
        auto* table = Transil::New<TileUVTable>();
        table->Add(Transil::String::New("Sword"), pieces);
        info->TileUVLookup = Transil::New<TileUVLookupMap>();
        info->TileUVLookup->Add(0, table);
    }
};

// The pieces take the broken picture's coordinates and are found for the burst; it is gone after its lifetime.
TEST_F(ExplodeBreakyTest, DressesThrowsAndExpires)
{
    MakeTable();
    VexilEngine::MeshFilter* filter = nullptr;
    VexilEngine::Rigidbody* body = nullptr;
    ExplodeBreaky* burst = MakeBurst(&filter, &body);
    burst->timeUntilDestroy = 0.5f;
    burst->Splode(Transil::String::New("Tile_Sword"));
    Transil::Array<Vector2>* uv = filter->get_mesh()->get_uv();
    ASSERT_EQ(uv->Length(), 3);
    EXPECT_FLOAT_EQ((*uv)[2].x, 0.5f);
    EXPECT_FLOAT_EQ((*uv)[2].y, 0.25f);
    ASSERT_EQ(burst->children->Length(), 1);
    EXPECT_EQ((*burst->children)[0], body);
    FramesAt60(36);
    EXPECT_FALSE(VexilEngine::Object::op_Implicit(burst));
}

// A picture the table does not know leaves the pieces as they are and still bursts.
TEST_F(ExplodeBreakyTest, UnknownPictureStillBursts)
{
    MakeTable();
    VexilEngine::MeshFilter* filter = nullptr;
    VexilEngine::Rigidbody* body = nullptr;
    ExplodeBreaky* burst = MakeBurst(&filter, &body);
    burst->Splode(Transil::String::New("Tile_Nothing"));
    EXPECT_EQ(filter->get_mesh()->get_uv()->Length(), 0);
    ASSERT_EQ(burst->children->Length(), 1);
}

}  // namespace

}  // namespace ExplodeBreakyTestsFile

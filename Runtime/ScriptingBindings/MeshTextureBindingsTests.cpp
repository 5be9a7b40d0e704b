// Meshes, 2D textures, GL, Graphics, spherical harmonics and gradients as scripts use them: through the script
// classes, whose members reach the engine by their internal calls.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptArray.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Renderers/RendererScene.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingAPI/GUIStyleClasses.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/Transil/ScriptFieldGUIStyle.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/NativeValueWrappers.h"
#include "Runtime/ScriptingAPI/SpriteAPI.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"
#include "Runtime/ScriptingAPI/ValueTypes.h"
#include "Runtime/TextureObjects/Sprite.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/TextureObjects/Texture3D.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"
#include "Platform/Transil/Exception.h"
#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace VexilEngine {
namespace {

// Drives the script classes as a script would and checks the results against the native engine
// objects behind them, which are reached through m_CachedPtr. Bad input is turned down in one of
// two ways, and the tests tell them apart: LogCapture collects what the engine logs while the call
// returns normally, and RaisedText turns a raised script exception into "Type: message" text.
// After a refusal the tests usually read the object again, to show that its earlier data survived.
// Most mesh tests start from the same four-vertex quad, so the counts 4 and 6 stand for
// "unchanged".
class MeshTextureBindingsTest : public BindingsTest {
protected:
    void SetUp() override
    {
        // Before the set-up builds the class registry (each tear-down drops the lifecycles).
        RegisterRuntimeClassLifecycles();
        BindingsTest::SetUp();
        InstallRuntimeHooks();
    }
};

Mesh* NewMesh() { return Transil::New<Mesh>(); }
::Mesh& NativeOf(Mesh* mesh) { return *static_cast<::Mesh*>(mesh->m_CachedPtr); }

// A unit quad in the xy plane, two triangles.
Mesh* QuadMesh()
{
    Mesh* mesh = NewMesh();
    // The positions go in before the triangles, so that the indices 0 to 3 have vertices to refer
    // to. Setting the triangles also computes the bounds, here with centre 0.5 and extents 0.5 in
    // x and y.
    mesh->set_vertices(ArrayOf<Vector3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
    mesh->set_triangles(ArrayOf<int32_t>({0, 2, 1, 1, 2, 3}));
    return mesh;
}

// Only the returned number is used. Callers compare a count taken before with one taken after, so
// objects that were already alive do not disturb the result.
size_t CountObjectsOfClass(int classID) { return FindObjectsOfType(classID, nullptr, false); }

}  // namespace

// Pins the boundary by behaviour: 65535 vertices, the highest number 16 bits hold, still pass and
// 65536 do not. The logged sentence speaks of 65000, so it must be matched as text and not read as
// the limit.
TEST_F(MeshTextureBindingsTest, VertexCountsUpTo65535AreTakenAndMoreAreRefused)
{
    struct Case {
        int32_t count;
        bool taken;
    };
    for (Case c : {Case{65535, true}, Case{65536, false}}) {
        SCOPED_TRACE(c.count);
        // Each case gets its own quad, because a refusal is recognised by the 4 old vertices still
        // being there.
        Mesh* mesh = QuadMesh();
        LogCapture log;
        mesh->set_vertices(Transil::Array<Vector3>::New(c.count));
        const std::string text = log.Stop();
        EXPECT_EQ(mesh->get_vertexCount(), c.taken ? c.count : 4);
        // Compares two booleans, so the accepted count must also leave this message out of the
        // log.
        EXPECT_EQ(
            text.find("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.") != std::string::npos,
            !c.taken);
    }
}

TEST_F(MeshTextureBindingsTest, FewerVerticesThanTheTrianglesUseAreRefusedAndTheSameCountKeepsTheBounds)
{
    Mesh* mesh = QuadMesh();
    {
        LogCapture log;
        // Three vertices leave indices 0 to 2, but the quad's second triangle uses index 3, so the
        // array is refused.
        mesh->set_vertices(ArrayOf<Vector3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
        EXPECT_NE(log.Stop().find("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                                  "referenced by the triangles array."),
                  std::string::npos);
    }
    // Stops the test here on a mismatch, since element 3 of the vertices is read further down.
    ASSERT_EQ(mesh->get_vertexCount(), 4);
    EXPECT_EQ(mesh->get_triangles()->Length(), 6);

    // Four new positions twice as far out: the bounds stay those of the unit quad until recomputed.
    Bounds before = mesh->get_bounds();
    EXPECT_FLOAT_EQ(before.m_Extents.x, 0.5f);
    mesh->set_vertices(ArrayOf<Vector3>({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}}));
    // The positions themselves are replaced at once; only the bounds lag behind.
    EXPECT_FLOAT_EQ(mesh->get_vertices()->Data()[3].x, 2.0f);
    EXPECT_FLOAT_EQ(mesh->get_bounds().m_Extents.x, 0.5f);
    // Handing the mesh its own triangles changes no index but makes it recompute the bounds: x now
    // runs from 0 to 2, which gives extent 1 and centre 1.
    mesh->set_triangles(mesh->get_triangles());
    EXPECT_FLOAT_EQ(mesh->get_bounds().m_Extents.x, 1.0f);
    EXPECT_FLOAT_EQ(mesh->get_bounds().m_Center.y, 1.0f);

    // A different count recomputes them at once.
    mesh->set_vertices(ArrayOf<Vector3>({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}, {8, 0, 0}}));
    // The fifth vertex, at x = 8, belongs to no triangle and still counts: x runs from 0 to 8, so
    // the extent is 4. The four corners alone would give 2.
    EXPECT_FLOAT_EQ(mesh->get_bounds().m_Extents.x, 4.0f);
}

TEST_F(MeshTextureBindingsTest, TrianglesLeaveOneSubMeshAndSubMeshesKeepTheirOwnIndices)
{
    Mesh* mesh = QuadMesh();
    // Raising the count keeps the quad's six indices in submesh 0 and adds submeshes 1 and 2 for
    // the next two calls to fill.
    mesh->set_subMeshCount(3);
    mesh->SetTriangles(ArrayOf<int32_t>({1, 2, 3}), 1);
    mesh->SetTriangles(ArrayOf<int32_t>({0, 1, 2}), 2);
    ASSERT_EQ(mesh->get_subMeshCount(), 3);
    auto* all = mesh->get_triangles();
    // The getter joins the submeshes in order, 6 + 3 + 3 = 12 indices, so element 6 is the first
    // index of submesh 1.
    ASSERT_EQ(all->Length(), 12);
    EXPECT_EQ(all->Data()[6], 1);
    EXPECT_EQ(mesh->GetTriangles(2)->Data()[2], 2);

    {
        LogCapture log;
        // Three bad calls share one capture: a negative count, two indices where triangles need
        // threes, and submesh 3 of a mesh whose last one is 2. The getter still answers an empty
        // array, which can be asked for its length.
        mesh->set_subMeshCount(-1);
        mesh->SetTriangles(ArrayOf<int32_t>({0, 1}), 0);
        EXPECT_EQ(mesh->GetTriangles(3)->Length(), 0);
        const std::string text = log.Stop();
        EXPECT_NE(text.find("subMeshCount can't be set to negative value"), std::string::npos);
        EXPECT_NE(text.find("must be a multiple of 3"), std::string::npos);
        EXPECT_NE(text.find("Failed getting triangles. Submesh index is out of bounds."), std::string::npos);
    }
    // None of the refused calls changed the mesh: there are still three submeshes, and the first
    // holds its six indices.
    EXPECT_EQ(mesh->get_subMeshCount(), 3);
    EXPECT_EQ(mesh->GetTriangles(0)->Length(), 6);

    // Setting the triangles of the whole mesh replaces all submeshes, so the indices given to 1
    // and 2 are gone along with the count of 3.
    mesh->set_triangles(ArrayOf<int32_t>({3, 2, 1}));
    EXPECT_EQ(mesh->get_subMeshCount(), 1);
    EXPECT_EQ(mesh->get_triangles()->Length(), 3);
    EXPECT_EQ(mesh->get_triangles()->Data()[0], 3);
}

TEST_F(MeshTextureBindingsTest, ChannelsRoundTripAndRefuseArraysOfAnotherLength)
{
    Mesh* mesh = QuadMesh();
    // In each channel the last vertex has a value of its own, so reading element 3 back shows that
    // the whole array crossed in order and that no channel landed in another.
    mesh->set_uv(ArrayOf<Vector2>({{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    mesh->set_uv2(ArrayOf<Vector2>({{0.5f, 0}, {1, 0}, {0, 1}, {1, 0.25f}}));
    mesh->set_colors32(ArrayOf<Color32>({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {1, 2, 3, 4}}));
    mesh->set_normals(ArrayOf<Vector3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}}));
    mesh->set_tangents(ArrayOf<Vector4>({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, -1}}));
    EXPECT_FLOAT_EQ(mesh->get_uv()->Data()[3].y, 1.0f);
    EXPECT_FLOAT_EQ(mesh->get_uv2()->Data()[3].y, 0.25f);
    EXPECT_EQ(mesh->get_colors32()->Data()[3].b, 3);
    EXPECT_FLOAT_EQ(mesh->get_normals()->Data()[3].y, 1.0f);
    EXPECT_FLOAT_EQ(mesh->get_tangents()->Data()[3].w, -1.0f);

    {
        LogCapture log;
        // Three entries for four vertices. The 9s would show up in the check below if part of the
        // array had been copied.
        mesh->set_uv(ArrayOf<Vector2>({{9, 9}, {9, 9}, {9, 9}}));
        EXPECT_NE(log.Stop().find("Mesh.uv is out of bounds. The supplied array needs to be the same size as the "
                                  "Mesh.vertices array."),
                  std::string::npos);
    }
    EXPECT_FLOAT_EQ(mesh->get_uv()->Data()[0].x, 0.0f);
    // Null is not an error here: it removes the channel, which then reads as an empty array, and
    // leaves the second UV set alone.
    mesh->set_uv(nullptr);
    EXPECT_EQ(mesh->get_uv()->Length(), 0);
    EXPECT_EQ(mesh->get_uv2()->Length(), 4);

    // Skin data: one weight per vertex, crossing as the engine's influences.
    BoneWeight weight{0.75f, 0.25f, 0, 0, 2, 1, 0, 0};
    mesh->set_boneWeights(ArrayOf<BoneWeight>({weight, weight, weight, weight}));
    ASSERT_EQ(mesh->get_boneWeights()->Length(), 4);
    EXPECT_EQ(mesh->get_boneWeights()->Data()[2].m_BoneIndex0, 2);
    // Reads the engine's own skin data: the second weight of vertex 1 must be the 0.25 that the
    // script struct carries as its second weight.
    EXPECT_EQ(NativeOf(mesh).GetSharedMeshData().skin[1].weight[1], 0.25f);
    {
        LogCapture log;
        mesh->set_boneWeights(ArrayOf<BoneWeight>({weight}));
        EXPECT_NE(log.Stop().find("Mesh.boneWeights is out of bounds."), std::string::npos);
    }
    EXPECT_EQ(mesh->get_boneWeights()->Length(), 4);

    // Clearing leaves a mesh with no vertices but one submesh, not zero.
    mesh->Clear();
    EXPECT_EQ(mesh->get_vertexCount(), 0);
    EXPECT_EQ(mesh->get_subMeshCount(), 1);
    EXPECT_EQ(mesh->get_vertices()->Length(), 0);
}

TEST_F(MeshTextureBindingsTest, UnreadableMeshesRefuseScriptAccessByName)
{
    Mesh* mesh = QuadMesh();
    mesh->set_name(Transil::String::New("Rock"));
    // The flag is switched off on the native mesh after the quad is filled, so there is real data
    // that the calls below must hold back.
    NativeOf(mesh).SetIsReadable(false);
    struct Case {
        const char* message;
        std::function<int32_t()> access;  // the length of what a getter answers; -1 for setters
    };
    // The calls sit in lambdas so that each one runs inside its own log capture in the loop. The
    // message differs by kind: properties are refused as "access", methods as "call" with the
    // method's name.
    const Case kCases[] = {
        {"Not allowed to access vertices on mesh 'Rock'", [&] { return mesh->get_vertices()->Length(); }},
        {"Not allowed to access vertices on mesh 'Rock'",
         [&] {
             mesh->set_vertices(ArrayOf<Vector3>({{0, 0, 0}}));
             return -1;
         }},
        {"Not allowed to access uv on mesh 'Rock'", [&] { return mesh->get_uv()->Length(); }},
        {"Not allowed to access colors on mesh 'Rock'", [&] { return mesh->get_colors32()->Length(); }},
        {"Not allowed to access triangles on mesh 'Rock'", [&] { return mesh->get_triangles()->Length(); }},
        {"Not allowed to call GetTriangles() on mesh 'Rock'", [&] { return mesh->GetTriangles(0)->Length(); }},
        {"Not allowed to call RecalculateBounds() on mesh 'Rock'",
         [&] {
             mesh->RecalculateBounds();
             return -1;
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.message);
        LogCapture log;
        const int32_t length = c.access();
        EXPECT_NE(log.Stop().find(c.message), std::string::npos);
        // Only getters have a length to check. Theirs must be 0: a refused getter answers an empty
        // array, not null.
        if (length != -1) {
            EXPECT_EQ(length, 0);
        }
    }
    // Readable again, the mesh shows its 4 vertices and 6 indices, so the refused one-vertex
    // assignment changed nothing.
    NativeOf(mesh).SetIsReadable(true);
    EXPECT_EQ(mesh->get_vertexCount(), 4);
    EXPECT_EQ(mesh->get_triangles()->Length(), 6);
}

TEST_F(MeshTextureBindingsTest, BoneWeightEqualityToleratesTinyWeightDifferencesAndEqualsDoesNot)
{
    BoneWeight a{0.5f, 0.5f, 0, 0, 1, 2, 0, 0};
    BoneWeight nudged = a;
    // A step of 1e-6 is large enough to change a float near 0.5, so the two values really differ.
    // The operator lets that pass, while Equals compares exactly.
    nudged.m_Weight0 += 1e-6f;
    EXPECT_TRUE(BoneWeight::op_Equality(a, nudged));
    EXPECT_FALSE(a.Equals(Transil::BoxValue(nudged)));
    EXPECT_TRUE(a.Equals(Transil::BoxValue(a)));
    // The boxed value begins with the same four floats but is of another type, and the type alone
    // makes it unequal.
    EXPECT_FALSE(a.Equals(Transil::BoxValue(Vector4{0.5f, 0.5f, 0, 0})));
    BoneWeight otherBone = a;
    // Bone 3 has weight 0 and so no influence, yet its index still takes part in the comparison.
    otherBone.m_BoneIndex3 = 1;
    EXPECT_TRUE(BoneWeight::op_Inequality(a, otherBone));

    BoneWeight copy = a;
    EXPECT_EQ(a.GetHashCode(), copy.GetHashCode());
    BoneWeight swapped = a;
    // The same numbers in another order must hash differently, so the hash may not simply combine
    // the fields symmetrically.
    std::swap(swapped.m_BoneIndex0, swapped.m_BoneIndex1);
    EXPECT_NE(a.GetHashCode(), swapped.GetHashCode());
}

TEST_F(MeshTextureBindingsTest, TexturesAreMadeWithTheirDefaultsOrNotAtAll)
{
    auto* texture = Transil::New<Texture2D>(64, 32);
    auto& native = *static_cast<::Texture2D*>(texture->m_CachedPtr);
    EXPECT_EQ(native.GetTextureFormat(), kTexFormatARGB32);
    // The default constructor makes a full mip chain: 64, 32, 16, 8, 4, 2 and 1 on the longer side
    // are 7 levels.
    EXPECT_EQ(native.DataMipCount(), 7);
    EXPECT_EQ(native.GetColorSpace(), kTexColorSpaceSRGB);
    EXPECT_EQ(texture->get_width(), 64);
    EXPECT_EQ(texture->get_height(), 32);
    EXPECT_FLOAT_EQ(texture->get_texelSize().y, 1.0f / 32);
    // The size can be read but not assigned: the setter raises instead of resizing.
    EXPECT_EQ(RaisedText([&] { texture->set_width(8); }), "System.Exception: not implemented");
    texture->set_filterMode(0);
    texture->set_wrapMode(1);
    EXPECT_EQ(native.GetSettings().m_FilterMode, 0);
    EXPECT_EQ(texture->get_wrapMode(), 1);

    // The last argument asks for linear colour; without it the texture above came out as sRGB.
    auto* linear = Transil::New<Texture2D>(4, 4, 4, false, true);
    EXPECT_EQ(static_cast<::Texture2D*>(linear->m_CachedPtr)->GetColorSpace(), kTexColorSpaceLinear);

    const size_t before = CountObjectsOfClass(::Texture2D::GetClassIDStatic());
    struct Case {
        int32_t width, height, format;
    };
    // Three separate reasons for refusal: a negative width, a width that is too large, and a
    // format number that is not accepted.
    for (Case c : {Case{-1, 4, 5}, Case{20000, 4, 5}, Case{4, 4, 999}}) {
        SCOPED_TRACE(c.width);
        // The object is allocated without running a constructor, and Ctor is called by hand. That
        // keeps a pointer to it after the constructor raises, so its m_CachedPtr can be checked.
        auto* refused = static_cast<Texture2D*>(Transil::NewObject(Texture2D::StaticClass()));
        LogCapture log;
        EXPECT_EQ(RaisedText([&] { refused->Ctor(c.width, c.height, c.format, true); }),
                  "VexilEngine.VexilException: Failed to create texture because of invalid parameters.");
        log.Stop();
        EXPECT_EQ(refused->m_CachedPtr, nullptr);
    }
    // Counting native textures shows that a failed constructor leaves none behind, which the null
    // pointer alone would not prove.
    EXPECT_EQ(CountObjectsOfClass(::Texture2D::GetClassIDStatic()), before);

    // The same for volumes.
    auto* volume = Transil::New<Texture3D>(4, 4, 2, 5, false);
    EXPECT_EQ(static_cast<::Texture3D*>(volume->m_CachedPtr)->GetDepth(), 2);
    // 4 x 4 x 2 voxels need 32 colours.
    volume->SetPixels(ArrayOf(std::vector<Color>(32, Color{1, 0, 0, 1})));
    volume->Apply();
    const size_t volumes = CountObjectsOfClass(::Texture3D::GetClassIDStatic());
    auto* refusedVolume = static_cast<Texture3D*>(Transil::NewObject(Texture3D::StaticClass()));
    LogCapture log;
    EXPECT_EQ(RaisedText([&] { refusedVolume->Ctor(4, -4, 2, 5, false); }),
              "VexilEngine.VexilException: Failed to create texture because of invalid parameters.");
    log.Stop();
    EXPECT_EQ(CountObjectsOfClass(::Texture3D::GetClassIDStatic()), volumes);
}

TEST_F(MeshTextureBindingsTest, PixelsRoundTripPerMipLevelAndUnreadableTexturesRaise)
{
    auto* texture = Transil::New<Texture2D>(4, 2, 5, false);
    std::vector<Color32> pixels;
    // The values stay within a byte: for the last pixel, i = 7, red is 210 and alpha 207.
    for (uint8_t i = 0; i < 8; ++i)
        pixels.push_back(Color32{uint8_t(i * 30), uint8_t(255 - i), uint8_t(i), uint8_t(200 + i)});
    texture->SetPixels32(ArrayOf(pixels));
    texture->Apply();
    auto* back = texture->GetPixels32();
    ASSERT_EQ(back->Length(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(back->Data()[i].r, pixels[size_t(i)].r);
        EXPECT_EQ(back->Data()[i].a, pixels[size_t(i)].a);
    }
    EXPECT_EQ(texture->GetPixels(1, 0, 2, 1)->Length(), 2);
    // The rectangle starts at x = 1, so its first colour is pixel 1, whose red is 30.
    EXPECT_NEAR(texture->GetPixels(1, 0, 2, 1)->Data()[0].r, 30 / 255.0f, 1e-6f);
    // A rectangle outside the level is refused before any array is sized by it: huge, negative and overflowing
    // requests log why and give an empty array.
    struct Refused {
        int32_t x, y, width, height;
        const char* logged;
    };
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits, and INT32_MAX + 2 wraps to a negative
    // number. The limits therefore have to be checked without trusting such sums or products. The
    // first message compares with 2, the texture's height, although the width is too large as
    // well.
    const Refused kRefused[] = {
        {0, 0, 65536, 65536, "Texture rectangle is out of bounds (0 + 65536 > 2)"},
        {0, 0, INT32_MAX, INT32_MAX, "out of bounds"},
        {0, 0, -1, 2, "Width and height must be positive"},
        {0, 0, 2, INT32_MIN, "Width and height must be positive"},
        {-2, 0, 2, 1, "Texture rectangle is out of bounds (-2 < 0)"},
        {3, 1, 2, 1, "Texture rectangle is out of bounds (3 + 2 > 4)"},
        {INT32_MAX, 0, 2, 1, "out of bounds"},
    };
    for (const Refused& r : kRefused) {
        SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                     std::to_string(r.height));
        LogCapture log;
        Transil::Array<Color>* refused = texture->GetPixels(r.x, r.y, r.width, r.height);
        // A refusal answers an empty array and not null, so a script may read its length.
        ASSERT_NE(refused, nullptr);
        EXPECT_EQ(refused->Length(), 0);
        EXPECT_NE(log.Stop().find(r.logged), std::string::npos);
    }
    // A width of 0 asks for no pixels and gives an empty array, even though the height of 5
    // exceeds the texture's 2.
    EXPECT_EQ(texture->GetPixels(0, 0, 0, 5)->Length(), 0);

    // Level 3 of 64 x 32 is 8 x 4; the level sizes of a 4 x 4 texture stop at 1.
    auto* mipped = Transil::New<Texture2D>(64, 32);
    EXPECT_EQ(mipped->GetPixels(3)->Length(), 32);
    mipped->SetPixels(ArrayOf(std::vector<Color>(32, Color{1, 0, 0, 1})), 3);
    EXPECT_EQ(mipped->GetPixels32(3)->Data()[31].r, 255);
    auto* small = Transil::New<Texture2D>(4, 4);
    // A 4 x 4 texture has levels 0 to 2, so level 3 lies past its chain. GetPixels still answers
    // one colour, while GetPixels32 logs the problem and answers null; callers of the two need
    // different checks.
    EXPECT_EQ(small->GetPixels(3)->Length(), 1);
    {
        LogCapture log;
        EXPECT_EQ(small->GetPixels32(3), nullptr);
        EXPECT_NE(log.Stop().find("GetPixels32 failed: invalid miplevel, must be between 0 and 3"), std::string::npos);
    }

    // A PNG of the texture decodes back into another one of its size and pixels; bytes that do not decode load
    // the engine's 8 x 8 placeholder.
    auto* png = texture->EncodeToPNG();
    ASSERT_NE(png, nullptr);
    // Starts at 1 x 1 to show that loading an image resizes the texture.
    auto* loaded = Transil::New<Texture2D>(1, 1);
    EXPECT_TRUE(loaded->LoadImage(png));
    EXPECT_EQ(loaded->get_width(), 4);
    // Pixel 5 lies in the second row and has green 250. With the rows flipped, pixel 1 would be
    // found there, with green 254.
    EXPECT_EQ(loaded->GetPixels32()->Data()[5].g, pixels[5].g);
    bool garbageLoaded;
    {
        LogCapture log;
        garbageLoaded = loaded->LoadImage(ArrayOf<uint8_t>({1, 2, 3}));
        log.Stop();
    }
    // The result is true even for bytes that are no image, so it cannot tell whether decoding
    // worked; here the width of 8 does.
    EXPECT_TRUE(garbageLoaded);
    EXPECT_EQ(loaded->get_width(), 8);

    texture->set_name(Transil::String::New("Sky"));
    // The second argument gives up the script-readable copy, so this has to come after all other
    // reads of the texture.
    texture->Apply(false, true);
    EXPECT_EQ(RaisedText([&] { texture->GetPixels32(); }),
              "VexilEngine.VexilException: Texture 'Sky' is not readable, the texture memory can not be accessed from "
              "scripts. You can make the texture readable in the Texture Import Settings.");
    // rfind with start 0 can match only at the very beginning, which makes this a prefix test:
    // writing raises the same kind of error as reading.
    EXPECT_EQ(
        RaisedText([&] { texture->SetPixel(0, 0, Color{}); }).rfind("VexilEngine.VexilException: Texture 'Sky'", 0),
        0u);
}

TEST_F(MeshTextureBindingsTest, GLBeginTakesOnlyItsFourModes)
{
    // Of the numbers 0 to 8, only 1, 4, 5 and 7 are absent from this list; those are the modes
    // that are accepted.
    for (int32_t mode : {0, 2, 3, 6, 8, -1}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(RaisedText([&] { GL::Begin(mode); }), "VexilEngine.VexilException: Invalid mode for GL.Begin");
    }
}

TEST_F(MeshTextureBindingsTest, DrawMeshHandsTheMeshToEveryCameraForOneFrame)
{
    Mesh* mesh = QuadMesh();
    IntermediateRendererList& scene = GetRendererScene().GetIntermediateRenderers();
    // The scene may already hold renderers. The new one is expected at the end, so the old count
    // is also its index.
    const size_t before = scene.GetCount();
    Matrix4x4 matrix = Matrix4x4::get_identity();
    matrix.m03 = 5.0f;
    Graphics::DrawMesh(mesh, matrix, nullptr, 3);
    ASSERT_EQ(scene.GetCount(), before + 1);
    // The fourth column moves the mesh by 5 in x, and the quad's own centre is at 0.5, which makes
    // 5.5 in world space.
    EXPECT_FLOAT_EQ(scene.GetBounds()[before].m_Center.x, 5.5f);
    EXPECT_EQ(RaisedText([] { Graphics::DrawMesh(nullptr, Matrix4x4::get_identity(), nullptr, 0); }),
              "System.NullReferenceException: ");
    scene.Clear(before);
}

TEST_F(MeshTextureBindingsTest, BlitsWithoutAMaterialOrOffsetsAreLoggedAndDrawNothing)
{
    auto* source = Transil::New<Texture2D>(4, 4);
    struct Case {
        const char* message;
        std::function<void()> blit;
    };
    // A missing material is only logged, so the call returns to the script, whereas the null write
    // target below raises an exception.
    const Case kCases[] = {
        {"Graphics.Blit: material is null", [&] { Graphics::Blit(source, nullptr, nullptr); }},
        {"Graphics.BlitMultiTap: material is null",
         [&] { Graphics::BlitMultiTap(source, nullptr, nullptr, Transil::Array<Vector2>::New(2)); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.message);
        LogCapture log;
        c.blit();
        EXPECT_NE(log.Stop().find(c.message), std::string::npos);
    }
    EXPECT_EQ(RaisedText([] { Graphics::SetRandomWriteTarget(0, nullptr); }), "System.NullReferenceException: GetRef");
}

TEST_F(MeshTextureBindingsTest, ScreenReadsTheScreenManagerAndGizmosForgetWhatTheyAreGiven)
{
    ScreenManager screen;
    SetScreenManager(&screen);
    screen.SetSize(320, 480);
    EXPECT_EQ(Screen::get_width(), 320);
    EXPECT_EQ(Screen::get_height(), 480);
    EXPECT_EQ(Screen::get_currentResolution().m_Width, screen.GetCurrentResolution().width);
    EXPECT_EQ(Screen::get_resolutions()->Length(), int32_t(screen.GetResolutions().size()));
    // With a screen manager the call is recorded as a request. No refresh rate is passed, and it
    // is stored as 0.
    Screen::SetResolution(1024, 768, false);
    const ::Resolution requested = screen.GetRequestedResolutionField();
    EXPECT_EQ(requested.width, 1024);
    EXPECT_EQ(requested.height, 768);
    EXPECT_EQ(requested.refreshRate, 0);
    // The manager is a local of this test, so the global pointer has to be dropped before it goes
    // out of scope. The second half also relies on there being none.
    SetScreenManager(nullptr);

    // Without a screen manager (the headless player) the screen is the hooks' size, of unknown dots per inch.
    EXPECT_EQ(Screen::get_width(), GetPlayerScreenHooks().screenWidth());
    EXPECT_EQ(Screen::get_height(), GetPlayerScreenHooks().screenHeight());
    EXPECT_EQ(Screen::get_dpi(), 0.0f);
    EXPECT_FALSE(Screen::get_fullScreen());
    EXPECT_EQ(Screen::get_resolutions()->Length(), 0);
    Screen::SetResolution(1024, 768, false);

    Gizmos::set_color(Color{1, 0, 0, 1});
    Gizmos::DrawLine(Vector3{0, 0, 0}, Vector3{1, 1, 1});
    const Color color = Gizmos::get_color();
    // The colour set above is red, with green 0. Reading green as 1 shows that the assignment was
    // not kept.
    EXPECT_EQ(color.g, 1.0f);
    EXPECT_EQ(color.a, 1.0f);
}

TEST_F(MeshTextureBindingsTest, SpritesAreMadeFromLiveTexturesAndReportTheirGeometry)
{
    auto* texture = Transil::New<Texture2D>(64, 64);
    Rect rect{8, 8, 32, 16};
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border{10, 5, 20, 15};
    Sprite* sprite = Sprite::INTERNAL_CALL_Create(texture, &rect, &pivot, 16.0f, 0, 0, &border);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->get_texture(), texture);
    EXPECT_EQ(sprite->get_pixelsPerUnit(), 16.0f);
    EXPECT_EQ(sprite->get_rect().m_Width, 32.0f);
    EXPECT_EQ(sprite->get_border().z, 20.0f);
    EXPECT_FLOAT_EQ(sprite->get_bounds().m_Extents.x, 1.0f);  // 32 pixels at 16 per unit, around the pivot
    // The smallest size is the borders alone: 10 + 20 = 30 across and 5 + 15 = 20 up.
    const Vector2 minSize = Sprites::DataUtility::GetMinSize(sprite);
    EXPECT_EQ(minSize.x, 30.0f);
    EXPECT_EQ(minSize.y, 20.0f);
    const Vector4 outer = Sprites::DataUtility::GetOuterUV(sprite);
    // The outer rectangle is the sprite's own, divided by the texture size: it starts at 8 and its
    // top is 8 + 16 = 24 of 64. The inner one is moved in by the border, so its left edge is 8 +
    // 10 = 18.
    EXPECT_FLOAT_EQ(outer.x, 8.0f / 64);
    EXPECT_FLOAT_EQ(outer.w, 24.0f / 64);
    EXPECT_FLOAT_EQ(Sprites::DataUtility::GetInnerUV(sprite).x, 18.0f / 64);
    EXPECT_EQ(sprite->get_textureRect().m_XMin, 8.0f);

    // Packed tightly into an atlas, the sprite has no rectangle of its own there.
    auto& native = *static_cast<::Sprite*>(sprite->m_CachedPtr);
    // Sets the flag straight on the native render data, which spares the test from building an
    // atlas.
    native.GetRenderData().settingsRaw |= SpriteRenderData::kSettingPacked;
    EXPECT_EQ(RaisedText([&] { sprite->get_textureRect(); }),
              "VexilEngine.VexilException: Sprite is not rectangle-packed. TextureRect is invalid.");

    EXPECT_EQ(Sprite::Create(nullptr, rect, pivot, 100.0f), nullptr);
    Object::DestroyImmediate(texture);
    // The script object still exists after its native texture is destroyed, but it counts as
    // missing, just like the null above. This comes last because the sprite made earlier used that
    // texture.
    EXPECT_EQ(Sprite::Create(texture, rect, pivot, 100.0f), nullptr);
}

TEST_F(MeshTextureBindingsTest, SphericalHarmonicsIndexByFlatIndexAndCompareCoefficientWise)
{
    Rendering::SphericalHarmonicsL2 sh{};
    sh.Clear();
    sh.AddAmbientLight(Color{0.5f, 0.25f, 0.125f, 1});
    // Channel and coefficient form the index rgb * 9 + coefficient, so ambient red, green and blue
    // land at 0, 9 and 18.
    EXPECT_EQ(sh.get_Item(0, 0), 0.5f);
    EXPECT_EQ(sh.get_Item(1, 0), 0.25f);
    EXPECT_EQ(sh.get_Item(0, 9), 0.25f);  // only the flat index counts
    EXPECT_EQ(sh.get_Item(2, 0), 0.125f);
    // A negative coefficient is fine as long as the sum is in range: 2 * 9 - 1 = 17, the last
    // green coefficient.
    sh.set_Item(2, -1, 7.0f);
    EXPECT_EQ(sh.shg8, 7.0f);
    // The flat indices are 27, -1 and 27, just outside the valid 0 to 26 on both sides.
    for (std::pair<int32_t, int32_t> index : {std::pair{3, 0}, std::pair{0, -1}, std::pair{0, 27}}) {
        const int32_t rgb = index.first, coefficient = index.second;
        SCOPED_TRACE(rgb * 9 + coefficient);
        EXPECT_EQ(RaisedText([&] { sh.get_Item(rgb, coefficient); }),
                  "System.IndexOutOfRangeException: Invalid index!");
        EXPECT_EQ(RaisedText([&] { sh.set_Item(rgb, coefficient, 1.0f); }),
                  "System.IndexOutOfRangeException: Invalid index!");
    }

    Rendering::SphericalHarmonicsL2 copy = sh;
    EXPECT_TRUE(Rendering::SphericalHarmonicsL2::op_Equality(sh, copy));
    EXPECT_TRUE(sh.Equals(Transil::BoxValue(copy)));
    EXPECT_EQ(sh.GetHashCode(), copy.GetHashCode());
    // NaN differs from itself, so a value holding one may not equal even its own copy. A
    // comparison by bytes or by address would get this wrong.
    copy.shb8 = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Rendering::SphericalHarmonicsL2::op_Equality(copy, copy));
    EXPECT_FALSE(copy.Equals(Transil::BoxValue(copy)));
    EXPECT_FALSE(sh.Equals(Transil::BoxValue(Color{})));

    // Doubling a float is exact, so the sum and both products can be compared without a tolerance.
    auto doubled = Rendering::SphericalHarmonicsL2::op_Addition(sh, sh);
    EXPECT_TRUE(
        Rendering::SphericalHarmonicsL2::op_Equality(doubled, Rendering::SphericalHarmonicsL2::op_Multiply(sh, 2)));
    EXPECT_TRUE(Rendering::SphericalHarmonicsL2::op_Equality(
        doubled, Rendering::SphericalHarmonicsL2::op_MultiplyScalarFirst(2, sh)));

    // The script doubles the intensity before the engine projects the light.
    Rendering::SphericalHarmonicsL2 scripted{}, direct{};
    Vector3 up{0, 1, 0};
    Color red{1, 0, 0, 1};
    // Intensity 0.5 doubled is 1, so the light passed on is plain red, the same as in the direct
    // call below.
    scripted.AddDirectionalLight(up, red, 0.5f);
    Rendering::SphericalHarmonicsL2::AddDirectionalLightInternal(&up, &red, &direct);
    EXPECT_TRUE(Rendering::SphericalHarmonicsL2::op_Equality(scripted, direct));
}

TEST_F(MeshTextureBindingsTest, GradientsKeepTheirKeysWhenTooManyAreGiven)
{
    auto* gradient = Transil::New<Gradient>();
    Color white = gradient->Evaluate(0.7f);
    EXPECT_EQ(white.r, 1.0f);
    EXPECT_EQ(white.a, 1.0f);
    LogCapture log;
    // Nine black colour keys exceed the limit of 8, while the two alpha keys are valid by
    // themselves.
    gradient->SetKeys(ArrayOf(std::vector<GradientColorKey>(9, GradientColorKey{Color{0, 0, 0, 1}, 0.5f})),
                      ArrayOf(std::vector<GradientAlphaKey>{{1, 0}, {1, 1}}));
    EXPECT_NE(log.Stop().find("Max number of color keys is 8 (given 9)"), std::string::npos);
    // The gradient still has the two colour keys it was made with, and green evaluates to 1 where
    // the black keys would have given 0.
    EXPECT_EQ(gradient->get_colorKeys()->Length(), 2);
    EXPECT_EQ(gradient->Evaluate(0.5f).g, 1.0f);
}

TEST_F(MeshTextureBindingsTest, StyleStatesCarryTheirBackgroundInTheStylesRecord)
{
    GUIStyle* style = Transil::New<GUIStyle>();
    auto* texture = Transil::New<Texture2D>(int32_t(4), int32_t(4));
    EXPECT_EQ(style->get_normal()->get_background(), nullptr);
    style->get_normal()->set_background(texture);
    // The native record stores the texture's instance ID, not a pointer. The getter turns the ID
    // back into the same script object, and 0 stands for no background.
    EXPECT_EQ(style->Native().m_Normal.background, texture->GetInstanceID());
    EXPECT_EQ(style->get_normal()->get_background(), texture);
    style->get_normal()->set_background(nullptr);
    EXPECT_EQ(style->Native().m_Normal.background, 0);
}

}  // namespace VexilEngine

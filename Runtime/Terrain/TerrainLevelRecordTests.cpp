// The levels of detail two neighbouring terrains draw for a camera along a fixed path, held against a kept record:
// every frame, each terrain's level-0 cells with the level and the edge mask of the patch drawn over them.
// The path moves the camera over both terrains and across their seam, stops, turns on the spot and changes the
// field of view, so the record holds the screen-space error choice, the stitching that splits coarse patches
// beside fine ones (across the seam too), the masks that stitch the edges left, the kept selection of a still
// camera, and that turning changes nothing. Any change to one of them changes the record.
// VEXIL_WRITE_TEST_REFERENCES=1 writes TestData/TerrainLevelsAlongAPath.txt instead of comparing (never under CI): a
// change that means to alter the levels rewrites it and says why in its commit.
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TimeManagerHooks.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/TestSupport/GameObjectTestSupport.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestModule.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TestSupport/TerrainDataFixture.h"
#include "Runtime/Terrain/TestSupport/TerrainTestModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLevels = 4;                                      // 257 x 257 samples, 16 x 16 level-0 patches
constexpr int kCells = 1 << kLevels;                            // level-0 patches per side
constexpr int kSide = Vexil::Heightmap::kPatchSize << kLevels;  // 256 grid cells per side

SInt32 s_RecordFrame = 0;
SInt32 RecordFrame() { return s_RecordFrame; }

// A triangle wave of the period and amplitude, in whole numbers: the heights are the same on every machine and
// compiler, so only the code under test can change the record.
int Triangle(int v, int period, int amplitude)
{
    const int half = period / 2;
    return amplitude * std::abs(v % period - half) / half;
}

// Broad hills over both terrains, continuous across their seam (x is the world's), with finer ripples everywhere and
// a rough strip on the right terrain, so that the patches' errors differ from place to place.
SInt16 RecordHeight(int worldX, int y)
{
    int h = 6000 + Triangle(worldX + 1000, 160, 9000) + Triangle(y + 1000, 96, 7000) +
            Triangle(worldX + 2 * y + 1000, 24, 2500) + Triangle(3 * worldX - y + 1000, 10, 600);
    if (worldX > 340 && worldX < 420)
        h += ((worldX * 37) ^ (y * 91)) % 3000;
    return SInt16(std::min(h, 32766));
}

// One frame of the path: where the camera stands, its turn about the vertical (degrees) and its field of view.
struct PathFrame {
    Vector3f position;
    float yaw;
    float fieldOfView;
};

const PathFrame kPath[] = {
    {Vector3f(256, 900, 128), 0, 60},    // high over the seam: coarse everywhere
    {Vector3f(40, 60, 60), 45, 60},      // low over the left terrain's corner
    {Vector3f(110, 35, 90), 60, 60},     // moving right and in
    {Vector3f(190, 25, 120), 75, 60},    //
    {Vector3f(250, 20, 130), 90, 60},    // beside the seam
    {Vector3f(262, 20, 130), 90, 60},    // over the right terrain, just past it
    {Vector3f(262, 20, 130), 90, 60},    // still: the kept selection
    {Vector3f(262, 20, 130), 180, 60},   // turning on the spot
    {Vector3f(262, 20, 130), 300, 60},   //
    {Vector3f(262, 20, 130), 300, 25},   // zooming in: finer
    {Vector3f(262, 20, 130), 300, 100},  // zooming out: coarser
    {Vector3f(330, 40, 170), 300, 40},   // over the rough strip
    {Vector3f(380, 30, 210), 320, 40},   //
    {Vector3f(460, 80, 240), 0, 70},     // out over the right terrain's far corner
    {Vector3f(200, 50, -40), 10, 70},    // off the terrains, looking back at them
};

class TerrainLevelRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Engine.Start({Module::Objects, Module::Textures, Module::TextureObjects, Module::Meshes, Module::ShaderAssets,
                        Module::Rendering, Module::TerrainModule});
        s_RecordFrame = 0;
        SetTimeManagerHooks({.frameCount = &RecordFrame});
    }
    void TearDown() override
    {
        for (Vexil::GameObject* gameObject : m_Made)
            ObjectTest::DeleteGameObjectWithComponents(*gameObject);
        for (Object* object : m_Assets)
            DeleteObject(object);
        ResetTimeManagerHooks();
        m_Engine.Stop();
    }
    Vexil::Terrain& MakeTerrain(int column)
    {
        auto* data = ObjectTest::MakeObject<Vexil::TerrainData>();
        data->Reset();
        TerrainTest::TerrainDataShape shape;
        shape.levels = kLevels;
        shape.scale = Vector3f(1, 120, 1);
        shape.splats = 0;  // no textures: the levels only
        shape.height = [column](int x, int y) { return RecordHeight(x + column * kSide, y); };
        TerrainTest::FillTerrainData(*data, shape);
        m_Assets.push_back(data);
        Vexil::GameObject& gameObject = RenderingTest::MakeTransformObject(m_Made);
        gameObject.GetTransformPtr()->SetLocalPosition(Vector3f(float(column * kSide), 0, 0));
        auto* terrain = ObjectTest::MakeObject<Vexil::Terrain>();
        terrain->Reset();
        terrain->SetTerrainData(data);
        terrain->m_HeightmapPixelError = 1.0f;
        gameObject.AddComponentInternal(terrain);
        gameObject.Activate();
        return *terrain;
    }

    EngineTestScope m_Engine;
    std::vector<Vexil::GameObject*> m_Made;
    std::vector<Object*> m_Assets;
};

// The patch drawn over each level-0 cell of both terrains, the left's columns first: its level and edge mask, -1
// where none is. Two patches over one cell is a failure (the drawn patches tile the terrains).
struct DrawnCells {
    static constexpr int kColumns = 2 * kCells;
    int level[kColumns][kCells];
    int mask[kColumns][kCells];

    DrawnCells(const Vexil::TerrainRenderer* const (&renderers)[2], const std::string& what)
    {
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kCells; ++y)
                level[x][y] = mask[x][y] = -1;
        for (int side = 0; side < 2; ++side) {
            std::vector<const Vexil::TerrainPatch*> drawn;
            renderers[side]->CollectDrawnPatches(drawn);
            for (const Vexil::TerrainPatch* patch : drawn) {
                const int span = 1 << patch->level;
                for (int y = patch->y * span; y < (patch->y + 1) * span; ++y)
                    for (int x = patch->x * span; x < (patch->x + 1) * span; ++x) {
                        const int column = side * kCells + x;
                        EXPECT_EQ(level[column][y], -1) << what << ": cell " << column << "," << y << " drawn twice";
                        level[column][y] = patch->level;
                        mask[column][y] = patch->edgeMask;
                    }
            }
        }
    }
    // Row y (from +z down) of one terrain, each cell as the level digit and the mask's hex digit.
    std::string Row(int side, int y) const
    {
        std::string row;
        for (int x = side * kCells; x < (side + 1) * kCells; ++x) {
            char text[4];
            std::snprintf(text, sizeof(text), "%d%X", level[x][y], unsigned(mask[x][y]) & 15u);
            row += (x == side * kCells ? "" : " ") + std::string(level[x][y] < 0 ? "--" : text);
        }
        return row;
    }
    // What the record shows, checked from the cells alone: every cell drawn; across every patch edge the patch
    // beyond (on the other terrain too) is at most one level coarser, and the edge is stitched exactly when it is
    // coarser; the terrains' outer edges stay whole. The first fault found, or empty.
    std::string FirstCrack() const
    {
        static constexpr int kDX[4] = {-1, 1, 0, 0};
        static constexpr int kDY[4] = {0, 0, 1, -1};
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kCells; ++y) {
                const std::string cell = "cell " + std::to_string(x) + "," + std::to_string(y);
                const int l = level[x][y];
                if (l < 0)
                    return cell + " not drawn";
                const int span = 1 << l;
                for (int d = 0; d < 4; ++d) {
                    // Only the cells along the patch's edge in this direction look across it.
                    const int local = d < 2 ? (x % kCells) % span : y % span;
                    if (local != ((d == 0 || d == 3) ? 0 : span - 1))
                        continue;
                    const int nx = x + kDX[d], ny = y + kDY[d];
                    const bool full = (mask[x][y] >> d & 1) != 0;
                    const std::string edge = cell + " direction " + std::to_string(d);
                    if (nx < 0 || nx >= kColumns || ny < 0 || ny >= kCells) {
                        if (!full)
                            return edge + ": an outer edge stitched";
                        continue;
                    }
                    const int beyond = level[nx][ny];
                    if (beyond > l + 1)
                        return edge + ": level " + std::to_string(l) + " beside level " + std::to_string(beyond);
                    if (full != (beyond <= l))
                        return edge + ": the mask says " + (full ? "full" : "stitched") + " beside level " +
                               std::to_string(beyond);
                }
            }
        return "";
    }
};

TEST_F(TerrainLevelRecordTest, TheLevelsAndEdgeMasksAlongACameraPathAreTheKeptRecord)
{
    GetCameraManager().SetWindowRect(Rectf(0, 0, 1920, 1080));
    Vexil::Terrain& left = MakeTerrain(0);
    Vexil::Terrain& right = MakeTerrain(1);
    left.SetNeighbors(nullptr, &right, nullptr, nullptr);
    right.SetNeighbors(&left, nullptr, nullptr, nullptr);
    Camera& camera = RenderingTest::MakeCameraObject(m_Made, 0, 2, ColorRGBAf(0, 0, 0, 1));
    camera.SetNear(0.3f);
    Transform& cameraTransform = *camera.GetGameObject().GetTransformPtr();

    std::ostringstream record;
    record << "# Two terrains of " << kSide + 1 << " x " << kSide + 1
           << " samples side by side (left at x 0, right at x " << kSide << "), a 1920 x 1080 camera, pixel error 1.\n"
           << "# Each frame: the terrains' level-0 cells from +z (top) down, left | right; each cell is the level and "
              "the\n"
           << "# edge mask (hex: 1 -x, 2 +x, 4 +y, 8 -y full; a clear bit is stitched) of the patch drawn over it.\n";
    int keptFrames = 0;
    for (size_t frame = 0; frame < std::size(kPath); ++frame) {
        const PathFrame& step = kPath[frame];
        s_RecordFrame = SInt32(frame);
        cameraTransform.SetLocalPosition(step.position);
        cameraTransform.SetLocalRotation(EulerToQuaternion(Vector3f(0.3f, step.yaw * 3.1415927f / 180.0f, 0)));
        camera.SetFieldOfView(step.fieldOfView);
        GetCameraManager().SetCurrentCamera(&camera);
        Vexil::GetTerrainManager()->CullAllTerrains(camera.GetCullingMask());
        const Vexil::TerrainRenderer* renderers[2] = {left.GetRendererForCamera(camera.GetInstanceID()),
                                                      right.GetRendererForCamera(camera.GetInstanceID())};
        ASSERT_NE(renderers[0], nullptr);
        ASSERT_NE(renderers[1], nullptr);
        keptFrames += renderers[0]->KeptSettledSelection() && renderers[1]->KeptSettledSelection() ? 1 : 0;
        char head[160];
        std::snprintf(head, sizeof(head), "frame %zu: camera (%g, %g, %g), yaw %g, field of view %g\n", frame,
                      double(step.position.x), double(step.position.y), double(step.position.z), double(step.yaw),
                      double(step.fieldOfView));
        record << head;
        const DrawnCells cells(renderers, "frame " + std::to_string(frame));
        EXPECT_EQ(cells.FirstCrack(), "") << "frame " << frame;
        for (int y = kCells - 1; y >= 0; --y)
            record << cells.Row(0, y) << " | " << cells.Row(1, y) << "\n";
    }

    // The still and turning frames take the last stitched selection back instead of stitching anew: the record
    // holds that path too.
    EXPECT_GE(keptFrames, 3);

    const std::filesystem::path reference =
        std::filesystem::path(__FILE__).parent_path() / "TestData" / "TerrainLevelsAlongAPath.txt";
    const char* write = std::getenv("VEXIL_WRITE_TEST_REFERENCES");
    if (write != nullptr && std::string(write) == "1" && std::getenv("CI") == nullptr) {
        std::filesystem::create_directories(reference.parent_path());
        std::ofstream(reference, std::ios::binary) << record.str();
        GTEST_SKIP() << "wrote " << reference;
    }
    std::ifstream in(reference, std::ios::binary);
    ASSERT_TRUE(in) << "no kept record " << reference;
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (kept == record.str())
        return;
    // The first line that differs, with the frame it belongs to.
    std::istringstream keptLines(kept), madeLines(record.str());
    std::string keptLine, madeLine, frameLine;
    for (int line = 1;; ++line) {
        const bool moreKept = bool(std::getline(keptLines, keptLine));
        const bool moreMade = bool(std::getline(madeLines, madeLine));
        if (!moreKept && !moreMade)
            break;
        if (moreMade && madeLine.rfind("frame ", 0) == 0)
            frameLine = madeLine;
        if (moreKept != moreMade || keptLine != madeLine) {
            ADD_FAILURE() << "the levels differ from the kept record " << reference << " at line " << line << " ("
                          << frameLine << ")\n  kept: " << (moreKept ? keptLine : "(end)")
                          << "\n  made: " << (moreMade ? madeLine : "(end)");
            break;
        }
    }
}

}  // namespace

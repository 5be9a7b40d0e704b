// The realtime GI scene's frames on the kit's workers (the thread sanitizer preset builds this file).
#include "Runtime/GI/TestSupport/GIKitSceneFixture.h"

namespace GIKitSceneTest {

// The realtime GI scene's frames on the kit's workers: its three systems, a directional light turned 10 degrees
// every frame, 300 frames on 7 workers (100 % of a 7-processor count) and on 1; the atlas textures come out the
// same, and no texture path ran off the main thread.
std::vector<uint8_t> RunTurningLight(int32_t processors, Light& sun, GISceneManager& registry,
                                     std::unique_ptr<GIKitRuntimeManager>& manager, const std::string& folder,
                                     const std::vector<gikit::Guid>& systems)
{
    manager = std::make_unique<GIKitRuntimeManager>(&registry, processors);
    manager->LoadLevelGI(folder);
    for (int frame = 0; frame < 300; ++frame) {
        sun.GetGameObject().GetTransformPtr()->SetRotation(
            EulerToQuaternion(Vector3f(float(30 + 10 * frame) * float(M_PI) / 180.0f, 0.0f, 0.0f)));
        registry.Update();
    }
    std::vector<uint8_t> pixels;
    for (const gikit::Guid& system : systems) {
        Texture2D* texture = manager->GetSystemTexture(system, 0);
        if (!texture)
            return {};
        const uint8_t* data = texture->GetTexData()->GetImageData(0, 0);
        pixels.insert(pixels.end(), data, data + size_t(texture->GetDataWidth() * texture->GetDataHeight()) * 4);
    }
    return pixels;
}

TEST_F(GIKitSceneTest, TheScenesTurningLightOnSevenWorkersWritesWhatOneWrites)
{
    m_Lightmaps->SetRuntimeCPUUsage(100);
    Light& sun = MakeLight(kLightTypeDirectional);
    sun.SetLightmapping(4);
    const uint64_t offMain = GetGITextureOffMainThreadCount();
    const std::vector<gikit::Guid> systems = {GuidOf(0), GuidOf(2)};
    LogCapture capture;
    const std::vector<uint8_t> seven = RunTurningLight(7, sun, m_Registry, m_Manager, m_Folder, systems);
    EXPECT_EQ(m_Manager->GetWorkerThreadCount(), 7);
    const std::vector<uint8_t> one = RunTurningLight(1, sun, m_Registry, m_Manager, m_Folder, systems);
    EXPECT_EQ(m_Manager->GetWorkerThreadCount(), 1);
    const std::string log = capture.Stop();
    ASSERT_EQ(seven.size(), size_t(8 * 8 + 4 * 4) * 4);
    EXPECT_EQ(seven, one);
    EXPECT_NE(seven[3], 0);
    EXPECT_EQ(GetGITextureOffMainThreadCount(), offMain);
    EXPECT_EQ(LogCapture::CountOccurrences(log, "Setting up 7 worker threads for GIKit."), 1);
    EXPECT_EQ(LogCapture::CountOccurrences(log, "Setting up 1 worker threads for GIKit."), 1);
}

}  // namespace GIKitSceneTest

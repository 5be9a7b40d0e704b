#pragma once
// The runtime manager's scene fixture: three 4 x 2 GI systems in two atlases of the lightmap settings' mapping,
// their GI folder written, flat ambient, over the lighting tests' fixture and a recording device that says it is
// an OpenGL ES 2 device (the meta pass draws on it).
#include "Runtime/Foundation/AssetBundleFileSystem.h"
#include "Runtime/Foundation/FileSystem.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/GI/GIDebugView.h"
#include "Runtime/GI/GIKit/AtlasedSystem.h"
#include "Runtime/GI/GIKit/GIDataFiles.h"
#include "Runtime/GI/GIKit/GIKitRuntimeManager.h"
#include "Runtime/GI/GIKit/GILightDescription.h"
#include "Runtime/GI/GIKit/GITextures.h"
#include "Runtime/GI/GIKit/HLRTManager.h"
#include "Runtime/GI/TestSupport/GIDataWriter.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerClockHooks.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/TextureObjects/Cubemap.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace GIKitSceneTest {

inline int32_t ReadSceneTestGIMode() { return 1; }

// A recording device that says it is an OpenGL ES 2 device: the meta pass draws on it (its read-backs fill each
// row r with r + 1).
class GLESRecordingDevice : public TextureRecordingDevice {
public:
    GLESRecordingDevice() { m_Renderer = kGfxRendererOpenGLES20; }
    size_t UploadsOf(TextureID texture) const
    {
        size_t count = 0;
        for (const RecordedTextureUpload& upload : uploads)
            count += upload.texture == texture ? 1 : 0;
        return count;
    }
};

// Three 4 x 2 systems: 0 and 1 side by side in an 8 x 8 atlas, 2 alone in a 4 x 4 one.
class GIKitSceneTest : public LightingTest::LightingFixture {
protected:
    void SetUp() override
    {
        LightingFixture::SetUp();
        m_Device = std::make_unique<GLESRecordingDevice>();
        SetGfxDevice(m_Device.get());
        CreateFileSystemRegistry();
        m_Live = gikit::GetLiveAllocationCount();
        char pattern[] = "/tmp/GIKitSceneXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        m_Lightmaps = ObjectTest::MakeObject<LightmapSettings>();
        m_Lightmaps->Reset();
        GetManagerContext().SetManager(ManagerContext::kLightmapSettings, m_Lightmaps);
        GIKitSceneMapping& mapping = m_Lightmaps->GetGIKitSceneMapping();
        for (int32_t atlas = 0; atlas < 2; ++atlas) {
            GIKitSystemAtlasInformation information;
            information.atlasSize = atlas == 0 ? 8 : 4;
            information.atlasHash = GIDataWriter::MakeHash(100 + uint32_t(atlas));
            information.firstSystemId = atlas == 0 ? 0 : 2;
            mapping.m_SystemAtlases.push_back(information);
        }
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            m_Systems.push_back(GIDataWriter::MakeSystem(seed, 4, 2));
            GIKitSystemInformation information;
            information.radiositySystemHash = m_Systems.back().hash;
            information.atlasIndex = seed == 3 ? 1 : 0;
            information.atlasOffsetX = seed == 2 ? 4 : 0;
            mapping.m_Systems.push_back(information);
        }
        m_Folder = m_Root + "/GI/Level1";
        WriteFolder();
        m_Settings->SetAmbientMode(3);  // flat: the sky colour
        m_Settings->SetAmbientIntensity(1.0f);
    }
    void TearDown() override
    {
        m_Manager.reset();
        EXPECT_EQ(gikit::GetLiveAllocationCount(), m_Live);
        GetManagerContext().SetManager(ManagerContext::kLightmapSettings, nullptr);
        DeleteObject(m_Lightmaps);
        std::filesystem::remove_all(m_Root);
        DestroyArchiveFileSystem();
        DestroyFileSystemRegistry();
        SetGfxDevice(m_DeviceHolder.get());
        m_Device.reset();
        LightingFixture::TearDown();
    }

    void WriteFolder(const std::vector<GIDataWriter::ProbeSet>& probeSets = {})
    {
        ASSERT_TRUE(GIDataWriter::WriteFolder(m_Folder, m_Systems, probeSets));
    }

    GIKitRuntimeManager& Manager()
    {
        if (!m_Manager)
            m_Manager = std::make_unique<GIKitRuntimeManager>(&m_Registry, 8);
        return *m_Manager;
    }
    HLRTManager& Kit() { return *Manager().GetExistingUpdateManager(); }
    gikit::Guid GuidOf(size_t system) const { return m_Systems[system].description.guid; }

    // Loaded and one frame run, with an environment so that the kit solves.
    void LoadAndRun()
    {
        Manager().LoadLevelGI(m_Folder);
        Manager().SetEnvironmentHash(GIEnvironmentHash{1, 1});
        Manager().UpdateLate();
    }

    int64_t m_Live = 0;
    std::unique_ptr<GLESRecordingDevice> m_Device;
    std::string m_Root;
    std::string m_Folder;
    std::vector<GIDataWriter::System> m_Systems;
    LightmapSettings* m_Lightmaps = nullptr;
    GISceneManager m_Registry{&ReadSceneTestGIMode};
    std::unique_ptr<GIKitRuntimeManager> m_Manager;
};

}  // namespace GIKitSceneTest

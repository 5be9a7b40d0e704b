// The runtime manager with a scene: its systems and probe sets in the kit, the atlas textures the kit writes, the
// lights and environment it sends and the frame step, over the stand-in kit and a recording device.
#include "Runtime/GI/TestSupport/GIKitSceneFixture.h"

namespace GIKitSceneTest {

GIObjectSet SetOf(const std::vector<Hash128>& hashes)
{
    GIObjectSet set;
    for (const Hash128& hash : hashes)
        set.push_back(GIObjectRecord{hash, {}});
    return set;
}

TEST_F(GIKitSceneTest, TheLoadedSystemsAreAddedOnceAndFollowTheRealtimeSetting)
{
    LogCapture capture;
    LoadAndRun();
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "rror"), 0);
    EXPECT_EQ(Manager().GetCurrentSystems().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(Kit().HasSystem(GuidOf(i)));
    // Each added system's albedo and emission were rendered and uploaded in its frame.
    EXPECT_EQ(Manager().GetAlbedoVersion(), 1);

    // Equal content hashes: no walk and no kit command.
    const uint64_t walks = GetSortedGuidSetWalkCount();
    gikit::CpuSystem* first = Manager().FindSystem(GuidOf(0));
    Manager().UpdateLate();
    EXPECT_EQ(GetSortedGuidSetWalkCount(), walks);
    EXPECT_EQ(Manager().FindSystem(GuidOf(0)), first);

    // Realtime lightmaps off when the systems are synchronised: every mapped system leaves the kit.
    m_Lightmaps->GetGISettings().m_EnableRealtimeLightmaps = false;
    Manager().SyncSystems();
    EXPECT_TRUE(Manager().GetCurrentSystems().empty());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(Kit().HasSystem(GuidOf(i)));
}

TEST_F(GIKitSceneTest, AMissingChartMapLeavesTwoSystemsInTheKitAndSaysWhich)
{
    ASSERT_EQ(std::remove((m_Folder + "/" + GetGIDataFileName(m_Systems[1].hash, "ecm")).c_str()), 0);
    LogCapture capture;
    LoadAndRun();
    const std::string log = capture.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(log, "Failed loading system data for hash: 0x" +
                                                    std::string(Hash128ToString(m_Systems[1].hash).c_str())),
              1);
    EXPECT_EQ(Manager().GetCurrentSystems().size(), 2u);
    EXPECT_TRUE(Kit().HasSystem(GuidOf(0)));
    EXPECT_FALSE(Kit().HasSystem(GuidOf(1)));
    EXPECT_TRUE(Kit().HasSystem(GuidOf(2)));
}

TEST_F(GIKitSceneTest, TheRegistryCollapsesDuplicatesReplacesHeldObjectsAndNamesEachFailure)
{
    LoadAndRun();
    // Adding a system whose GUID the kit holds removes the old one first: the new one has bound nothing yet.
    ASSERT_NE(Manager().FindSystem(GuidOf(0))->GetOutputPixels(0), nullptr);
    GIObjectChanges again;
    again.toAdd.push_back(GIObjectRecord{m_Systems[0].hash, {}});
    {
        LogCapture capture;
        EXPECT_TRUE(Manager().ApplySystemChanges(again));
        EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "rror"), 0);
    }
    EXPECT_TRUE(Kit().HasSystem(GuidOf(0)));
    EXPECT_EQ(Manager().FindSystem(GuidOf(0))->GetOutputPixels(0), nullptr);

    // Two wanted records of one key are one.
    GIObjectSet current;
    GIObjectSet wanted = SetOf({m_Systems[0].hash, m_Systems[0].hash});
    int count = 0;
    Manager().RepairSystemState(current, wanted, count);
    EXPECT_EQ(count, 1);

    // Data the store does not hold, and a core of another environment resolution (the readers refuse one, so the
    // loaded core is changed).
    const struct {
        size_t system;  // 3: none
        const char* message;
    } cases[] = {
        {3, "Error adding system: No precomputed data present."},
        {1, "Error adding system: Environment resolution is not matching."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Hash128 hash = c.system < 3 ? m_Systems[c.system].hash : GIDataWriter::MakeHash(77);
        gikit::RadSystemCore* core = nullptr;
        if (c.system < 3) {
            core = Manager().GetDataStore().FindSystemData(hash)->systemCore;
            core->header[32] = 7;
        }
        GIObjectChanges changes;
        changes.toAdd.push_back(GIObjectRecord{hash, {}});
        LogCapture capture;
        EXPECT_FALSE(Manager().ApplySystemChanges(changes));
        EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), c.message), 1);
        if (core)
            core->header[32] = 8;
    }
}

TEST_F(GIKitSceneTest, ProbeSetsWriteTheirOwnRecordsAndOnesThatDoNotFitAreRefused)
{
    const GIDataWriter::ProbeSet inside{GIDataWriter::MakeHash(40), 3};
    const GIDataWriter::ProbeSet past{GIDataWriter::MakeHash(41), 4};
    WriteFolder({inside, past});
    auto probes = std::make_unique<LightProbes>();
    probes->m_Positions.assign(5, Vector3f(0, 0, 0));
    // The second set's first probe (2) plus its 4 probes runs past the 5 probes of the scene.
    probes->m_ProbeSets = {LightProbeSetRecord{inside.hash, 0, 3}, LightProbeSetRecord{past.hash, 2, 4}};
    m_Lightmaps->SetLightProbes(std::move(probes));
    LightProbes& table = *m_Lightmaps->GetLightProbes();

    LogCapture capture;
    LoadAndRun();
    const std::string log = capture.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(log,
                                           "Error adding probe set: Its 4 probes from probe 2 do not fit the 5 "
                                           "probes of the scene."),
              1);
    EXPECT_EQ(Manager().GetCurrentProbeSets().size(), 1u);
    Manager().UpdateLate();
    // The flat sky's mean in the first coefficient of each colour of the set's probes, nothing past them.
    const std::vector<SHFirstOrderPacked>& output = Manager().GetProbeOutput();
    ASSERT_EQ(output.size(), 5u);
    const float red = GIGammaToLinear(m_Settings->GetAmbientSkyColorSetting().r);
    EXPECT_NEAR(output[2].values[0], red, 1e-5f);
    EXPECT_EQ(output[3].values[0], 0.0f);
    EXPECT_EQ(table.GetRealtimeProbeData(), output.data());

    // A wanted hash the table does not list: nothing is applied and the count is 0.
    GIObjectSet current;
    GIObjectSet wanted = SetOf({inside.hash, GIDataWriter::MakeHash(42)});
    int count = 5;
    Manager().RepairProbeSetState(current, wanted, count, table);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(current.empty());
}

TEST_F(GIKitSceneTest, SystemsOfOneAtlasShareOneTextureSetUntilTheLastGoes)
{
    LoadAndRun();
    Texture2D* shared = Manager().GetSystemTexture(GuidOf(0), 0);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(Manager().GetSystemTexture(GuidOf(1), 0), shared);
    EXPECT_NE(Manager().GetSystemTexture(GuidOf(2), 0), shared);
    EXPECT_EQ(Manager().GetAtlasTextureSetCount(), 2u);
    auto* system0 = dynamic_cast<AtlasedSystem*>(Manager().FindSystem(GuidOf(0)));
    ASSERT_NE(system0, nullptr);
    AtlasTextureSet* set = system0->GetAtlasTextures();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->refCount.load(), 2);
    EXPECT_STREQ(shared->GetName(), "Vexil GI SystemTex RGBM");
    EXPECT_EQ(shared->GetLightmapFormat(), 2);
    // The lightmap settings draw with the atlases' textures, in the mapping's order.
    EXPECT_EQ(static_cast<Texture*>(m_Lightmaps->GetRealtimeLightmapTextures(0).lightmap), shared);

    // The kit wrote system 1's texels at its offset (4, 0) of the shared texture, rows atlas-wide apart.
    const uint8_t* pixels = shared->GetTexData()->GetImageData(0, 0);
    EXPECT_NE(pixels[(0 * 8 + 4) * 4 + 3], 0);
    EXPECT_NE(pixels[(1 * 8 + 7) * 4 + 3], 0);
    EXPECT_EQ(pixels[(2 * 8 + 0) * 4 + 3], 0);

    // One system gone: the set lives on.
    Kit().RemoveSystem(GuidOf(0));
    Kit().DestroyRemovedSystems();
    EXPECT_EQ(set->refCount.load(), 1);
    Manager().UpdateLate();
    EXPECT_EQ(Manager().GetSystemTexture(GuidOf(1), 0), shared);

    // Both gone: the set is gone after the next frame, and a new binding makes fresh textures.
    const int32_t oldID = shared->GetInstanceID();
    Kit().RemoveSystem(GuidOf(1));
    Kit().DestroyRemovedSystems();
    Manager().UpdateLate();
    EXPECT_EQ(Manager().GetAtlasTextureSetCount(), 1u);
    EXPECT_EQ(InstanceIDToObject(oldID, kInstanceIDToObjectNoLoad), nullptr);
    AtlasTextureSet* fresh = nullptr;
    uint8_t* texel = Manager().GetSystemOutputPixels(GuidOf(1), fresh, 0, 4, 2);
    ASSERT_NE(texel, nullptr);
    Texture2D* remade = Manager().GetSystemTexture(GuidOf(1), 0);
    ASSERT_NE(remade, nullptr);
    EXPECT_NE(remade->GetInstanceID(), oldID);
    EXPECT_EQ(texel, remade->GetTexData()->GetImageData(0, 0) + 4 * 4);
    fresh->refCount.fetch_sub(1);
}

TEST_F(GIKitSceneTest, OutputsBindToTheirTexturesAndOnlyUpdatedOnesAreUploadedOncePerFrame)
{
    LoadAndRun();
    // Output 3 writes texture 0; output 1 brings the directionality texture with it.
    AtlasTextureSet* set = nullptr;
    uint8_t* three = Manager().GetSystemOutputPixels(GuidOf(2), set, 3, 4, 2);
    Texture2D* irradiance = Manager().GetSystemTexture(GuidOf(2), 0);
    ASSERT_NE(irradiance, nullptr);
    EXPECT_EQ(three, irradiance->GetTexData()->GetImageData(0, 0));
    EXPECT_EQ(set->refCount.load(), 2);
    AtlasTextureSet* same = nullptr;
    EXPECT_NE(Manager().GetSystemOutputPixels(GuidOf(2), same, 1, 4, 2), nullptr);
    Texture2D* directionality = Manager().GetSystemTexture(GuidOf(2), 2);
    ASSERT_NE(directionality, nullptr);
    EXPECT_STREQ(directionality->GetName(), "Vexil GI SystemTex Directionality");
    set->refCount.fetch_sub(2);

    // A frame's solve writes texture 0 of each atlas: each uploaded exactly once.
    Manager().UpdateLate();
    const TextureID sharedID = Manager().GetSystemTexture(GuidOf(0), 0)->GetUnscaledTextureID();
    const size_t before = m_Device->UploadsOf(sharedID);
    const int32_t version = Manager().GetTextureVersion();
    Manager().UpdateLate();
    EXPECT_EQ(m_Device->UploadsOf(sharedID), before + 1);
    EXPECT_EQ(Manager().GetTextureVersion(), version + 1);

    // A system destroyed before binding releases nothing; an output whose updated flag is 0 is not marked.
    auto* held = dynamic_cast<AtlasedSystem*>(Manager().FindSystem(GuidOf(2)));
    ASSERT_NE(held, nullptr);
    AtlasTextureSet* atlas = held->GetAtlasTextures();
    const int32_t references = atlas->refCount.load();
    const gikit::RadSystemCore* core = Manager().GetDataStore().FindSystemData(m_Systems[2].hash)->systemCore;
    delete new AtlasedSystem(*core, &Manager());
    EXPECT_EQ(atlas->refCount.load(), references);
    held->SetOutputUpdated(0, 0);
    held->CommitUpdatedOutputs();
    EXPECT_EQ(atlas->dirty[0].load(), 0);
    held->SetOutputUpdated(0, 1);
    held->CommitUpdatedOutputs();
    EXPECT_EQ(atlas->dirty[0].load(), 1);
    EXPECT_EQ(held->GetOutputUpdated(0), 0);
    EXPECT_EQ(GetGITextureOffMainThreadCount(), 0u);
}

TEST_F(GIKitSceneTest, ARectangleOutsideItsAtlasAndAReleaseWhileBoundAreRefused)
{
    // System 2 at x 2 in its 4-wide atlas: 4 texels run 2 past the edge.
    m_Lightmaps->GetGIKitSceneMapping().m_Systems[2].atlasOffsetX = 2;
    LogCapture capture;
    LoadAndRun();
    std::string log = capture.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(log, "does not fit its 4 x 4 atlas."), 1);
    EXPECT_EQ(Manager().GetSystemTexture(GuidOf(2), 0), nullptr);
    auto* refused = dynamic_cast<AtlasedSystem*>(Manager().FindSystem(GuidOf(2)));
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetOutputPixels(0), nullptr);

    // Released while the kit's systems still hold their outputs: refused, the textures kept.
    Texture2D* shared = Manager().GetSystemTexture(GuidOf(0), 0);
    ASSERT_NE(shared, nullptr);
    const int32_t id = shared->GetInstanceID();
    LogCapture release;
    Manager().ReleaseAtlasTextureSets();
    log = release.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(log,
                                           "Attempting to release atlas texture that is in use. Cannot release "
                                           "texture."),
              1);
    EXPECT_NE(InstanceIDToObject(id, kInstanceIDToObjectNoLoad), nullptr);
    // Kept until the manager goes, and then no longer.
    m_Manager.reset();
    EXPECT_EQ(InstanceIDToObject(id, kInstanceIDToObjectNoLoad), nullptr);
}

TEST_F(GIKitSceneTest, TheTextureAllocatorMakesCubeMapsOnly)
{
    VexilGPUTextureAllocator allocator;
    gikit::IGpuTextureAllocator& kit = allocator;
    EXPECT_EQ(kit.Allocate2DTexture(4, 4, 4), nullptr);
    EXPECT_EQ(kit.AllocateTexture(4, 4), nullptr);
    EXPECT_EQ(kit.AllocateVolumeTexture(4, 4, 4), nullptr);
    {
        LogCapture capture;
        EXPECT_EQ(kit.AllocateCubeMapTexture(0, 1), nullptr);
        EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "Error allocating texture for dynamic cubemap."), 1);
    }

    gikit::UpdateManagerProperties properties;
    properties.textureAllocator = &allocator;
    gikit::MultithreadCpuUpdateManager manager(properties, nullptr);
    gikit::IGpuTexture* texture = manager.AllocateCubeMap(4, 9);
    ASSERT_NE(texture, nullptr);
    gikit::IGpuTextureUpdater* updater = texture->GetUpdater();
    EXPECT_TRUE(updater->HasId(9));
    EXPECT_FALSE(updater->HasId(8));
    EXPECT_EQ(updater->GetRowBytes(), 16);
    EXPECT_EQ(updater->GetQuery(), -1);
    const int32_t cubemapID = static_cast<VexilGPUCubeMapTextureUpdater*>(updater)->GetCubemapInstanceID();
    auto* cubemap = dynamic_cast<Cubemap*>(InstanceIDToObject(cubemapID, kInstanceIDToObjectNoLoad));
    ASSERT_NE(cubemap, nullptr);
    EXPECT_STREQ(cubemap->GetName(), "Vexil GI cubemap");
    const uint8_t color[4] = {10, 20, 30, 255};
    manager.FillCubeMap(texture, 4, color);
    // Committed and still readable: the faces' pixels are what the kit wrote.
    EXPECT_TRUE(cubemap->IsReadable());
    EXPECT_EQ(cubemap->GetTexData()->GetImageData(5, 0)[1], 20);
    texture->Release();
    EXPECT_EQ(InstanceIDToObject(cubemapID, kInstanceIDToObjectNoLoad), nullptr);
}

TEST(GILightDescription, LightsBecomeKitLightsOnlyWhenTheyTakePartInRealtimeGI)
{
    EXPECT_FLOAT_EQ(GIGammaToLinear(1.0f), 1.0f);
    EXPECT_NEAR(GIGammaToLinear(0.5f), 0.214f, 0.001f);
    EXPECT_NEAR(GIGammaToLinear(2.0f), std::pow(2.0f, 2.2f), 1e-4f);
    const gikit::FalloffTable* table = GetGIFalloffTable();
    EXPECT_EQ(table, GetGIFalloffTable());
    EXPECT_EQ(table->header[0], 0.0f);
    EXPECT_FLOAT_EQ(table->samples[6], LightAttenuationNormalized(0.0625f));
}

TEST_F(GIKitSceneTest, TheLightDescriptionMapsTypesColoursAndSpotAngles)
{
    Light& area = MakeLight(kLightTypeArea);
    gikit::InputLight record = MakeBlankKitInputLight();
    EXPECT_FALSE(FillKitInputLight(area, record));
    EXPECT_EQ(record.type, -1);

    Light& unbounced = MakeLight(kLightTypePoint);
    unbounced.SetBounceIntensity(0.0f);
    record = MakeBlankKitInputLight();
    EXPECT_FALSE(FillKitInputLight(unbounced, record));
    EXPECT_EQ(record.type, gikit::kLightPoint);
    EXPECT_EQ(record.falloff, nullptr);

    Light& spot = MakeLight(kLightTypeSpot, Vector3f(1, 2, 3));
    spot.SetSpotAngle(90.0f);
    spot.SetColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    spot.SetIntensity(1.0f);
    spot.SetBounceIntensity(1.0f);
    spot.RefreshWorldTransform();
    record = MakeBlankKitInputLight();
    ASSERT_TRUE(FillKitInputLight(spot, record));
    EXPECT_EQ(record.type, gikit::kLightSpot);
    EXPECT_NEAR(record.spotAngle, 1.5708f, 1e-4f);
    EXPECT_NEAR(record.spotInnerAngle, 1.2464f, 1e-4f);
    EXPECT_FLOAT_EQ(record.color[0], 1.0f);
    EXPECT_NEAR(record.color[1], 0.214f, 0.001f);
    EXPECT_FLOAT_EQ(record.position[2], 3.0f);
    EXPECT_FLOAT_EQ(record.position[3], 1.0f);
    EXPECT_FLOAT_EQ(record.direction[2], 1.0f);
    EXPECT_EQ(record.falloff, GetGIFalloffTable());
    EXPECT_EQ(record.enabled, 1);
}

TEST_F(GIKitSceneTest, TheEnvironmentIsCapturedOnceIntoOneBufferAndRemovedWhenItsHashIsZero)
{
    LoadAndRun();
    const float* buffer = Manager().GetEnvironmentValues();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(Manager().GetEnvironmentValuesSize(), 6144u);
    m_Settings->SetAmbientIntensity(0.5f);
    Manager().SetEnvironmentHash(GIEnvironmentHash{2, 2});
    EXPECT_EQ(Manager().GetEnvironmentValues(), buffer);
    EXPECT_TRUE(Kit().HasEnvironment(Manager().GetEnvironmentGuid()));

    // A gradient: +Y the sky, -Y the ground, the sides the equator, each decoded from 8-bit sRGB.
    m_Settings->SetAmbientMode(1);
    std::vector<float> faces(6 * 8 * 8 * 4);
    ASSERT_TRUE(Manager().ComputeEnvironmentValues(8, faces.data()));
    const float ground =
        GIGammaToLinear(std::round(std::min(1.0f, m_Settings->GetAmbientGroundColor().g * 0.5f) * 255.0f) / 255.0f);
    EXPECT_FLOAT_EQ(faces[(3 * 64) * 4 + 1], ground);
    EXPECT_FLOAT_EQ(faces[(3 * 64) * 4 + 3], 1.0f);
    EXPECT_FALSE(Manager().ComputeEnvironmentValues(8, nullptr));

    // Baked lightmaps on with another environment lighting mode: the hash is zero and the environment goes, once.
    m_Lightmaps->GetGISettings().m_EnvironmentLightingMode = 1;
    EXPECT_EQ(Manager().GetEnvironmentHash(), GIEnvironmentHash{});
    const uint64_t removals = Kit().GetEnvironmentRemovalCount();
    m_Registry.Update();
    m_Registry.Update();
    EXPECT_EQ(Kit().GetEnvironmentRemovalCount(), removals + 1);
    EXPECT_FALSE(Kit().HasEnvironment(Manager().GetEnvironmentGuid()));
}

TEST_F(GIKitSceneTest, ALightAddedRotatedAndRemovedIsSentInItsFrame)
{
    Manager().LoadLevelGI(m_Folder);
    Light& sun = MakeLight(kLightTypeDirectional);
    sun.SetLightmapping(4);
    m_Registry.Update();
    EXPECT_EQ(Kit().GetLightCount(), 1u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Kit().GetUpdateCounter(GuidOf(i)), -1);
    Texture2D* texture = Manager().GetSystemTexture(GuidOf(2), 0);
    ASSERT_NE(texture, nullptr);
    const std::vector<uint8_t> before(texture->GetTexData()->GetImageData(0, 0),
                                      texture->GetTexData()->GetImageData(0, 0) + 4 * 4 * 4);

    // Rotated to shine straight down: the old light removed, the new one added, the texels brighter this frame.
    sun.GetGameObject().GetTransformPtr()->SetRotation(Quaternionf(0.7071068f, 0.0f, 0.0f, 0.7071068f));
    m_Registry.Update();
    EXPECT_EQ(Kit().GetLightCount(), 1u);
    EXPECT_EQ(Manager().GetLightSet().size(), 1u);
    const std::vector<uint8_t> after(texture->GetTexData()->GetImageData(0, 0),
                                     texture->GetTexData()->GetImageData(0, 0) + 4 * 4 * 4);
    EXPECT_NE(before, after);

    sun.SetEnabled(false);
    m_Registry.Update();
    EXPECT_EQ(Kit().GetLightCount(), 0u);
}

TEST_F(GIKitSceneTest, WorkerPropertiesAreSentOnlyWhenTheirSettingsChange)
{
    LoadAndRun();
    const uint64_t sends = Kit().GetWorkerPropertiesSendCount();
    m_Lightmaps->GetGISettings().m_AlbedoBoost = 2.0f;
    Manager().UpdateLate();
    EXPECT_EQ(Kit().GetWorkerPropertiesSendCount(), sends);

    for (size_t i = 0; i < 3; ++i)
        Kit().SetUpdateCounter(GuidOf(i), 0);
    m_Lightmaps->GetGISettings().m_BounceScale = 0.5f;
    EXPECT_TRUE(Manager().UpdateWorkerProperties(false));
    EXPECT_EQ(Kit().GetWorkerPropertiesSendCount(), sends + 1);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Kit().GetUpdateCounter(GuidOf(i)), -1);
    Manager().UpdateLate();
    EXPECT_EQ(Kit().GetWorkerPropertiesSendCount(), sends + 1);

    // Nothing pending: the albedo version stays.
    const int32_t version = Manager().GetAlbedoVersion();
    Manager().UpdateLate();
    EXPECT_EQ(Manager().GetAlbedoVersion(), version);

    // Properties the kit refuses: one error.
    m_Lightmaps->GetGISettings().m_BounceScale = -1.0f;
    LogCapture capture;
    Manager().UpdateLate();
    Manager().UpdateLate();
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(), "GIKitRuntimeManager: Failed to set worker properties."), 1);
}

TEST_F(GIKitSceneTest, InputsAreRenderedPerSystemAndEmissionIsZeroWithRealtimeOff)
{
    LoadAndRun();
    RadiosityData* data = Manager().GetDataStore().FindSystemData(m_Systems[0].hash);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(Manager().RefreshSystemInput(GuidOf(0)));
    EXPECT_EQ(Manager().GetPendingAlbedoUploads().size(), 1u);
    m_Lightmaps->GetGISettings().m_EnableRealtimeLightmaps = false;
    EXPECT_TRUE(Manager().RefreshSystemInput(GuidOf(0)));
    for (size_t i = 0; i < 4 * 2 * 4; ++i)
        ASSERT_EQ(data->emissiveTextureData[i], 0) << i;
    // The recording device's read-back rows, dilated and halved: never all zero.
    EXPECT_NE(data->albedoTextureData[3], 0);

    // Without a graphics device the albedo cannot be rendered: one error a call.
    SetGfxDevice(nullptr);
    LogCapture capture;
    EXPECT_FALSE(Manager().RefreshSystemInput(GuidOf(0)));
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(),
                                           "Error: Global Illumination requires a graphics device to render albedo."),
              1);
    SetGfxDevice(m_Device.get());
}

TEST_F(GIKitSceneTest, AnEmissionAnimationOutsideEveryGISystemChangesNothing)
{
    LoadAndRun();
    Light& notARenderer = MakeLight(kLightTypePoint);
    (void)notARenderer;
    EXPECT_FALSE(Manager().UpdateRendererEmission(nullptr, ColorRGBAf(1, 1, 1, 1)));
    EXPECT_FALSE(Manager().RefreshRendererSystem(12345));
    EXPECT_TRUE(Manager().GetPendingAlbedoUploads().empty());
}

TEST_F(GIKitSceneTest, DebugTexturesShowASystemsInputsAndOutputsAndTheirHashFollowsTheUpdates)
{
    LoadAndRun();
    const Hash128 albedo = Manager().GetDebugTextureHash(GuidOf(1), 1);
    const Hash128 irradiance = Manager().GetDebugTextureHash(GuidOf(1), 3);
    EXPECT_FALSE(albedo == irradiance);
    // A frame that uploads textures changes the output types' hash, not the input ones'.
    Manager().UpdateLate();
    EXPECT_FALSE(Manager().GetDebugTextureHash(GuidOf(1), 3) == irradiance);
    EXPECT_TRUE(Manager().GetDebugTextureHash(GuidOf(1), 1) == albedo);
    ASSERT_TRUE(Manager().RefreshSystemInput(GuidOf(1)));
    Manager().UpdateLate();
    EXPECT_FALSE(Manager().GetDebugTextureHash(GuidOf(1), 1) == albedo);

    // The irradiance read back at the system's rectangle (4, 0) of the shared atlas, named by type and size.
    Texture2D* texture = Manager().CreateDebugTexture(GuidOf(1), 3);
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->GetName(), "Vexil GI textype:3 (4x2)");
    const uint8_t* atlas = Manager().GetSystemTexture(GuidOf(1), 0)->GetTexData()->GetImageData(0, 0);
    EXPECT_EQ(memcmp(texture->GetTexData()->GetImageData(0, 0), atlas + 4 * 4, 4 * 4), 0);
    DeleteObject(texture);
    for (int32_t type : {0, 5, 6})
        EXPECT_EQ(Manager().CreateDebugTexture(GuidOf(1), type), nullptr) << type;
}

// Input lighting: a pixel a sample point in the lit colour of the system's last solve, the rest zero, on
// floor(sqrt(n)) x floor(n / width + 1) pixels, point-sampled; a system without points has no such texture.
TEST_F(GIKitSceneTest, TheInputLightingDebugTextureShowsEverySamplePointLit)
{
    const int32_t points[3] = {0, 3, 5};
    for (size_t i = 0; i < 3; ++i)
        m_Systems[i].description.inputPointCount = points[i];
    WriteFolder();
    LoadAndRun();
    float lighting[gikit::kInputLightingFloats] = {};
    Kit().QueueCopyInputLighting({GuidOf(2), lighting});
    Kit().Flush();
    ASSERT_GT(lighting[0], 0.0f);
    const ColorRGBA32 lit = ColorRGBAf(lighting[0], lighting[1], lighting[2], lighting[3]).ToColorRGBA32();
    EXPECT_EQ(Manager().CreateDebugTexture(GuidOf(0), 7), nullptr);
    const struct {
        size_t system;
        int32_t width, height;
        const char* name;
    } cases[] = {{1, 1, 4, "Vexil GI textype:7 (1x4)"}, {2, 2, 3, "Vexil GI textype:7 (2x3)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D* texture = Manager().CreateDebugTexture(GuidOf(c.system), 7);
        ASSERT_NE(texture, nullptr);
        EXPECT_STREQ(texture->GetName(), c.name);
        EXPECT_EQ(texture->GetDataWidth() * 10 + texture->GetDataHeight(), c.width * 10 + c.height);
        EXPECT_EQ(texture->GetSettings().m_FilterMode, 0);
        const uint8_t* pixels = texture->GetTexData()->GetImageData(0, 0);
        for (int32_t i = 0; i < c.width * c.height; ++i) {
            const bool isPoint = i < points[c.system];
            EXPECT_EQ(pixels[i * 4 + 0], isPoint ? lit.r : 0) << i;
            EXPECT_EQ(pixels[i * 4 + 1], isPoint ? lit.g : 0) << i;
            EXPECT_EQ(pixels[i * 4 + 3], isPoint ? lit.a : 0) << i;
        }
        DeleteObject(texture);
    }
}

// Systems 0 and 1 as the 2 x 1 chunks of one terrain: the first one's debug textures show the whole terrain, the
// inputs side by side at each chunk's size, the outputs as one block of the atlas whose chunks share an edge.
TEST_F(GIKitSceneTest, TheFirstChunkOfATerrainShowsTheWholeTerrain)
{
    GIKitSceneMapping& mapping = m_Lightmaps->GetGIKitSceneMapping();
    for (uint32_t system = 0; system < 3; ++system)
        mapping.m_Systems[system].inputSystemHash = GIDataWriter::MakeHash(200 + system);
    GIKitRendererInformation terrain;
    terrain.renderer = PPtr<Object>::FromInstanceID(4242);
    mapping.m_Renderers.push_back(terrain);
    mapping.m_Systems[0].rendererSize = 1;
    mapping.m_TerrainChunks.push_back({0, 2, 1});
    mapping.BuildRendererIndex();
    LoadAndRun();
    for (size_t system = 0; system < 2; ++system) {
        uint8_t* albedo = Manager().GetDataStore().FindSystemData(m_Systems[system].hash)->GetAlbedoPixels();
        ASSERT_NE(albedo, nullptr);
        for (size_t i = 0; i < 4 * 2 * 4; ++i)
            albedo[i] = uint8_t(system * 100 + i);
    }
    Texture2D* inputs = Manager().CreateDebugTexture(GuidOf(0), 1);
    ASSERT_NE(inputs, nullptr);
    EXPECT_STREQ(inputs->GetName(), "Vexil GI textype:1 (8x2)");
    const uint8_t* pixels = inputs->GetTexData()->GetImageData(0, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixels[(y * 8 + x) * 4 + 1], (x / 4) * 100 + (y * 4 + x % 4) * 4 + 1) << x << ", " << y;
    DeleteObject(inputs);

    Texture2D* irradiance = Manager().CreateDebugTexture(GuidOf(0), 3);
    ASSERT_NE(irradiance, nullptr);
    EXPECT_STREQ(irradiance->GetName(), "Vexil GI textype:3 (7x2)");
    const uint8_t* atlas = Manager().GetSystemTexture(GuidOf(0), 0)->GetTexData()->GetImageData(0, 0);
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(memcmp(irradiance->GetTexData()->GetImageData(0, 0) + y * 7 * 4, atlas + y * 8 * 4, 7 * 4), 0) << y;
    DeleteObject(irradiance);
    // Any other system shows itself alone.
    Texture2D* second = Manager().CreateDebugTexture(GuidOf(1), 1);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->GetName(), "Vexil GI textype:1 (4x2)");
    DeleteObject(second);
}

double s_DebugClock = 0.0;
double DebugViewClock() { return s_DebugClock; }

TEST_F(GIKitSceneTest, TheDebugViewDrawsNothingUntilSomethingIsSelectedAndItStillExists)
{
    LoadAndRun();
    Camera* camera = ObjectTest::MakeObject<Camera>();
    GIDebugView view;
    LogCapture capture;
    DrawGIDebugView(view, *camera, &Manager());
    EXPECT_EQ(view.texture, nullptr);
    EXPECT_EQ(view.textureMaterial, nullptr);
    EXPECT_EQ(view.layoutMaterial, nullptr);
    EXPECT_EQ(view.colorMaterial, nullptr);

    // A selection whose object was destroyed: nothing drawn, nothing logged.
    Light& gone = MakeLight(kLightTypePoint);
    view.selectedObject = gone.GetInstanceID();
    view.systemGuid = GuidOf(0);
    DrawGIDebugView(view, *camera, &Manager());
    EXPECT_EQ(view.texture, nullptr);
    EXPECT_EQ(capture.Stop(), "");
    DeleteObject(camera);
}

TEST_F(GIKitSceneTest, TheDebugViewsAutoCycleAlternatesEveryInterval)
{
    GIKitSceneMapping& mapping = m_Lightmaps->GetGIKitSceneMapping();
    for (int32_t system = 0; system < 2; ++system) {
        GIKitRendererInformation record;
        record.renderer = PPtr<Object>::FromInstanceID(1000 + system);
        record.systemId = system;
        mapping.m_Renderers.push_back(record);
    }
    LoadAndRun();
    SetPlayerClockHooks({.getTimeSinceStartup = &DebugViewClock});
    Camera* camera = ObjectTest::MakeObject<Camera>();
    GIDebugView view;
    view.autoCycle = true;
    const struct {
        double time;
        int32_t selected;
    } frames[] = {{0.5, 1001}, {1.0, 1001}, {2.4, 1001}, {2.6, 1000}, {4.0, 1000}, {4.7, 1001}};
    for (const auto& frame : frames) {
        s_DebugClock = frame.time;
        DrawGIDebugView(view, *camera, &Manager());
        EXPECT_EQ(view.selectedObject, frame.selected) << frame.time;
    }
    EXPECT_TRUE(view.systemGuid == GuidOf(1));
    // Paused: the selection stays.
    view.cyclePaused = true;
    s_DebugClock = 9.0;
    DrawGIDebugView(view, *camera, &Manager());
    EXPECT_EQ(view.selectedObject, 1001);
    ResetSeamTable<PlayerClockHooks>();
    DeleteObject(camera);
}

}  // namespace GIKitSceneTest

/*
 * Exercises the Texture base class with a concrete test texture and hooks that record calls
 * instead of reaching a device. The fixture registers the test classes, initialises the class
 * registry, empties the records and installs the hooks; tests then act on textures and compare the
 * recorded parameters, freed ids and trace strings. Anisotropy, master limit and colour space are
 * static state shared by all textures, so teardown puts them back for the next test. The last two
 * tests build a texture directly, without the fixture.
 */
#include "Runtime/Textures/Texture.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/TexEnvTextureHooks.h"
#include "Runtime/Textures/TextureBaseHooks.h"
#include "Runtime/Textures/TextureTexEnvHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TextureTestsFile {

namespace {

constexpr int kTestTextureClassID = 295;

// What reached the device.
struct ParamsCall {
    TextureID id;
    int32_t filter, wrap, aniso;
    bool mips;
    int32_t colorSpace;
};
// At file level because the hook lambdas capture nothing. They outlive a test, so SetUp clears
// them.
std::vector<ParamsCall> s_Params;
std::vector<TextureID> s_Freed;
std::vector<std::string> s_Trace;
// Not reset between tests, so expectations ask the texture for its id instead of assuming 100.
TextureID s_NextID = 100;

}  // namespace

// A concrete texture that counts its device passes.
class TestTexture : public Texture {
    VEXIL_DECLARE_OBJECT_CLASS(TestTexture, Texture)
public:
    TestTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}
    TextureDimension GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(PixelImageView&, int) const override { return false; }
    int32_t GetDataWidth() const override { return 4; }
    int32_t GetDataHeight() const override { return 2; }
    int32_t CountMipmaps() const override { return 1; }
    // The id in the string lets one comparison check both which texture was handled and in what
    // order.
    void UnloadFromGfxDevice(bool force) override { s_Trace.push_back("unload " + std::to_string(m_TextureID)); }
    void UploadToGfxDevice() override { s_Trace.push_back("upload " + std::to_string(m_TextureID)); }
    void Resize(float w, float h) { SetTexelSize(w, h); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

// Stands for the procedural texture, which the reload passes leave to its material.
OBJECT_TEST_PLAIN_CLASS(TestProceduralTexture, TestTexture)

VEXIL_IMPLEMENT_OBJECT_CLASS(TestTexture, kTestTextureClassID, false)
VEXIL_INSTANTIATE_TRANSFERS(TestTexture)
VEXIL_IMPLEMENT_OBJECT_CLASS(TestProceduralTexture, Texture::kProceduralTextureClassID, false)
VEXIL_INSTANTIATE_TRANSFERS(TestProceduralTexture)

namespace {

// Runs each test on a fresh object system with the recording hooks in place.
class TextureBaseTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        // The lifecycles must be set before InitializeClassRegistry, and Make can create the
        // classes only after it.
        SetClassLifecycleCallbacks(kTestTextureClassID, &TestTexture::RegisterClass, nullptr, nullptr, nullptr);
        SetClassLifecycleCallbacks(Texture::kProceduralTextureClassID, &TestProceduralTexture::RegisterClass, nullptr,
                                   nullptr, nullptr);
        InitializeClassRegistry();
        s_Params.clear();
        s_Freed.clear();
        s_Trace.clear();
        // The materials entry records a question mark unless both flags are set, so a wrong pair
        // fails the trace comparison.
        SetTextureBaseHooks({
            .allocateTextureID = [] { return s_NextID++; },
            .freeTextureID = [](TextureID id) { s_Freed.push_back(id); },
            .setTextureParams =
                [](TextureID id, TextureDimension, TextureFilterMode filter, TextureWrapMode wrap, int32_t aniso,
                   bool mips, TextureColorSpace colorSpace) {
                    s_Params.push_back({id, filter, wrap, aniso, mips, colorSpace});
                },
            .reloadProceduralMaterials = [](bool unload,
                                            bool reload) { s_Trace.push_back(unload && reload ? "materials" : "?"); },
            .refreshSprites = [] { s_Trace.push_back("sprites"); },
        });
        // Read before the test body runs, since tests overwrite the static limits.
        Texture::GetAnisoLimits(m_SavedMin, m_SavedMax);
    }
    void TearDown() override
    {
        // The mode goes back before the limits, so the saved minimum and maximum are the values
        // that remain. The hooks are reset after these calls, so a device pass they cause still
        // ends in the records.
        Texture::SetAnisotropicFilteringMode(1, true);
        Texture::SetAnisoLimits(m_SavedMin, m_SavedMax);
        Texture::SetMasterTextureLimit(0, false);
        ResetTextureBaseHooks();
        SetActiveColorSpaceHook(nullptr);
        ObjectSystemTest::TearDown();
    }
    // Creates the texture through the class registry by T's own class id, which is what makes the
    // static_cast valid. The fixture's tests end each texture with DeleteObject.
    template <class T = TestTexture>
    T* Make()
    {
        return static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemTexture, kCreateObjectDefault));
    }

    int32_t m_SavedMin = 1, m_SavedMax = 16;
};

TEST_F(TextureBaseTest, EffectiveAnisotropyFollowsFilterAndLimits)
{
    struct Case {
        int32_t minimum, maximum, aniso, filter, expected;
    };
    // An anisotropy of 0 and nearest filtering both give 1, even with a minimum of 9. Otherwise
    // the level is held within the limits: 4 rises to 9, 12 stays and 32 drops to 16.
    const Case cases[] = {
        {1, 16, 0, kTexFilterBilinear, 1}, {9, 16, 0, kTexFilterTrilinear, 1},  {9, 16, 12, kTexFilterNearest, 1},
        {9, 16, 4, kTexFilterBilinear, 9}, {9, 16, 12, kTexFilterBilinear, 12}, {9, 16, 32, kTexFilterBilinear, 16},
        {1, 1, 8, kTexFilterTrilinear, 1}, {1, 16, 5, kTexFilterTrilinear, 5},
    };
    for (const Case& c : cases) {
        Texture::SetAnisoLimits(c.minimum, c.maximum);
        GLTextureSettings settings;
        settings.m_Aniso = c.aniso;
        settings.m_FilterMode = c.filter;
        EXPECT_EQ(Texture::EffectiveAnisotropy(settings), c.expected)
            << "limits " << c.minimum << ".." << c.maximum << " aniso " << c.aniso << " filter " << c.filter;
    }
}

TEST_F(TextureBaseTest, AnisoLimitsOutOfRangeAreReportedAndStillStored)
{
    LogCapture log;
    // Breaks both bounds in one call, so a report that stops at the first problem would fail.
    Texture::SetAnisoLimits(0, 20);
    const std::string text = log.Stop();
    EXPECT_NE(text.find("gUserMinAniso < 1"), std::string::npos);
    EXPECT_NE(text.find("gUserMaxAniso > 16"), std::string::npos);
    // Starting at -1 makes an output that was never written differ from both 0 and 20.
    int32_t minimum = -1, maximum = -1;
    Texture::GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 20);
}

TEST_F(TextureBaseTest, SettersReachTheDeviceOnlyWhenTheValueChanges)
{
    TestTexture* texture = Make();
    // All four setters get the value the new texture already has, so a single recorded call would
    // mean the comparison is gone.
    texture->SetFilterMode(kTexFilterBilinear);  // the default
    texture->SetWrapMode(kTexWrapRepeat);
    texture->SetAnisoLevel(1);
    texture->SetMipMapBias(0.0f);
    EXPECT_TRUE(s_Params.empty());

    texture->SetWrapMode(kTexWrapClamp);
    // ASSERT rather than EXPECT, since the next lines index into the vector.
    ASSERT_EQ(s_Params.size(), 1u);
    EXPECT_EQ(s_Params[0].id, texture->GetTextureID());
    EXPECT_EQ(s_Params[0].wrap, kTexWrapClamp);
    // A pass carries the whole sampling state, so changing the wrap mode sends the unchanged
    // filter too.
    EXPECT_EQ(s_Params[0].filter, kTexFilterBilinear);

    // The colour space reaches the device only under the linear player colour space.
    texture->SetColorSpace(kTexColorSpaceSRGB);
    ASSERT_EQ(s_Params.size(), 2u);
    // The setter does cause a pass, but linear is sent in place of sRGB while the player colour
    // space is not linear.
    EXPECT_EQ(s_Params[1].colorSpace, 0);
    // Installing the hook sends nothing by itself; the stored sRGB value goes out with the next
    // changed setting, the anisotropy level.
    SetActiveColorSpaceHook([] { return int(kLinearColorSpace); });
    texture->SetAnisoLevel(4);
    ASSERT_EQ(s_Params.size(), 3u);
    EXPECT_EQ(s_Params[2].colorSpace, kTexColorSpaceSRGB);
    EXPECT_EQ(s_Params[2].aniso, 4);
    DeleteObject(texture);
}

TEST_F(TextureBaseTest, AnisotropicModeReappliesEveryLiveTexture)
{
    TestTexture* a = Make();
    TestTexture* b = Make();
    // Writing the settings directly bypasses the setters, so nothing is recorded before the mode
    // changes.
    a->GetSettings().m_Aniso = 4;
    b->GetSettings().m_Aniso = 12;

    Texture::SetAnisotropicFilteringMode(1, false);  // the current mode: nothing
    EXPECT_TRUE(s_Params.empty());

    // Mode 2 raises the minimum to 9: level 4 is sent as 9 and level 12 stays. The calls are
    // matched by id, which leaves the order of the textures open.
    Texture::SetAnisotropicFilteringMode(2, false);
    ASSERT_EQ(s_Params.size(), 2u);
    for (const ParamsCall& call : s_Params)
        EXPECT_EQ(call.aniso, call.id == a->GetTextureID() ? 9 : 12);

    s_Params.clear();
    // Mode 0 sends 1 for both textures, whatever their own level.
    Texture::SetAnisotropicFilteringMode(0, false);
    ASSERT_EQ(s_Params.size(), 2u);
    EXPECT_EQ(s_Params[0].aniso, 1);
    EXPECT_EQ(s_Params[1].aniso, 1);

    s_Params.clear();
    // Back in mode 1 the levels 4 and 12 return, which shows that the earlier modes changed only
    // what was sent and not the stored settings.
    Texture::SetAnisotropicFilteringMode(1, false);
    ASSERT_EQ(s_Params.size(), 2u);
    for (const ParamsCall& call : s_Params)
        EXPECT_EQ(call.aniso, call.id == a->GetTextureID() ? 4 : 12);
    DeleteObject(a);
    DeleteObject(b);
}

TEST_F(TextureBaseTest, MasterLimitReloadsEveryTextureButProceduralOnes)
{
    TestTexture* plain = Make();
    // Carries the procedural class id, by which the reload pass is expected to leave it out.
    TestProceduralTexture* procedural = Make<TestProceduralTexture>();

    Texture::SetMasterTextureLimit(0, true);  // unchanged: nothing, even with reload
    EXPECT_TRUE(s_Trace.empty());

    Texture::SetMasterTextureLimit(2, true);
    EXPECT_EQ(Texture::GetMasterTextureLimit(), 2);
    const std::string id = std::to_string(plain->GetTextureID());
    // The exact list matters: unload precedes upload, materials and sprites follow the textures,
    // and the procedural texture adds no entry of its own.
    EXPECT_EQ(s_Trace, (std::vector<std::string>{"unload " + id, "upload " + id, "materials", "sprites"}));

    s_Trace.clear();
    // The limit does change here, from 2 to 3, but without the reload flag no texture is touched.
    Texture::SetMasterTextureLimit(3, false);
    EXPECT_TRUE(s_Trace.empty());
    DeleteObject(plain);
    DeleteObject(procedural);
}

TEST_F(TextureBaseTest, EnvironmentsHearMipBiasAndForgetACleanedUpTexture)
{
    const TexEnvTextureHooks previous = GetTexEnvTextureHooks();
    RegisterTextureTexEnvHooks();
    TestTexture* texture = Make();
    const TextureID id = texture->GetTextureID();
    // Lookup by id works only for registered textures, so this has to precede FindTextureByID.
    Texture::RegisterTextureID(id, texture);
    EXPECT_EQ(Texture::FindTextureByID(id), texture);
    {
        // The inner scope destroys both environments while the texture hooks are still installed.
        Tessary::TexEnv first, second;
        first.SetTexture(id, Tessary::kTexEnvDim2D, texture, nullptr);
        second.SetTexture(id, Tessary::kTexEnvDim2D, texture, nullptr);
        // One setter call must reach every environment registered with the texture.
        texture->SetMipMapBias(-0.5f);
        EXPECT_EQ(first.GetMipBias(), -0.5f);
        EXPECT_EQ(second.GetMipBias(), -0.5f);

        first.Unregister();
        // The second environment moved from index 1 into the gap, and its own stored index has to
        // follow or a later removal would hit the wrong entry.
        EXPECT_EQ(second.GetRegistrationIndex(), 0);
        texture->SetMipMapBias(0.75f);
        // An unregistered environment keeps the last bias it was given.
        EXPECT_EQ(first.GetMipBias(), -0.5f);
        EXPECT_EQ(second.GetMipBias(), 0.75f);

        DeleteObject(texture);  // cleanup: out of the registry, id freed, environments released
        EXPECT_EQ(Texture::FindTextureByID(id), nullptr);
        EXPECT_EQ(s_Freed, std::vector<TextureID>{id});
        EXPECT_EQ(second.GetRegisteredTexture(), nullptr);
    }
    ResetSeamTable<TexEnvTextureHooks>();
    SetTexEnvTextureHooks(previous);
}

TEST_F(TextureBaseTest, ConsistencyClampsFilterAndWrapButNotAniso)
{
    TestTexture* texture = Make();
    // The order is filter, anisotropy, mip bias, wrap. Filter 7 is cut to trilinear, 2, and wrap
    // -2 is raised to repeat, 0; level 40 stays because the limits are applied only when the
    // effective anisotropy is computed.
    texture->GetSettings() = {7, 40, 3.0f, -2};
    texture->CheckConsistency();
    EXPECT_EQ(texture->GetSettings().m_FilterMode, kTexFilterTrilinear);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, kTexWrapRepeat);
    EXPECT_EQ(texture->GetSettings().m_Aniso, 40);
    EXPECT_EQ(texture->GetSettings().m_MipBias, 3.0f);
    EXPECT_TRUE(texture->ClassFlagQuery());
    EXPECT_EQ(texture->ClassIDQuery(), kTestTextureClassID);
    // 27 is the class id of Texture itself, as the name check below confirms.
    EXPECT_TRUE(IsDerivedFromClassID(kTestTextureClassID, 27));
    EXPECT_EQ(GetClassRecord(27)->isAbstract, true);
    EXPECT_STREQ(ClassIDToName(27), "Texture");
    EXPECT_EQ(GetBaseClassID(27), 130);
    DeleteObject(texture);
}

TEST(Texture, EnvironmentListStaysDenseWhenOneIsRemoved)
{
    TestTexture texture(kMemTexture, kCreateObjectDefault);
    // Makes distinct non-null addresses, 16 bytes apart, that stand for environments. They point
    // at no object, so the list may store and compare them but must not dereference them.
    auto env = [](uintptr_t n) { return reinterpret_cast<Tessary::TexEnv*>(n * 16); };
    EXPECT_EQ(texture.AddTexEnvUser(env(1)), 0);
    EXPECT_EQ(texture.AddTexEnvUser(env(2)), 1);
    EXPECT_EQ(texture.AddTexEnvUser(env(3)), 2);

    // The return value tells the caller which environment changed its index; null means that none
    // did.
    EXPECT_EQ(texture.RemoveTexEnvUser(0), env(3));  // the last one moved into index 0
    EXPECT_EQ(texture.GetTexEnvUserCount(), 2);
    EXPECT_EQ(texture.GetTexEnvUser(0), env(3));
    EXPECT_EQ(texture.GetTexEnvUser(1), env(2));

    EXPECT_EQ(texture.RemoveTexEnvUser(1), nullptr);  // the last one: nothing moves
    // Index 5 lies outside the list: nothing is removed, and the count below stays at 1.
    EXPECT_EQ(texture.RemoveTexEnvUser(5), nullptr);
    EXPECT_EQ(texture.GetTexEnvUserCount(), 1);
    texture.RemoveTexEnvUser(0);  // the fake pointers must not be released
}

TEST(Texture, TexelSize)
{
    TestTexture texture(kMemTexture, kCreateObjectDefault);
    // The first two components are the reciprocals, 1 / 4 and 1 / 2, and the last is the height
    // itself.
    texture.Resize(4.0f, 2.0f);
    EXPECT_FLOAT_EQ(texture.GetTexelSize()[0], 0.25f);
    EXPECT_FLOAT_EQ(texture.GetTexelSize()[1], 0.5f);
    EXPECT_FLOAT_EQ(texture.GetTexelSize()[3], 2.0f);
}

}  // namespace

}  // namespace TextureTestsFile

#include "Runtime/Lighting/Light.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/Lighting/TestSupport/LightingTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/FlareManager.h"
#include "Runtime/Rendering/HaloManager.h"
#include "Runtime/Shaders/BuiltinShaderParams.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/TextureObjects/BuiltinTextures.h"
#include "Runtime/TextureObjects/Cubemap.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "TestSupport/LogCapture.h"

#include <cmath>
#include <limits>
#include <string>

using namespace LightingTest;

namespace {

class LightTest : public LightingFixture {
protected:
    void TearDown() override
    {
        for (Object* texture : m_Textures)
            DeleteObject(texture);
        SetActiveColorSpaceHook(nullptr);
        LightingFixture::TearDown();
    }
    Texture2D* MakeTexture(int32_t width, int32_t height)
    {
        auto* texture = MakeTextureObject<Texture2D>("Cookie");
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0));
        m_Textures.push_back(texture);
        return texture;
    }
    Cubemap* MakeCube()
    {
        auto* cube = MakeTextureObject<Cubemap>("CubeCookie");
        EXPECT_TRUE(cube->InitTexture(16, 16, kTexFormatRGBA32, 0));
        m_Textures.push_back(cube);
        return cube;
    }
    std::vector<Object*> m_Textures;
};

// The matrix as its four rows.
void ExpectLightMatrixRows(const Matrix4x4f& m, const float (&rows)[4][4])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m.Get(r, c), rows[r][c], 1e-6f) << "row " << r << " column " << c;
}

}  // namespace

TEST_F(LightTest, ResetGivesAWhitePointLightWithoutShadows)
{
    Light& light = MakeLight(kLightTypePoint);
    light.SetType(kLightTypeSpot);
    light.SetColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    light.GetWritableShadows().m_Type = 2;
    light.Reset();
    EXPECT_EQ(light.GetType(), kLightTypePoint);
    EXPECT_EQ(light.GetColor(), ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(light.GetIntensity(), 1.0f);
    EXPECT_EQ(light.GetRange(), 10.0f);
    EXPECT_EQ(light.GetSpotAngle(), 30.0f);
    EXPECT_EQ(light.GetCookieSize(), 10.0f);
    EXPECT_EQ(light.GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_EQ(light.GetLightmapping(), kLightmappingAuto);
    EXPECT_EQ(light.GetBounceIntensity(), 1.0f);
    EXPECT_EQ(light.GetRenderMode(), 0);
    EXPECT_FALSE(light.GetDrawHalo());
    const ShadowSettings& shadows = light.GetShadows();
    EXPECT_EQ(shadows.m_Type, 0);
    EXPECT_EQ(shadows.m_Resolution, -1);
    EXPECT_EQ(shadows.m_Strength, 1.0f);
    EXPECT_EQ(shadows.m_Bias, 0.05f);
    EXPECT_EQ(shadows.m_NormalBias, 0.4f);
    EXPECT_FLOAT_EQ(light.GetCotanHalfSpotAngle(), 3.7320508f);
    EXPECT_FLOAT_EQ(light.GetInvCosHalfSpotAngle(), 1.0352762f);
}

TEST_F(LightTest, CheckConsistencyBringsSettingsIntoRangeAndNonFiniteOnesBackToTheirResetValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        void (*set)(Light&);
        bool (*holds)(const Light&);
    };
    const Case kCases[] = {
        {"spot angle 200", [](Light& l) { l.SetSpotAngle(200); },
         [](const Light& l) { return l.GetSpotAngle() == 179; }},
        {"spot angle 0.5", [](Light& l) { l.SetSpotAngle(0.5f); },
         [](const Light& l) { return l.GetSpotAngle() == 1; }},
        {"lightmapping 3", [](Light& l) { l.SetLightmapping(3); },
         [](const Light& l) { return l.GetLightmapping() == 4; }},
        {"lightmapping 8", [](Light& l) { l.SetLightmapping(8); },
         [](const Light& l) { return l.GetLightmapping() == 4; }},
        {"lightmapping 2 kept", [](Light& l) { l.SetLightmapping(2); },
         [](const Light& l) { return l.GetLightmapping() == 2; }},
        {"bias 12", [](Light& l) { l.GetWritableShadows().m_Bias = 12; },
         [](const Light& l) { return l.GetShadows().m_Bias == 10; }},
        {"normal bias -1", [](Light& l) { l.GetWritableShadows().m_NormalBias = -1; },
         [](const Light& l) { return l.GetShadows().m_NormalBias == 0; }},
        {"range -3", [](Light& l) { l.SetRange(-3); }, [](const Light& l) { return l.GetRange() == 0; }},
        {"cookie size -1", [](Light& l) { l.SetCookieSize(-1); },
         [](const Light& l) { return l.GetCookieSize() == 0; }},
        {"type 7", [](Light& l) { l.SetType(LightType(7)); },
         [](const Light& l) { return l.GetType() == kLightTypeArea; }},
        {"range NaN", [](Light& l) { l.SetRange(std::numeric_limits<float>::quiet_NaN()); },
         [](const Light& l) { return l.GetRange() == 10; }},
        {"spot angle NaN", [](Light& l) { l.SetSpotAngle(std::numeric_limits<float>::quiet_NaN()); },
         [](const Light& l) { return l.GetSpotAngle() == 30; }},
        {"intensity infinite", [](Light& l) { l.SetIntensity(std::numeric_limits<float>::infinity()); },
         [](const Light& l) { return l.GetIntensity() == 1; }},
        {"colour NaN", [](Light& l) { l.SetColor(ColorRGBAf(0.5f, std::numeric_limits<float>::quiet_NaN(), 0, 1)); },
         [](const Light& l) { return l.GetColor() == ColorRGBAf(0.5f, 1, 0, 1); }},
        {"bias NaN", [](Light& l) { l.GetWritableShadows().m_Bias = std::numeric_limits<float>::quiet_NaN(); },
         [](const Light& l) { return l.GetShadows().m_Bias == 0.05f; }},
        {"cookie size infinite", [](Light& l) { l.SetCookieSize(std::numeric_limits<float>::infinity()); },
         [](const Light& l) { return l.GetCookieSize() == 10; }},
    };
    (void)nan;
    (void)inf;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Light& light = MakeLight(kLightTypeSpot);
        c.set(light);
        light.CheckConsistency();
        EXPECT_TRUE(c.holds(light));
    }
}

TEST_F(LightTest, CheckConsistencyDropsCookiesOfTheWrongKindAndNonSquareSpotCookies)
{
    Texture2D* square = MakeTexture(64, 64);
    Texture2D* wide = MakeTexture(256, 128);
    Cubemap* cube = MakeCube();
    struct Case {
        LightType type;
        Texture* cookie;
        bool kept;
        const char* logged;
    };
    const Case kCases[] = {
        {kLightTypePoint, square, false, ""},
        {kLightTypePoint, cube, true, ""},
        {kLightTypeSpot, cube, false, ""},
        {kLightTypeDirectional, cube, false, ""},
        {kLightTypeSpot, square, true, ""},
        {kLightTypeDirectional, wide, true, ""},
        {kLightTypeSpot, wide, false, "Spotlight cookies must be square (width and height must be equal)"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " cookie " << c.cookie->GetDataWidth() << " x "
                                        << c.cookie->GetDataHeight());
        Light& light = MakeLight(c.type);
        light.SetCookie(c.cookie);
        LogCapture log;
        light.CheckConsistency();
        const std::string logged = log.Stop();
        EXPECT_EQ(light.GetCookie() != nullptr, c.kept);
        if (*c.logged == '\0')
            EXPECT_EQ(logged, "");
        else
            EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
    }
}

TEST_F(LightTest, AttenuationFadesFromOneToNothingOverTheLastPartOfTheRange)
{
    EXPECT_EQ(LightAttenuationNormalized(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(LightAttenuationNormalized(0.64f), 1.0f / 17.0f);
    // Half-way through the fade: half of 1 / (1 + 25 x 0.82).
    EXPECT_NEAR(LightAttenuationNormalized(0.82f), 0.5f / (1.0f + 25.0f * 0.82f), 1e-6f);
    EXPECT_EQ(LightAttenuationNormalized(1.0f), 0.0f);
    EXPECT_EQ(LightAttenuationNormalized(3.0f), 0.0f);

    Light& light = MakeLight(kLightTypePoint);
    light.SetRange(5);
    EXPECT_FLOAT_EQ(LightQuadraticAttenuation(5), 1.0f);
    EXPECT_FLOAT_EQ(light.AttenuationAtSquaredDistance(4.0f), 1.0f / 5.0f);
}

TEST_F(LightTest, OnlyLightsWithAReachHaveAValidShape)
{
    struct Case {
        LightType type;
        float range;
        float spotAngle;
        bool valid;
    };
    const Case kCases[] = {
        {kLightTypeSpot, 0.0005f, 30, false}, {kLightTypeSpot, 0.001f, 30, true}, {kLightTypeSpot, 5, 0.0005f, false},
        {kLightTypePoint, 0, 30, false},      {kLightTypePoint, 1e-7f, 30, true}, {kLightTypeDirectional, 0, 0, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " range " << c.range << " angle " << c.spotAngle);
        Light& light = MakeLight(c.type);
        light.SetRange(c.range);
        light.SetSpotAngle(c.spotAngle);
        EXPECT_EQ(light.HasValidShape(), c.valid);
    }
}

TEST_F(LightTest, TheLightTextureModeAndKeywordFollowTheTypeAndTheCookie)
{
    Texture2D* cookie = MakeTexture(32, 32);
    Cubemap* cube = MakeCube();
    Texture2D* spotDefault = MakeTexture(8, 8);
    m_Settings->SetSpotCookie(spotDefault);
    ASSERT_NE(GetAttenuationTexture(), nullptr);  // made as the engine started
    const SInt32 attenuation = GetAttenuationTexture()->GetInstanceID();
    struct Case {
        LightType type;
        Texture* cookie;
        bool active;
        SInt32 texture;
        LightTextureMode mode;
        LightKeyword keyword;
    };
    const Case kCases[] = {
        {kLightTypePoint, cube, true, cube->GetInstanceID(), kLightTexturePoint, kLightKeywordPointCookie},
        {kLightTypePoint, nullptr, true, attenuation, kLightTexturePoint, kLightKeywordPoint},
        {kLightTypeDirectional, cookie, true, cookie->GetInstanceID(), kLightTextureDirectional,
         kLightKeywordDirectionalCookie},
        {kLightTypeDirectional, nullptr, true, 0, kLightTextureNone, kLightKeywordDirectional},
        {kLightTypeSpot, cookie, true, cookie->GetInstanceID(), kLightTextureSpot, kLightKeywordSpot},
        {kLightTypeSpot, nullptr, true, spotDefault->GetInstanceID(), kLightTextureSpot, kLightKeywordSpot},
        {kLightTypeSpot, nullptr, false, 0, kLightTextureSpot, kLightKeywordSpot},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.cookie ? " cookie" : "")
                                        << (c.active ? "" : " inactive"));
        Light& light = MakeLight(c.type, Vector3f(0, 0, 0), c.active);
        light.SetCookie(c.cookie);
        EXPECT_EQ(light.GetLightTextureID(), c.texture);
        EXPECT_EQ(light.GetLightTextureMode(), c.mode);
        EXPECT_EQ(light.GetLightKeyword(), c.keyword);
    }
    // An area light keeps whatever it had.
    Light& area = MakeLight(kLightTypeDirectional);
    area.SetType(kLightTypeArea);
    area.SetCookie(cookie);
    EXPECT_EQ(area.GetLightTextureMode(), kLightTextureNone);
    EXPECT_EQ(area.GetLightKeyword(), kLightKeywordDirectional);
}

TEST_F(LightTest, TheLightTextureMatrixOfEachMode)
{
    const Vector3f position(1, 2, 3);
    Matrix4x4f out;

    Light& spot = MakeLight(kLightTypeSpot, position);
    spot.SetSpotAngle(90);  // cotangent of 45 degrees: 1
    spot.SetRange(10);
    ASSERT_TRUE(spot.GetLightTextureMatrix(spot.GetWorldToLightMatrix(), out));
    const float kSpot[4][4] = {{0.1f, 0, 0, -0.1f}, {0, 0.1f, 0, -0.2f}, {0, 0, 0.1f, -0.3f}, {0, 0, 0.2f, -0.6f}};
    ExpectLightMatrixRows(out, kSpot);

    Light& point = MakeLight(kLightTypePoint, position);
    point.SetRange(4);
    ASSERT_TRUE(point.GetLightTextureMatrix(point.GetWorldToLightMatrix(), out));
    const float kPoint[4][4] = {{0.25f, 0, 0, -0.25f}, {0, 0.25f, 0, -0.5f}, {0, 0, 0.25f, -0.75f}, {0, 0, 0, 1}};
    ExpectLightMatrixRows(out, kPoint);

    Light& directional = MakeLight(kLightTypeDirectional, position);
    directional.SetCookie(MakeTexture(16, 16));
    directional.SetCookieSize(2);
    ASSERT_TRUE(directional.GetLightTextureMatrix(directional.GetWorldToLightMatrix(), out));
    const float kDirectional[4][4] = {{0.5f, 0, 0, 0}, {0, 0.5f, 0, -0.5f}, {0, 0, 0, 0}, {0, 0, 0, 1}};
    ExpectLightMatrixRows(out, kDirectional);

    // A size of 0 passes the consistency check: the matrix stays finite.
    directional.SetCookieSize(0);
    directional.CheckConsistency();
    ASSERT_TRUE(directional.GetLightTextureMatrix(directional.GetWorldToLightMatrix(), out));
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(out[i])) << i;
    EXPECT_FLOAT_EQ(out.Get(0, 0), 1.0f / kMinimumCookieSize);

    Light& plain = MakeLight(kLightTypeDirectional, position);
    Matrix4x4f untouched;
    untouched.SetScale(Vector3f(7, 7, 7));
    EXPECT_FALSE(plain.GetLightTextureMatrix(plain.GetWorldToLightMatrix(), untouched));
    EXPECT_EQ(untouched.Get(0, 0), 7.0f);
}

TEST_F(LightTest, TheDeviceRecordOfEachType)
{
    const Vector3f position(1, 2, 3);
    // Turned so that its +Z points along world +X.
    const Quaternionf towardsX(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    struct Case {
        LightType type;
        float position[3];
        float spotDirection[3];
        float spotAngle;
        float quadAtten;
        const char* logged;
    };
    const Case kCases[] = {
        {kLightTypeSpot, {1, 2, 3}, {1, 0, 0}, 40, 1, ""},
        {kLightTypeDirectional, {1, 0, 0}, {1, 0, 0}, -1, 0, ""},
        {kLightTypePoint, {1, 2, 3}, {1, 0, 0}, -1, 1, ""},
        {LightType(4), {0, 0, 0}, {0, 0, 0}, 0, 0, "Unsupported light type"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        Light& light = MakeLight(kLightTypePoint, position);
        light.GetGameObjectPtr()->GetTransformPtr()->SetPositionAndRotation(position, towardsX);
        light.SetType(c.type);
        light.SetRange(5);
        light.SetSpotAngle(40);
        light.SetColor(ColorRGBAf(0.5f, 0.25f, 1, 1));
        light.SetIntensity(2);
        GfxVertexLight record;
        LogCapture log;
        light.FillDeviceLight(record);
        const std::string logged = log.Stop();
        EXPECT_EQ(record.type, int32_t(c.type));
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(record.position[i], c.position[i], 1e-5f) << i;
            EXPECT_NEAR(record.spotDirection[i], c.spotDirection[i], 1e-5f) << i;
        }
        EXPECT_EQ(record.spotAngle, c.spotAngle);
        EXPECT_FLOAT_EQ(record.quadAtten, c.quadAtten);
        EXPECT_EQ(record.range, 5.0f);
        EXPECT_EQ(record.color[0], 1.0f);
        EXPECT_EQ(record.color[1], 0.5f);
        EXPECT_EQ(record.color[2], 2.0f);
        EXPECT_EQ(record.color[3], 2.0f);
        if (*c.logged == '\0')
            EXPECT_EQ(logged, "");
        else
            EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
    }
}

TEST_F(LightTest, TheDeviceLightIsRebuiltAfterAChangeAndSentScaledWithOpaqueAlpha)
{
    Light& light = MakeLight(kLightTypePoint, Vector3f(4, 0, 0));
    light.SetColor(ColorRGBAf(1, 0.5f, 0.25f, 0.5f));
    light.SetDeviceLight(Device(), 2, 0.5f);
    EXPECT_TRUE(light.IsDeviceRecordValid());
    light.GetGameObjectPtr()->GetTransformPtr()->SetPosition(Vector3f(0, 6, 0));
    EXPECT_FALSE(light.IsDeviceRecordValid());
    EXPECT_EQ(light.GetWorldPosition(), Vector3f(0, 6, 0));
    Matrix4x4f view;
    Device().GetBuiltinParamValues().SetMatrixParam(kShaderMatView, view.SetIdentity());
    light.SetDeviceLight(Device(), 2, 0.5f);
    // The device keeps slot 2 in its built-in values, in view space.
    const BuiltinShaderParamValues& values = Device().GetBuiltinParamValues();
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightPosition0 + 2), Vector4f(0, 6, 0, 1));
    EXPECT_EQ(values.GetVectorParam(kShaderVecLightColor0 + 2), Vector4f(0.5f, 0.25f, 0.125f, 1.0f));
}

TEST_F(LightTest, TheFinalColourIsConvertedToLinearInLinearColourSpace)
{
    Light& light = MakeLight(kLightTypeDirectional);
    light.SetColor(ColorRGBAf(0.5f, 0.25f, 1, 0.5f));
    light.SetIntensity(0.5f);
    EXPECT_EQ(light.GetFinalColor(), ColorRGBAf(0.25f, 0.125f, 0.5f, 0.25f));
    SetActiveColorSpaceHook([] { return int(kLinearColorSpace); });
    light.UpdateDerivedValues();
    EXPECT_EQ(light.GetFinalColor(),
              ColorRGBAf(GammaToLinearSpace(0.25f), GammaToLinearSpace(0.125f), GammaToLinearSpace(0.5f), 0.25f));
}

TEST_F(LightTest, AHaloFollowsTheLightAndGoesWithItsGameObject)
{
    m_Settings->SetHaloStrength(0.25f);
    Light& light = MakeLight(kLightTypePoint, Vector3f(1, 2, 3));
    light.GetGameObjectPtr()->SetLayer(4);
    light.SetColor(ColorRGBAf(1, 0.5f, 0.25f, 1));
    light.SetIntensity(2);
    light.SetRange(8);
    light.SetDrawHalo(true);
    ASSERT_NE(light.GetHaloHandle(), 0);
    ASSERT_EQ(m_Halos->GetHalos().size(), 1u);
    const HaloManager::HaloRecord& halo = m_Halos->GetHalos()[0];
    // colour x intensity x the halo strength in gamma space, as bytes; size = strength x range.
    const float s = LinearToGammaSpace(0.25f);
    const ColorRGBA32 expected = (ColorRGBAf(1, 0.5f, 0.25f, 1) * (2.0f * s)).ToColorRGBA32();
    EXPECT_EQ(halo.color, expected);
    EXPECT_EQ(halo.size, 2.0f);
    EXPECT_EQ(halo.layers, 1 << 4);
    EXPECT_EQ(halo.position, Vector3f(1, 2, 3));

    light.GetGameObjectPtr()->Deactivate(kNormalDeactivate);
    EXPECT_EQ(light.GetHaloHandle(), 0);
    EXPECT_TRUE(m_Halos->GetHalos().empty());
}

TEST_F(LightTest, AFlareIsKeptWhileTheLightIsEnabledAndRemovedWhenItIsDisabled)
{
    m_Settings->SetFlareSettings(0.75f, 5.0f);
    Flare flare;
    Light& light = MakeLight(kLightTypeDirectional);
    light.SetColor(ColorRGBAf(0.5f, 0.5f, 1, 1));
    light.SetFlare(&flare);
    const int handle = light.GetFlareHandle();
    ASSERT_NE(handle, -1);
    const FlareRecord& record = GetFlareManager().GetRecords()[size_t(handle)];
    EXPECT_TRUE(record.used);
    EXPECT_EQ(record.flare, &flare);
    EXPECT_TRUE(record.directional);
    EXPECT_EQ(record.brightness, 0.75f);
    EXPECT_EQ(record.fadeSpeed, 5.0f);
    EXPECT_EQ(record.position, Vector3f(0, 0, 1));

    light.SetEnabled(false);
    EXPECT_EQ(light.GetFlareHandle(), -1);
    EXPECT_FALSE(GetFlareManager().GetRecords()[size_t(handle)].used);
}

TEST_F(LightTest, TheLightColourAndKeywordReachTheGlobalState)
{
    Light& light = MakeLight(kLightTypeSpot);
    light.SetColor(ColorRGBAf(1, 0.5f, 0.25f, 1));
    light.SetLightColorAndTexture(Device(), 2.0f);
    const int32_t index = FastPropertyName::FromString("_LightColor0").BuiltinIndex();
    const Vector4f color = Device().GetBuiltinParamValues().GetVectorParam(index);
    EXPECT_EQ(color, Vector4f(2, 1, 0.5f, 2));

    Tessary::GlobalProperties& global = *Tessary::GetGlobalProperties();
    global.globalKeywords[0] |= (1u << kLightKeywordPoint) | (1u << 20);
    light.SetLightKeyword();
    EXPECT_EQ(global.globalKeywords[0] & 0x1Fu, 1u << kLightKeywordSpot);
    EXPECT_NE(global.globalKeywords[0] & (1u << 20), 0u);
}

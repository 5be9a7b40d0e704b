// The camera fade object, the colour updates on a GUI texture, and the path drawing through the gizmo hooks.
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Packages/Tween/ComponentTweens/Internal/TweenGizmos.h"
#include "Packages/Tween/ComponentTweens/TestSupport/TweenTestSupport.h"

#include "Runtime/Player/ScreenManager.h"
#include "Runtime/ScriptingAPI/GUIElements.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/TextureAPI.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace HashTweenFadeTestsFile {

using namespace Packages;
using namespace VexilEngine;
using Transil::String;
using TweenTest::TweenEngineTest;

namespace {

struct Line {
    Vector3 from, to;
};
std::vector<Line> s_Lines;
std::vector<Color> s_Colors;

bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class HashTweenFade : public TweenEngineTest {
protected:
    void SetUp() override
    {
        TweenEngineTest::SetUp();
        HashTween::cameraFade = nullptr;
        s_Lines.clear();
        s_Colors.clear();
        SetTweenGizmoHooks({.setColor = [](Color color) { s_Colors.push_back(color); },
                            .drawLine =
                                [](Vector3 from, Vector3 to) {
                                    s_Lines.push_back({from, to});
                                }});
    }
    void TearDown() override
    {
        ResetTweenGizmoHooks();
        HashTween::cameraFade = nullptr;
        TweenEngineTest::TearDown();
    }
};

}  // namespace

TEST_F(HashTweenFade, OneFadeObjectAtATimeWhichFadesItsAlphaAndTakesANewDepth)
{
    LogCapture early;
    HashTween::CameraFadeTo(1.0f, 1.0f);
    EXPECT_EQ(LogCapture::CountOccurrences(early.Stop(),
                                           "HashTween Error: You must first add a camera fade object "
                                           "with CameraFadeAdd() before atttempting to use camera fading."),
              1);

    GameObject* fade = HashTween::CameraFadeAdd(nullptr, 12);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->get_name()->ToUtf8(), "HashTween Camera Fade");
    EXPECT_EQ(fade->get_transform()->get_position(), (Vector3{0.5f, 0.5f, 12.0f}));
    GUITexture* element = fade->GetComponent<GUITexture>();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->get_color().a, 0.0f);
    // A second one is refused and changes nothing.
    EXPECT_EQ(HashTween::CameraFadeAdd(nullptr, 40), nullptr);
    EXPECT_EQ(fade->get_transform()->get_position().z, 12.0f);
    HashTween::CameraFadeDepth(7);
    EXPECT_EQ(fade->get_transform()->get_position(), (Vector3{0.5f, 0.5f, 7.0f}));

    // Fading to 1 raises the alpha over the time; red, green and blue stay.
    HashTween::CameraFadeTo(1.0f, 0.2f);
    Frames(10, 0.05);
    Color color = element->get_color();
    EXPECT_EQ(color.a, 1.0f);
    EXPECT_EQ(color.r, 0.5f);
    EXPECT_EQ(color.b, 0.5f);

    HashTween::CameraFadeDestroy();
    Frame(0.05);
    LogCapture late;
    HashTween::CameraFadeTo(0.0f, 1.0f);
    EXPECT_EQ(LogCapture::CountOccurrences(late.Stop(), "HashTween Error: You must first add"), 1);
    EXPECT_NE(HashTween::CameraFadeAdd(nullptr, 3), nullptr);
}

TEST_F(HashTweenFade, ColorUpdatesStepAGUITextureTowardItsGoalAndFadeFromStartsTransparent)
{
    GameObject* panel = MakeObject("Panel");
    GUITexture* element = panel->AddComponent<GUITexture>();
    ASSERT_NE(element, nullptr);
    element->set_color(Color{1, 1, 1, 1});
    Frame(0.05);
    Frame(0.05);
    HashTween::FadeUpdate(panel, 0.0f, 1.0f);
    float alpha = element->get_color().a;
    EXPECT_LT(alpha, 1.0f);
    EXPECT_GT(alpha, 0.0f);
    EXPECT_EQ(element->get_color().r, 1.0f);

    element->set_color(Color{1, 1, 1, 1});
    HashTween::FadeFrom(panel, 0.0f, 0.2f);
    EXPECT_EQ(element->get_color().a, 0.0f);  // at once
    Frames(10, 0.05);
    EXPECT_EQ(element->get_color().a, 1.0f);
}

TEST_F(HashTweenFade, LinesAndPathsAreDrawnSegmentBySegmentInTheirColour)
{
    auto* line = Transil::Array<Vector3>::New(4);
    for (int32_t i = 0; i < 4; ++i)
        line->Set(i, Vector3{float(i), 0, 0});
    HashTween::DrawLine(line, Color::get_red());
    ASSERT_EQ(s_Lines.size(), 3u);
    EXPECT_EQ(s_Lines[2].to, (Vector3{3, 0, 0}));
    ASSERT_EQ(s_Colors.size(), 1u);
    EXPECT_TRUE(Same(s_Colors[0], Color::get_red()));

    // One point: the colour is set, nothing drawn; none: nothing at all.
    s_Lines.clear();
    s_Colors.clear();
    HashTween::DrawLine(Transil::Array<Vector3>::New(1));
    EXPECT_EQ(s_Colors.size(), 1u);
    EXPECT_TRUE(s_Lines.empty());
    HashTween::DrawLine(Transil::Array<Vector3>::New(0));
    EXPECT_EQ(s_Colors.size(), 1u);

    // A path of N points in N x 20 segments; the handles form logs once per segment.
    HashTween::DrawPath(line);
    EXPECT_EQ(s_Lines.size(), 80u);
    EXPECT_TRUE(Same(s_Colors.back(), Defaults::color));
    LogCapture capture;
    HashTween::DrawLineHandles(line, Color::get_white());
    EXPECT_EQ(LogCapture::CountOccurrences(capture.Stop(),
                                           "HashTween Error: Drawing a line with Handles is "
                                           "temporarily disabled"),
              3);
}

TEST_F(HashTweenFade, TheCameraTextureIsTheScreensSizeInOneColourAndTheDefaultFadeShowsBlack)
{
    // The player always has a screen; the test gives it one of 8 by 4 pixels.
    ScreenManager screen;
    SetScreenManager(&screen);
    screen.SetSize(8, 4);
    Texture2D* texture = HashTween::CameraTexture(Color{0.25f, 0.5f, 0.75f, 1.0f});
    ASSERT_NE(texture, nullptr);
    auto* pixels = texture->GetPixels();
    EXPECT_EQ(texture->get_width(), 8);
    ASSERT_EQ(pixels->Length(), 8 * 4);
    for (int32_t i : {0, pixels->Length() - 1}) {
        EXPECT_NEAR(pixels->Get(i).r, 0.25f, 1.0f / 255.0f);
        EXPECT_NEAR(pixels->Get(i).g, 0.5f, 1.0f / 255.0f);
        EXPECT_NEAR(pixels->Get(i).b, 0.75f, 1.0f / 255.0f);
    }

    GameObject* fade = HashTween::CameraFadeAdd();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->get_transform()->get_position().z, float(Defaults::cameraFadeDepth));
    Color tint = fade->GetComponent<GUITexture>()->get_color();
    EXPECT_EQ(tint.a, 0.0f);  // transparent until a fade raises it
    SetScreenManager(nullptr);
}

}  // namespace HashTweenFadeTestsFile

/*
 * Checks how UI graphics behave on a canvas: when a change marks them for a rebuild, which
 * material and vertices they use, how colour tweens advance over frames, how they are registered
 * per canvas, and what a raycast returns. The tests share one fixture, which builds its scenes
 * through helpers of its base class, and one global list that the tween callbacks write to. A
 * scene is built first, then Frame advances time; the raycast tests also call Prepare on the
 * canvas before they cast. In the overlay tests the expected hits follow directly from the
 * rectangles passed to MakeGraphic.
 */
#include "Packages/UI/Core/ColorTween.h"
#include "Packages/UI/Core/Graphic.h"
#include "Packages/UI/Core/GraphicRaycaster.h"
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasGroup.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/PhysicsAPI.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Heap.h"

#include <gtest/gtest.h>

namespace UIGraphicsTest {
using namespace VexilEngine;
using VexilEngine::UI::GraphicRaycaster;
using VexilEngine::UI::GraphicRegistry;
using VexilEngine::UI::Image;
using VexilEngine::UI::CoroutineTween::ColorTween;
using VexilEngine::UI::CoroutineTween::ColorTweenMode;
using VexilEngine::UI::CoroutineTween::TweenRunner;
using ColorTweenRunner = TweenRunner<ColorTween>;

namespace {

// Colours passed to the Recording callback, in call order. The list outlives a single test, so
// SetUp empties it, and a test that checks several tweens in turn clears it between them.
std::vector<Color> g_Applied;

class GraphicTest : public UIGraphicsTest {
protected:
    void SetUp() override
    {
        g_Applied.clear();
        UIGraphicsTest::SetUp();
    }
    // Casts at one screen position and returns a fresh list, so hits from earlier casts never mix
    // in.
    EventSystems::RaycastResultList* CastAt(GraphicRaycaster* caster, float x, float y)
    {
        auto* results = EventSystems::RaycastResultList::New();
        EventSystems::PointerEventData* data = NewPointerData();
        data->position = Vector2{x, y};
        // The cast to the base type is needed: GraphicRaycaster declares a static Raycast with
        // four parameters, and that name hides the base's two-parameter one.
        static_cast<EventSystems::BaseRaycaster*>(caster)->Raycast(data, results);
        return results;
    }
    // Joins the hit names with spaces in result order, so one string comparison checks both which
    // graphics were hit and which came first. No hits give an empty string.
    static std::string Names(EventSystems::RaycastResultList* results)
    {
        std::string all;
        for (int32_t i = 0; i < results->Count(); ++i)
            all += (i > 0 ? " " : "") + UITest::NameOf(results->get_Item(i).m_GameObject);
        return all;
    }
};

Events::VexilAction<Color>* Recording()
{
    return Transil::NewDelegateFromLambda<Events::VexilAction<Color>>([](Color c) { g_Applied.push_back(c); });
}

// Setting the colour the image already has must leave the vertices clean; changing the alpha alone
// is enough to mark them.
TEST_F(GraphicTest, OnlyARealChangeOfColourMarksTheVertices)
{
    Canvas* canvas = MakeCanvas("Canvas");
    auto* image = MakeGraphic<Image>("Image", canvas->get_gameObject(), 0, 0, 10, 10);
    // A new image starts with work pending; this frame performs it, so the flag checked next
    // reflects only the colour setter.
    Frame();
    EXPECT_FALSE(image->m_VertsDirty);
    image->set_color(Color{1, 1, 1, 1});
    EXPECT_FALSE(image->m_VertsDirty);
    image->set_color(Color{1, 1, 1, 0.5f});
    EXPECT_TRUE(image->m_VertsDirty);
    Canvas::SendWillRenderCanvases();
    EXPECT_FALSE(image->m_VertsDirty);
    const std::vector<VexilEngine::UIVertex> verts = RendererVertices(image);
    ASSERT_EQ(verts.size(), 4u);
    // The vertex stores alpha as a byte: 0.5 * 255 = 127.5, and the expected value drops the
    // fraction instead of rounding up to 128.
    EXPECT_EQ(verts[0].color.a, 127);

    // A LatePreRender leaves the flags; only PreRender rebuilds.
    image->set_color(Color{1, 0, 0, 1});
    image->Rebuild(VexilEngine::UI::CanvasUpdate::LatePreRender);
    EXPECT_TRUE(image->m_VertsDirty);
}

TEST_F(GraphicTest, TheDefaultMaterialStandsInForNoneAndForADestroyedOne)
{
    Canvas* canvas = MakeCanvas("Canvas");
    auto* image = MakeGraphic<Image>("Image", canvas->get_gameObject(), 0, 0, 10, 10);
    Material* fallback = VexilEngine::UI::Graphic::get_defaultGraphicMaterial();
    EXPECT_EQ(image->get_material(), fallback);
    auto* own = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
    own->CtorMaterial(fallback);
    image->set_material(own);
    EXPECT_EQ(image->get_material(), own);
    // The image was given this material and is not told that it is gone, so the getter has to
    // treat a destroyed material like none at all.
    VexilEngine::Object::DestroyImmediate(own);
    EXPECT_EQ(image->get_material(), fallback);
}

// Zero size and negative size are different cases: a 0 x 0 rectangle still yields a quad,
// collapsed to one point, while a width of -1 yields no vertices.
TEST_F(GraphicTest, AnEmptyRectangleHasFourVerticesAtOnePointAndANegativeOneNone)
{
    Canvas* canvas = MakeCanvas("Canvas");
    auto* image = MakeGraphic<Image>("Image", canvas->get_gameObject(), 100, 100, 0, 0);
    EXPECT_EQ(PositionsText(Rebuilt(image)), "(0,0) (0,0) (0,0) (0,0)");
    image->get_rectTransform()->set_sizeDelta(Vector2{-1.0f, 10.0f});
    EXPECT_EQ(Rebuilt(image).size(), 0u);
    image->get_rectTransform()->set_sizeDelta(Vector2{20.0f, 10.0f});
    // Positions are relative to the pivot in the middle, so 20 x 10 spans -10..10 and -5..5. The
    // corners run from lower left to upper left, upper right and lower right.
    EXPECT_EQ(PositionsText(Rebuilt(image)), "(-10,-5) (-10,5) (10,5) (10,-5)");
}

TEST_F(GraphicTest, CrossFadesStartFromTheRendererColourAndAnInactiveGraphicTakesTheTargetAtOnce)
{
    Canvas* canvas = MakeCanvas("Canvas");
    auto* image = MakeGraphic<Image>("Image", canvas->get_gameObject(), 0, 0, 10, 10);
    Frame();
    CanvasRenderer* renderer = image->get_canvasRenderer();
    // Fades start from the colour held by the renderer, so it is set here explicitly to give the
    // first fade a known start.
    renderer->SetColor(Color{1, 1, 1, 1});
    image->CrossFadeColor(Color{0, 0, 0, 1}, 1.0f, true, true);
    const Color afterFirst = renderer->GetColor();
    EXPECT_LT(afterFirst.r, 1.0f) << "the first step runs within the call";
    // This target differs from the first one only in red, so red ending at 1 shows that the later
    // fade decided the result.
    image->CrossFadeColor(Color{1, 0, 0, 1}, 1.0f, true, true);
    // Five frames of 0.25 s make 1.25 s, enough for the 1 s fade and for the closing step that
    // lands on the target.
    Frame(0.25);
    Frame(0.25);
    Frame(0.25);
    Frame(0.25);
    Frame(0.25);
    const Color end = renderer->GetColor();
    EXPECT_FLOAT_EQ(end.r, 1.0f);
    EXPECT_FLOAT_EQ(end.g, 0.0f) << "the first fade stopped: it would have left green at 0 too, so check blue";
    EXPECT_FLOAT_EQ(end.b, 0.0f);

    // Neither channel set: nothing.
    image->CrossFadeColor(Color{0, 1, 0, 1}, 0.0f, true, false, false);
    // With a duration of 0 an accepted fade would show without waiting for a frame, so green still
    // being 0 means the call was ignored.
    EXPECT_FLOAT_EQ(renderer->GetColor().g, 0.0f);

    image->get_gameObject()->SetActive(false);
    // No frame follows this call, and the duration is 5 s: an inactive object cannot play the fade
    // over time, so the renderer must go from red to blue within the call itself.
    image->CrossFadeColor(Color{0, 0, 1, 1}, 5.0f, true, true);
    EXPECT_FLOAT_EQ(renderer->GetColor().b, 1.0f);
    EXPECT_FLOAT_EQ(renderer->GetColor().r, 0.0f);
}

TEST_F(GraphicTest, TheTweenAppliesItsFractionsOnePerFrameAndItsModesKeepChannels)
{
    Canvas* canvas = MakeCanvas("Canvas");
    auto* image = MakeGraphic<Image>("Host", canvas->get_gameObject(), 0, 0, 10, 10);
    // Frames of the tested length run before the tween starts, because its first step is taken
    // inside StartTween and uses the frame time current at that moment.
    Frame(0.0625);
    Frame(0.0625);
    auto* runner = Transil::New<ColorTweenRunner>();
    runner->Init(image);
    ColorTween tween{};
    tween.m_StartColor = Color{0, 0, 0, 0};
    tween.m_TargetColor = Color{1, 1, 1, 1};
    tween.m_Duration = 0.25f;
    tween.AddOnChangedCallback(Recording());
    runner->StartTween(tween);
    // StartTween applies 0.0625 / 0.25 = 0.25, and the next three frames apply 0.5, 0.75 and 1.
    // The fourth applies the closing 1, which is why 1 appears twice. The last two frames must add
    // nothing, so exactly five values are recorded.
    for (int i = 0; i < 6; ++i)
        Frame(0.0625);
    std::string seen;
    for (const Color& c : g_Applied)
        seen += std::to_string(c.r) + " ";
    ASSERT_EQ(g_Applied.size(), 5u) << seen;
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(g_Applied[i].r, expected[i], 1e-5f) << i;

    struct Case {
        ColorTweenMode mode;
        Color from, to;
        float fraction;
        Color expected;
    };
    // RGB at 0.5 mixes red and blue to (0.5, 0, 0.5) but keeps the start's alpha of 0.5, not the
    // mixed 0.75. Alpha at 0.25 keeps the start's red and moves only alpha. The last case passes
    // 3.0, which must be clamped to 1, or the channels would come out as 3.
    for (const Case& c : {Case{ColorTweenMode::RGB, {1, 0, 0, 0.5f}, {0, 0, 1, 1}, 0.5f, {0.5f, 0, 0.5f, 0.5f}},
                          Case{ColorTweenMode::Alpha, {1, 0, 0, 0}, {0, 0, 0, 1}, 0.25f, {1, 0, 0, 0.25f}},
                          Case{ColorTweenMode::All, {0, 0, 0, 0}, {1, 1, 1, 1}, 3.0f, {1, 1, 1, 1}}}) {
        g_Applied.clear();
        ColorTween value{};
        value.m_StartColor = c.from;
        value.m_TargetColor = c.to;
        value.m_TweenMode = c.mode;
        value.AddOnChangedCallback(Recording());
        // TweenValue is called directly, without a runner or frames, so exactly one colour is
        // recorded per case.
        value.TweenValue(c.fraction);
        ASSERT_EQ(g_Applied.size(), 1u);
        EXPECT_NEAR(g_Applied[0].r, c.expected.r, 1e-6f);
        EXPECT_NEAR(g_Applied[0].g, c.expected.g, 1e-6f);
        EXPECT_NEAR(g_Applied[0].b, c.expected.b, 1e-6f);
        EXPECT_NEAR(g_Applied[0].a, c.expected.a, 1e-6f);
    }

    ::LogCapture log;
    // A runner that was never given its host through Init must report that in the log when a tween
    // is started on it.
    Transil::New<ColorTweenRunner>()->StartTween(tween);
    EXPECT_NE(log.Stop().find("Coroutine container not configured... did you forget to call Init?"), std::string::npos);
}

// The runner is the generic one over the tween value's contract: scripts find it by its generic name, the colour
// tween implements the contract, and a tween set up through its accessors alone plays as one set field by field.
TEST_F(GraphicTest, TheGenericRunnerPlaysAColourTweenSetUpThroughItsAccessors)
{
    using VexilEngine::UI::CoroutineTween::ITweenValue;
    Transil::Class* runnerClass = Transil::ClassOf<ColorTweenRunner>();
    EXPECT_EQ(runnerClass->FullName(),
              "VexilEngine.UI.CoroutineTween.TweenRunner`1[VexilEngine.UI.CoroutineTween.ColorTween]");
    EXPECT_EQ(runnerClass->GenericDefinition(), Transil::FindClass("VexilEngine.UI.CoroutineTween", "TweenRunner`1"));
    EXPECT_TRUE(Transil::ClassOf<ColorTween>()->IsSubclassOf(Transil::ClassOf<ITweenValue>()));
    // The slots are looked up by name on both the contract and the tween, since a script call
    // finds them that way.
    for (const char* slot : {"TweenValue", "get_ignoreTimeScale", "get_duration", "ValidTarget"}) {
        EXPECT_NE(Transil::ClassOf<ITweenValue>()->FindMethod(slot), nullptr) << slot;
        EXPECT_NE(Transil::ClassOf<ColorTween>()->FindMethod(slot), nullptr) << slot;
    }

    Canvas* canvas = MakeCanvas("Canvas");
    auto* image = MakeGraphic<Image>("Host", canvas->get_gameObject(), 0, 0, 10, 10);
    Frame(0.0625);
    auto* runner = Transil::New<ColorTweenRunner>();
    runner->Init(image);
    ColorTween tween{};
    tween.set_startColor(Color{1, 0, 0, 0.5f});
    tween.set_targetColor(Color{0, 0, 1, 1});
    tween.set_tweenMode(ColorTweenMode::RGB);
    tween.set_duration(0.125f);
    tween.set_ignoreTimeScale(true);
    EXPECT_EQ(tween.get_tweenMode(), ColorTweenMode::RGB);
    EXPECT_EQ(tween.get_duration(), tween.GetDuration());
    EXPECT_EQ(tween.get_ignoreTimeScale(), tween.GetIgnoreTimescale());
    EXPECT_EQ(tween.get_targetColor().b, 1.0f);
    // Without a callback the tween has nothing to report to and so counts as having no valid
    // target; the callback is therefore added only after this check.
    EXPECT_FALSE(tween.ValidTarget());
    tween.AddOnChangedCallback(Recording());
    Time::set_timeScale(0.5f);  // in unscaled time: the fraction steps by a whole frame
    runner->StartTween(tween);
    // In unscaled time one frame is 0.0625 / 0.125 = 0.5 of the tween, giving 0.5, 1 and the
    // closing 1. In scaled time a frame would count for half of that, 0.25.
    for (int i = 0; i < 3; ++i)
        Frame(0.0625);
    // The time scale is global, so it is put back before the assertions, where a failed ASSERT
    // would leave the test early.
    Time::set_timeScale(1.0f);
    ASSERT_EQ(g_Applied.size(), 3u);
    const float expected[] = {0.5f, 1.0f, 1.0f};
    for (size_t i = 0; i < 3; ++i) {
        // Red fades from 1 to 0 while blue rises from 0 to 1, so red is one minus the fraction and
        // blue is the fraction itself.
        EXPECT_NEAR(g_Applied[i].r, 1.0f - expected[i], 1e-5f) << i;
        EXPECT_NEAR(g_Applied[i].b, expected[i], 1e-5f) << i;
        EXPECT_FLOAT_EQ(g_Applied[i].a, 0.5f) << "RGB keeps the start's alpha";
    }
}

TEST_F(GraphicTest, TheRegistryKeepsEnabledGraphicsPerCanvasAndOneEmptyListForOthers)
{
    Canvas* canvas = MakeCanvas("Canvas");
    Canvas* other = MakeCanvas("Other");
    auto* image = MakeGraphic<Image>("Image", canvas->get_gameObject(), 0, 0, 10, 10);
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(canvas)->Count(), 1);
    image->set_enabled(false);
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(canvas)->Count(), 0);
    // Disabling the image has already taken it out of the registry, so this removes an entry that
    // is no longer there and must do no harm.
    GraphicRegistry::UnregisterGraphicForCanvas(canvas, image);
    auto* first = GraphicRegistry::GetGraphicsForCanvas(other);
    EXPECT_EQ(first->Count(), 0);
    // The comparison is by pointer: a canvas without graphics and a null canvas share one empty
    // list. A caller that added to it would change what is reported for both.
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(other), first);
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(nullptr), first);
}

TEST_F(GraphicTest, AnOverlayRaycastFindsTheFrontGraphicFirstAtDistanceZero)
{
    Canvas* canvas = MakeCanvas("Canvas");
    reinterpret_cast<::UI::Canvas*>(canvas->GetCachedPtr())->SetSortingOrder(7);
    auto* caster = canvas->get_gameObject()->AddComponent<GraphicRaycaster>();
    // Blocking is switched on and a box is placed in the scene below, yet both images must still
    // be hit: physics objects do not block an overlay canvas.
    caster->set_blockingObjects(GraphicRaycaster::BlockingObjects::All);
    MakeGraphic<Image>("Back", canvas->get_gameObject(), 100, 100, 200, 200);
    MakeGraphic<Image>("Front", canvas->get_gameObject(), 150, 150, 200, 200);
    MakeBox("Blocker", 0, 0, -5, 100, 100);
    Frame();
    Prepare(canvas);
    // Back covers 100 to 300 and Front 150 to 350 on both axes, so (200, 200) lies in both, while
    // (120, 120) further down lies only in Back.
    EventSystems::RaycastResultList* results = CastAt(caster, 200, 200);
    ASSERT_EQ(Names(results), "Front Back");
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(results->get_Item(i).distance, 0.0f);
        EXPECT_EQ(results->get_Item(i).index, float(i));
        EXPECT_EQ(results->get_Item(i).sortingOrder, 7);
        EXPECT_EQ(results->get_Item(i).module, caster);
    }
    EXPECT_GT(results->get_Item(0).depth, results->get_Item(1).depth);
    EXPECT_EQ(caster->get_sortOrderPriority(), 7);
    EXPECT_EQ(Names(CastAt(caster, 120, 120)), "Back");
    // Edge spans x 900 to 1100, past the right side of the screen. Both casts below fall inside
    // its rectangle, so only the viewport test can tell them apart.
    MakeGraphic<Image>("Edge", canvas->get_gameObject(), 900, 400, 200, 200);
    Frame();
    Prepare(canvas);
    EXPECT_EQ(Names(CastAt(caster, 1000, 500)), "Edge") << "viewport x 1.0 is still tested";
    EXPECT_EQ(Names(CastAt(caster, 1001, 500)), "") << "viewport x 1.001 is outside";
}

// Once warm, a frame that rebuilds images whose geometry did not change (marked dirty again) and a graphic
// raycaster's cast into a kept result list allocate nothing on the script heap.
TEST_F(GraphicTest, ARebuildOfUnchangedImagesAndARaycastFrameAllocateNothing)
{
    Canvas* canvas = MakeCanvas("Canvas");
    auto* caster = canvas->get_gameObject()->AddComponent<GraphicRaycaster>();
    std::vector<Image*> images;
    // The images start 60 apart and are 80 wide, so neighbours overlap by 20: the first covers x
    // 100 to 180, the second 160 to 240, and the sixth ends at 480.
    for (int i = 0; i < 6; ++i)
        images.push_back(MakeGraphic<Image>("Image", canvas->get_gameObject(), 100.0f + 60 * i, 100, 80, 80));
    Frame();
    Prepare(canvas);
    auto* results = EventSystems::RaycastResultList::New();
    EventSystems::PointerEventData* data = NewPointerData();
    const auto frame = [&] {
        for (Image* image : images)
            image->SetAllDirty();
        Canvas::SendWillRenderCanvases();
        // These positions hit one image, two overlapping images, one image and none, so the cast
        // is measured with different result counts.
        for (float x : {150.0f, 170.0f, 450.0f, 900.0f}) {
            results->Clear();
            data->position = Vector2{x, 140};
            static_cast<EventSystems::BaseRaycaster*>(caster)->Raycast(data, results);
        }
    };
    // The first rounds may allocate while lists and pools grow to their working size, so they run
    // before the counter is read.
    for (int warm = 0; warm < 3; ++warm)
        frame();
    // The heap counts what its free lists take, a block at a time: a few small allocations a frame show only over
    // enough frames.
    const uint64_t before = Transil::Heap::TotalBytesAllocated();
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(Transil::Heap::TotalBytesAllocated() - before, 0u);
    EXPECT_EQ(results->Count(), 0) << "x 900 is past the last image";
    // The measured loop ends on a miss. This cast repeats one of its earlier positions to show
    // that the loop did find graphics and was not cheap merely for having nothing to do.
    results->Clear();
    data->position = Vector2{170, 140};
    static_cast<EventSystems::BaseRaycaster*>(caster)->Raycast(data, results);
    EXPECT_EQ(Names(results), "Image Image") << "the overlapping pair, as cast in every frame";
    EXPECT_FALSE(images[0]->m_VertsDirty) << "the rebuilds ran";
}

TEST_F(GraphicTest, ACameraCanvasIsBlockedInFrontOnlyByTheKindsAsked)
{
    VexilEngine::Camera* camera = MakeCamera("Camera");
    Canvas* canvas = MakeCanvas("Canvas", 1, camera);
    auto* caster = canvas->get_gameObject()->AddComponent<GraphicRaycaster>();
    MakeGraphic<Image>("Panel", canvas->get_gameObject(), 0, 0, 1000, 1000);
    Frame();
    Prepare(canvas);
    EXPECT_EQ(caster->get_eventCamera(), camera);
    // Only an overlay canvas takes its priority from its sorting order; with a camera the
    // raycaster reports the lowest possible value.
    EXPECT_EQ(caster->get_sortOrderPriority(), INT32_MIN);
    // Cast once before the box exists, so that an empty result later can only come from the
    // blocking.
    EXPECT_EQ(Names(CastAt(caster, 500, 500)), "Panel");
    MakeBox("Blocker", 0, 0, -9.0f, 2.0f, 2.0f);
    Frame();
    struct Case {
        GraphicRaycaster::BlockingObjects blocking;
        const char* expected;
    };
    // The box is a 3D object, so it blocks for ThreeD and All, while TwoD does not see it and None
    // does not look.
    for (const Case& c :
         {Case{GraphicRaycaster::BlockingObjects::None, "Panel"},
          Case{GraphicRaycaster::BlockingObjects::TwoD, "Panel"}, Case{GraphicRaycaster::BlockingObjects::ThreeD, ""},
          Case{GraphicRaycaster::BlockingObjects::All, ""}}) {
        caster->set_blockingObjects(c.blocking);
        EXPECT_EQ(Names(CastAt(caster, 500, 500)), c.expected) << int(c.blocking);
    }
}

// Blocking needs a ray from the event camera. A camera-space canvas with no camera and a
// world-space canvas with no main camera have none, so the graphics must be reported even though
// blocking is set to All.
TEST_F(GraphicTest, BlockingWithoutAnEventCameraReportsTheGraphics)
{
    Canvas* cameraSpace = MakeCanvas("CameraSpace", 1);
    auto* casterA = cameraSpace->get_gameObject()->AddComponent<GraphicRaycaster>();
    casterA->set_blockingObjects(GraphicRaycaster::BlockingObjects::All);
    MakeGraphic<Image>("A", cameraSpace->get_gameObject(), 0, 0, 1000, 1000);
    Canvas* world = MakeCanvas("World", 2);
    auto* casterB = world->get_gameObject()->AddComponent<GraphicRaycaster>();
    casterB->set_blockingObjects(GraphicRaycaster::BlockingObjects::All);
    MakeGraphic<Image>("B", world->get_gameObject(), 0, 0, 1000, 1000);
    Frame();
    Prepare(cameraSpace);
    Prepare(world);
    EXPECT_EQ(casterA->get_eventCamera(), nullptr);
    EXPECT_EQ(casterB->get_eventCamera(), nullptr) << "no main camera";
    EXPECT_EQ(Names(CastAt(casterA, 500, 500)), "A");
    EXPECT_EQ(Names(CastAt(casterB, 500, 500)), "B");
}

TEST_F(GraphicTest, ReversedGraphicsAndGraphicsBehindTheCameraAreSkipped)
{
    VexilEngine::Camera* camera = MakeCamera("Camera");
    // The world canvas has no camera of its own here, so it falls back to the one tagged as main;
    // without the tag the event camera would be null.
    camera->get_gameObject()->set_tag(Transil::String::New("MainCamera"));
    Canvas* world = MakeCanvas("World", 2);
    // The scale turns the 1000-unit image into 10 world units.
    world->get_transform()->set_localScale(Vector3{0.01f, 0.01f, 0.01f});
    auto* caster = world->get_gameObject()->AddComponent<GraphicRaycaster>();
    auto* turned = MakeGraphic<Image>("Turned", world->get_gameObject(), 0, 0, 1000, 1000);
    Frame();
    Prepare(world);
    ASSERT_EQ(caster->get_eventCamera(), camera);
    EXPECT_EQ(Names(CastAt(caster, 500, 500)), "Turned");
    // Half a turn about y makes the image face away from the camera. It still covers the point, so
    // only the check for reversed graphics, which is on by default, can drop it.
    turned->get_transform()->set_localEulerAngles(Vector3{0, 180, 0});
    EXPECT_EQ(Names(CastAt(caster, 500, 500)), "");
    caster->set_ignoreReversedGraphics(false);
    EXPECT_EQ(Names(CastAt(caster, 500, 500)), "Turned");
    // The image is turned back and the reversed check is still off, so the miss below can only
    // come from the canvas's position.
    turned->get_transform()->set_localEulerAngles(Vector3{0, 0, 0});
    world->get_transform()->set_position(Vector3{0, 0, -20});
    EXPECT_EQ(Names(CastAt(caster, 500, 500)), "") << "behind the camera";
}

}  // namespace
}  // namespace UIGraphicsTest

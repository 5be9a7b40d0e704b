// The canvas members as scripts call them: vertices handed over from lists and arrays with their limits, the
// canvas values through the root, the null receiver, and the rectangle utility's point test and pixel snapping.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"

#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/ScriptingAPI/UIAPI.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"
#include "TestSupport/LogCapture.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Collections.h"

#include <gtest/gtest.h>

namespace {

// Drives the canvas bindings through the script classes and checks the outcome on the native
// objects, or the other way round. Each test builds its own small hierarchy with MakeUIObject,
// picks the native component with CanvasOf or RendererOf where it needs one, and gets the matching
// script object from the scripting bridge. Hierarchies start at an object with a canvas, and
// elements are parented to it, because nested canvases and pixel snapping depend on that relation.
class CanvasBindings : public ModuleBindingsTest<&RegisterCanvasClassLifecycles> {
protected:
    // The cast is unchecked, so Script must be the script class that belongs to Native.
    template <class Native, class Script>
    static Script* ScriptOf(Native* native)
    {
        return static_cast<Script*>(GetOrCreateScriptingObject(native));
    }
    // The component names end with a null pointer. RectTransform is named explicitly, as the
    // snapping test casts the object's transform to that type.
    Vexil::GameObject& MakeUIObject(const char* name, const char* component, Vexil::GameObject* parent = nullptr)
    {
        Vexil::GameObject& gameObject = CreateGameObject(name, true, 0, "RectTransform", component, nullptr);
        if (parent != nullptr)
            gameObject.FindTransform()->SetParent(parent->FindTransform(), kWorldPositionStays);
        return gameObject;
    }
    // Dereferences the lookup directly, so the object must have been made with a canvas.
    static UI::Canvas& CanvasOf(Vexil::GameObject& gameObject)
    {
        return *static_cast<UI::Canvas*>(gameObject.FindComponentByClassID(UI::Canvas::GetClassIDStatic()));
    }
    static UI::CanvasRenderer& RendererOf(Vexil::GameObject& gameObject)
    {
        return *static_cast<UI::CanvasRenderer*>(
            gameObject.FindComponentByClassID(UI::CanvasRenderer::GetClassIDStatic()));
    }
};

TEST_F(CanvasBindings, VerticesComeFromListsAndArraysWithinTheirLimits)
{
    Vexil::GameObject& canvasObject = MakeUIObject("Canvas", "Canvas");
    Vexil::GameObject& element = MakeUIObject("Element", "CanvasRenderer", &canvasObject);
    UI::CanvasRenderer& native = RendererOf(element);
    auto* script = ScriptOf<UI::CanvasRenderer, VexilEngine::CanvasRenderer>(&native);
    const std::string warning = "Number of vertices set exceeds 65535, rendering of this element will be skipped";

    auto* list = Transil::New<Transil::List<VexilEngine::UIVertex>>();
    VexilEngine::UIVertex vertex{};
    // Each vertex carries its index in x, so reading 65534 from the last one shows that the whole
    // list arrived in order. This is exactly the largest count accepted without a warning.
    for (int i = 0; i < 65535; ++i) {
        vertex.position = VexilEngine::Vector3{float(i), 0.0f, 0.0f};
        list->Add(vertex);
    }
    {
        ObjectTest::LogCapture log;
        script->SetVertices(list);
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), warning), 0);
    }
    EXPECT_EQ(native.GetVertexCount(), 65535);
    EXPECT_FLOAT_EQ(native.GetVertices()[65534].position.x, 65534.0f);
    // One more vertex makes 65536 and crosses the limit.
    list->Add(vertex);
    {
        ObjectTest::LogCapture log;
        script->SetVertices(list);
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), warning), 1);
    }
    EXPECT_EQ(list->Count(), 0) << "the caller's list is emptied";
    // An oversized list is not cut to the limit, and the 65535 vertices set before do not survive
    // either.
    EXPECT_EQ(native.GetVertexCount(), 0);

    // An array: the smaller of the size and its length; no positive count, no vertices; above the limit, none.
    auto* array = Transil::Array<VexilEngine::UIVertex>::New(8);
    struct Case {
        int32_t size;
        int32_t expected;
        int warnings;
    };
    // Size 100 is cut to the array's 8, while 0 and -3 clear the vertices left by the case before.
    // Size 70000 warns and gives none although the array holds only 8, so the limit is applied to
    // the requested size before the binding takes the smaller value.
    for (const Case& c : {Case{4, 4, 0}, Case{100, 8, 0}, Case{0, 0, 0}, Case{-3, 0, 0}, Case{70000, 0, 1}}) {
        ObjectTest::LogCapture log;
        script->SetVertices(array, c.size);
        EXPECT_EQ(LogCapture::CountOccurrences(log.Stop(), warning), c.warnings) << c.size;
        EXPECT_EQ(native.GetVertexCount(), c.expected) << c.size;
    }
    // The cast picks the list overload, which a bare null pointer would not identify clearly.
    script->SetVertices(static_cast<Transil::List<VexilEngine::UIVertex>*>(nullptr));
    EXPECT_EQ(native.GetVertexCount(), 0);

    // Colour, mask and depth.
    script->SetColor(VexilEngine::Color{0.25f, 0.5f, 0.75f, 1.0f});
    EXPECT_FLOAT_EQ(script->GetColor().g, 0.5f);
    EXPECT_EQ(script->get_absoluteDepth(), -1) << "not yet collected by its canvas";
}

TEST_F(CanvasBindings, CanvasValuesComeFromTheRootAndADeadReceiverRaises)
{
    Vexil::GameObject& rootObject = MakeUIObject("Root", "Canvas");
    UI::Canvas& root = CanvasOf(rootObject);
    // A negative order shows that the sign survives the widening to the script's integer.
    root.SetSortingOrder(-7);
    Vexil::GameObject& nestedObject = MakeUIObject("Nested", "Canvas", &rootObject);
    auto* nested = ScriptOf<UI::Canvas, VexilEngine::Canvas>(&CanvasOf(nestedObject));
    auto* rootScript = ScriptOf<UI::Canvas, VexilEngine::Canvas>(&root);
    EXPECT_FALSE(nested->get_isRootCanvas());
    EXPECT_TRUE(rootScript->get_isRootCanvas());
    EXPECT_EQ(rootScript->get_sortingOrder(), -7) << "widened with its sign";
    EXPECT_EQ(nested->get_renderMode(), VexilEngine::RenderMode::WorldSpace);
    // Set through the nested canvas and read back through the root, which shows that both share
    // the root's value.
    nested->set_scaleFactor(3.0f);
    EXPECT_FLOAT_EQ(rootScript->get_scaleFactor(), 3.0f);
    EXPECT_EQ(rootScript->get_worldCamera(), nullptr);

    auto* group = static_cast<VexilEngine::CanvasGroup*>(
        GetOrCreateScriptingObject(AddComponentByName(nestedObject, "CanvasGroup", nullptr)));
    EXPECT_TRUE(group->get_interactable());
    EXPECT_FALSE(group->get_ignoreParentGroups());

    // A script object created directly has no native object behind it, so the call has to raise
    // instead of reaching the engine.
    auto* dead = Transil::New<VexilEngine::CanvasRenderer>();
    EXPECT_EQ(RaisedText([&] { dead->Clear(); }), "System.NullReferenceException: ");
    auto* deadCanvas = Transil::New<VexilEngine::Canvas>();
    EXPECT_EQ(RaisedText([&] { deadCanvas->get_scaleFactor(); }), "System.NullReferenceException: ");
}

TEST_F(CanvasBindings, ScreenPointTestsAndPixelSnapping)
{
    using VexilEngine::RectTransformUtility;
    using VexilEngine::Vector2;
    // The point is far away on purpose: without a rectangle, even that counts as contained.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(nullptr, Vector2{1e6f, 1e6f}, nullptr));

    Vexil::GameObject& rootObject = MakeUIObject("Root", "Canvas");
    UI::Canvas& canvas = CanvasOf(rootObject);
    Vexil::GameObject& element = MakeUIObject("Element", "CanvasRenderer", &rootObject);
    auto& rect = static_cast<UI::RectTransform&>(*element.FindTransform());
    rect.SetSizeDelta(Vector2f(10.0f, 20.0f));  // centred on the pivot: (-5, -10) to (5, 10)
    auto* scriptRect = static_cast<VexilEngine::RectTransform*>(GetOrCreateScriptingObject(&rect));
    struct Case {
        Vector2 point;
        bool inside;
    };
    // The second and third points lie exactly on an edge and on a corner and count as inside; the
    // last two are just beyond the right and bottom edges.
    for (const Case& c : {Case{{0, 0}, true}, Case{{5, 0}, true}, Case{{-5, 10}, true}, Case{{5.01f, 0}, false},
                          Case{{0, -10.5f}, false}})
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(scriptRect, c.point, nullptr), c.inside)
            << c.point.x << ", " << c.point.y;

    // A world-space canvas changes nothing; an overlay root of scale factor 2 snaps to its half units.
    auto* scriptCanvas = ScriptOf<UI::Canvas, VexilEngine::Canvas>(&canvas);
    auto* elementTransform = static_cast<VexilEngine::Transform*>(GetOrCreateScriptingObject(&rect));
    // The canvas is still in world space here, so the point must come back unrounded.
    Vector2 p = RectTransformUtility::PixelAdjustPoint(Vector2{0.3f, 0.3f}, elementTransform, scriptCanvas);
    EXPECT_FLOAT_EQ(p.x, 0.3f);
    canvas.SetRenderMode(UI::kRenderOverlay);
    canvas.SetScaleFactor(2.0f);
    rect.SetAnchoredPosition(Vector2f(0, 0));
    // With the element at its parent's origin, its own offset plays no part in the rounding: 0.3
    // at scale 2 is 0.6 pixels, which rounds to 1 pixel, or 0.5 units.
    rect.SetLocalPosition(Vector3f(0, 0, 0));
    p = RectTransformUtility::PixelAdjustPoint(Vector2{0.3f, 0.3f}, elementTransform, scriptCanvas);
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    // The edges at -5, 5, -10 and 10 already fall on whole pixels at scale 2, so snapping keeps
    // the size.
    const VexilEngine::Rect adjusted = RectTransformUtility::PixelAdjustRect(scriptRect, scriptCanvas);
    EXPECT_FLOAT_EQ(adjusted.m_Width, 10.0f);
    EXPECT_FLOAT_EQ(adjusted.m_Height, 20.0f);
}

}  // namespace

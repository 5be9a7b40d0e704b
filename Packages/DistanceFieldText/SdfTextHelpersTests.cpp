// The event hub, the update manager, the comparison helpers and the curve layout's re-spacing.
#include "Packages/DistanceFieldText/SdfTextHelpers.h"
#include "Packages/DistanceFieldText/TestSupport/SdfTextTestSupport.h"

#include <gtest/gtest.h>

using namespace SdfText;
using SdfTextHandlers::OnPreRenderObject_Event_Handler;
using SdfTextTest::SdfTextEngineTest;
using VexilEngine::Vector3;

namespace {

class SdfTextHelpers : public SdfTextEngineTest {};

// At namespace scope because the counting lambda captures nothing and can only reach a static
// variable.
int s_HelpersRaised = 0;

}  // namespace

TEST_F(SdfTextHelpers, EventsAddRemoveAndRaise)
{
    // The counter outlives a test run, so a repeated run in the same process would otherwise start
    // from the old count.
    s_HelpersRaised = 0;
    SdfText_EventManager::ON_PRE_RENDER_OBJECT_CHANGED();  // whatever texts registered: nothing breaks
    auto* handler = Transil::NewDelegateFromLambda<OnPreRenderObject_Event_Handler>([]() { ++s_HelpersRaised; });
    SdfText_EventManager::add_OnPreRenderObject_Event(handler);
    SdfText_EventManager::add_OnPreRenderObject_Event(handler);
    SdfText_EventManager::remove_OnPreRenderObject_Event(handler);  // one of the two
    auto* owner = Transil::New<VexilEngine::GameObject>(Transil::String::New("Camera Hook"));
    // Calls the hook directly, so the path from component to hub to handler is checked without
    // rendering a camera.
    owner->AddComponent<SdfText_UpdateManager>()->OnPreRender();
    // Two additions less one removal leave one registration, hence exactly one call.
    EXPECT_EQ(s_HelpersRaised, 1);
    // Removes the last registration; the event is static, so a handler left behind would also run
    // in later tests.
    SdfText_EventManager::remove_OnPreRenderObject_Event(handler);
    SdfText_EventManager::ON_PRE_RENDER_OBJECT_CHANGED();
    EXPECT_EQ(s_HelpersRaised, 1);

    SdfText_UpdateManager::ScheduleObjectForUpdate(nullptr);
    SdfText_UpdateManager::ScheduleObjectForUpdate(nullptr);
    // A lower bound, because the static list may already hold entries from earlier tests; the two
    // nulls above account for the 2.
    EXPECT_GE(SdfText_UpdateManager::m_objectList->get_Count(), 2);
}

TEST_F(SdfTextHelpers, ComparisonsAndText)
{
    // Times 10 the values are about 12.6 and 12.4, both cut to 12; times 100 they are about 126
    // and 124, which stay apart.
    EXPECT_TRUE(SdfText_ExtensionMethods::CompareVector(Vector3{1.26f, 0, 0}, Vector3{1.24f, 0, 0}, 10));
    EXPECT_FALSE(SdfText_ExtensionMethods::CompareVector(Vector3{1.26f, 0, 0}, Vector3{1.24f, 0, 0}, 100));
    EXPECT_TRUE(
        SdfText_ExtensionMethods::CompareRGB32(VexilEngine::Color32{1, 2, 3, 4}, VexilEngine::Color32{1, 2, 3, 9}));
    EXPECT_FALSE(
        SdfText_ExtensionMethods::Compare32(VexilEngine::Color32{1, 2, 3, 4}, VexilEngine::Color32{1, 2, 3, 9}));
    // Index 2 is never written and keeps its initial 0, so the text ends after "ab" and the 'c'
    // behind it is ignored.
    auto* chars = Transil::Array<char16_t>::New(4);
    (*chars)[0] = 'a';
    (*chars)[1] = 'b';
    (*chars)[3] = 'c';
    EXPECT_EQ(SdfText_ExtensionMethods::ArrayToString(chars)->ToUtf8(), "ab");
    // The one-colour constructor must give the same corner as the four-colour one fed that colour
    // four times; the last corner is compared.
    VertexGradient one{};
    one.Ctor(VexilEngine::Color{0.5f, 0.25f, 1, 1});
    VertexGradient four{};
    four.Ctor(one.topLeft, one.topLeft, one.topLeft, one.topLeft);
    EXPECT_TRUE(SdfText_ExtensionMethods::Compare(one.bottomRight, four.bottomRight));
}

TEST_F(SdfTextHelpers, CurveLayoutWithoutCurvesCollapsesTheCharacters)
{
    SdfTextMesh* text = MakeText();
    // The layout comes first because DrawMesh reshapes existing characters. Two letters of four
    // vertices each give the eight vertices checked below.
    Lay(text, "ab");
    auto* layout = text->get_gameObject()->AddComponent<SdfText_AdvancedLayout>();
    EXPECT_TRUE(layout->get_isEnabled());
    layout->DrawMesh();  // no scale curve: every scale is 0, so every quad becomes a point
    for (int v = 0; v < 8; ++v)
        EXPECT_FLOAT_EQ((*text->m_vertices)[v].x, 0) << v;
    layout->propertiesChanged = true;
    // Wrapping is turned on so that the check after Update proves it was switched off there, not
    // merely off from the start.
    text->set_enableWordWrapping(true);
    layout->Update();
    EXPECT_FALSE(text->get_enableWordWrapping());
    EXPECT_FALSE(layout->propertiesChanged);
}

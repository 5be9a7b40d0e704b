// Canvas groups above controls and graphics: a group that is not interactable disables the controls below it, one
// that does not block raycasts hides the graphics below it from the pointer, and a nearer group that ignores its
// parent groups ends both walks.
#include "Packages/UI/Controls/Selectable.h"
#include "Packages/UI/Graphics/Image.h"
#include "Packages/UI/Controls/TestSupport/ControlsTestSupport.h"
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"

#include "Runtime/Canvas/CanvasGroup.h"

#include <gtest/gtest.h>

namespace UIControlsTest {
using namespace VexilEngine;
using VexilEngine::UI::Image;
using VexilEngine::UI::Selectable;

namespace {

// Outer (a group) > Inner (a group) > Control (an image and a selectable) on an overlay canvas.
class CanvasGroupTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        if (HasFatalFailure())
            return;
        GameObject* outer = MakeRect("Outer", m_Canvas->get_gameObject(), 0, 0, 400, 400);
        GameObject* inner = MakeRect("Inner", outer, 0, 0, 400, 400);
        m_Image = MakeGraphic<Image>("Control", inner, 100, 100, 100, 100);
        m_Control = m_Image->get_gameObject()->AddComponent<Selectable>();
        m_Outer = Native(outer->AddComponent<CanvasGroup>());
        m_Inner = Native(inner->AddComponent<CanvasGroup>());
        Frame();
    }
    static ::UI::CanvasGroup* Native(CanvasGroup* group)
    {
        return reinterpret_cast<::UI::CanvasGroup*>(group->GetCachedPtr());
    }
    bool Disabled() { return !m_Control->IsInteractable(); }
    bool Hit() { return m_Image->Raycast(Vector2{150.0f, 150.0f}, nullptr); }
    Image* m_Image = nullptr;
    Selectable* m_Control = nullptr;
    ::UI::CanvasGroup* m_Outer = nullptr;
    ::UI::CanvasGroup* m_Inner = nullptr;
};

TEST_F(CanvasGroupTest, ANearerGroupThatIgnoresItsParentsEndsTheInteractionWalk)
{
    struct Case {
        bool outerInteractable, innerInteractable, innerIgnores;
        bool disabled;
        const char* why;
    };
    const Case cases[] = {
        {true, true, false, false, "both groups allow interaction"},
        {false, true, false, true, "a group above that is not interactable disables"},
        {false, true, true, false, "the nearer group ignores the one above"},
        {true, false, true, true, "an ignoring group that is not interactable still disables"},
    };
    for (const Case& c : cases) {
        m_Outer->SetInteractable(c.outerInteractable);
        m_Inner->SetInteractable(c.innerInteractable);
        m_Inner->SetIgnoreParentGroups(c.innerIgnores);
        EXPECT_EQ(Disabled(), c.disabled) << c.why;
    }
}

TEST_F(CanvasGroupTest, ANearerGroupThatIgnoresItsParentsEndsTheRaycastWalk)
{
    EXPECT_TRUE(Hit());
    m_Outer->SetBlocksRaycasts(false);
    EXPECT_FALSE(Hit()) << "a group above that lets raycasts through hides the graphic";
    m_Inner->SetIgnoreParentGroups(true);
    EXPECT_TRUE(Hit()) << "the nearer group ignores the one above";
    m_Inner->SetBlocksRaycasts(false);
    EXPECT_FALSE(Hit()) << "the ignoring group itself still counts";
}

}  // namespace
}  // namespace UIControlsTest

/*
 * Places ad banners by layout code, presents interstitials, and passes ad events on to the engine.
 * Both wrappers are delegate of the ad they own and listener to view controller notifications from
 * construction to destruction. Each change to a banner ends in LayoutBannerImpl, which takes a
 * centre from the X and Y helpers and puts a frame of the fitted size around it. For
 * interstitials, Show arms a shared state, and the view controller notifications then pause and
 * resume the player once each.
 */
#include "Classes/Vexil/VexilAds.h"

#include "Classes/UI/VexilView.h"

#include "Platform/iOS/Screen.h"
#include "Platform/iOS/View.h"
#include "Platform/iOS/ViewController.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/EntryPointForwards.h"
#include "Runtime/Platform/iOS/EntryPointQueries.h"
#include "Runtime/Platform/iOS/EntryPoints.h"

// The banner is a view the touch table knows, so that touches on it are measured in the game view.
class ShellBannerView : public iOS::BannerView, public TouchView {
public:
    using iOS::BannerView::BannerView;
    Vector2f GetBoundsSize() const override { return TouchBoundsSize(*this); }
    // The qualified name matters: an unqualified call would find this override and recurse without
    // end.
    bool IsMultipleTouchEnabled() const override { return iOS::BannerView::IsMultipleTouchEnabled(); }
};

namespace {
// One value for the process: when several interstitials hear the same notification, the first
// moves the state on and the others find nothing to do.
int32_t s_InterstitialState = 0;
}

VexilADBanner::VexilADBanner(iOS::View* parent, int32_t layout, int type) { InitImpl(parent, layout, type); }

void VexilADBanner::InitImpl(iOS::View* parent, int32_t layout, int type)
{
    AddViewControllerListener(this);
    m_View = std::make_shared<ShellBannerView>(type);
    if (iOS::Screen* main = iOS::Screen::Main())
        m_View->SetContentScaleFactor(main->Scale());
    // The first layout takes its centre from this size. In a parent 480 high, the banner, not yet
    // shown, gets y = 480 + 480 = 960.
    if (parent != nullptr)
        m_View->SetBounds(parent->Bounds());
    m_View->SetAutoresizingMask(18);
    m_View->SetDelegate(this);
    m_BannerLayout = layout;
    m_ShowingBanner = false;
    if (parent != nullptr)
        parent->AddSubview(m_View.get());
    // Without a parent this returns at once, and the view keeps its frame.
    LayoutBannerImpl();
    VexilSetViewTouchPolicy(m_View, kViewTouchInMainView);
}

VexilADBanner::~VexilADBanner()
{
    RemoveViewControllerListener(this);
    VexilClearViewTouchPolicy(m_View);
    // The view is shared and may outlive this object, so it must not keep a delegate pointer to
    // it.
    m_View->SetDelegate(nullptr);
    m_View->RemoveFromSuperview();
}

iOS::BannerView* VexilADBanner::View() const { return m_View.get(); }

void VexilADBanner::LayoutBanner(int32_t code)
{
    m_BannerLayout = code;
    LayoutBannerImpl();
}

void VexilADBanner::PositionForUserLayout(iOS::Point center)
{
    // Stored under any layout code, but used only where the code says manual; a plain banner takes
    // just y from it.
    m_UserLayoutCenter = center;
    LayoutBannerImpl();
}

void VexilADBanner::ShowBanner(bool show)
{
    // Hiding is done by position, not by this flag, which serves rotation. A show or hide call
    // therefore clears it either way.
    m_View->SetHidden(false);
    m_ShowingBanner = show;
    LayoutBannerImpl();
}

float VexilADBanner::LayoutXImpl(const iOS::View& parent) const
{
    const double W = parent.Bounds().size.width, w = m_View->Bounds().size.width;
    // A plain banner ignores the horizontal part of the code.
    if (m_View->AdType() != iOS::kAdTypeMediumRectangle)
        return float(W / 2);
    if (m_BannerLayout == -1)
        return float(m_UserLayoutCenter.x);
    // Code 6 gives (6 >> 2) & 3 = 1, the right edge: with W = 320 and w = 300 the centre is 320 -
    // 150 = 170.
    switch ((m_BannerLayout >> 2) & 3) {
    case 0:
        return float(w / 2);
    case 1:
        return float(W - w / 2);
    case 2:
        return float(W / 2);
    default:
        return float(m_UserLayoutCenter.x);
    }
}

float VexilADBanner::LayoutYImpl(const iOS::View& parent) const
{
    const double H = parent.Bounds().size.height, h = m_View->Bounds().size.height;
    // Tested before the manual case, so that a banner with a user centre leaves the parent too
    // when it is not shown.
    if (!m_ShowingBanner)
        return float(H + h);
    // A plain banner needs this test: -1 & 1 is 1, which the switch below would take for the
    // bottom edge.
    if (m_BannerLayout == -1)
        return float(m_UserLayoutCenter.y);
    // A plain banner looks at the low bit alone, so code 2 places it at the top and code 3 at the
    // bottom.
    const int32_t part = m_View->AdType() == iOS::kAdTypeMediumRectangle ? (m_BannerLayout & 3) : (m_BannerLayout & 1);
    switch (part) {
    case 0:
        return float(h / 2);
    case 1:
        return float(H - h / 2);
    case 2:
        return float(H / 2);
    default:
        return float(m_UserLayoutCenter.y);
    }
}

void VexilADBanner::LayoutBannerImpl()
{
    iOS::View* parent = m_View->Superview();
    if (parent == nullptr)
        return;
    // The centre comes from the size the view has now; the fitted size applies after.
    const float x = LayoutXImpl(*parent), y = LayoutYImpl(*parent);
    // The frame around the centre; the bounds keep their origin.
    const iOS::Size fitted = m_View->SizeThatFits(parent->Bounds().size);
    m_View->SetFrame(iOS::MakeRect(x - fitted.width / 2, y - fitted.height / 2, fitted.width, fitted.height));
    parent->LayoutSubviews();
}

// m_ShowingBanner is left alone, so that the end of the rotation knows whether to bring the view
// back.
void VexilADBanner::InterfaceWillChangeOrientation(const void* notification) { m_View->SetHidden(true); }

void VexilADBanner::InterfaceDidChangeOrientation(const void* notification)
{
    // A banner that was not being shown stays hidden until the next ShowBanner call.
    if (m_ShowingBanner)
        m_View->SetHidden(false);
    LayoutBannerImpl();
}

bool VexilADBanner::BannerViewActionShouldBegin(iOS::BannerView& banner, bool willLeaveApplication)
{
    // Only an action that covers the game inside the application pauses here.
    if (!willLeaveApplication)
        VexilSetPaused(true);
    return true;
}

void VexilADBanner::BannerViewActionDidFinish(iOS::BannerView& banner)
{
    // The click is reported when the action ends, not when the tap comes, and after the player has
    // been resumed.
    VexilSetPaused(false);
    VexilNotifyBannerClicked(this);
}

void VexilADBanner::BannerViewDidLoadAd(iOS::BannerView& banner) { VexilNotifyBannerLoaded(this); }

void VexilADBanner::BannerViewDidFailToReceiveAd(iOS::BannerView& banner, const std::string& description)
{
    ConsolePrintf("ADBannerView error: %s\n", description.c_str());
    // The banner stays away until ShowBanner(true) is called again, even if a later ad loads.
    m_ShowingBanner = false;
    LayoutBannerImpl();
}

int32_t GetInterstitialPresentationState() { return s_InterstitialState; }

void ResetInterstitialPresentationForTests() { s_InterstitialState = 0; }

// The controller is kept as a plain pointer and not owned, so it must outlive every Show call.
VexilInterstitialAd::VexilInterstitialAd(iOS::ViewController* controller, bool autoReload)
    : m_PresentController(controller), m_AutoReload(autoReload)
{
    AddViewControllerListener(this);
    m_View = std::make_unique<iOS::InterstitialAd>();
    m_View->SetDelegate(this);
}

VexilInterstitialAd::~VexilInterstitialAd()
{
    RemoveViewControllerListener(this);
    UnloadAD();
}

void VexilInterstitialAd::Show()
{
    // Set before presenting, because the game view's disappearance can be notified within the call
    // and is ignored unless the state is 1.
    s_InterstitialState = 1;
    if (m_View != nullptr && m_PresentController != nullptr)
        m_View->PresentFromViewController(*m_PresentController);
}

void VexilInterstitialAd::UnloadAD()
{
    if (m_View == nullptr)
        return;
    // The ad may be the one calling its delegate right now: its delegate calls come last, so it may go.
    m_View->SetDelegate(nullptr);
    m_View.reset();
}

void VexilInterstitialAd::ReloadAD()
{
    // The old ad goes before the new one is made, so a wrapper holds one ad at a time.
    UnloadAD();
    m_View = std::make_unique<iOS::InterstitialAd>();
    m_View->SetDelegate(this);
}

void VexilInterstitialAd::InterstitialAdDidFail(iOS::InterstitialAd& ad, const std::string& description)
{
    ConsolePrintf("ADInterstitialAd error: %s\n", description.c_str());
    // This destroys the ad that is calling, so neither parameter may be used after it.
    ReloadAD();
}

void VexilInterstitialAd::InterstitialAdDidUnload(iOS::InterstitialAd& ad)
{
    if (m_AutoReload)
        ReloadAD();
    else
        UnloadAD();
}

void VexilInterstitialAd::InterstitialAdActionDidFinish(iOS::InterstitialAd& ad)
{
    if (m_AutoReload)
        ReloadAD();
    else
        UnloadAD();
}

void VexilInterstitialAd::InterstitialAdDidLoad(iOS::InterstitialAd& ad) { VexilNotifyInterstitialLoaded(this); }

void VexilInterstitialAd::ViewDidDisappear(const void* notification)
{
    // Disappearances that no Show call preceded leave the player alone.
    if (s_InterstitialState == 1) {
        VexilSetPaused(true);
        s_InterstitialState = 2;
    }
}

void VexilInterstitialAd::ViewWillAppear(const void* notification)
{
    // Resumes only the pause made in ViewDidDisappear; one made elsewhere while the state is idle
    // stays.
    if (s_InterstitialState == 2) {
        VexilSetPaused(false);
        s_InterstitialState = 0;
    }
}

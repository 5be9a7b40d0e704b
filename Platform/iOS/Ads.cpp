/*
 * Keeps the loaded, in-action and presented state of simulated ads and turns each simulated event
 * into a state change and at most one delegate call. The state is updated before the delegate is
 * told, so a delegate that queries the ad sees the new values. A tap is the exception, because it
 * needs the delegate's answer first.
 */
#include "Platform/iOS/Ads.h"

#include "Platform/iOS/Device.h"
#include "Platform/iOS/ViewController.h"

namespace iOS {

namespace {
int s_LiveInterstitials = 0;
}

BannerView::BannerView(int adType) : m_AdType(adType) {}

Size BannerView::SizeThatFits(Size size) const
{
    if (m_AdType == kAdTypeMediumRectangle)
        return Size{300, 250};
    // Offered a width of 320, a strip is 320 x 50, or 320 x 66 on a tablet; the offered height is
    // ignored.
    return Size{size.width, Device::Current().Idiom() == UserInterfaceIdiom::Pad ? 66.0 : 50.0};
}

void BannerView::SimulateAdLoaded()
{
    m_Loaded = true;
    if (m_Delegate != nullptr)
        m_Delegate->BannerViewDidLoadAd(*this);
}

void BannerView::SimulateFailure(const std::string& description)
{
    m_Loaded = false;
    if (m_Delegate != nullptr)
        m_Delegate->BannerViewDidFailToReceiveAd(*this, description);
}

bool BannerView::SimulateTap(bool willLeaveApplication)
{
    if (!m_Loaded || m_InAction)
        return false;
    if (m_Delegate != nullptr && !m_Delegate->BannerViewActionShouldBegin(*this, willLeaveApplication))
        return false;
    // A tap that leaves the application records no running action, so SimulateActionFinished then
    // does nothing and another tap is accepted at once.
    m_InAction = !willLeaveApplication;
    return true;
}

void BannerView::SimulateActionFinished()
{
    if (!m_InAction)
        return;
    m_InAction = false;
    if (m_Delegate != nullptr)
        m_Delegate->BannerViewActionDidFinish(*this);
}

InterstitialAd::InterstitialAd() { ++s_LiveInterstitials; }

InterstitialAd::~InterstitialAd()
{
    if (m_Presenter != nullptr) {
        // Cleared first, so that closing still gives the controller its appear calls but hands no
        // delegate an ad under destruction.
        m_Delegate = nullptr;
        SimulateClose();
    }
    --s_LiveInterstitials;
}

int InterstitialAd::LiveCount() { return s_LiveInterstitials; }

bool InterstitialAd::PresentFromViewController(ViewController& controller)
{
    if (!m_Loaded || m_Presenter != nullptr)
        return false;
    // Held as a plain pointer: the controller must live until the ad is closed or destroyed, as
    // both call it.
    m_Presenter = &controller;
    controller.ViewWillDisappear(true);
    controller.ViewDidDisappear(true);
    return true;
}

void InterstitialAd::SimulateLoaded()
{
    m_Loaded = true;
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialAdDidLoad(*this);
}

void InterstitialAd::SimulateFailure(const std::string& description)
{
    m_Loaded = false;
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialAdDidFail(*this, description);
}

void InterstitialAd::SimulateUnload()
{
    m_Loaded = false;
    if (m_Delegate != nullptr)
        m_Delegate->InterstitialAdDidUnload(*this);
}

void InterstitialAd::SimulateClose()
{
    ViewController* presenter = m_Presenter;
    if (presenter == nullptr)
        return;
    // Cleared before the appear calls, so a controller that closes the ad again from them returns
    // early.
    m_Presenter = nullptr;
    m_Loaded = false;  // an ad is shown once
    presenter->ViewWillAppear(true);
    presenter->ViewDidAppear(true);
    // The delegate may release this ad here: nothing of it is touched afterwards.
    if (InterstitialAdDelegate* delegate = m_Delegate)
        delegate->InterstitialAdActionDidFinish(*this);
}

}  // namespace iOS

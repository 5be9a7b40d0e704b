#pragma once
// The two ad wrappers offered to script code: a banner (or medium rectangle) placed in a parent view by a
// layout code and shown or hidden, and an interstitial presented from a view controller and reloaded after
// use. Both report their events to the engine and pause the player while an ad covers the game; both hear
// the view controllers' notifications. Main thread.
#include "Classes/VexilAppController.h"
#include "Platform/iOS/Ads.h"
#include "Platform/iOS/Geometry.h"

#include <cstdint>
#include <memory>

namespace iOS {
class View;
class ViewController;
}  // namespace iOS
class ShellBannerView;

// Layout codes: -1 manual (the user centre); otherwise the vertical part (code & 3 for a medium rectangle,
// code & 1 for a banner: 0 top, 1 bottom, 2 centred, 3 manual) and, for a medium rectangle only, the
// horizontal part ((code >> 2) & 3: 0 left, 1 right, 2 centred, 3 manual). A banner is centred horizontally.
class VexilADBanner : public iOS::BannerViewDelegate, public ViewControllerListener {
public:
    VexilADBanner(iOS::View* parent, int32_t layout, int type = iOS::kAdTypeBanner);
    ~VexilADBanner() override;

    iOS::BannerView* View() const;
    bool AdVisible() const { return m_ShowingBanner; }

    void LayoutBanner(int32_t code);
    void PositionForUserLayout(iOS::Point center);
    // A hidden banner moves below the parent's bottom edge.
    void ShowBanner(bool show);
    float LayoutXImpl(const iOS::View& parent) const;
    float LayoutYImpl(const iOS::View& parent) const;
    void LayoutBannerImpl();

    void InterfaceWillChangeOrientation(const void* notification) override;
    void InterfaceDidChangeOrientation(const void* notification) override;

    bool BannerViewActionShouldBegin(iOS::BannerView& banner, bool willLeaveApplication) override;
    void BannerViewActionDidFinish(iOS::BannerView& banner) override;
    void BannerViewDidLoadAd(iOS::BannerView& banner) override;
    void BannerViewDidFailToReceiveAd(iOS::BannerView& banner, const std::string& description) override;

private:
    void InitImpl(iOS::View* parent, int32_t layout, int type);

    std::shared_ptr<ShellBannerView> m_View;  // shared: the touch table holds it in its main-view set
    iOS::Point m_UserLayoutCenter;
    int32_t m_BannerLayout = 0;
    bool m_ShowingBanner = false;
};

// The presentation state all interstitials share: 0 idle, 1 shown, 2 presented with the player paused.
int32_t GetInterstitialPresentationState();

class VexilInterstitialAd : public iOS::InterstitialAdDelegate, public ViewControllerListener {
public:
    VexilInterstitialAd(iOS::ViewController* controller, bool autoReload);
    ~VexilInterstitialAd() override;

    iOS::InterstitialAd* View() const { return m_View.get(); }
    void Show();
    void UnloadAD();
    void ReloadAD();

    bool InterstitialAdActionShouldBegin(iOS::InterstitialAd& ad, bool willLeaveApplication) override { return true; }
    void InterstitialAdDidFail(iOS::InterstitialAd& ad, const std::string& description) override;
    void InterstitialAdDidUnload(iOS::InterstitialAd& ad) override;
    void InterstitialAdActionDidFinish(iOS::InterstitialAd& ad) override;
    void InterstitialAdDidLoad(iOS::InterstitialAd& ad) override;

    void ViewDidDisappear(const void* notification) override;
    void ViewWillAppear(const void* notification) override;

private:
    std::unique_ptr<iOS::InterstitialAd> m_View;
    iOS::ViewController* m_PresentController;
    bool m_AutoReload;
};

// Tests: the shared presentation state back to idle.
void ResetInterstitialPresentationForTests();

#pragma once
// The ad views, simulated: no ad network is reached. A banner view (a banner strip or a medium rectangle)
// and an interstitial ad hear what tests drive: an ad loaded, a failure, the player's tap (the ad's action
// beginning and, unless it left the application, finishing) and the interstitial's close or unload. A
// presented interstitial covers its controller's view: the controller's view disappears, and reappears when
// the ad is closed. A delegate call is the last thing an ad does in a call, so the delegate may release it
// there. Main thread.
#include "Platform/iOS/View.h"

#include <string>

namespace iOS {

class ViewController;

constexpr int kAdTypeBanner = 0;
constexpr int kAdTypeMediumRectangle = 1;

class BannerView;

class BannerViewDelegate {
public:
    virtual ~BannerViewDelegate() = default;
    virtual void BannerViewDidLoadAd(BannerView& banner) {}
    virtual void BannerViewDidFailToReceiveAd(BannerView& banner, const std::string& description) {}
    // Answers whether the action may run.
    virtual bool BannerViewActionShouldBegin(BannerView& banner, bool willLeaveApplication) { return true; }
    virtual void BannerViewActionDidFinish(BannerView& banner) {}
};

class BannerView : public View {
public:
    explicit BannerView(int adType);
    int AdType() const { return m_AdType; }
    void SetDelegate(BannerViewDelegate* delegate) { m_Delegate = delegate; }
    BannerViewDelegate* Delegate() const { return m_Delegate; }
    bool IsBannerLoaded() const { return m_Loaded; }
    // A banner strip spans the width it is offered, 50 points high (66 on a tablet); a medium rectangle is
    // 300 x 250.
    Size SizeThatFits(Size size) const;

    // The ad network's and the player's side.
    void SimulateAdLoaded();
    void SimulateFailure(const std::string& description);
    // A tap: the action begins when the delegate lets it; one that stays in the application finishes when
    // SimulateActionFinished is called. Answers whether it began.
    bool SimulateTap(bool willLeaveApplication);
    void SimulateActionFinished();

private:
    int m_AdType;
    BannerViewDelegate* m_Delegate = nullptr;
    bool m_Loaded = false;
    bool m_InAction = false;
};

class InterstitialAd;

class InterstitialAdDelegate {
public:
    virtual ~InterstitialAdDelegate() = default;
    virtual void InterstitialAdDidLoad(InterstitialAd& ad) {}
    virtual void InterstitialAdDidFail(InterstitialAd& ad, const std::string& description) {}
    virtual void InterstitialAdDidUnload(InterstitialAd& ad) {}
    virtual bool InterstitialAdActionShouldBegin(InterstitialAd& ad, bool willLeaveApplication) { return true; }
    virtual void InterstitialAdActionDidFinish(InterstitialAd& ad) {}
};

class InterstitialAd {
public:
    InterstitialAd();
    ~InterstitialAd();  // a presented ad is closed first
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void SetDelegate(InterstitialAdDelegate* delegate) { m_Delegate = delegate; }
    InterstitialAdDelegate* Delegate() const { return m_Delegate; }
    bool IsLoaded() const { return m_Loaded; }
    bool IsPresented() const { return m_Presenter != nullptr; }
    // Covers the controller's view (its disappear calls); false when the ad is not loaded or already shown.
    bool PresentFromViewController(ViewController& controller);

    void SimulateLoaded();
    void SimulateFailure(const std::string& description);
    void SimulateUnload();
    // The player closes the presented ad: the controller's view appears again, then the action has finished.
    void SimulateClose();

    // How many interstitial ads exist, for tests of who releases them.
    static int LiveCount();

private:
    InterstitialAdDelegate* m_Delegate = nullptr;
    ViewController* m_Presenter = nullptr;
    bool m_Loaded = false;
};

}  // namespace iOS

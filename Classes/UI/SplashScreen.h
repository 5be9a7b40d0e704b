#pragma once
// The splash screen: between launch and the first frame the window shows the application's launch picture,
// chosen by screen size, scale, system version and orientation the way the platform picks launch images, with
// a loading indicator over it when the Info dictionary asks for one. While it is up its controller is the
// window's root view controller, so it also decides the orientations the interface may take.
#include "Classes/UI/VexilViewControllerBase.h"
#include "Platform/iOS/Image.h"

#include <memory>
#include <string>

namespace iOS {
class Window;
}

// What picks the launch picture's name.
struct SplashImageQuery {
    bool phone = true;
    bool iOS7OrLater = false;
    double scale = 1;              // the main screen's
    iOS::Size bounds;              // the main screen's, points
    const char* orientation = "";  // "", "-Portrait" or "-Landscape"
};
// "LaunchImage<version><orientation><size><scale>" for a phone, "LaunchImage<version><orientation><scale>~ipad"
// otherwise.
std::string SplashImageName(const SplashImageQuery& query);

class SplashScreen : public iOS::ImageView {
public:
    explicit SplashScreen(const iOS::Rect& frame) : iOS::ImageView(frame) {}
    ~SplashScreen() override;
    static SplashScreen* Instance();

    // Shows the picture (or the launch storyboard's view) for an engine orientation 0 to 4.
    void UpdateOrientation(int32_t orientation);
    void LayoutSubviews() override;
    void FreeSubviews();

    iOS::ImageView* ImageView() const { return m_ImageView.get(); }
    iOS::View* XibView() const { return m_XibView.get(); }
    const std::string& ImageName() const { return m_ImageName; }  // the name last asked for

private:
    std::unique_ptr<iOS::ImageView> m_ImageView;
    std::unique_ptr<iOS::View> m_XibView;
    std::string m_ImageName;
};

class SplashScreenController : public VexilViewControllerBase {
public:
    // Installs its own rotation methods over the base ones.
    SplashScreenController();
    static SplashScreenController* Instance();

    void Create(iOS::Window* window);
    bool ShouldAutorotate() override { return true; }
    unsigned SupportedInterfaceOrientations() override;

protected:
    RotationMethodTable& RotationMethods() override;
};

class ActivityIndicator : public iOS::ActivityIndicatorView {
public:
    using iOS::ActivityIndicatorView::ActivityIndicatorView;
    void Show(iOS::View* parent);
    void LayoutSubviews() override;

private:
    iOS::View* m_Parent = nullptr;
};

void ShowSplashScreen(iOS::Window* window);
void HideSplashScreen();
// A style below 0 shows none.
void ShowActivityIndicator(iOS::View* parent, int style);
void HideActivityIndicator();
ActivityIndicator* GetActivityIndicator();

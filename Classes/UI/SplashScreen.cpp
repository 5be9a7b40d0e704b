/*
 * Builds, updates and removes the launch picture and its loading indicator, each held in one
 * file-level pointer. ShowSplashScreen makes the controller, whose Create reads the Info
 * dictionary and the screen into s_State, puts the view in the window and has it choose a picture.
 * From then on the rotation functions either choose a new picture, when the splash may turn, or
 * align the view back to a fixed orientation. Nearly every decision reads s_State, so Create has
 * to fill it before anything else runs. HideSplashScreen takes the view out of the window before
 * destroying it.
 */
#include "Classes/UI/SplashScreen.h"

#include "Classes/UI/Internal/OrientationSupport.h"
#include "Classes/VexilAppController.h"
#include "Platform/iOS/Bundle.h"
#include "Platform/iOS/Device.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/View.h"
#include "Runtime/Platform/iOS/PlatformServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Set by Create.
struct SplashState {
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeRight = false;
    bool landscapeLeft = false;
    // True for a non-phone device and for a phone with a 736-point side. It decides whether the
    // picture name carries an orientation and whether the splash turns with the interface.
    bool orientable = false;
    bool launchScreen = false;
    // The launch screen is in use and no portrait orientation is listed; a splash that does not
    // turn is then held at 3 instead of 1.
    bool landscapeLaunchScreen = false;
};
SplashState s_State;

std::unique_ptr<SplashScreen> s_Splash;
std::unique_ptr<SplashScreenController> s_Controller;
std::unique_ptr<ActivityIndicator> s_Indicator;
// Outlives each controller: the constructor fills the same table again every time a splash is
// shown.
RotationMethodTable s_SplashRotationMethods;

bool IsPhone() { return iOS::Device::Current().Idiom() == iOS::UserInterfaceIdiom::Phone; }

// With no screen the rectangle is empty, so no size test matches and a phone counts as not
// orientable.
iOS::Rect MainBounds()
{
    iOS::Screen* screen = iOS::Screen::Main();
    return screen != nullptr ? screen->Bounds() : iOS::Rect();
}

double MainScale()
{
    iOS::Screen* screen = iOS::Screen::Main();
    return screen != nullptr ? screen->Scale() : 1.0;
}

void ReadState()
{
    // Collected in a fresh local and assigned at the end, so no flag from an earlier splash
    // survives.
    SplashState state;
    const iOS::InfoValue* orientations =
        iOS::Bundle::Main().ObjectForInfoDictionaryKey("UISupportedInterfaceOrientations");
    // A missing key, or a value that is not an array, leaves all four orientation flags false.
    if (orientations != nullptr && orientations->kind == iOS::InfoValue::Kind::Array) {
        const auto& list = orientations->strings;
        auto has = [&list](const char* name) { return std::find(list.begin(), list.end(), name) != list.end(); };
        state.portrait = has("UIInterfaceOrientationPortrait");
        state.portraitUpsideDown = has("UIInterfaceOrientationPortraitUpsideDown");
        state.landscapeRight = has("UIInterfaceOrientationLandscapeRight");
        state.landscapeLeft = has("UIInterfaceOrientationLandscapeLeft");
    }
    const iOS::Size bounds = MainBounds().size;
    // Both sides are compared because the bounds may arrive turned, as 414 x 736 or 736 x 414.
    state.orientable = !IsPhone() || bounds.height == 736 || bounds.width == 736;
    const char* storyboard = GetLaunchStoryboardName();
    state.launchScreen =
        isIOS8OrLater && storyboard != nullptr && std::strcmp(storyboard, "LaunchScreen") == 0 && IsPhone();
    state.landscapeLaunchScreen = state.launchScreen && !state.portrait && !state.portraitUpsideDown;
    s_State = state;
}

// Returns string literals, so the pointer can be kept in a query. With portrait and landscape left
// listed, 3 gives "-Landscape"; with only portrait listed it gives "-Portrait"; with only
// landscape listed even 1 gives "-Landscape".
const char* OrientationPart(int32_t orientation)
{
    if (!s_State.orientable)
        return "";
    const bool portraitSupported = s_State.portrait || s_State.portraitUpsideDown;
    if ((orientation == 3 || orientation == 4) && (s_State.landscapeRight || s_State.landscapeLeft))
        return "-Landscape";
    return portraitSupported ? "-Portrait" : "-Landscape";
}

void SplashWillRotate(iOS::ViewController& self, int64_t to, double duration)
{
    if (s_State.orientable && s_Splash != nullptr)
        s_Splash->UpdateOrientation(ScreenOrientationFromInterfaceOrientation(static_cast<uint64_t>(to)));
    // The qualified name calls the platform class's own version directly, without virtual dispatch
    // that could lead to an override.
    self.iOS::ViewController::WillRotateToInterfaceOrientation(to, duration);
}

// A splash that does not turn is set upright again after the interface has rotated. The splash may
// be gone by then; aligning a null view does nothing.
void SplashDidRotate(iOS::ViewController& self, int64_t from)
{
    if (!s_State.orientable)
        AlignViewToOrientation(&self, s_Splash.get(), s_State.landscapeLaunchScreen ? 3 : 1);
    self.iOS::ViewController::DidRotateFromInterfaceOrientation(from);
}

void SplashWillTransition(iOS::ViewController& self, iOS::Size size, iOS::TransitionCoordinator* coordinator)
{
    const iOS::AffineTransform transform =
        coordinator != nullptr ? coordinator->TargetTransform() : iOS::AffineTransform{0, 0, 0, 0, 0, 0};
    // The controller still reports the orientation it is leaving, so the target is worked out from
    // the transform: 1 with a quarter turn of +90 degrees gives 3.
    const int32_t target =
        OrientationAfterTransform(ScreenOrientationFromInterfaceOrientation(self.InterfaceOrientation()), &transform);
    if (s_State.orientable && s_Splash != nullptr)
        s_Splash->UpdateOrientation(target);
    if (coordinator != nullptr) {
        iOS::ViewController* held = &self;
        // The alignment waits for the end of the animation. The state and the splash are read when
        // it runs, not when it is queued, so a splash hidden meanwhile is passed as null.
        coordinator->AnimateAlongsideTransition([] {},
                                                [held] {
                                                    if (!s_State.orientable)
                                                        AlignViewToOrientation(held, s_Splash.get(), 1);
                                                });
    }
    self.iOS::ViewController::ViewWillTransitionToSize(size, coordinator);
}

}  // namespace

// A phone at scale 2 with 320 x 568 points on iOS 7 and no orientation part gives
// "LaunchImage-700-568h@2x". The longest names the documented parts can form have 33 characters,
// well within the buffer.
std::string SplashImageName(const SplashImageQuery& query)
{
    const char* version = query.iOS7OrLater ? "-700" : "";
    char name[128];
    if (!query.phone) {
        // Scales above 2 are treated as 2 here, so a scale of 3 still asks for "@2x".
        const double scale = std::min(query.scale, 2.0);
        std::snprintf(name, sizeof(name), "LaunchImage%s%s%s~ipad", version, query.orientation,
                      scale <= 1 ? "" : "@2x");
        return name;
    }
    const double capped = std::min(query.scale, 3.0);
    const char* scalePart = capped <= 1 ? "" : capped > 2 ? "@3x" : "@2x";
    const char* sizePart = "";
    const double w = query.bounds.width, h = query.bounds.height;
    // Sizes are matched exactly and on either side, so a turned screen finds the same picture. A
    // screen with none of these sizes, such as 320 x 480, gets no size part.
    if (h == 568 || w == 568) {
        sizePart = "-568h";
    } else if (h == 667 || w == 667) {
        // Display zoom runs the 4.7-inch layout at scale 3, which still takes the @2x picture.
        sizePart = "-667h";
        // Replaces whatever the system version chose above: this size goes with "-800" even when
        // the query says the system is older than iOS 7.
        version = "-800";
        if (query.scale > 2)
            scalePart = "@2x";
    } else if (h == 736 || w == 736) {
        sizePart = "-736h";
        version = "-800";
    }
    std::snprintf(name, sizeof(name), "LaunchImage%s%s%s%s", version, query.orientation, sizePart, scalePart);
    return name;
}

SplashScreen::~SplashScreen() = default;

SplashScreen* SplashScreen::Instance() { return s_Splash.get(); }

void SplashScreen::UpdateOrientation(int32_t orientation)
{
    const char* orientationPart = OrientationPart(orientation);
    if (s_State.launchScreen) {
        // The launch storyboard is compiled for the device; there is none here, so the splash stays empty.
        return;
    }
    SplashImageQuery query;
    query.phone = IsPhone();
    query.iOS7OrLater = isIOS7OrLater;
    query.scale = MainScale();
    query.bounds = MainBounds().size;
    query.orientation = orientationPart;
    // Stored before the file is looked for, so ImageName also tells which picture was wanted when
    // none was found.
    m_ImageName = SplashImageName(query);
    std::shared_ptr<iOS::Image> image =
        iOS::Image::ImageWithContentsOfFile(iOS::Bundle::Main().PathForResource(m_ImageName, "png"));
    // The first call creates the view and adds it; later calls, on rotation, only swap the image,
    // so the view is added once. A missing file sets a null image, which clears the previous
    // picture.
    if (m_ImageView != nullptr) {
        m_ImageView->SetImage(std::move(image));
    } else {
        m_ImageView = std::make_unique<iOS::ImageView>(std::move(image));
        AddSubview(m_ImageView.get());
    }
}

void SplashScreen::LayoutSubviews()
{
    iOS::View* inUse = m_XibView != nullptr ? m_XibView.get() : m_ImageView.get();
    if (inUse != nullptr)
        inUse->SetFrame(Bounds());
}

void SplashScreen::FreeSubviews()
{
    m_ImageView.reset();
    m_XibView.reset();
}

SplashScreenController::SplashScreenController()
{
    // The base class's version is named explicitly: a plain RotationMethods() would answer this
    // very table and make it its own parent.
    s_SplashRotationMethods.parent = &VexilViewControllerBase::RotationMethods();
    InstallRotationMethods(s_SplashRotationMethods, SplashWillRotate, SplashDidRotate, SplashWillTransition);
}

SplashScreenController* SplashScreenController::Instance() { return s_Controller.get(); }

RotationMethodTable& SplashScreenController::RotationMethods() { return s_SplashRotationMethods; }

unsigned SplashScreenController::SupportedInterfaceOrientations()
{
    // Each orientation n contributes the bit 1 << n: portrait and landscape left give 2 + 16 = 18.
    // Create may already have narrowed the flags.
    return (s_State.portrait ? 2u : 0u) + (s_State.portraitUpsideDown ? 4u : 0u) + (s_State.landscapeRight ? 8u : 0u) +
           (s_State.landscapeLeft ? 16u : 0u);
}

void SplashScreenController::Create(iOS::Window* window)
{
    ReadState();
    s_Splash = std::make_unique<SplashScreen>(MainBounds());
    s_Splash->SetContentScaleFactor(MainScale());
    // The flags are narrowed before the controller becomes the window's root, so the mask it
    // reports is final by then. A small phone listing portrait and both landscapes goes from 2 + 8
    // + 16 to 2.
    if (s_State.orientable) {
        s_Splash->SetAutoresizingMask(18);
        s_Splash->SetAutoresizesSubviews(true);
    } else if (s_State.portrait || s_State.portraitUpsideDown) {
        // A phone splash never turns to landscape when a portrait orientation exists.
        s_State.landscapeRight = false;
        s_State.landscapeLeft = false;
    }
    // With both landscapes listed the mask drops from 24 to 8, which agrees with the fixed
    // orientation 3 used at the end.
    if (s_State.launchScreen && s_State.landscapeRight)
        s_State.landscapeLeft = false;

    SetView(s_Splash.get());
    SetWantsFullScreenLayout(true);
    if (window != nullptr) {
        window->AddSubview(s_Splash.get());
        window->SetRootViewController(this);
    }
    // Asked only now, after the controller has become the root, so that any turn made by that step
    // is counted.
    const int32_t orientation = ScreenOrientationFromInterfaceOrientation(InterfaceOrientation());
    s_Splash->UpdateOrientation(orientation);
    AlignViewToOrientation(this, s_Splash.get(),
                           s_State.orientable              ? orientation
                           : s_State.landscapeLaunchScreen ? 3
                                                           : 1);
}

void ActivityIndicator::Show(iOS::View* parent)
{
    // Not owned, and read again on every layout, so the indicator has to be hidden before its
    // parent is destroyed.
    m_Parent = parent;
    if (parent != nullptr)
        parent->AddSubview(this);
    StartAnimating();
    LayoutSubviews();
}

void ActivityIndicator::LayoutSubviews()
{
    if (m_Parent == nullptr)
        return;
    // Centres within the parent's bounds, in points: a 320 x 568 parent puts the centre at (160,
    // 284).
    const iOS::Rect bounds = m_Parent->Bounds();
    SetCenter(iOS::Point{bounds.size.width / 2, bounds.size.height / 2});
}

void ShowSplashScreen(iOS::Window* window)
{
    // Stored before Create runs, so Instance already answers for code that is called back during
    // it.
    s_Controller = std::make_unique<SplashScreenController>();
    s_Controller->Create(window);
}

void HideSplashScreen()
{
    // Makes a second call harmless, for example when a test has hidden the splash before the
    // clean-up does so again.
    if (s_Splash == nullptr)
        return;
    s_Splash->RemoveFromSuperview();
    s_Splash->FreeSubviews();
    s_Splash.reset();
    s_Controller.reset();
}

void ShowActivityIndicator(iOS::View* parent, int style)
{
    // An indicator already showing is kept as it is, and the new parent and style are ignored.
    if (s_Indicator != nullptr || style < 0)
        return;
    s_Indicator = std::make_unique<ActivityIndicator>(style);
    s_Indicator->SetContentScaleFactor(MainScale());
    s_Indicator->Show(parent);
}

void HideActivityIndicator()
{
    if (s_Indicator == nullptr)
        return;
    s_Indicator->StopAnimating();
    s_Indicator->RemoveFromSuperview();
    s_Indicator.reset();
}

ActivityIndicator* GetActivityIndicator() { return s_Indicator.get(); }

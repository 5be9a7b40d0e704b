/*
 * Checks root changes and device rotation in a headless app whose screen starts at 568 x 320
 * points. RecordingController turns each rotation call into a line of text, so comparing one
 * vector covers both the order of the calls and their values. The fixture resets the shared Device
 * before and after each test, because the tests set its orientation.
 */
#include "Platform/iOS/ViewController.h"

#include "Platform/iOS/Device.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"
#include "Platform/iOS/View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace iOS {
namespace {

// Records the rotation calls it hears and what the window looked like then.
class RecordingController : public ViewController {
public:
    explicit RecordingController(unsigned mask = kInterfaceOrientationMaskAll) : m_Mask(mask) {}
    unsigned SupportedInterfaceOrientations() override { return m_Mask; }
    bool ShouldAutorotate() override { return autorotate; }
    void WillRotateToInterfaceOrientation(int64_t to, double) override
    {
        // Reading InterfaceOrientation inside the call shows when the field changes: "will 1 from
        // 3" proves that the old value is still there.
        calls.push_back("will " + std::to_string(to) + " from " + std::to_string(InterfaceOrientation()));
    }
    void DidRotateFromInterfaceOrientation(int64_t from) override
    {
        calls.push_back("did from " + std::to_string(from) + " now " + std::to_string(InterfaceOrientation()));
    }
    void ViewWillTransitionToSize(Size size, TransitionCoordinator* coordinator) override
    {
        const AffineTransform t = coordinator->TargetTransform();
        // A rotation matrix holds the cosine in a and the sine in b, so atan2 gives back the
        // angle. Rounding to whole degrees makes the text exact: -pi/2 becomes -90.
        const long degrees = std::lround(std::atan2(t.b, t.a) * 180 / M_PI);
        calls.push_back("transition " + std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)) +
                        " by " + std::to_string(degrees));
        // The blocks keep a plain pointer to this controller, which holds because RotateDevice
        // completes its coordinator before it returns.
        coordinator->AnimateAlongsideTransition([this] { calls.push_back("animation"); },
                                                [this] { calls.push_back("completion"); });
    }
    std::vector<std::string> calls;
    bool autorotate = true;

private:
    unsigned m_Mask;
};

class ViewControllerTest : public Testing::HeadlessAppTest {
protected:
    void SetUp() override
    {
        HeadlessAppTest::SetUp();
        Device::Current().Reset();
        Launch(ApplicationConfig());  // 568 x 320 points: landscape right at first
        // Comes after Launch, because the window takes its size from the main screen.
        m_Window = std::make_unique<Window>(Screen::Main()->Bounds());
        m_Window->MakeKeyAndVisible();
    }
    void TearDown() override
    {
        // The window goes before the base class takes the app down, the reverse of the order in
        // SetUp.
        m_Window.reset();
        Device::Current().Reset();
        HeadlessAppTest::TearDown();
    }
    std::unique_ptr<Window> m_Window;
};

TEST_F(ViewControllerTest, ANewRootKeepsTheOrientationItAllowsElseTakesTheFirstItDoes)
{
    View view;
    RecordingController any;
    any.SetView(&view);
    m_Window->SetRootViewController(&any);
    // No orientation is stored yet, so 3 comes from the screen being wider than high, and mask 30
    // allows it.
    EXPECT_EQ(m_Window->InterfaceOrientation(), 3);
    EXPECT_EQ(any.InterfaceOrientation(), 3);
    EXPECT_EQ(view.Superview(), m_Window.get());
    EXPECT_EQ(view.Frame().size.width, 568);

    RecordingController portraitOnly(2);
    // The first controller lets go of the view, so that two controllers do not hold it at once.
    any.SetView(nullptr);
    portraitOnly.SetView(&view);
    m_Window->SetRootViewController(&portraitOnly);
    // Mask 2 allows only portrait, so the current 3 is refused and candidate 1 is taken. The sides
    // swap, which gives a width of 320 points, or 640 in native size.
    EXPECT_EQ(m_Window->InterfaceOrientation(), 1);
    EXPECT_EQ(Screen::Main()->Bounds().size.width, 320);
    EXPECT_EQ(Screen::Main()->NativeSize().width, 640);
    EXPECT_EQ(m_Window->Bounds().size.height, 568);
    EXPECT_EQ(view.Frame().size.height, 568);
    EXPECT_TRUE(portraitOnly.calls.empty());  // no rotation methods for a root change

    // Mask 16 is 1 << 4. The window goes from 1 to 4, so the sides swap back and the width is 568
    // again.
    RecordingController leftOnly(16);
    m_Window->SetRootViewController(&leftOnly);
    EXPECT_EQ(m_Window->InterfaceOrientation(), 4);
    EXPECT_EQ(m_Window->Bounds().size.width, 568);
}

TEST_F(ViewControllerTest, TurningTheDeviceRotatesAnAllowingRootInThePlatformsOrder)
{
    View view;
    RecordingController root;
    root.SetView(&view);
    m_Window->SetRootViewController(&root);

    // The root allows all four, so the window starts at 3. The turn to 1 is 0 - 90 = -90 degrees,
    // and the announced size is already the swapped one.
    EXPECT_TRUE(RotateDevice(1));
    EXPECT_EQ(root.calls, (std::vector<std::string>{"will 1 from 3", "transition 320x568 by -90", "animation",
                                                    "completion", "did from 3 now 1"}));
    EXPECT_EQ(view.Bounds().size.width, 320);
    EXPECT_EQ(Device::Current().Orientation(), 1);

    root.calls.clear();
    EXPECT_TRUE(RotateDevice(2));  // portrait to upside down: same size, a half turn
    // Index 1 is the transition, as the will call comes first.
    EXPECT_EQ(root.calls[1], "transition 320x568 by 180");

    struct Case {
        int64_t orientation;
        unsigned mask;
        bool autorotate;
    };
    // The current orientation, one the root does not allow, a root that does not autorotate.
    const Case kRefused[] = {{2, 30, true}, {3, 2 | 4, true}, {4, 30, false}};
    // The window stays at 2 through all three cases. Mask 2 | 4 allows 2, so the second root keeps
    // it and refuses 3. The third mask does allow 4, which leaves autorotate as the sole reason
    // for the refusal.
    for (const Case& c : kRefused) {
        RecordingController other(c.mask);
        other.autorotate = c.autorotate;
        root.calls.clear();
        m_Window->SetRootViewController(&root);
        ViewController* active = &root;
        // The first case needs nothing but the unrestricted root, so it runs on that one, and the
        // other two install their own controller.
        if (c.mask != 30 || !c.autorotate) {
            m_Window->SetRootViewController(&other);
            active = &other;
        }
        const int64_t before = m_Window->InterfaceOrientation();
        EXPECT_FALSE(RotateDevice(c.orientation)) << c.orientation;
        EXPECT_EQ(m_Window->InterfaceOrientation(), before);
        // The cast holds because active points at one of two RecordingController objects.
        EXPECT_TRUE(static_cast<RecordingController*>(active)->calls.empty());
        // Puts the long-lived root back before the loop's controller is destroyed.
        m_Window->SetRootViewController(&root);
    }
}

TEST_F(ViewControllerTest, AttemptingRotationFollowsADeviceOrientationSetEarlier)
{
    RecordingController portraitOnly(2);
    m_Window->SetRootViewController(&portraitOnly);
    // Changes the device alone; unlike RotateDevice, this does not ask the root to turn.
    Device::Current().SetOrientation(3);
    ViewController::AttemptRotationToDeviceOrientation();  // not allowed: stays
    EXPECT_EQ(m_Window->InterfaceOrientation(), 1);
    RecordingController any;
    m_Window->SetRootViewController(&any);
    // A new root that allows the current orientation keeps it, although the device is at 3. The
    // attempt that follows is what turns the interface.
    EXPECT_EQ(m_Window->InterfaceOrientation(), 1);
    ViewController::AttemptRotationToDeviceOrientation();
    EXPECT_EQ(m_Window->InterfaceOrientation(), 3);
    // A destroyed root leaves the window.
    {
        RecordingController temporary;
        m_Window->SetRootViewController(&temporary);
    }
    EXPECT_EQ(m_Window->RootViewController(), nullptr);
    EXPECT_FALSE(RotateDevice(1));
}

}  // namespace
}  // namespace iOS

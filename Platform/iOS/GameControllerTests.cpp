/*
 * Drives GameController through a virtual device, from the value set on an axis or button to what
 * the profiles report. State reaches the objects when Controllers is called, so the tests set
 * inputs first and then ask for the list. The last test works without the fixture, as it needs the
 * framework unloaded.
 */
#include "Platform/iOS/GameController.h"

#include "Platform/iOS/TestSupport/VirtualGameController.h"

#include <gtest/gtest.h>

namespace iOS {
namespace {

using Testing::VirtualGameController;

// Loading and unloading around each test closes its controllers, so none is carried over into the
// next.
class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(GameController::LoadFramework()); }
    void TearDown() override { GameController::UnloadFramework(); }
};

TEST_F(GameControllerTest, AnExtendedControllerReportsSticksTriggersAndButtons)
{
    VirtualGameController pad(true);
    ASSERT_TRUE(pad.Ok()) << VirtualGameController::Error();
    // Seen once at rest first: SDL takes what a trigger reads when its controller opens as its resting value.
    GameController::Controllers();
    pad.SetAxis(VirtualGameController::LeftX, 32767);
    // The raw value divides to slightly below -1, is limited to -1 and then negated, so up reads
    // as exactly 1.
    pad.SetAxis(VirtualGameController::LeftY, -32768);  // pushed up
    pad.SetAxis(VirtualGameController::TriggerRight, 32767);
    pad.SetButton(VirtualGameController::A, true);
    pad.SetButton(VirtualGameController::DpadLeft, true);
    const std::vector<GameController*>& controllers = GameController::Controllers();
    ASSERT_EQ(controllers.size(), 1u);
    const ExtendedGamepad* extended = controllers[0]->GetExtendedGamepad();
    ASSERT_NE(extended, nullptr);
    EXPECT_FLOAT_EQ(extended->leftThumbstick.x, 1.0f);
    EXPECT_FLOAT_EQ(extended->leftThumbstick.y, 1.0f);
    EXPECT_TRUE(extended->rightTrigger.pressed);
    EXPECT_FLOAT_EQ(extended->rightTrigger.value, 1.0f);
    EXPECT_FALSE(extended->leftTrigger.pressed);
    EXPECT_TRUE(extended->buttonA.pressed);
    EXPECT_FALSE(extended->buttonB.pressed);
    // Right is up and left is down, so x is 0 - 1.
    EXPECT_EQ(extended->dpad.x, -1.0f);
    EXPECT_TRUE(extended->dpad.left.pressed);
}

TEST_F(GameControllerTest, AStandardControllerHasNoExtendedProfileAndStartCallsThePauseHandlerOncePerPress)
{
    VirtualGameController pad(false);
    ASSERT_TRUE(pad.Ok()) << VirtualGameController::Error();
    ASSERT_EQ(GameController::Controllers().size(), 1u);
    // The reference stays good over the later calls, because a refresh keeps the object of a
    // device that is still attached.
    GameController& controller = *GameController::Controllers()[0];
    EXPECT_EQ(controller.GetExtendedGamepad(), nullptr);
    int pauses = 0;
    controller.SetControllerPausedHandler([&](GameController& c) {
        // Checks that the handler is given the controller it was set on, not a copy.
        EXPECT_EQ(&c, &controller);
        // The list may be asked for inside the handler.
        EXPECT_EQ(GameController::Controllers().size(), 1u);
        ++pauses;
    });
    // Start goes down, is seen twice while held, is released and goes down again. Each change has
    // to be followed by a call to Controllers, or the release would go unseen and the second press
    // would not count.
    pad.SetButton(VirtualGameController::Start, true);
    GameController::Controllers();
    GameController::Controllers();  // held: no second pause
    pad.SetButton(VirtualGameController::Start, false);
    GameController::Controllers();
    pad.SetButton(VirtualGameController::Start, true);
    GameController::Controllers();
    EXPECT_EQ(pauses, 2);
}

TEST(GameControllerFramework, NoControllersBeforeTheFrameworkLoads)
{
    // Unloading is harmless when nothing is loaded, and it makes the test independent of what ran
    // before it.
    GameController::UnloadFramework();
    EXPECT_FALSE(GameController::IsFrameworkLoaded());
    EXPECT_TRUE(GameController::Controllers().empty());
}

}  // namespace
}  // namespace iOS

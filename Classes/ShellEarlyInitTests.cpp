#include "Classes/ShellEarlyInit.h"

#include "Classes/VexilAppController.h"
#include "Classes/Vexil/DeviceSettings.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformMainViewHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"

#include <gtest/gtest.h>

namespace {

TEST(CompareVersionsNumerically, ComparesPartByPartAsNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case kCases[] = {{"8.2", "8.2", 0},  {"8.10", "8.2", 1}, {"7.1.2", "8.0", -1}, {"8", "8.0", 0},
                           {"10.0", "9.3", 1}, {"", "7.0", -1},    {nullptr, "0", 0},    {"8.1", "8.1.1", -1}};
    for (const Case& c : kCases) {
        const int result = CompareVersionsNumerically(c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << (c.a ? c.a : "null") << " vs " << c.b;
    }
}

TEST(ShellEarlyInit, SetsTheVersionFlagsAndInstallsTheShellsHooks)
{
    struct Case {
        const char* version;
        bool iOS7, iOS8, iOS81, iOS82;
    };
    const Case kCases[] = {{"7.1", true, false, false, false},
                           {"8.1", true, true, true, false},
                           {"8.2", true, true, true, true},
                           {"6.1.3", false, false, false, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.version);
        ResetDeviceQueryCaches();
        SetDeviceSettings(DeviceSettings{"", c.version, ""});
        ResetShellState();
        ShellEarlyInit();
        EXPECT_EQ(isIOS7OrLater, c.iOS7);
        EXPECT_EQ(isIOS8OrLater, c.iOS8);
        EXPECT_EQ(isIOS81OrLater, c.iOS81);
        EXPECT_EQ(isIOS82OrLater, c.iOS82);
    }
    EXPECT_EQ(GetPlatformRenderingHooks().callbackPresent, &CallbackPresent);
    EXPECT_EQ(GetPlatformRenderingHooks().callbackGfxInited, &CallbackGfxInited);
    EXPECT_EQ(GetPlatformRenderingHooks().getStartupEAGLContext, &GetStartupEAGLContext);
    EXPECT_EQ(GetPlatformRenderingHooks().getSelectedRenderingAPI(), 0);
    EXPECT_EQ(GetPlatformMainViewHooks().getMainView(), nullptr);  // no controller, no game view

    ResetPlatformLayerHooks();
    SetConsoleOutputHook(nullptr);
    ResetShellState();
    ResetDeviceQueryCaches();
    SetDeviceSettings(DeviceSettings{});
}

}  // namespace

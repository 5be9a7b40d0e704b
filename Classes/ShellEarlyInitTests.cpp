/*
 * Tests the shell's early preparation: the numeric version comparison, the version flags and hooks
 * that ShellEarlyInit sets, and the choice of the console route. The first and the last work on
 * plain inputs and real descriptors. The middle one changes state of the whole process, so it
 * resets that state before each case and puts it back at the end.
 */
#include "Classes/ShellEarlyInit.h"

#include "Classes/VexilAppController.h"
#include "Classes/Vexil/DeviceSettings.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformMainViewHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(CompareVersionsNumerically, ComparesPartByPartAsNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // "8.10" against "8.2" is equal in the first part and then 10 against 2, where a text
    // comparison would say the opposite. "8.1" against "8.1.1" compares a missing third part, 0,
    // with 1. Null and the empty text both read as 0.
    const Case kCases[] = {{"8.2", "8.2", 0},  {"8.10", "8.2", 1}, {"7.1.2", "8.0", -1}, {"8", "8.0", 0},
                           {"10.0", "9.3", 1}, {"", "7.0", -1},    {nullptr, "0", 0},    {"8.1", "8.1.1", -1}};
    for (const Case& c : kCases) {
        const int result = CompareVersionsNumerically(c.a, c.b);
        // Only the sign is promised, so any positive result becomes 1 and any negative one -1
        // before the comparison.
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
        // Without the resets, a version or a flag left by the case before could decide this one.
        ResetDeviceQueryCaches();
        SetDeviceSettings(DeviceSettings{"", c.version, ""});
        ResetShellState();
        ShellEarlyInit();
        EXPECT_EQ(isIOS7OrLater, c.iOS7);
        EXPECT_EQ(isIOS8OrLater, c.iOS8);
        EXPECT_EQ(isIOS81OrLater, c.iOS81);
        EXPECT_EQ(isIOS82OrLater, c.iOS82);
    }
    // The hooks are checked once, after the last case: they are installed whatever the system
    // version.
    EXPECT_EQ(GetPlatformRenderingHooks().callbackPresent, &CallbackPresent);
    EXPECT_EQ(GetPlatformRenderingHooks().callbackGfxInited, &CallbackGfxInited);
    EXPECT_EQ(GetPlatformRenderingHooks().getStartupEAGLContext, &GetStartupEAGLContext);
    EXPECT_EQ(GetPlatformRenderingHooks().getSelectedRenderingAPI(), 0);
    EXPECT_EQ(GetPlatformMainViewHooks().getMainView(), nullptr);  // no controller, no game view

    // The hooks and the console route point into the shell and would stay active for later tests
    // in the same process.
    ResetPlatformLayerHooks();
    SetConsoleOutputHook(nullptr);
    ResetShellState();
    ResetDeviceQueryCaches();
    SetDeviceSettings(DeviceSettings{});
}

// The console's second route (to standard error) is for a standard output nobody sees. Where standard output
// shows the lines (a terminal, a pipe, a file) the route printed each one twice on a terminal.
TEST(ConsoleNeedsSystemLog, OnlyWhenStandardOutputGoesNowhere)
{
    const int nullDevice = open("/dev/null", O_WRONLY | O_CLOEXEC);
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    FILE* file = std::tmpfile();
    // The pseudo-terminal gives a character device that is not the null device. Its other side can
    // be opened only after grantpt and unlockpt. O_NOCTTY keeps it from becoming the controlling
    // terminal of the test process.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(nullDevice, 0);
    ASSERT_NE(file, nullptr);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    char name[128];
    ASSERT_EQ(ptsname_r(terminal, name, sizeof(name)), 0);
    const int terminalSide = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminalSide, 0);
    // A descriptor far above any this process opens: none is open there.
    const int closed = 4000;
    // Makes sure of the assumption above: an open descriptor here would turn the "closed" case
    // into another one.
    ASSERT_EQ(fcntl(closed, F_GETFD), -1);

    struct Case {
        const char* what;
        int output, error;
        bool route;
    };
    // The pipe and the file are no character devices, so they need no route. The terminal is one,
    // but its device number differs from the null device's. In the last case standard error is the
    // null device as well, and the route would show nothing.
    const Case kCases[] = {
        {"both on a terminal", terminalSide, terminalSide, false},
        {"a pipe", pipeEnds[1], pipeEnds[1], false},
        {"a file, errors on a terminal", fileno(file), terminalSide, false},
        {"output to the null device, errors on a terminal", nullDevice, terminalSide, true},
        {"output closed, errors in a pipe", closed, pipeEnds[1], true},
        {"both to the null device", nullDevice, nullDevice, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ConsoleNeedsSystemLog(c.output, c.error), c.route);
    }
    close(terminalSide);
    close(terminal);
    std::fclose(file);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    close(nullDevice);
}

}  // namespace

#include "Classes/ShellEarlyInit.h"

#include "Classes/UI/Keyboard.h"
#include "Classes/UI/VexilView.h"
#include "Classes/VexilAppController.h"
#include "Classes/Vexil/CameraCapture.h"
#include "Classes/Vexil/DeviceSettings.h"
#include "Classes/Vexil/DisplayManager.h"
#include "Classes/Vexil/ExceptionLogging.h"
#include "Classes/Vexil/FullScreenMovie.h"
#include "Classes/Vexil/Sensors.h"
#include "Runtime/Platform/iOS/SurfaceBridges.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// The system log of a process whose standard output nobody reads; the engine's own output still follows.
int ConsoleToSystemLog(int kind, const char* format, va_list arguments)
{
    va_list copy;
    va_copy(copy, arguments);
    std::vfprintf(stderr, format, copy);
    va_end(copy);
    return 1;
}

}  // namespace

bool ConsoleNeedsSystemLog(int outputFd, int errorFd)
{
    struct stat output;
    if (fstat(outputFd, &output) != 0)
        return true;  // closed: nothing the engine prints is seen
    struct stat nullDevice;
    if (!S_ISCHR(output.st_mode) || stat("/dev/null", &nullDevice) != 0 || output.st_rdev != nullDevice.st_rdev)
        return false;
    // Standard error on the null device too: the route would only print into it.
    struct stat error;
    return fstat(errorFd, &error) == 0 && !(S_ISCHR(error.st_mode) && error.st_rdev == nullDevice.st_rdev);
}

int CompareVersionsNumerically(const char* a, const char* b)
{
    const char* p = a != nullptr ? a : "";
    const char* q = b != nullptr ? b : "";
    while (*p != '\0' || *q != '\0') {
        char* end = nullptr;
        const unsigned long x = std::isdigit(static_cast<unsigned char>(*p)) ? std::strtoul(p, &end, 10) : 0;
        p = end != nullptr ? end : p;
        end = nullptr;
        const unsigned long y = std::isdigit(static_cast<unsigned char>(*q)) ? std::strtoul(q, &end, 10) : 0;
        q = end != nullptr ? end : q;
        if (x != y)
            return x < y ? -1 : 1;
        // Past the separator (or whatever is not a number) to the next part.
        while (*p != '\0' && !std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
        while (*q != '\0' && !std::isdigit(static_cast<unsigned char>(*q)))
            ++q;
    }
    return 0;
}

void ShellEarlyInit()
{
    InstallUncaughtExceptionHandler();

    const char* version = GetSystemVersion();
    isIOS7OrLater = CompareVersionsNumerically(version, "7.0") >= 0;
    isIOS8OrLater = CompareVersionsNumerically(version, "8.0") >= 0;
    isIOS81OrLater = CompareVersionsNumerically(version, "8.1") >= 0;
    isIOS82OrLater = CompareVersionsNumerically(version, "8.2") >= 0;

    std::fputc('\n', stdout);
    // Not by whether standard output can seek: a terminal and a pipe cannot, yet show every line, and the route
    // printed each a second time there.
    if (ConsoleNeedsSystemLog(fileno(stdout), fileno(stderr)))
        InstallConsoleHook(ConsoleToSystemLog, nullptr);

    InstallDeviceQueryHooks();
    InstallAppControllerHooks();
    InstallRenderingHooks();
    InstallViewHandlingHooks();
    InstallVexilViewHooks();
    InstallDisplayManagerHooks();
    InstallKeyboardHooks();
    InstallSensorHooks();
    InstallCameraCaptureHooks();
    LoadGameControllerFramework();
    RegisterMovieInterfaceAtLoad();
}

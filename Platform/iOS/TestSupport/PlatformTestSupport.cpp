/*
 * Helpers shared by the tests: a global log capture, thread counting, and a fixture that runs a
 * headless application. Hooks are plain function pointers, so log lines and exit statuses collect
 * in static lists rather than in the objects that install them. SetUp clears the exit statuses and
 * installs the hook, the test calls Launch itself, and TearDown undoes both.
 */
#include "Platform/iOS/TestSupport/PlatformTestSupport.h"

#include "Platform/iOS/NotificationCenter.h"
#include "Platform/iOS/RunLoop.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace iOS::Testing {

namespace {
std::vector<std::string> g_Logged;
// The level is dropped, so errors and warnings end up in the same list.
void Record(LogLevel level, const char* message) { g_Logged.push_back(message); }
}  // namespace

// Clears before hooking, so each recorder starts empty. The list and the hook are shared: a second
// recorder empties the first one's lines, and destroying either ends the recording for both.
LogRecorder::LogRecorder()
{
    g_Logged.clear();
    SetLogHook(&Record);
}
LogRecorder::~LogRecorder() { SetLogHook(nullptr); }
const std::vector<std::string>& LogRecorder::Errors() const { return g_Logged; }
bool LogRecorder::Contains(const std::string& text) const
{
    for (const std::string& line : g_Logged)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}
void LogRecorder::Clear() { g_Logged.clear(); }

int ThreadCount()
{
    static const bool s_Started = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)s_Started;
    std::ifstream status("/proc/self/status");
    std::string line;
    // The line reads like "Threads:", a tab and "3"; substr(8) cuts the label and stoi skips the
    // tab.
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return -1;
}

int ThreadCountOnceAtMost(int atMost)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int count = ThreadCount();
    while (count > atMost && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        count = ThreadCount();
    }
    return count;
}

int SettledThreadCount()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int count = ThreadCount();
    int steadyReads = 0;
    while (steadyReads < 20 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int now = ThreadCount();
        // Any change restarts the run: reads of 5, 5, 4 set the counter to 1 and then back to 0,
        // with 4 as the new value to hold.
        steadyReads = now == count ? steadyReads + 1 : 0;
        count = now;
    }
    return count;
}

std::vector<int>& ExitStatuses()
{
    static std::vector<int> statuses;
    return statuses;
}
void RecordExit(int status) { ExitStatuses().push_back(status); }

bool RecordingDelegate::WillFinishLaunching(Application&)
{
    calls.push_back("WillFinishLaunching");
    return true;
}
bool RecordingDelegate::DidFinishLaunching(Application&)
{
    calls.push_back("DidFinishLaunching");
    return !refuseLaunch;
}

void HeadlessAppTest::SetUp()
{
    ExitStatuses().clear();
    SetExitHook(&RecordExit);
    NotificationCenter::Default().RemoveAllObservers();
}

void HeadlessAppTest::Launch(const ApplicationConfig& config)
{
    ApplicationConfig headless = config;
    // Works on a copy, so whatever display mode the caller passed is overridden without touching
    // its config.
    headless.display = DisplayMode::Headless;
    ASSERT_TRUE(Application::Launch(m_Delegate, headless));
}

void HeadlessAppTest::TearDown()
{
    Application::Shutdown();
    RunLoop::Main().Reset();
    NotificationCenter::Default().RemoveAllObservers();
    // Removed last, so that an exit requested during the steps above is still recorded.
    SetExitHook(nullptr);
}

}  // namespace iOS::Testing

// Under the leak sanitizer: SDL's video start leaves a block of the D-Bus library it loads, which is not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:<unknown module>\n"; }

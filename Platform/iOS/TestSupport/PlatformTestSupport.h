#pragma once
// Shared by the stand-in's tests: a recorder of what the layer logs, and a headless application on the virtual
// clock whose exit hook records the status instead of ending the process.
#include "Platform/iOS/Application.h"
#include "Platform/iOS/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace iOS::Testing {

class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    const std::vector<std::string>& Errors() const;
    bool Contains(const std::string& text) const;  // an error or warning containing text
    void Clear();
};

// The threads the process has now (from /proc/self/status); -1 when it cannot be read. The first call starts and
// joins a thread first, so that a sanitizer's own thread, which starts with the process's first thread, is on
// both sides of a comparison.
int ThreadCount();
// The thread count once it is at most `atMost`, or as it stands after five seconds: a joined thread can still be
// counted for a moment, since the kernel wakes its joiner before it takes the thread off the process's count.
int ThreadCountOnceAtMost(int atMost);
// The thread count once it has held for 20 ms (or as it stands after five seconds): a baseline that a thread
// joined just before, and still counted for a moment, does not inflate.
int SettledThreadCount();

// The exit statuses ExitProcess was called with since the last reset.
std::vector<int>& ExitStatuses();
void RecordExit(int status);

// A delegate that writes every life-cycle call into a shared list of event names.
class RecordingDelegate : public ApplicationDelegate {
public:
    std::vector<std::string> calls;
    bool refuseLaunch = false;
    bool WillFinishLaunching(Application&) override;
    bool DidFinishLaunching(Application&) override;
    void DidBecomeActive(Application&) override { calls.push_back("DidBecomeActive"); }
    void WillResignActive(Application&) override { calls.push_back("WillResignActive"); }
    void DidEnterBackground(Application&) override { calls.push_back("DidEnterBackground"); }
    void WillEnterForeground(Application&) override { calls.push_back("WillEnterForeground"); }
    void WillTerminate(Application&) override { calls.push_back("WillTerminate"); }
    void DidReceiveMemoryWarning(Application&) override { calls.push_back("DidReceiveMemoryWarning"); }
};

// Launches a headless application (1136x640 pixels at scale 2 unless changed) for each test.
class HeadlessAppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void Launch(const ApplicationConfig& config);

    RecordingDelegate m_Delegate;
};

}  // namespace iOS::Testing

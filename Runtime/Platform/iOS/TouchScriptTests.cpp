// Touch scripts: what the parser refuses (and says why), the order it plays in, and the touches the table shows
// after each fed frame, in screen pixels.
#include "Runtime/Platform/iOS/TouchScript.h"

#include "Runtime/Platform/iOS/PlatformGamepadHooks.h"
#include "Runtime/Platform/iOS/PlatformKeyboardHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformOrientationHooks.h"
#include "Runtime/Player/PlayerHooks.h"
#include "Runtime/Player/PlayerScreenHooks.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Table-driven: a row pairs a script text with the full message the parser must give for it. The
// messages are compared whole, so rewording one in the parser means changing its row here too.
TEST(TouchScript, RefusesWhatIsNoTouchScriptAndSaysWhy)
{
    struct Case {
        const char* text;
        // Compared for equality, not searched for, so the "touch N: " prefix and the quoting count
        // as well.
        const char* error;
    };
    // The N in "touch N" is the entry's place in the file, not its place after sorting. In the row
    // with frames 2, 0, 1 the sorted order is began, ended, moved, and the refused move is still
    // reported as touch 0 because it stands first in the text. A syntax error has no entry to name
    // and gives a byte offset instead: ten opening brackets fail at byte 10, the end of the text.
    const Case kCases[] = {
        {"", "not JSON at byte 0: The document is empty."},
        {"{}", "not an array of touches"},
        {"[1]", "touch 0: not an object"},
        {R"([{"frame":0,"finger":0,"phase":"began","x":1}])", "touch 0: \"y\" is missing"},
        {R"([{"frame":-1,"finger":0,"phase":"began","x":1,"y":2}])",
         "touch 0: \"frame\" must be an integer, 0 or more"},
        {R"([{"frame":0.5,"finger":0,"phase":"began","x":1,"y":2}])",
         "touch 0: \"frame\" must be an integer, 0 or more"},
        {R"([{"frame":0,"finger":128,"phase":"began","x":1,"y":2}])",
         "touch 0: \"finger\" must be an integer from 0 to 127"},
        {R"([{"frame":0,"finger":0,"phase":"down","x":1,"y":2}])",
         "touch 0: \"phase\" must be \"began\", \"moved\", \"stationary\", \"ended\" or \"cancelled\""},
        {R"([{"frame":0,"finger":0,"phase":"began","x":"1","y":2}])",
         "touch 0: \"x\" must be a number from -100000 to 100000"},
        {R"([{"frame":0,"finger":0,"phase":"began","x":1,"y":1e300}])",
         "touch 0: \"y\" must be a number from -100000 to 100000"},
        {R"([{"frame":0,"finger":0,"phase":"began","x":1,"y":2,"z":3}])", "touch 0: unknown member \"z\""},
        {R"([{"frame":0,"frame":1,"finger":0,"phase":"began","x":1,"y":2}])", "touch 0: \"frame\" given twice"},
        {R"([{"frame":1,"finger":0,"phase":"moved","x":1,"y":2}])", "touch 0: finger 0 is not down (it has not begun)"},
        // Frame order decides: the end in frame 1 comes before the move in frame 2.
        {R"([{"frame":2,"finger":0,"phase":"moved","x":1,"y":2},{"frame":0,"finger":0,"phase":"began","x":1,"y":2},
            {"frame":1,"finger":0,"phase":"ended","x":1,"y":2}])",
         "touch 0: finger 0 is not down (it has not begun)"},
        {R"([{"frame":0,"finger":3,"phase":"began","x":1,"y":2},{"frame":1,"finger":3,"phase":"began","x":1,"y":2}])",
         "touch 1: finger 3 begins while it is down"},
        {"[[[[[[[[[[", "not JSON at byte 10: Invalid value."},
        // Keys: a name the input settings know, "down" before "up", and no touch members.
        {R"([{"frame":0,"key":"no such key","phase":"down"}])", "touch 0: \"key\" must name a key"},
        {R"([{"frame":0,"key":7,"phase":"down"}])", "touch 0: \"key\" must name a key"},
        {R"([{"frame":0,"key":"right","phase":"began"}])",
         "touch 0: the \"phase\" of a key must be \"down\" or \"up\""},
        {R"([{"frame":0,"key":"right","phase":"down","x":1}])", "touch 0: unknown member \"x\" of a key"},
        {R"([{"frame":0,"key":"right"}])", "touch 0: \"phase\" is missing"},
        {R"([{"frame":3,"key":"return","phase":"up"}])", "touch 0: key 13 goes up while it is up"},
        {R"([{"frame":0,"key":"return","phase":"down"},{"frame":1,"key":"return","phase":"down"}])",
         "touch 1: key 13 goes down while it is down"},
        // Keyboard entries: one of three kinds, a text exactly with "type", and no touch or key members.
        {R"([{"frame":0,"keyboard":"open"}])", "touch 0: \"keyboard\" must be \"type\", \"done\" or \"cancel\""},
        {R"([{"frame":0,"keyboard":1}])", "touch 0: \"keyboard\" must be \"type\", \"done\" or \"cancel\""},
        {R"([{"frame":0,"keyboard":"type"}])", "touch 0: \"text\" is missing (\"type\" needs it)"},
        {R"([{"frame":0,"keyboard":"done","text":"a"}])", "touch 0: \"text\" belongs only to \"type\""},
        {R"([{"frame":0,"keyboard":"type","text":7}])",
         "touch 0: \"text\" must be a string of at most 65536 bytes without NUL"},
        {R"([{"frame":0,"keyboard":"type","text":"a\u0000b"}])",
         "touch 0: \"text\" must be a string of at most 65536 bytes without NUL"},
        {R"([{"keyboard":"cancel"}])", "touch 0: \"frame\" is missing"},
        {R"([{"frame":0,"keyboard":"done","x":1}])", "touch 0: unknown member \"x\" of a keyboard entry"},
        {R"([{"frame":0,"keyboard":"done","keyboard":"done"}])", "touch 0: \"keyboard\" given twice"},
        {R"([{"frame":0,"finger":0,"phase":"began","x":1,"y":2,"text":"a"}])", "touch 0: unknown member \"text\""},
    };
    for (const Case& c : kCases) {
        // Starts with one event in the list, so that the emptiness check below proves that a
        // refusal clears what the caller passed in, not merely that nothing was added.
        std::vector<TouchScriptEvent> events{TouchScriptEvent{}};
        std::string error;
        EXPECT_FALSE(ParseTouchScript(c.text, events, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(events.empty());
    }
    std::string error;
    EXPECT_FALSE(LoadTouchScript("/nonexistent/touches.json", error));
    // rfind with position 0 can match only at the start, so this is a prefix test. The rest of the
    // message is left open and shown on failure.
    EXPECT_EQ(error.rfind("can not open \"/nonexistent/touches.json\"", 0), 0u) << error;
    // A failed load with no script installed must not leave an empty one behind. This holds only
    // while no earlier test leaves a script installed, since the script outlives a test unless it
    // is cleared.
    EXPECT_FALSE(HasTouchScript());
}

// A fixed screen for the fixture's hooks. The touch positions played by the tests below lie inside
// 640 by 480.
int TouchScriptScreenWidth() { return 640; }
int TouchScriptScreenHeight() { return 480; }

// Gives each play test a started input system and the hooks it needs, and takes both down
// afterwards. Script, hooks and touch table are shared by the whole process, so tests that play a
// script belong on this fixture.
class TouchScriptPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // All three hook sets are in place before InitializeInput runs. Members not named in the
        // braces keep their defaults.
        SetPlayerScreenHooks({.screenWidth = &TouchScriptScreenWidth, .screenHeight = &TouchScriptScreenHeight});
        SetPlatformGamepadHooks({.pollGamepads = [] {}});
        SetPlatformOrientationHooks({.endOrientationNotifications = [] {}});
        InitializeInput();
    }
    void TearDown() override
    {
        // The script goes first, then input while the hooks are still installed, and the hooks
        // last. Clearing the script matters to the next test: one of them begins by expecting that
        // nothing is pending.
        ClearTouchScript();
        ShutdownInput();
        ResetPlatformLayerHooks();
        ResetPlayerHooks();
    }
    // Writes the touch table as "id:phase(x,y) " per touch, with a space after the last one too,
    // so expected strings must end in a space. The id is the table's, not the script's finger.
    // Phases print as numbers: 0 began, 1 moved, 2 stationary, 3 ended. A finger moved to (120,50)
    // reads "0:1(120,50) ".
    static std::string Visible()
    {
        std::string text;
        for (UInt32 i = 0; i < GetTouchCount(); ++i) {
            Touch touch;
            GetTouch(i, touch);
            // Large enough for the longest line: two ints of up to 11 characters, two %g values of
            // up to 13, and the punctuation stay below 60.
            char line[80];
            std::snprintf(line, sizeof(line), "%d:%d(%g,%g) ", touch.m_FingerId, int(touch.m_Phase),
                          double(touch.m_Position.x), double(touch.m_Position.y));
            text += line;
        }
        return text;
    }
};

TEST_F(TouchScriptPlayTest, FeedsEachFrameBeforeTheInputStepInScreenPixels)
{
    std::vector<TouchScriptEvent> events;
    std::string error;
    // Frame 2 is written before frame 1 on purpose. Sorted, the file positions come out as 0, 2,
    // 3, 1.
    ASSERT_TRUE(ParseTouchScript(R"([
        {"frame": 0, "finger": 0, "phase": "began", "x": 100, "y": 50},
        {"frame": 2, "finger": 0, "phase": "ended", "x": 120, "y": 50},
        {"frame": 1, "finger": 0, "phase": "moved", "x": 120, "y": 50},
        {"frame": 1, "finger": 5, "phase": "began", "x": 600, "y": 400}])",
                                 events, error))
        << error;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].frame, 1);
    // Both entries of frame 1 keep their file order, so finger 0's move stays ahead of finger 5's
    // begin.
    EXPECT_EQ(events[2].finger, 5);
    InstallTouchScript(events);
    // One string per frame. Finger 5 shows as id 1, the lowest free one. In frame 2 it has no
    // entry and turns stationary; frame 3 has no entries at all, and the ended finger 0 is gone
    // while finger 5 stays down.
    const char* kFrames[] = {"0:0(100,50) ", "0:1(120,50) 1:0(600,400) ", "0:3(120,50) 1:2(600,400) ", "1:2(600,400) "};
    for (const char* expected : kFrames) {
        // Feed first, then advance: the advance closes the input frame, so a touch fed before it
        // is visible in the same frame.
        FeedTouchScriptFrame();
        AdvanceTouchFrame();
        EXPECT_EQ(Visible(), expected);
    }
}

TEST_F(TouchScriptPlayTest, KeysComeInFrameOrderBesideTheTouches)
{
    std::vector<TouchScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ParseTouchScript(R"([
        {"frame": 4, "key": "right", "phase": "up"},
        {"frame": 0, "finger": 0, "phase": "began", "x": 1, "y": 2},
        {"frame": 2, "key": "right", "phase": "down"},
        {"frame": 2, "key": "escape", "phase": "down"}])",
                                 events, error))
        << error;
    ASSERT_EQ(events.size(), 4u);
    // Code 0 marks a touch entry; the keys follow in frame order. Escape is never released here,
    // so a script may end with a key still down.
    EXPECT_EQ(events[0].keyCode, 0);
    EXPECT_EQ(events[1].keyCode, 275);
    EXPECT_TRUE(events[1].keyDown);
    EXPECT_EQ(events[2].keyCode, 27);
    EXPECT_EQ(events[3].frame, 4);
    EXPECT_FALSE(events[3].keyDown);
    // Played without an input manager, the keys change nothing and the touches still come.
    InstallTouchScript(events);
    // Five feeds cover frames 0 to 4, up to the release of "right". The touch table is advanced
    // once, after them all, so the touch from frame 0 still reads as began.
    for (int i = 0; i < 5; ++i)
        FeedTouchScriptFrame();
    AdvanceTouchFrame();
    EXPECT_EQ(Visible(), "0:0(1,2) ");
}

// The keyboard entries play through the keyboard hooks in their frame, beside the touches; one with no keyboard
// shown is logged and the rest still play. The text is the file's, up to 65536 bytes (the limit is inclusive).
std::vector<std::string>* s_KeyboardCalls = nullptr;
// The hook lambdas below capture nothing, so they reach the test's state through this flag and the
// pointer above it.
bool s_KeyboardShown = false;

TEST_F(TouchScriptPlayTest, KeyboardEntriesPlayThroughTheShownKeyboardAndAreIgnoredWithoutOne)
{
    std::vector<TouchScriptEvent> events;
    std::string error;
    // Exactly the limit. The refused script further down adds one byte, making 65537.
    const std::string longText(65536, 'x');
    ASSERT_TRUE(ParseTouchScript(R"([
        {"frame": 3, "keyboard": "cancel"},
        {"frame": 0, "finger": 0, "phase": "began", "x": 1, "y": 2},
        {"frame": 1, "text": "Hello world", "keyboard": "type"},
        {"frame": 1, "keyboard": "type", "text": ""},
        {"frame": 2, "keyboard": "done"},
        {"frame": 2, "keyboard": "type", "text": ")" +
                                     longText + R"("}])",
                                 events, error))
        << error;
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[1].keyboard, TouchScriptEvent::Keyboard::Type);
    // In this entry "text" stands before "keyboard": the members may come in any order.
    EXPECT_EQ(events[1].text, "Hello world");
    EXPECT_EQ(events[2].text, "");
    EXPECT_EQ(events[3].keyboard, TouchScriptEvent::Keyboard::Done);
    EXPECT_EQ(events[4].text.size(), 65536u);
    EXPECT_EQ(events[5].keyboard, TouchScriptEvent::Keyboard::Cancel);
    std::vector<TouchScriptEvent> refused;
    EXPECT_FALSE(ParseTouchScript(R"([{"frame":0,"keyboard":"type","text":")" + longText + R"(x"}])", refused, error));

    std::vector<std::string> calls;
    s_KeyboardCalls = &calls;
    s_KeyboardShown = true;
    // A hook's result tells the player whether a keyboard was there to act on; false leads to the
    // "ignored" log line.
    SetPlatformKeyboardHooks({
        .keyboardScriptType =
            [](const char* text) {
                // Records the size alone, so "Hello world" becomes "type 11". The contents were
                // checked on the parsed events above.
                s_KeyboardCalls->push_back("type " + std::to_string(std::string(text).size()));
                return s_KeyboardShown;
            },
        .keyboardScriptDone =
            [] {
                s_KeyboardCalls->push_back("done");
                // Hides the keyboard but still reports success, since it was shown when "done"
                // arrived. Later entries then get false.
                s_KeyboardShown = false;
                return true;
            },
        .keyboardScriptCancel =
            [] {
                s_KeyboardCalls->push_back("cancel");
                return s_KeyboardShown;
            },
    });
    InstallTouchScript(events);
    // Capturing starts before the first feed and stops before the checks, so the log holds just
    // the four fed frames.
    LogCapture log;
    for (int i = 0; i < 4; ++i)
        FeedTouchScriptFrame();
    const std::string printed = log.Stop();
    AdvanceTouchFrame();
    EXPECT_EQ(Visible(), "0:0(1,2) ");
    // An ignored entry still reaches its hook, which is why five calls are listed although two of
    // them are logged as ignored.
    EXPECT_EQ(calls, (std::vector<std::string>{"type 11", "type 0", "done", "type 65536", "cancel"}));
    // After done no keyboard is shown: the type of frame 2 and the cancel of frame 3 are each logged.
    EXPECT_EQ(LogCapture::CountOccurrences(printed, "ignored: no on-screen keyboard is shown"), 2) << printed;
    EXPECT_NE(printed.find("keyboard \"cancel\" at frame 3 ignored"), std::string::npos) << printed;
    // The list is a local of this test, so the pointer must not outlive it.
    s_KeyboardCalls = nullptr;
}

TEST_F(TouchScriptPlayTest, LoadsAFileAndKeepsTheScriptWhenAnotherIsRefused)
{
    const std::string path = ::testing::TempDir() + "/touch_script.json";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded. The second write replaces the contents in the same way.
    std::ofstream(path) << R"([{"frame": 0, "finger": 0, "phase": "began", "x": 10, "y": 20}])";
    std::string error;
    ASSERT_TRUE(LoadTouchScript(path, error)) << error;
    std::ofstream(path) << "[1]";
    EXPECT_FALSE(LoadTouchScript(path, error));
    // The loader puts the path in front of the parser's own reason.
    EXPECT_EQ(error, "\"" + path + "\" is no touch script: touch 0: not an object");
    ASSERT_TRUE(HasTouchScript());
    // The first script was parsed into memory, so it plays from its frame 0 although its file has
    // been overwritten.
    FeedTouchScriptFrame();
    AdvanceTouchFrame();
    EXPECT_EQ(Visible(), "0:0(10,20) ");
    std::remove(path.c_str());
}

// A driver that decides as it plays queues touches counted from the script's current frame: a gesture queued
// after frames have run starts at the next frame, one queued while another is pending joins it in frame order,
// and the script is idle once all are fed.
TEST_F(TouchScriptPlayTest, QueuedTouchesCountFromTheCurrentFrame)
{
    EXPECT_FALSE(TouchScriptHasPendingEvents());
    // The values fill frame, finger, phase, x and y in declaration order; the key and keyboard
    // members keep their defaults. Reordering the struct would change what these lists mean.
    QueueTouchScriptEvents({{0, 0, TouchPhase::Began, 10, 20}, {2, 0, TouchPhase::Ended, 30, 20}});
    ASSERT_TRUE(HasTouchScript());
    FeedTouchScriptFrame();
    AdvanceTouchFrame();
    EXPECT_EQ(Visible(), "0:0(10,20) ");
    // Queued one frame in: its frame 0 is the script's frame 1, before the first gesture's end.
    QueueTouchScriptEvents(
        {{0, 3, TouchPhase::Began, 50, 60}, {1, 3, TouchPhase::Moved, 55, 60}, {2, 3, TouchPhase::Ended, 55, 60}});
    // (The touch table gives each finger the lowest free id: the script's finger 3 is the table's 1.)
    const char* kFrames[] = {"0:2(10,20) 1:0(50,60) ", "0:3(30,20) 1:1(55,60) ", "1:3(55,60) "};
    for (const char* expected : kFrames) {
        // The last queued end falls on script frame 3 (current frame 1 plus 2), so something is
        // still pending before each of these three feeds.
        EXPECT_TRUE(TouchScriptHasPendingEvents());
        FeedTouchScriptFrame();
        AdvanceTouchFrame();
        EXPECT_EQ(Visible(), expected);
    }
    EXPECT_FALSE(TouchScriptHasPendingEvents());
    // Idle for a frame, then a tap: fed at once.
    FeedTouchScriptFrame();
    AdvanceTouchFrame();
    EXPECT_EQ(Visible(), "");
    // Finger 1 shows as id 0 below, because both earlier fingers have ended and their ids are free
    // again.
    QueueTouchScriptEvents({{0, 1, TouchPhase::Began, 1, 2}});
    FeedTouchScriptFrame();
    AdvanceTouchFrame();
    EXPECT_EQ(Visible(), "0:0(1,2) ");
}

}  // namespace

/*
 * Checks the logging path end to end by sending messages in at the public calls and comparing what
 * arrives at the console. Most tests run on a fixture whose capture sits at the output hook, so
 * they see the kind, the unexpanded format and the finished text of each message; a few read
 * standard output or a returned string instead. The mode, instance ID and original file do not
 * appear in the console text, so tests that need them install a preprocessor that copies its
 * arguments into a global record. Preprocessor, once-set, record and counters outlive a single
 * test, which is why they are reset around their uses.
 */
#include "Runtime/Foundation/LogAssert.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every test sees the console's messages one by one; they are swallowed unless let through.
class LogTest : public ::testing::Test {
protected:
    // The preprocessor and the set of once-messages are process-wide, so whatever a test leaves
    // there would change the next one. GoogleTest also runs this after a failed ASSERT has ended
    // the test body early.
    void TearDown() override
    {
        SetLogPreprocessor(nullptr);
        ClearLogMessageOnce();
    }
    // GoogleTest builds a new fixture object for each test, so each starts with an empty list of
    // messages.
    ConsoleCapture m_Console;
};

}  // namespace

// Uses plain TEST rather than the fixture, because the fixture's capture would swallow the line
// before it reached stdout.
TEST(LogMessage, PrintsTheFixedLayoutOnStandardOutput)
{
    struct Case {
        int errorNumber;
        const char* file;
        const char* expected;
    };
    // The odd "\n \n" comes from two places: LogMessageCore appends a line feed to the message
    // before adding the trace, and the format itself continues with a space and a line feed. An
    // error number of 0 selects the layout without the "Error:" part.
    const Case kCases[] = {
        {0, "", "Foo\n \n(Filename:  Line: 12)\n\n"},
        {5, "", "Foo\n \n(Error: 5 Filename:  Line: 12)\n\n"},
        {0, "Source.cpp", "Foo\n \n(Filename: Source.cpp Line: 12)\n\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.expected);
        LogCapture output;
        LogMessage("Foo", c.errorNumber, c.file, 12, kLogModeError);
        EXPECT_EQ(output.Stop(), c.expected);
    }
}

TEST_F(LogTest, HookDecidesWhetherTheConsoleSeesTheLine)
{
    m_Console.SetLetThrough(false);
    LogCapture swallowed;
    LogMessage("Swallowed", 0, "", 1, kLogModeLog);
    EXPECT_EQ(swallowed.Stop(), "");
    m_Console.SetLetThrough(true);
    LogCapture printed;
    // The hook and vfprintf both consume the arguments here. This works because ConsolePrintV
    // gives the hook its own va_copy; sharing one va_list would leave the 7 already read when the
    // line is printed.
    ConsolePrintf("plain %d\n", 7);
    EXPECT_EQ(printed.Stop(), "plain 7\n");

    std::vector<ConsoleCapture::Message> lines = m_Console.Messages();
    // Must be an ASSERT: with fewer than two messages the indexing below would run past the end of
    // the vector.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].kind, kConsoleLog);
    EXPECT_EQ(lines[0].format, "%s \n(Filename: %s Line: %i)\n\n");
    EXPECT_EQ(lines[0].text, "Swallowed\n \n(Filename:  Line: 1)\n\n");
    EXPECT_EQ(lines[1].kind, kConsolePlain);
    EXPECT_EQ(lines[1].text, "plain 7\n");
}

TEST_F(LogTest, ModeChoosesConsoleKindAndLogType)
{
    struct Case {
        int32_t mode;
        int kind;
        LogType type;
    };
    // Kind and type come from separate bit tests with different masks and order, so they may
    // disagree. For 0x804, bit 0x4 makes the kind kConsoleLog, while bit 0x800 is in the error
    // mask of GetLogType. For 0x1000, only the warning mask of GetLogType matches, so the kind
    // falls through to kConsoleError. Mode 0 matches nothing and gets both fallbacks, error kind
    // and log type.
    const Case kCases[] = {
        {kLogModeError, kConsoleError, LogType::Error},
        {kLogModeAssert, kConsoleAssert, LogType::Assert},
        {kLogModeLog, kConsoleLog, LogType::Log},
        {kLogModeWarning, kConsoleWarning, LogType::Warning},
        {kLogModeScriptCacheReport, kConsoleLog, LogType::Error},  // an error by type, printed as a log line
        {kLogModeOutOfMemory, kConsoleError, LogType::Error},
        {kLogModeScriptException, kConsoleLog, LogType::Exception},
        {kLogModeScriptError, kConsoleError, LogType::Error},
        {kLogModeScriptWarning, kConsoleWarning, LogType::Warning},
        {kLogModeScriptLog, kConsoleLog, LogType::Log},
        {0x80, kConsoleWarning, LogType::Warning},
        {0x1000, kConsoleError, LogType::Warning},
        {0x100000, kConsoleError, LogType::Error},
        {0x3, kConsoleAssert, LogType::Error},  // the error bit wins over the assert bit
        {0, kConsoleError, LogType::Log},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "mode 0x" << std::hex << c.mode);
        m_Console.Clear();
        LogMessage("m", 0, "", 0, c.mode);
        ASSERT_EQ(m_Console.Messages().size(), 1u);
        EXPECT_EQ(m_Console.Messages()[0].kind, c.kind);
        EXPECT_EQ(GetLogType(c.mode), c.type);
    }
}

namespace {
// Filled by position in the preprocessors below, so a change in member order must be repeated
// there.
struct PreprocessorCall {
    std::string message;
    int errorNumber = 0;
    std::string file;
    int line = 0;
    int32_t mode = 0;
    int32_t instanceID = 0;
    int calls = 0;
};
PreprocessorCall gPreprocessorCall;

void DecoratingPreprocessor(const std::string& message, std::string& strippedTrace, std::string& fullTrace,
                            int errorNumber, std::string& file, int& line, int32_t mode, int32_t instanceID)
{
    // Recorded before file and line are overwritten, so the record holds what the caller passed.
    // The right-hand side is complete before the assignment, so calls + 1 still reads the old
    // count.
    gPreprocessorCall = {message, errorNumber, file, line, mode, instanceID, gPreprocessorCall.calls + 1};
    strippedTrace = "stripped";
    fullTrace = "Caller.Method ()\n";
    file = "Script.cs";
    line = 40;
    LogMessage("logged from the preprocessor", 0, "", 0, kLogModeLog);  // must be dropped, not recurse
}
}  // namespace

TEST_F(LogTest, PreprocessorAddsTraceAndReplacesFileAndLine)
{
    gPreprocessorCall = {};
    SetLogPreprocessor(&DecoratingPreprocessor);
    LogMessage("Boom", 3, "Engine.cpp", 7, kLogModeError, 1234);
    SetLogPreprocessor(nullptr);

    // Stays at 1 because LogMessage sets its thread's logging flag around the preprocessor, and
    // the message logged from inside returns before reaching it again.
    EXPECT_EQ(gPreprocessorCall.calls, 1);
    EXPECT_EQ(gPreprocessorCall.message, "Boom");
    EXPECT_EQ(gPreprocessorCall.errorNumber, 3);
    EXPECT_EQ(gPreprocessorCall.file, "Engine.cpp");
    EXPECT_EQ(gPreprocessorCall.line, 7);
    EXPECT_EQ(gPreprocessorCall.mode, kLogModeError);
    EXPECT_EQ(gPreprocessorCall.instanceID, 1234);
    // Only the full trace is printed, directly after the message's line feed. The stripped trace
    // goes to the log callback alone, so "stripped" must not show up here.
    EXPECT_EQ(m_Console.Texts(),
              std::vector<std::string>{"Boom\nCaller.Method ()\n \n(Error: 3 Filename: Script.cs Line: 40)\n\n"});
}

namespace {
// Leaves both traces, the file and the line untouched, so the console text is the same as without
// a preprocessor.
void RecordingPreprocessor(const std::string& message, std::string&, std::string&, int errorNumber, std::string& file,
                           int& line, int32_t mode, int32_t instanceID)
{
    gPreprocessorCall = {message, errorNumber, file, line, mode, instanceID, gPreprocessorCall.calls + 1};
}

int gConditionsEvaluated = 0;
int gMessagesBuilt = 0;

bool Condition(bool fail)
{
    ++gConditionsEvaluated;
    return fail;
}

// Costs a formatting call, so it must not be built when the check passes.
std::string RefusalMessage(const char* form)
{
    ++gMessagesBuilt;
    return FormatString("%s refused", form);
}

// The two results must differ, and the object ID must be non-zero to be told apart from
// LogMessage's default of 0.
constexpr int32_t kRefusedObjectID = 4321;
constexpr int kRefused = -1;
constexpr int kCarriedOn = 7;

// One function per form: kRefused when the check returned, kCarriedOn when the code after it ran.
int RunFailIf(bool fail)
{
    int result = kRefused;
    // This form returns without a value, so it needs a void function around it. Its return leaves
    // only the lambda, and result then keeps kRefused.
    [&] {
        // The temporary string lives until the end of the full expression, which is the LogMessage
        // call in the macro, so the pointer stays valid while the message is logged.
        VEXIL_FAIL_IF(Condition(fail), RefusalMessage("FailIf").c_str());
        result = kCarriedOn;
    }();
    return result;
}
int RunFailIfV(bool fail)
{
    VEXIL_FAIL_IF_V(Condition(fail), kRefused, RefusalMessage("FailIfV").c_str());
    return kCarriedOn;
}
int RunFailIfObject(bool fail)
{
    int result = kRefused;
    [&] {
        VEXIL_FAIL_IF_OBJECT(Condition(fail), kRefusedObjectID, RefusalMessage("FailIfObject").c_str());
        result = kCarriedOn;
    }();
    return result;
}
int RunFailIfObjectV(bool fail)
{
    // The object ID comes before the return value. Both are integers, so swapping them would still
    // compile, but the function would return 4321.
    VEXIL_FAIL_IF_OBJECT_V(Condition(fail), kRefusedObjectID, kRefused, RefusalMessage("FailIfObjectV").c_str());
    return kCarriedOn;
}
}  // namespace

TEST_F(LogTest, FailFormsLogOneErrorAndReturnOnlyWhenTheConditionHolds)
{
    struct Case {
        const char* form;
        int (*run)(bool fail);
        int32_t instanceID;
    };
    const Case kCases[] = {
        {"FailIf", &RunFailIf, 0},
        {"FailIfV", &RunFailIfV, 0},
        {"FailIfObject", &RunFailIfObject, kRefusedObjectID},
        {"FailIfObjectV", &RunFailIfObjectV, kRefusedObjectID},
    };
    SetLogPreprocessor(&RecordingPreprocessor);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.form);
        m_Console.Clear();
        gPreprocessorCall = {};
        gConditionsEvaluated = 0;
        gMessagesBuilt = 0;

        // Passing: nothing logged, the message never built, the code after the check runs.
        EXPECT_EQ(c.run(false), kCarriedOn);
        // The counters are not reset between the two runs of a form, so the condition count goes
        // from 1 here to 2 after the failing run.
        EXPECT_EQ(gConditionsEvaluated, 1);
        EXPECT_EQ(gMessagesBuilt, 0);
        EXPECT_EQ(gPreprocessorCall.calls, 0);
        EXPECT_TRUE(m_Console.Messages().empty());

        // Failing: the condition once, one error carrying exactly the message and the object, then the return.
        EXPECT_EQ(c.run(true), kRefused);
        EXPECT_EQ(gConditionsEvaluated, 2);
        EXPECT_EQ(gMessagesBuilt, 1);
        const std::string message = std::string(c.form) + " refused";
        EXPECT_EQ(gPreprocessorCall.calls, 1);
        EXPECT_EQ(gPreprocessorCall.message, message);
        EXPECT_EQ(gPreprocessorCall.mode, kLogModeError);
        EXPECT_EQ(gPreprocessorCall.instanceID, c.instanceID);
        EXPECT_EQ(gPreprocessorCall.errorNumber, 0);
        EXPECT_EQ(gPreprocessorCall.file, "");
        ASSERT_EQ(m_Console.Messages().size(), 1u);
        EXPECT_EQ(m_Console.Messages()[0].kind, kConsoleError);
        // The macros pass __LINE__, so the expected number is taken from the record instead of
        // being written out, and moving the code does not break the test.
        EXPECT_EQ(m_Console.Messages()[0].text,
                  message + "\n \n(Filename:  Line: " + std::to_string(gPreprocessorCall.line) + ")\n\n");
    }
}

TEST_F(LogTest, MessageLoggedWhileLoggingIsDroppedOnlyOnThatThread)
{
    m_Console.SetOnMessage([](const ConsoleCapture::Message& line) {
        // The other thread's message comes through this callback too. Without this filter it would
        // start a further thread that logs again, and so on without end.
        if (line.text.rfind("outer", 0) != 0)
            return;
        LogMessage("nested", 0, "", 0, kLogModeLog);  // same thread, inside the hook: dropped
        // Another thread is not inside a log call, even though this one is.
        std::thread other([] { LogMessage("other thread", 0, "", 0, kLogModeLog); });
        // Joining here fixes the order of the texts and keeps this thread inside its log call
        // while the other one logs. Destroying an unjoined thread would also end the process.
        other.join();
    });
    LogMessage("outer", 0, "", 0, kLogModeLog);
    m_Console.SetOnMessage(nullptr);
    LogMessage("after", 0, "", 0, kLogModeLog);  // the flag is clear again

    std::vector<std::string> texts = m_Console.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].rfind("outer\n", 0), 0u);
    EXPECT_EQ(texts[1].rfind("other thread\n", 0), 0u);
    EXPECT_EQ(texts[2].rfind("after\n", 0), 0u);
}

TEST_F(LogTest, LogMessageOnceLogsEachKeyOnceUntilCleared)
{
    struct Case {
        const char* text;
        int32_t mode;
        int32_t instanceID;
        bool logs;
    };
    // The rows depend on their order, since all share one set: a row logs only if no earlier row
    // had the same text, mode and ID. Five rows insert a new key; the second and the last repeat
    // the first.
    const Case kCases[] = {
        {"Missing", kLogModeOnceError, 10, true},  {"Missing", kLogModeOnceError, 10, false},
        {"Missing", kLogModeOnceError, 11, true},   // another object
        {"Missing", kLogModeWarning, 10, true},     // another mode
        {"Missing!", kLogModeOnceError, 10, true},  // a longer text with the same start
        {"Missin", kLogModeOnceError, 10, true},   {"Missing", kLogModeOnceError, 10, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.mode << " " << c.instanceID);
        size_t before = m_Console.Messages().size();
        LogMessageOnce(c.text, c.mode, c.instanceID);
        EXPECT_EQ(m_Console.Messages().size(), before + (c.logs ? 1 : 0));
    }
    EXPECT_EQ(m_Console.Messages()[0].text, "Missing\n \n(Filename:  Line: 0)\n\n");

    ClearLogMessageOnce();
    LogMessageOnce("Missing", kLogModeOnceError, 10);
    // Five messages from the table plus the one that logs again after the clear.
    EXPECT_EQ(m_Console.Messages().size(), 6u);
}

TEST_F(LogTest, LogMessageOnceFromManyThreadsLogsEachKeyOnce)
{
    constexpr int kThreads = 6;
    constexpr int kKeys = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int round = 0; round < 3; ++round) {
                for (int k = 0; k < kKeys; ++k) {
                    // Each thread starts 7 keys further on, so threads meet the same keys at
                    // different moments. Thread 2 begins at key 14 and wraps to key 0 at k = 36.
                    int key = (k + t * 7) % kKeys;
                    std::string text = "key " + std::to_string(key);
                    LogMessageOnce(text.c_str(), kLogModeOnceError, key);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // 6 threads, 3 rounds and 50 keys make 900 calls, of which 50 may log. The insert under the
    // lock picks one winner per key, and the logging flag is per thread, so simultaneous winners
    // do not suppress each other.
    EXPECT_EQ(m_Console.Messages().size(), size_t(kKeys));
}

TEST_F(LogTest, ConsolePrintLinesSplitsAtBreaksAndWidth)
{
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case kCases[] = {
        {"\r\nab\n\ncd", -1, {"ab\n", "cd\n"}},
        {"abcdef", 4, {"abcd\n", "ef\n"}},
        {"abcd\nef", 4, {"abcd\n", "ef\n"}},  // a cut exactly at a break makes no empty line
        {"ab\r\n\r\n", -1, {"ab\n"}},
        {"\n\r\n", -1, {}},
        {"", -1, {}},
        {"xyz", 0, {"xyz\n"}},  // no usable width: the default one
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" width " << c.width);
        m_Console.Clear();
        ConsolePrintLines(c.text, c.width);
        EXPECT_EQ(m_Console.Texts(), c.lines);
        for (const ConsoleCapture::Message& line : m_Console.Messages()) {
            EXPECT_EQ(line.kind, kConsolePlain);
            // The text travels as an argument, not as the format, so a percent sign in it is
            // printed as it stands.
            EXPECT_EQ(line.format, "%s\n");
        }
    }

    m_Console.Clear();
    // The default width of 1023 cuts this into 1023, 1023 and 54 characters, so the last text has
    // 55 with its line feed.
    std::string longLine(2100, 'x');
    ConsolePrintLines(longLine.c_str(), -1);
    std::vector<std::string> texts = m_Console.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].size(), 1024u);  // 1,023 characters and the line feed
    EXPECT_EQ(texts[2].size(), 2100u - 2 * 1023u + 1u);
}

TEST(FormatString, FormatsAndCutsAtTheBufferSize)
{
    EXPECT_EQ(FormatString("%s=%d", "count", 42), "count=42");
    std::string longText(20000, 'a');
    std::string cut = FormatString("%s", longText.c_str());
    // The buffer holds 10240 bytes and the terminator takes one, so 10239 characters remain and
    // the rest is dropped without an error.
    EXPECT_EQ(cut.size(), 10239u);
    EXPECT_EQ(cut, longText.substr(0, 10239));
}

#pragma once
// Captures of what tests print, for tests that check a message was or was not logged. Shared by every test
// executable.
//   LogCapture: standard output as text (the engine log and console print there), GoogleTest's capture.
//   ConsoleCapture: the engine console's messages one by one, through its output hook.
#include <atomic>
#include <cstdarg>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Captures what the engine log and console print (both go to standard output) while it lives. One at a time.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Ends the capture and answers what was printed; later calls answer "".
    std::string Stop();

    static int CountOccurrences(const std::string& text, const std::string& what);

private:
    bool m_Capturing;
};

// Records every message the engine console prints (the log included) while it lives, one entry per message
// with its console kind, from any thread. The messages are swallowed unless let through to standard output.
// One at a time: it owns the console's output hook, and gives it back (none) when it goes.
class ConsoleCapture {
public:
    struct Message {
        int kind;  // kConsoleError, kConsoleLog, ...
        std::string format;
        std::string text;
    };

    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::vector<Message> Messages() const;
    std::vector<std::string> Texts() const;
    std::string Text() const;  // every text, in order, joined
    size_t Size() const;
    int Count(const std::string& what) const;  // the messages containing what
    bool Contains(const std::string& what) const;
    bool AnyStartsWith(const std::string& start) const;
    void Clear();

    void SetLetThrough(bool letThrough);
    // Runs inside the hook after the message is recorded, on the printing thread (for tests of what the console
    // does when its hook prints or logs).
    void SetOnMessage(std::function<void(const Message&)> onMessage);

    // The hook it installs, for tests of code that installs a console hook of its own choosing.
    static int Hook(int kind, const char* format, va_list arguments);

private:
    mutable std::mutex m_Mutex;
    std::vector<Message> m_Messages;
    std::atomic<bool> m_LetThrough;
    std::function<void(const Message&)> m_OnMessage;
};

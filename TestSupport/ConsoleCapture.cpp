// ConsoleCapture (declared in LogCapture.h), apart from LogCapture.cpp: only the executables that use it link the
// engine console.
#include "TestSupport/LogCapture.h"

#include "Runtime/Foundation/LogAssert.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Hook is given no object, so it finds the current capture here; null means there is none.
std::atomic<ConsoleCapture*> s_ConsoleCapture{nullptr};

// The whole text, however long (the engine's own formatting cuts long texts).
std::string Format(const char* format, va_list arguments)
{
    // vsnprintf uses up the va_list it is given, so the measuring pass works on a copy and the
    // arguments stay fresh for the second pass.
    va_list measure;
    va_copy(measure, arguments);
    const int length = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return std::string();
    // One byte more for the terminating zero: "abc" measures 3, is written into 4 and is cut back
    // to 3.
    std::string text(size_t(length) + 1, '\0');
    vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(size_t(length));
    return text;
}

}  // namespace

ConsoleCapture::ConsoleCapture() : m_LetThrough(false)
{
    ConsoleCapture* none = nullptr;
    // Succeeds only while the slot is null. A second capture fails the test and leaves the first
    // one's pointer in place.
    const bool first = s_ConsoleCapture.compare_exchange_strong(none, this);
    EXPECT_TRUE(first) << "one ConsoleCapture at a time";
    SetConsoleOutputHook(&Hook);
}

ConsoleCapture::~ConsoleCapture()
{
    SetConsoleOutputHook(nullptr);
    s_ConsoleCapture.store(nullptr);
}

int ConsoleCapture::Hook(int kind, const char* format, va_list arguments)
{
    ConsoleCapture* capture = s_ConsoleCapture.load();
    if (capture == nullptr)
        return 1;
    Message message{kind, format != nullptr ? format : "", Format(format, arguments)};
    std::function<void(const Message&)> onMessage;
    {
        std::lock_guard<std::mutex> lock(capture->m_Mutex);
        capture->m_Messages.push_back(message);
        // Copied under the lock because SetOnMessage may replace it meanwhile. The message is
        // already stored, so the callback finds it in Messages().
        onMessage = capture->m_OnMessage;
    }
    // Outside the lock: what it prints comes back through this hook.
    if (onMessage)
        onMessage(message);
    // Read after the callback, so a callback that calls SetLetThrough decides about this very
    // message.
    return capture->m_LetThrough.load() ? 1 : 0;
}

std::vector<ConsoleCapture::Message> ConsoleCapture::Messages() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Messages;
}

std::vector<std::string> ConsoleCapture::Texts() const
{
    std::vector<std::string> texts;
    // Messages() returns a copy made under the lock, so the loop runs without holding it and
    // misses messages that arrive meanwhile.
    for (const Message& message : Messages())
        texts.push_back(message.text);
    return texts;
}

std::string ConsoleCapture::Text() const
{
    std::string text;
    for (const Message& message : Messages())
        text += message.text;
    return text;
}

size_t ConsoleCapture::Size() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Messages.size();
}

int ConsoleCapture::Count(const std::string& what) const
{
    // Counts messages, not occurrences: a message that holds the text twice adds 1.
    int count = 0;
    for (const Message& message : Messages())
        count += message.text.find(what) != std::string::npos ? 1 : 0;
    return count;
}

bool ConsoleCapture::Contains(const std::string& what) const { return Count(what) > 0; }

// rfind with position 0 can match only at the very start: "error" fits "error: x" but not "an
// error".
bool ConsoleCapture::AnyStartsWith(const std::string& start) const
{
    for (const Message& message : Messages())
        if (message.text.rfind(start, 0) == 0)
            return true;
    return false;
}

void ConsoleCapture::Clear()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Messages.clear();
}

void ConsoleCapture::SetLetThrough(bool letThrough) { m_LetThrough.store(letThrough); }

// An empty function turns the callback off, as Hook tests it before calling.
void ConsoleCapture::SetOnMessage(std::function<void(const Message&)> onMessage)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_OnMessage = std::move(onMessage);
}

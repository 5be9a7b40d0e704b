/*
 * Gathers log messages in one buffer shared by all recorders and guarded by a mutex. The
 * constructor empties it before setting the hook, and Stop removes the hook before taking the
 * messages.
 */
#include "Platform/Transil/TestSupport/LogRecorder.h"

#include "Platform/Transil/Log.h"

namespace TestSupport {

namespace {

std::mutex s_Mutex;
std::vector<std::string> s_Messages;

void Record(Transil::LogLevel, const char* message)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Messages.emplace_back(message);
}

}  // namespace

LogRecorder::LogRecorder() : m_Recording(true)
{
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        s_Messages.clear();
    }
    Transil::SetLogHook(&Record);
}

LogRecorder::~LogRecorder() { Stop(); }

std::vector<std::string> LogRecorder::Stop()
{
    // After an explicit Stop, the destructor's call ends here.
    if (!m_Recording)
        return {};
    m_Recording = false;
    Transil::SetLogHook(nullptr);
    std::lock_guard<std::mutex> lock(s_Mutex);
    std::vector<std::string> messages;
    messages.swap(s_Messages);
    return messages;
}

}  // namespace TestSupport

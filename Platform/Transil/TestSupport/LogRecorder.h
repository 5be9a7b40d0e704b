#pragma once
// Records what Transil logs while it lives (instead of printing it on stderr), for the tests that check a
// refusal was reported: one entry per message, from any attached thread.
#include <mutex>
#include <string>
#include <vector>

namespace TestSupport {

class LogRecorder {
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // Ends the recording (the stderr default is back) and answers the messages; later calls answer none.
    std::vector<std::string> Stop();

private:
    bool m_Recording;
};

}  // namespace TestSupport

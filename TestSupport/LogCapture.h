#pragma once
// Captures what the engine log and console print (both go to standard output) while it lives, for tests that
// check a message was or was not logged. Shared by every test executable.
#include <string>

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

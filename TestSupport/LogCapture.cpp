/*
 * Holds standard output in GoogleTest's process-wide capture from construction to the first Stop
 * or destruction, and counts matches in the text.
 */
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

LogCapture::LogCapture() : m_Capturing(true) { testing::internal::CaptureStdout(); }

LogCapture::~LogCapture()
{
    if (m_Capturing)
        Stop();
}

std::string LogCapture::Stop()
{
    if (!m_Capturing)
        return std::string();
    m_Capturing = false;
    return testing::internal::GetCapturedStdout();
}

int LogCapture::CountOccurrences(const std::string& text, const std::string& what)
{
    if (what.empty())
        return 0;
    int count = 0;
    // Resumes after the whole match, so "aa" counts once in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

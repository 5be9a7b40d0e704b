#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include "Runtime/Serialization/SwapBytesByTypeTree.h"

#include <algorithm>
#include <cstring>

namespace SerializationTest {

void SwapBytesByTypeTree(const TypeTree& tree, std::vector<UInt8>& bytes)
{
    EXPECT_TRUE(::SwapBytesByTypeTree(tree, bytes));
}

LogCapture::LogCapture() : m_Capturing(true) { testing::internal::CaptureStdout(); }

LogCapture::~LogCapture()
{
    if (m_Capturing)
        Stop();
}

std::string LogCapture::Stop()
{
    m_Capturing = false;
    return testing::internal::GetCapturedStdout();
}

int LogCapture::CountOccurrences(const std::string& text, const std::string& what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

const char* ReadKindName(ReadKind kind)
{
    return kind == ReadKind::Native ? "native" : kind == ReadKind::Swapped ? "swapped" : kind == ReadKind::Checked ? "checked" : "checked swapped";
}

}  // namespace SerializationTest

#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include <algorithm>
#include <cstring>

namespace SerializationTest {

namespace {
size_t SwapNode(TypeTreeCursor node, std::vector<UInt8>& bytes, size_t position)
{
    const TypeTreeNode& n = node.GetNode();
    if (n.m_IsArray) {
        SInt32 count;
        memcpy(&count, bytes.data() + position, 4);
        std::reverse(bytes.begin() + position, bytes.begin() + position + 4);
        position += 4;
        TypeTreeCursor element = node.FirstChild().NextSibling();
        for (SInt32 i = 0; i < count; ++i)
            position = SwapNode(element, bytes, position);
    } else if (node.FirstChild().IsNull()) {
        std::reverse(bytes.begin() + position, bytes.begin() + position + n.m_ByteSize);
        position += size_t(n.m_ByteSize);
    } else {
        for (TypeTreeCursor child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
            position = SwapNode(child, bytes, position);
    }
    if (n.m_MetaFlag & kAlignBytesMetaFlag)
        position = (position + 3) & ~size_t(3);
    return position;
}
}  // namespace

void SwapBytesByTypeTree(const TypeTree& tree, std::vector<UInt8>& bytes)
{
    const size_t end = SwapNode(tree.Root(), bytes, 0);
    EXPECT_EQ(end, bytes.size());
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

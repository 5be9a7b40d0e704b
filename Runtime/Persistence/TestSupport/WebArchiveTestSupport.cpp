/*
 * Makes repeatable test contents and reads files back for comparison.
 */
#include "Runtime/Persistence/TestSupport/WebArchiveTestSupport.h"

#include "Runtime/Foundation/FileUtilities.h"

#include <random>

namespace WebArchiveTest {

std::vector<UInt8> PatternBytes(size_t size, UInt32 seed)
{
    std::mt19937 random(seed);
    std::vector<UInt8> bytes(size);
    // Works in runs of 97 bytes, every third one constant: byte 300 is in run 3 and gets the value
    // 3, byte 100 is in run 1 and is random.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (i / 97) % 3 == 0 ? UInt8(i / 97) : UInt8(random());
    return bytes;
}

std::string ReadWholeFile(const std::string& path)
{
    const UInt64 size = GetFileLength(path.c_str());
    std::string bytes(size, '\0');
    if (size != 0 && !ReadFromFile(path.c_str(), bytes.data(), 0, size))
        return "<unreadable>";
    return bytes;
}

}  // namespace WebArchiveTest

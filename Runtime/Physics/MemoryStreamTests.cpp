// The memory stream: growth, reads bounded by the bytes written, borrowed memory read-only.
#include "Runtime/Physics/MemoryStream.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

TEST(MemoryStream, GrowsByItsStepsAndReadsOnlyWhatWasWritten)
{
    MemoryStream stream(nullptr, 0);
    std::vector<UInt8> small(10), large(5000);
    std::iota(small.begin(), small.end(), UInt8(1));
    std::iota(large.begin(), large.end(), UInt8(7));
    EXPECT_EQ(stream.write(small.data(), 10), 10u);
    EXPECT_EQ(stream.GetBufferSize(), 4096u);
    EXPECT_EQ(stream.write(large.data(), 5000), 5000u);
    EXPECT_EQ(stream.GetWrittenBytes(), 5010u);
    EXPECT_EQ(stream.GetBufferSize(), 14096u);  // 4096, then 4096 + 2 x 5000
    // A read of the whole buffer gives the bytes written, in order, and nothing after them.
    std::vector<UInt8> back(14096, 0xEE);
    EXPECT_EQ(stream.read(back.data(), 14096), 5010u);
    EXPECT_TRUE(std::equal(small.begin(), small.end(), back.begin()));
    EXPECT_TRUE(std::equal(large.begin(), large.end(), back.begin() + 10));
    EXPECT_EQ(back[5010], 0xEE);
    EXPECT_EQ(stream.read(back.data(), 1), 0u);
}

TEST(MemoryStream, BorrowedMemoryIsReadToItsLengthAndTakesNoWrites)
{
    const UInt8 data[6] = {1, 2, 3, 4, 5, 6};
    MemoryStream stream(data, 4);
    UInt8 back[8] = {};
    EXPECT_EQ(stream.read(back, 3), 3u);
    EXPECT_EQ(stream.read(back + 3, 8), 1u);
    EXPECT_EQ(back[3], 4);
    EXPECT_EQ(back[4], 0);
    EXPECT_EQ(stream.write(data, 2), 0u);
    EXPECT_EQ(stream.GetWrittenBytes(), 4u);
    // An exact fill of an owned buffer grows it first (the write needs room past the last byte).
    MemoryStream exact(nullptr, 4);
    EXPECT_EQ(exact.write(data, 4), 4u);
    EXPECT_EQ(exact.GetBufferSize(), 4100u);
}

}  // namespace

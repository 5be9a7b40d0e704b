/*
 * Checks compute buffer records against a device that logs each buffer call as a short string, so
 * a test compares the log with the calls it expects. Tests clear the log after construction,
 * because creating a buffer writes an entry too. Buffers local to a test die before the fixture
 * takes the device away, so their release still reaches it.
 */
#include "Runtime/ShaderAssets/ComputeBuffer.h"

#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ComputeDevice : public RecordingGfxDevice {
public:
    void CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, UInt32) override
    {
        log.push_back("create " + std::to_string(id) + " " + std::to_string(count) + "x" + std::to_string(stride));
    }
    void DestroyComputeBuffer(ComputeBufferID id) override { log.push_back("destroy " + std::to_string(id)); }
    void SetComputeBufferData(ComputeBufferID, const void*, size_t size) override
    {
        // Logs the size alone, which is what the rounding cases compare.
        log.push_back("data " + std::to_string(size));
    }
    void CopyComputeBufferCount(ComputeBufferID, ComputeBufferID, UInt32 offset) override
    {
        log.push_back("copy " + std::to_string(offset));
    }
    std::vector<std::string> log;
};

class ComputeBufferTest : public ::testing::Test {
protected:
    ComputeBufferTest() { SetGfxDevice(&m_Device); }
    ~ComputeBufferTest() override { SetGfxDevice(nullptr); }
    ComputeDevice m_Device;
};

TEST_F(ComputeBufferTest, OnlyWholeElementsThatFitAreSent)
{
    ComputeBuffer buffer(10, 16, 0);
    ASSERT_NE(buffer.GetBufferID(), 0);
    const std::vector<char> data(1000);
    // The buffer holds 10 * 16 = 160 bytes, so 170 and 1000 are both cut to 160. 15 bytes hold no
    // whole element, yet the device is still called with size 0; 0 bytes returns before the call.
    const struct {
        size_t bytes;
        const char* sent;  // null: nothing
    } cases[] = {{170, "data 160"}, {1000, "data 160"}, {31, "data 16"}, {15, "data 0"}, {0, nullptr}};
    for (const auto& c : cases) {
        m_Device.log.clear();
        buffer.SetData(data.data(), c.bytes);
        if (c.sent == nullptr)
            EXPECT_TRUE(m_Device.log.empty()) << c.bytes;
        else
            EXPECT_EQ(m_Device.log, std::vector<std::string>{c.sent}) << c.bytes;
    }
    m_Device.log.clear();
    buffer.SetData(nullptr, 100);
    ComputeBuffer strideless(10, 0, 0);
    // Drops the "create" entry of the buffer just made.
    m_Device.log.clear();
    strideless.SetData(data.data(), 100);
    EXPECT_EQ(m_Device.log, std::vector<std::string>{"data 0"});
}

TEST_F(ComputeBufferTest, CountsCopyOnlyFromAppendOrCounterBuffersThatLive)
{
    ComputeBuffer plain(4, 4, 0), append(4, 4, ComputeBuffer::kAppendBuffer),
        counter(4, 4, ComputeBuffer::kCounterBuffer);
    ComputeBuffer target(4, 4, 0);
    m_Device.log.clear();
    ComputeBuffer::CopyCount(&plain, &target, 4);
    ComputeBuffer::CopyCount(&append, &target, 8);
    ComputeBuffer::CopyCount(&counter, &target, 12);
    ComputeBuffer::CopyCount(&append, nullptr, 16);
    // The plain source (4) and the null destination (16) leave no entry, and the order shows which
    // calls got through.
    EXPECT_EQ(m_Device.log, (std::vector<std::string>{"copy 8", "copy 12"}));

    target.Release();
    EXPECT_EQ(target.GetBufferID(), 0);
    m_Device.log.clear();
    // The released target has ID 0, so it is refused as a destination even though append is a
    // valid source.
    ComputeBuffer::CopyCount(&append, &target, 20);
    target.SetData("abcd", 4);
    target.Release();  // a second release does nothing
    EXPECT_TRUE(m_Device.log.empty());
}

TEST_F(ComputeBufferTest, LiveBuffersAreListedNewestFirst)
{
    ComputeBuffer* first = new ComputeBuffer(1, 4, 0);
    ComputeBuffer* second = new ComputeBuffer(1, 4, 0);
    ComputeBuffer* third = new ComputeBuffer(1, 4, 0);
    auto listed = [] {
        std::vector<ComputeBuffer*> buffers;
        for (ComputeBuffer* b = ComputeBuffer::FirstLive(); b != nullptr; b = b->NextLive())
            buffers.push_back(b);
        return buffers;
    };
    EXPECT_EQ(listed(), (std::vector<ComputeBuffer*>{third, second, first}));
    // Taking out the middle record makes third point straight at first.
    second->Release();
    EXPECT_EQ(listed(), (std::vector<ComputeBuffer*>{third, first}));
    delete third;
    // Already released and unlinked, so this delete must leave the list as it is.
    delete second;
    EXPECT_EQ(listed(), std::vector<ComputeBuffer*>{first});
    delete first;
    EXPECT_EQ(ComputeBuffer::FirstLive(), nullptr);
}

}  // namespace

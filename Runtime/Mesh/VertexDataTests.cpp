/*
 * Checks VertexData through its public methods: how Resize lays out and carries data, how
 * CopyChannels converts formats, how the stored form is read or refused, and which bytes
 * SwapEndianness touches. The conversion cases use channel views over local variables, so the
 * inputs and results stay in the test's own memory. The stored cases build the serialized bytes by
 * hand, which lets them describe layouts that Resize would not produce. Expected offsets and sizes
 * are written as literal numbers, so a change to the layout rules shows up here.
 */
#include "Runtime/Mesh/VertexData.h"

#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace VertexDataTestsFile {

namespace {

// One bit per shader channel, the form Resize takes for the channels to add and remove and
// CopyChannels for the channels to copy.
constexpr UInt32 kPosition = 1u << kShaderChannelVertex;
constexpr UInt32 kNormal = 1u << kShaderChannelNormal;
constexpr UInt32 kColor = 1u << kShaderChannelColor;

TEST(VertexData, AddingAChannelRelaysTheStreamAndKeepsTheData)
{
    VertexData data;
    data.Resize(10, kPosition, 0, kVertexStreamsSingle, GetDefaultVertexChannelFormats());
    // With position alone the stride is 12, so the 30 floats of 10 vertices lie back to back and
    // can be filled as one array. The pointer belongs to this layout and must be fetched again
    // after a Resize.
    float* positions = reinterpret_cast<float*>(data.GetChannelDataPtr(kShaderChannelVertex));
    for (int i = 0; i < 30; ++i)
        positions[i] = float(i);
    // Only the normal is named: position is already present and stays without being added again.
    data.Resize(10, kNormal, 0, kVertexStreamsSingle, GetDefaultVertexChannelFormats());
    EXPECT_EQ(data.GetStream(0).stride, 24);
    EXPECT_EQ(data.GetChannel(kShaderChannelVertex).offset, 0);
    EXPECT_EQ(data.GetChannel(kShaderChannelNormal).offset, 12);
    const UInt8* block = data.GetDataPtr();
    float value;
    // The z of the last vertex: 24 x 9 + 8 = byte 224 in the new layout. It was float 9 x 3 + 2 =
    // 29 in the old one, so finding 29 there proves that each vertex moved to the wider stride.
    memcpy(&value, block + 24 * 9 + 8, 4);
    EXPECT_EQ(value, 29.0f);
    // Two streams: the second starts at the first's size rounded up to 16.
    data.Resize(10, 0, 0, kVertexStreamsSkinnedSplit, GetDefaultVertexChannelFormats());
    // One call removes the normal, adds the colour and changes the stream masks.
    data.Resize(10, kColor, kNormal, VertexStreamsLayout{{kPosition, kColor, 0, 0}}, GetDefaultVertexChannelFormats());
    // Ten positions take 120 bytes, which round up to 128 for the start of the colour stream. Its
    // 10 x 4 bytes end the block at 168, with no rounding after the last stream.
    EXPECT_EQ(data.GetStream(1).offset, 128u);
    EXPECT_EQ(data.GetDataSize(), 128u + 40u);
}

TEST(VertexData, FormatConversions)
{
    struct Case {
        UInt8 from, to;
        float value;
        UInt32 expected;  // bytes of the converted component (float bits for float targets)
    };
    // Comparing bit patterns keeps apart values that compare equal as floats, such as 0 and -0.
    auto bits = [](float f) {
        UInt32 b;
        memcpy(&b, &f, 4);
        return b;
    };
    // Colour targets clamp to 0..1 and scale by 255, rounding to nearest: 1.2 gives 255, -0.1
    // gives 0 and 0.5 gives 127.5, stored as 128. Signed bytes scale by 127: -1 gives -127, which
    // is 0x81, and 0.999 gives 126.87, stored as 127 where truncation would give 126.
    const Case cases[] = {
        {kChannelFormatFloat, kChannelFormatColor, 1.2f, 255}, {kChannelFormatFloat, kChannelFormatColor, -0.1f, 0},
        {kChannelFormatFloat, kChannelFormatColor, 0.5f, 128}, {kChannelFormatFloat, kChannelFormatByte, -1.0f, 0x81},
        {kChannelFormatFloat, kChannelFormatByte, 1.0f, 127},  {kChannelFormatFloat, kChannelFormatByte, 0.999f, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        float in = c.value;
        UInt8 out[4] = {};
        // Both views use the same channel because CopyChannels pairs source and destination by
        // channel, and the mask passed below must name it.
        VertexData from = VertexData::MakeChannelView(&in, 1, kShaderChannelNormal, c.from, 1);
        VertexData to = VertexData::MakeChannelView(out, 1, kShaderChannelNormal, c.to, 1);
        VertexData::CopyChannels(1, kNormal, from.GetStreams(), from.GetChannels(), from.GetDataPtr(), to.GetStreams(),
                                 to.GetChannels(), to.GetDataPtr());
        EXPECT_EQ(out[0], c.expected);
    }
    // Half denormals, infinities and signs convert exactly.
    const UInt16 halves[4] = {0x0001, 0x83FF, 0x7C00, 0xC000};
    // The smallest half denormal 0x0001 is 2^-24, and 0x83FF is the largest negative one, -1023 x
    // 2^-24. 0x7C00 is infinity and 0xC000 is -2.
    const float expected[4] = {5.9604645e-08f, -6.0975552e-05f, INFINITY, -2.0f};
    float floats[4] = {};
    VertexData from = VertexData::MakeChannelView(const_cast<UInt16*>(halves), 1, 0, kChannelFormatFloat16, 4);
    VertexData to = VertexData::MakeChannelView(floats, 1, 0, kChannelFormatFloat, 4);
    VertexData::CopyChannels(1, kPosition, from.GetStreams(), from.GetChannels(), from.GetDataPtr(), to.GetStreams(),
                             to.GetChannels(), to.GetDataPtr());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bits(floats[i]), bits(expected[i])) << i;
    // A pair without a conversion is logged and leaves the destination unwritten.
    UInt16 half = 0x1234;
    // A recognisable pattern, so that even a partial write to the destination would be noticed.
    UInt32 word = 0xDEADBEEF;
    VertexData halfView = VertexData::MakeChannelView(&half, 1, 0, kChannelFormatFloat16, 1);
    VertexData wordView = VertexData::MakeChannelView(&word, 1, 0, kChannelFormatUInt32, 1);
    LogCapture log;
    VertexData::CopyChannels(1, kPosition, halfView.GetStreams(), halfView.GetChannels(), halfView.GetDataPtr(),
                             wordView.GetStreams(), wordView.GetChannels(), wordView.GetDataPtr());
    EXPECT_NE(log.Stop().find("Unsupported conversion of vertex formats"), std::string::npos);
    EXPECT_EQ(word, 0xDEADBEEFu);
}

// A stored vertex data with the given records and byte count, written field by field.
std::vector<UInt8> StoredVertexData(UInt32 channels, UInt32 vertexCount, const std::vector<ChannelInfo>& records,
                                    UInt32 dataSize)
{
    // The order follows the serialized form: channel mask, vertex count, record count, the
    // records, data size, data.
    std::vector<UInt8> bytes;
    auto put = [&](const void* p, size_t n) { bytes.insert(bytes.end(), (const UInt8*)p, (const UInt8*)p + n); };
    put(&channels, 4);
    put(&vertexCount, 4);
    const SInt32 count = SInt32(records.size());
    put(&count, 4);
    // A record is four bytes: stream, offset, format, dimension.
    put(records.data(), records.size() * 4);
    put(&dataSize, 4);
    // The data is padded to a multiple of 4, while the size written before it stays unpadded: 57
    // bytes would be stored as 60.
    bytes.resize(bytes.size() + ((dataSize + 3) & ~3u), 0x3F);
    return bytes;
}

TEST(VertexData, StoredLayoutsAreReadOrRefused)
{
    // Position is three floats at offset 0 and tangent four floats at offset 12, so a vertex takes
    // 12 + 16 = 28 bytes. A record with dimension 0 stands for an absent channel.
    const ChannelInfo position = {0, 0, 0, 3}, tangent = {0, 12, 0, 4}, none = {};
    struct Case {
        const char* name;
        std::vector<ChannelInfo> records;
        UInt32 dataSize;
        const char* message;  // null: read
        UInt32 channels;
    };
    // Each refused case breaks one rule. In the dimension case the 72 bytes are 2 vertices of nine
    // 4-byte floats, so the size fits the record and cannot be the reason for refusal.
    const Case cases[] = {
        {"eight records", {position, none, none, none, none, none, none, tangent}, 2 * 28, nullptr, 0x81},
        {"six records put the last at the tangent", {position, none, none, none, none, tangent}, 2 * 28, nullptr, 0x81},
        {"size not matching the layout",
         {position, none, none, none, none, none, none, tangent},
         2 * 28 + 4,
         "Corrupt vertex data",
         0},
        {"format above 4", {{0, 0, 7, 3}, none, none, none, none, none, none, none}, 24, "Corrupt vertex data", 0},
        {"stream above 3", {{4, 0, 0, 3}, none, none, none, none, none, none, none}, 24, "Corrupt vertex data", 0},
        {"dimension above 4", {{0, 0, 0, 9}, none, none, none, none, none, none, none}, 72, "Corrupt vertex data", 0},
        {"seven records", {position, none, none, none, none, none, none}, 24, "Unknown shader channel count", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<UInt8> bytes = StoredVertexData(0x81, 2, c.records, c.dataSize);
        VertexData data;
        LogCapture log;
        const SInt64 consumed = SerializationTest::ReadFromBytes<BinaryReadTransfer>(data, "VertexData", bytes);
        const std::string messages = log.Stop();
        // A refused mesh must still consume its bytes, or whatever follows it in a stream would be
        // read from the wrong position.
        EXPECT_EQ(consumed, SInt64(bytes.size()));  // the bytes are read either way
        if (c.message == nullptr) {
            EXPECT_EQ(messages, "");
            EXPECT_EQ(data.GetChannelMask(), c.channels);
            // In the six-record case this shows that the last record was moved to the tangent's
            // slot with its offset intact.
            EXPECT_EQ(data.GetChannel(kShaderChannelTangent).offset, 12);
            EXPECT_FALSE(data.HasChannel(kShaderChannelTexCoord2));
        } else {
            EXPECT_NE(messages.find(c.message), std::string::npos);
            // Refusal leaves the object empty, not half filled: no channels and no block.
            EXPECT_EQ(data.GetChannelMask(), 0u);
            EXPECT_EQ(data.GetDataPtr(), nullptr);
        }
    }
}

TEST(VertexData, SwapEndiannessSwapsFloatsAndHalvesOnly)
{
    VertexChannelsFormats formats = GetDefaultVertexChannelFormats();
    // Two halves make the normal 4 bytes wide, so the vertex is position at 0, normal at 12 and
    // colour at 16, 20 bytes in all.
    formats.channels[kShaderChannelNormal] = {kChannelFormatFloat16, 2};
    VertexData data;
    data.Resize(1, kPosition | kNormal | kColor, 0, kVertexStreamsSingle, formats);
    // Each byte holds its own offset, so the expected list names the place each byte came from.
    UInt8* block = data.GetDataPtr();
    for (UInt32 i = 0; i < data.GetDataSize(); ++i)
        block[i] = UInt8(i);
    data.SwapEndianness();
    // Floats reverse in groups of four (0 1 2 3 becomes 3 2 1 0) and halves in pairs (12 13
    // becomes 13 12). The colour bytes 16 to 19 keep their order.
    const UInt8 expected[] = {3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 13, 12, 15, 14, 16, 17, 18, 19};
    EXPECT_EQ(std::vector<UInt8>(block, block + 20), std::vector<UInt8>(expected, expected + 20));
}

}  // namespace

}  // namespace VertexDataTestsFile

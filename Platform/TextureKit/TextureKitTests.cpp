/*
 * Drives the linker and generator calls end to end on one small graph and checks bytes, UIDs and
 * error codes. The fixture gives each test a fresh context and linker, with renames recorded in a
 * file-wide list, and its teardown demands that no object is left alive, so a test must release
 * whatever else it creates. Expected UIDs follow from the graph's highest UID, 21: the first fresh
 * one in a new handle is 22.
 */
#include "Platform/TextureKit/TextureKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// One callback report; the equality operator lets whole lists be compared, order included.
struct Rename {
    int32_t kind;
    uint32_t from, to;
    bool operator==(const Rename& o) const { return kind == o.kind && from == o.from && to == o.to; }
};
// File-wide because the callback is a plain function pointer with no user-data argument; SetUp
// empties it so that reports do not carry over between tests.
std::vector<Rename> s_Renames;

void RecordRename(TextureKitLinkerHandle*, int32_t kind, uint32_t from, uint32_t to)
{
    s_Renames.push_back({kind, from, to});
}

class TextureKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, since a failure left set by an earlier test would break the creations
        // below.
        TextureKitClearFailures();
        s_Renames.clear();
        ASSERT_EQ(textureKitLinkerContextCreate(&m_Context, kTextureKitApiVersion, 19), 0);
        ASSERT_EQ(textureKitLinkerContextSetCallback(m_Context, kTextureKitCallbackUIDChanged, &RecordRename), 0);
        ASSERT_EQ(textureKitLinkerHandleCreate(&m_Linker, m_Context), 0);
    }
    void TearDown() override
    {
        TextureKitClearFailures();
        // The linker goes before the context, because it holds a pointer to it.
        EXPECT_EQ(textureKitLinkerHandleRelease(m_Linker), 0);
        EXPECT_EQ(textureKitLinkerContextRelease(m_Context), 0);
        // Counts across the whole process, so a handle leaked by the test body fails here even
        // though the fixture's own two were released.
        EXPECT_EQ(TextureKitLiveObjectCount(), 0);
    }
    // The gap between outputs 10, 11 and inputs 20, 21 makes it obvious in a failure which kind of
    // UID was mixed up.
    static std::vector<uint8_t> Wood() { return TextureKitBuildAssembly({{"wood", {10, 11}, {20, 21}}}); }
    // Identity mapping: channel c of the result reads channel c of the given output. The
    // levelsUsed field stays 0 from the value initialisation.
    static TextureKitChannelDescriptor FromOutput(uint32_t uid)
    {
        TextureKitChannelDescriptor descriptor{};
        for (uint32_t c = 0; c < 4; ++c)
            descriptor.channels[c] = {uid, c, 0.0f, 1.0f};
        return descriptor;
    }
    // Pushes, shuffles output 10, makes input 21 constant, selects the new output and links.
    static std::vector<uint8_t> LinkWood(TextureKitLinkerHandle* linker, uint32_t& shuffled)
    {
        const std::vector<uint8_t> wood = Wood();
        EXPECT_EQ(textureKitLinkerHandlePushAssemblyMemory(linker, wood.data(), uint32_t(wood.size())), 0);
        const TextureKitChannelDescriptor descriptor = FromOutput(10);
        EXPECT_EQ(
            textureKitLinkerHandleCreateShuffledOutput(linker, &shuffled, 17, 9, kTextureKitShuffleMode, &descriptor),
            0);
        // Has to name an input the pushed graph really has, so it comes after the push; input 20
        // is left open for the tests to find.
        EXPECT_EQ(textureKitLinkerHandleSetConstantInput(linker, 21, 512, 512, 0, 0), 0);
        EXPECT_EQ(textureKitLinkerHandleSelectOutputs(linker, kTextureKitSelectClear, 0), 0);
        // The UID exists only once the shuffled output has been made, which fixes the order of
        // these calls.
        EXPECT_EQ(textureKitLinkerHandleSelectOutputs(linker, kTextureKitSelectOne, shuffled), 0);
        const void* bytes = nullptr;
        uint32_t size = 0;
        EXPECT_EQ(textureKitLinkerHandleLink(linker, &bytes, &size), 0);
        const uint8_t* begin = static_cast<const uint8_t*>(bytes);
        // Copied out, because the linker owns the bytes and a test may link or release it while
        // still holding the result.
        return std::vector<uint8_t>(begin, begin + size);
    }

    TextureKitLinkerContext* m_Context = nullptr;
    TextureKitLinkerHandle* m_Linker = nullptr;
};

TEST_F(TextureKitTest, LinkedBytesAreDeterministicAndDescribeTheInputsLeft)
{
    uint32_t shuffled = 0;
    const std::vector<uint8_t> linked = LinkWood(m_Linker, shuffled);
    EXPECT_GT(shuffled, 21u);  // a fresh UID, clear of the graph's

    TextureKitLinkerHandle* second = nullptr;
    ASSERT_EQ(textureKitLinkerHandleCreate(&second, m_Context), 0);
    uint32_t shuffledAgain = 0;
    // A new handle starts its own counter and instance list, so the same steps must give the same
    // UIDs and the same bytes.
    EXPECT_EQ(LinkWood(second, shuffledAgain), linked);
    EXPECT_EQ(shuffledAgain, shuffled);
    EXPECT_EQ(textureKitLinkerHandleRelease(second), 0);

    // The constant input is gone from the linked inputs.
    TextureKitHandle* generator = nullptr;
    ASSERT_EQ(textureKitHandleInit(&generator, nullptr, linked.data(), uint32_t(linked.size()), nullptr), 0);
    TextureKitInputDescriptor descriptor{};
    ASSERT_EQ(textureKitHandleGetInputDesc(generator, 0, &descriptor), 0);
    EXPECT_EQ(descriptor.uid, 20u);
    // Input 21 became a constant, so index 0 is the only valid one; 1 and -1 test both sides of
    // the range.
    EXPECT_NE(textureKitHandleGetInputDesc(generator, 1, &descriptor), 0);
    EXPECT_NE(textureKitHandleGetInputDesc(generator, -1, &descriptor), 0);
    EXPECT_EQ(textureKitHandleRelease(generator), 0);
    // The graph was pushed twice overall but into different handles, and repeats are tracked per
    // handle, so nothing may be renamed.
    EXPECT_TRUE(s_Renames.empty());
}

TEST_F(TextureKitTest, AGraphPushedTwiceGetsFreshUIDsThroughTheCallback)
{
    const std::vector<uint8_t> wood = Wood();
    ASSERT_EQ(textureKitLinkerHandlePushAssemblyMemory(m_Linker, wood.data(), uint32_t(wood.size())), 0);
    EXPECT_TRUE(s_Renames.empty());
    ASSERT_EQ(textureKitLinkerHandlePushAssemblyMemory(m_Linker, wood.data(), uint32_t(wood.size())), 0);
    // Outputs come before inputs, each in graph order. The counter stands at 22 after the first
    // push and hands out 22 to 25.
    const std::vector<Rename> expected = {{0, 10, 22}, {0, 11, 23}, {1, 20, 24}, {1, 21, 25}};
    EXPECT_EQ(s_Renames, expected);
    // Both instances are addressable: the first by the graph's UIDs, the second by the new ones.
    const TextureKitChannelDescriptor first = FromOutput(10), second = FromOutput(22);
    uint32_t a = 0, b = 0;
    EXPECT_EQ(textureKitLinkerHandleCreateShuffledOutput(m_Linker, &a, 0, 1, kTextureKitShuffleMode, &first), 0);
    EXPECT_EQ(textureKitLinkerHandleCreateShuffledOutput(m_Linker, &b, 0, 1, kTextureKitShuffleMode, &second), 0);
    EXPECT_NE(a, b);
    // UID 25 is the second instance's copy of input 21, so this passes only if renamed inputs were
    // stored as well as reported.
    EXPECT_EQ(textureKitLinkerHandleSetConstantInput(m_Linker, 25, 1, 2, 3, 4), 0);
}

TEST_F(TextureKitTest, RefusesMalformedAssembliesAndUnknownUIDs)
{
    std::vector<uint8_t> wood = Wood();
    std::vector<uint8_t> badMagic = wood;
    badMagic[0] = 'X';
    std::vector<uint8_t> hugeCount = wood;
    // Byte 4 is the lowest byte of the graph count, so the header now announces 255 graphs where
    // one follows.
    hugeCount[4] = 0xFF;
    std::vector<uint8_t> trailing = wood;
    trailing.push_back(0);
    // Five bytes remain for the two input UIDs, room for one whole value, so the input count is
    // refused.
    const std::vector<uint8_t> truncated(wood.begin(), wood.end() - 3);
    std::vector<uint8_t> hugeOutputs = wood;
    // Offset 19 skips magic, graph count, name length and the four name bytes, and lands on the
    // highest byte of the count. 2 becomes 0x7F000002, which has to be refused before memory is
    // reserved for it.
    hugeOutputs[4 + 4 + 4 + 4 + 3] = 0x7F;  // the output count of "wood"
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {{"bad magic", badMagic},  {"graph count", hugeCount},    {"trailing byte", trailing},
                          {"truncated", truncated}, {"output count", hugeOutputs}, {"empty", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textureKitLinkerHandlePushAssemblyMemory(m_Linker, c.bytes.data(), uint32_t(c.bytes.size())),
                  kTextureKitErrorBadAssembly);
    }

    // The linker has just refused six inputs and must still take a good one.
    ASSERT_EQ(textureKitLinkerHandlePushAssemblyMemory(m_Linker, wood.data(), uint32_t(wood.size())), 0);
    uint32_t uid = 0;
    const TextureKitChannelDescriptor unknown = FromOutput(99);
    EXPECT_EQ(textureKitLinkerHandleCreateShuffledOutput(m_Linker, &uid, 0, 1, kTextureKitShuffleMode, &unknown),
              kTextureKitErrorUnknownUID);
    // UID 10 exists but is an output, so it does not count as an input.
    EXPECT_EQ(textureKitLinkerHandleSetConstantInput(m_Linker, 10, 0, 0, 0, 0), kTextureKitErrorUnknownUID);
    EXPECT_EQ(textureKitLinkerHandleSelectOutputs(m_Linker, kTextureKitSelectOne, 99), kTextureKitErrorUnknownUID);

    TextureKitLinkerContext* other = nullptr;
    // One below the accepted version: the match is exact, not a minimum.
    EXPECT_EQ(textureKitLinkerContextCreate(&other, 0x10000, 19), kTextureKitErrorVersion);
    TextureKitHandle* generator = nullptr;
    // An assembly is not linked data: its magic differs in the last letter.
    EXPECT_EQ(textureKitHandleInit(&generator, nullptr, wood.data(), uint32_t(wood.size()), nullptr),
              kTextureKitErrorBadLinkedData);
    // Announces one output and then ends, so reading its UID already runs out of bytes.
    const uint8_t shortLinked[] = {'V', 'T', 'K', 'L', 1, 0, 0, 0};
    EXPECT_EQ(textureKitHandleInit(&generator, nullptr, shortLinked, sizeof(shortLinked), nullptr),
              kTextureKitErrorBadLinkedData);
}

TEST_F(TextureKitTest, EachOperationFailsOnRequest)
{
    const std::vector<uint8_t> wood = Wood();
    uint32_t shuffled = 0;
    // Linking first leaves graph, inputs and linked bytes in place, so that each call below can
    // succeed once its failure is lifted.
    const std::vector<uint8_t> linked = LinkWood(m_Linker, shuffled);
    const TextureKitChannelDescriptor descriptor = FromOutput(10);
    struct Case {
        TextureKitOperation operation;
        std::function<int32_t()> call;
    };
    // Filled by the create cases on their second, successful call and released at the end, since
    // the teardown expects a live count of zero.
    TextureKitLinkerContext* context = nullptr;
    TextureKitLinkerHandle* linker = nullptr;
    TextureKitHandle* generator = nullptr;
    ASSERT_EQ(textureKitHandleInit(&generator, nullptr, linked.data(), uint32_t(linked.size()), nullptr), 0);
    const void* bytes = nullptr;
    uint32_t size = 0, uid = 0;
    TextureKitInputDescriptor input{};
    const Case cases[] = {
        {TextureKitOperation::kContextCreate,
         [&] { return textureKitLinkerContextCreate(&context, kTextureKitApiVersion, 19); }},
        {TextureKitOperation::kContextSetCallback,
         [&] { return textureKitLinkerContextSetCallback(m_Context, kTextureKitCallbackUIDChanged, &RecordRename); }},
        {TextureKitOperation::kHandleCreate, [&] { return textureKitLinkerHandleCreate(&linker, m_Context); }},
        {TextureKitOperation::kPushAssembly,
         [&] { return textureKitLinkerHandlePushAssemblyMemory(m_Linker, wood.data(), uint32_t(wood.size())); }},
        {TextureKitOperation::kCreateShuffledOutput,
         [&] {
             return textureKitLinkerHandleCreateShuffledOutput(m_Linker, &uid, 0, 1, kTextureKitShuffleMode,
                                                               &descriptor);
         }},
        {TextureKitOperation::kSetConstantInput,
         [&] { return textureKitLinkerHandleSetConstantInput(m_Linker, 20, 0, 0, 0, 0); }},
        {TextureKitOperation::kSelectOutputs,
         [&] { return textureKitLinkerHandleSelectOutputs(m_Linker, kTextureKitSelectClear, 0); }},
        {TextureKitOperation::kLink, [&] { return textureKitLinkerHandleLink(m_Linker, &bytes, &size); }},
        {TextureKitOperation::kHandleInit,
         [&] {
             // Uses its own handle and releases it at once, so the shared generator stays valid
             // for the last case.
             TextureKitHandle* made = nullptr;
             const int32_t result =
                 textureKitHandleInit(&made, nullptr, linked.data(), uint32_t(linked.size()), nullptr);
             if (made != nullptr)
                 textureKitHandleRelease(made);
             return result;
         }},
        {TextureKitOperation::kGetInputDesc, [&] { return textureKitHandleGetInputDesc(generator, 0, &input); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int32_t(c.operation));
        // 77 is not among the kit's own error codes, so getting it back proves that the forced
        // code was returned and not a real error.
        TextureKitSetFailure(c.operation, 77);
        EXPECT_EQ(c.call(), 77);
        TextureKitSetFailure(c.operation, 0);
        // The same call must work again, which shows that the failed attempt left the objects
        // usable.
        EXPECT_EQ(c.call(), 0);
    }
    if (context != nullptr)
        textureKitLinkerContextRelease(context);
    if (linker != nullptr)
        textureKitLinkerHandleRelease(linker);
    textureKitHandleRelease(generator);
}

}  // namespace

/*
 * Parses assemblies into per-handle graph lists, edits those lists through UID-based calls, and
 * serialises the result into linked bytes that a generator handle later reads back. Input bytes go
 * through one bounds-checked reader, and a push parses everything before it touches the handle.
 * UIDs are the shared currency: pushes and shuffled outputs draw from one counter per handle, and
 * constants, selections and links look them up. Two file-wide tables sit beside this, one holding
 * forced error codes and one counting live objects, and neither is locked.
 */
#include "Platform/TextureKit/TextureKit.h"

#include <algorithm>
#include <cstring>

namespace {

// One slot per operation, indexed by the enum's value; zero means the operation runs normally.
int32_t s_Failures[int32_t(TextureKitOperation::kCount)] = {};
// Contexts, linker handles and generator handles share this single count, so a leak of one kind
// shows up but is not told apart from another.
int32_t s_Live = 0;

int32_t Injected(TextureKitOperation operation) { return s_Failures[int32_t(operation)]; }

// Shifting instead of copying memory fixes the byte order whatever the host: 0x01020304 is written
// as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// Writes the float's bit pattern, so 1.0f, which is 0x3F800000, becomes 00 00 80 3F.
void PutF32(std::vector<uint8_t>& out, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(out, bits);
}

// Bounds-checked reads of untrusted bytes.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t position = 0;
    // Sticky: no read sets it back to true, so a caller may do several reads and test it once
    // afterwards.
    bool ok = true;

    // On a short input it returns 0 and leaves the position alone; since 0 is also a valid value,
    // only ok tells the two apart.
    uint32_t U32()
    {
        if (size - position < 4 || position > size) {
            ok = false;
            return 0;
        }
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= uint32_t(data[position + size_t(i)]) << (8 * i);
        position += 4;
        return value;
    }
    bool Bytes(std::string& out, uint32_t count)
    {
        // Comparing against the bytes left, rather than adding count to position, keeps a huge
        // count from overflowing the sum.
        if (size - position < count) {
            ok = false;
            return false;
        }
        out.assign(reinterpret_cast<const char*>(data + position), count);
        position += count;
        return true;
    }
    // A count of uint32 values that the remaining bytes can hold.
    bool Values(std::vector<uint32_t>& out)
    {
        const uint32_t count = U32();
        // This check must come before the resize, or a few bytes could demand gigabytes. Dividing
        // matters too, since count * 4 would wrap in 32 bits: 0x40000000 would become 0. With 8
        // bytes left, a count of 2 passes and 3 is refused.
        if (!ok || count > (size - position) / 4) {
            ok = false;
            return false;
        }
        out.resize(count);
        for (uint32_t& value : out)
            value = U32();
        return ok;
    }
};

struct ShuffledOutput {
    uint32_t uid;
    int32_t formatCode, mipmapCount;
    TextureKitChannelDescriptor descriptor;
};

}  // namespace

struct TextureKitLinkerContext {
    uint32_t flags = 0;
    TextureKitLinkerCallback callback = nullptr;
};

struct TextureKitLinkerHandle {
    // Borrowed, not owned: releasing the handle leaves it alone, and a push that renames reads the
    // callback through it, so the context must outlive the handle.
    TextureKitLinkerContext* context = nullptr;
    // Kept in push order, which is also the order in which a link lists the remaining inputs.
    std::vector<TextureKitGraph> instances;
    std::vector<ShuffledOutput> shuffled;
    // Input UID paired with its four values, x to w; a UID appears at most once.
    std::vector<std::pair<uint32_t, std::vector<int32_t>>> constants;
    std::vector<uint32_t> selected;
    // Backing store for the pointer that a link hands out.
    std::vector<uint8_t> linked;
    // Next UID to hand out. Pushes raise it beyond the UIDs they bring in, and renames and
    // shuffled outputs then take from it.
    uint32_t nextUID = 1;

    bool HasOutput(uint32_t uid) const
    {
        for (const TextureKitGraph& graph : instances)
            if (std::find(graph.outputs.begin(), graph.outputs.end(), uid) != graph.outputs.end())
                return true;
        return false;
    }
    bool HasShuffled(uint32_t uid) const
    {
        return std::any_of(shuffled.begin(), shuffled.end(), [&](const ShuffledOutput& o) { return o.uid == uid; });
    }
    bool HasInput(uint32_t uid) const
    {
        for (const TextureKitGraph& graph : instances)
            if (std::find(graph.inputs.begin(), graph.inputs.end(), uid) != graph.inputs.end())
                return true;
        return false;
    }
    bool IsConstant(uint32_t uid) const
    {
        return std::any_of(constants.begin(), constants.end(), [&](const auto& c) { return c.first == uid; });
    }
};

struct TextureKitHandle {
    // A copy of the UIDs parsed at init; lookups by index read this and not the linked bytes.
    std::vector<uint32_t> inputs;
};

int32_t textureKitLinkerContextCreate(TextureKitLinkerContext** context, int32_t apiVersion, uint32_t flags)
{
    // The forced code is tested ahead of the arguments, here and in the other operations that can
    // be made to fail, so it wins even over a null argument. The release functions have no such
    // test and still work while failures are set.
    if (int32_t code = Injected(TextureKitOperation::kContextCreate))
        return code;
    if (context == nullptr)
        return kTextureKitErrorArgument;
    if (apiVersion != kTextureKitApiVersion)
        return kTextureKitErrorVersion;
    *context = new TextureKitLinkerContext{flags, nullptr};
    ++s_Live;
    return 0;
}

int32_t textureKitLinkerContextSetCallback(TextureKitLinkerContext* context, int32_t kind,
                                           TextureKitLinkerCallback callback)
{
    if (int32_t code = Injected(TextureKitOperation::kContextSetCallback))
        return code;
    if (context == nullptr || kind != kTextureKitCallbackUIDChanged)
        return kTextureKitErrorArgument;
    // Null is accepted and turns reporting off. Handles read this field at the time of a rename,
    // so a change also reaches handles that already exist.
    context->callback = callback;
    return 0;
}

int32_t textureKitLinkerContextRelease(TextureKitLinkerContext* context)
{
    if (context == nullptr)
        return kTextureKitErrorArgument;
    delete context;
    --s_Live;
    return 0;
}

int32_t textureKitLinkerHandleCreate(TextureKitLinkerHandle** handle, TextureKitLinkerContext* context)
{
    if (int32_t code = Injected(TextureKitOperation::kHandleCreate))
        return code;
    if (handle == nullptr || context == nullptr)
        return kTextureKitErrorArgument;
    *handle = new TextureKitLinkerHandle;
    (*handle)->context = context;
    ++s_Live;
    return 0;
}

int32_t textureKitLinkerHandlePushAssemblyMemory(TextureKitLinkerHandle* handle, const void* bytes, uint32_t size)
{
    if (int32_t code = Injected(TextureKitOperation::kPushAssembly))
        return code;
    // A null pointer with size 0 is let through on purpose: an empty vector may give one, and it
    // then fails as a bad assembly at the magic check.
    if (handle == nullptr || (bytes == nullptr && size != 0))
        return kTextureKitErrorArgument;
    Reader reader{static_cast<const uint8_t*>(bytes), size};
    std::string magic;
    if (!reader.Bytes(magic, 4) || magic != "VTKA")
        return kTextureKitErrorBadAssembly;
    const uint32_t count = reader.U32();
    std::vector<TextureKitGraph> graphs;
    // The count is not trusted for a reservation; the loop ends as soon as the bytes run out. A
    // count of 255 over one real graph fails on the second graph's name length.
    for (uint32_t g = 0; reader.ok && g < count; ++g) {
        TextureKitGraph graph;
        const uint32_t length = reader.U32();
        if (!reader.ok || !reader.Bytes(graph.name, length) || !reader.Values(graph.outputs) ||
            !reader.Values(graph.inputs))
            return kTextureKitErrorBadAssembly;
        graphs.push_back(std::move(graph));
    }
    // The graphs must use up the input exactly, so even one trailing byte is refused. Up to here
    // the handle is untouched, which means a refused push leaves no partial state.
    if (!reader.ok || reader.position != size)
        return kTextureKitErrorBadAssembly;

    // This pass covers the whole assembly before any rename, otherwise a fresh UID could equal one
    // in a later graph. Outputs 10, 11 and inputs 20, 21 raise the counter from 1 to 22.
    for (TextureKitGraph& graph : graphs) {
        for (uint32_t uid : graph.outputs)
            handle->nextUID = std::max(handle->nextUID, uid + 1);
        for (uint32_t uid : graph.inputs)
            handle->nextUID = std::max(handle->nextUID, uid + 1);
    }
    for (TextureKitGraph& graph : graphs) {
        // Names alone decide what counts as a repeat. Each graph is appended before the next one
        // is tested, so two graphs of the same name within one assembly are caught as well.
        const bool again = std::any_of(handle->instances.begin(), handle->instances.end(),
                                       [&](const TextureKitGraph& other) { return other.name == graph.name; });
        if (again) {
            // A second instance: fresh UIDs, each rename reported.
            for (int32_t kind = 0; kind < 2; ++kind)
                for (uint32_t& uid : kind == 0 ? graph.outputs : graph.inputs) {
                    // With the counter at 22, outputs 10, 11 become 22, 23 and inputs 20, 21
                    // become 24, 25. The callback runs before the graph joins the instances, so
                    // the handle does not know the new UID yet while it is being reported.
                    const uint32_t renamed = handle->nextUID++;
                    if (handle->context->callback != nullptr)
                        handle->context->callback(handle, kind, uid, renamed);
                    uid = renamed;
                }
        }
        handle->instances.push_back(std::move(graph));
    }
    return 0;
}

int32_t textureKitLinkerHandleCreateShuffledOutput(TextureKitLinkerHandle* handle, uint32_t* newUID, int32_t formatCode,
                                                   int32_t mipmapCount, int32_t mode,
                                                   const TextureKitChannelDescriptor* descriptor)
{
    if (int32_t code = Injected(TextureKitOperation::kCreateShuffledOutput))
        return code;
    if (handle == nullptr || newUID == nullptr || descriptor == nullptr || mode != kTextureKitShuffleMode)
        return kTextureKitErrorArgument;
    // All four channels are checked before a UID is drawn, so a refused call changes nothing. A
    // source may itself be a shuffled output, which lets them be chained.
    for (const TextureKitChannel& channel : descriptor->channels)
        if (channel.sourceChannel > 3 ||
            (!handle->HasOutput(channel.sourceUID) && !handle->HasShuffled(channel.sourceUID)))
            return kTextureKitErrorUnknownUID;
    const uint32_t uid = handle->nextUID++;
    handle->shuffled.push_back({uid, formatCode, mipmapCount, *descriptor});
    *newUID = uid;
    return 0;
}

int32_t textureKitLinkerHandleSetConstantInput(TextureKitLinkerHandle* handle, uint32_t inputUID, int32_t x, int32_t y,
                                               int32_t z, int32_t w)
{
    if (int32_t code = Injected(TextureKitOperation::kSetConstantInput))
        return code;
    if (handle == nullptr)
        return kTextureKitErrorArgument;
    if (!handle->HasInput(inputUID))
        return kTextureKitErrorUnknownUID;
    // The first value wins: a repeat for the same input still answers 0 but keeps the stored
    // values.
    if (!handle->IsConstant(inputUID))
        handle->constants.push_back({inputUID, {x, y, z, w}});
    return 0;
}

int32_t textureKitLinkerHandleSelectOutputs(TextureKitLinkerHandle* handle, int32_t mode, uint32_t uid)
{
    if (int32_t code = Injected(TextureKitOperation::kSelectOutputs))
        return code;
    if (handle == nullptr)
        return kTextureKitErrorArgument;
    // Clearing needs a UID of 0; with another UID the call falls through to the argument error.
    if (mode == kTextureKitSelectClear && uid == 0) {
        handle->selected.clear();
        return 0;
    }
    if (mode != kTextureKitSelectOne)
        return kTextureKitErrorArgument;
    if (!handle->HasShuffled(uid) && !handle->HasOutput(uid))
        return kTextureKitErrorUnknownUID;
    // Selecting the same UID again succeeds without a second entry, and the first selection keeps
    // its place in the linked order.
    if (std::find(handle->selected.begin(), handle->selected.end(), uid) == handle->selected.end())
        handle->selected.push_back(uid);
    return 0;
}

// Linked form: "VTKL", the selected outputs (UID, then its format, levels and channels for a shuffled one),
// the inputs left (the constants removed), then the constants with their values.
int32_t textureKitLinkerHandleLink(TextureKitLinkerHandle* handle, const void** bytes, uint32_t* size)
{
    if (int32_t code = Injected(TextureKitOperation::kLink))
        return code;
    if (handle == nullptr || bytes == nullptr || size == nullptr)
        return kTextureKitErrorArgument;
    // Refused only when both are empty: a handle with graphs but no selection links to an output
    // count of 0.
    if (handle->selected.empty() && handle->instances.empty())
        return kTextureKitErrorNothingSelected;
    // Linking again rebuilds this same vector, so a caller who needs the earlier bytes after that
    // must have copied them.
    std::vector<uint8_t>& out = handle->linked;
    out.assign({'V', 'T', 'K', 'L'});
    PutU32(out, uint32_t(handle->selected.size()));
    for (uint32_t uid : handle->selected) {
        PutU32(out, uid);
        const auto shuffled = std::find_if(handle->shuffled.begin(), handle->shuffled.end(),
                                           [&](const ShuffledOutput& o) { return o.uid == uid; });
        // The flag tells a reader whether the 19 extra words follow; the skip in
        // textureKitHandleInit must change together with what is written here.
        PutU32(out, shuffled != handle->shuffled.end() ? 1u : 0u);
        if (shuffled == handle->shuffled.end())
            continue;
        PutU32(out, uint32_t(shuffled->formatCode));
        PutU32(out, uint32_t(shuffled->mipmapCount));
        for (const TextureKitChannel& channel : shuffled->descriptor.channels) {
            PutU32(out, channel.sourceUID);
            PutU32(out, channel.sourceChannel);
            PutF32(out, channel.firstLevel);
            PutF32(out, channel.secondLevel);
        }
        PutU32(out, uint32_t(shuffled->descriptor.levelsUsed));
    }
    // Collected first because their number has to be written ahead of them.
    std::vector<uint32_t> inputs;
    for (const TextureKitGraph& graph : handle->instances)
        for (uint32_t uid : graph.inputs)
            if (!handle->IsConstant(uid))
                inputs.push_back(uid);
    PutU32(out, uint32_t(inputs.size()));
    for (uint32_t uid : inputs)
        PutU32(out, uid);
    // For one graph with one shuffled output selected, one input left and one constant, the total
    // is 92 bytes up to here for the outputs, 8 for the input and 24 for the constant: 124.
    PutU32(out, uint32_t(handle->constants.size()));
    for (const auto& constant : handle->constants) {
        PutU32(out, constant.first);
        for (int32_t value : constant.second)
            PutU32(out, uint32_t(value));
    }
    *bytes = out.data();
    *size = uint32_t(out.size());
    return 0;
}

int32_t textureKitLinkerHandleRelease(TextureKitLinkerHandle* handle)
{
    if (handle == nullptr)
        return kTextureKitErrorArgument;
    delete handle;
    --s_Live;
    return 0;
}

int32_t textureKitHandleInit(TextureKitHandle** handle, void*, const void* bytes, uint32_t size, void*)
{
    if (int32_t code = Injected(TextureKitOperation::kHandleInit))
        return code;
    if (handle == nullptr || bytes == nullptr)
        return kTextureKitErrorArgument;
    Reader reader{static_cast<const uint8_t*>(bytes), size};
    std::string magic;
    if (!reader.Bytes(magic, 4) || magic != "VTKL")
        return kTextureKitErrorBadLinkedData;
    const uint32_t outputs = reader.U32();
    for (uint32_t i = 0; reader.ok && i < outputs; ++i) {
        reader.U32();
        // A shuffled output carries 2 words for format and levels, 4 channels of 4 words, and 1
        // for the levels used, all skipped because only the inputs are wanted.
        if (reader.U32() != 0)
            for (int j = 0; j < 2 + 16 + 1; ++j)
                reader.U32();
    }
    std::vector<uint32_t> inputs;
    // Parsing stops after the inputs; the constants behind them are neither read nor checked.
    if (!reader.ok || !reader.Values(inputs))
        return kTextureKitErrorBadLinkedData;
    *handle = new TextureKitHandle{std::move(inputs)};
    ++s_Live;
    return 0;
}

int32_t textureKitHandleGetInputDesc(TextureKitHandle* handle, int32_t index, TextureKitInputDescriptor* descriptor)
{
    if (int32_t code = Injected(TextureKitOperation::kGetInputDesc))
        return code;
    // The error past the last index doubles as the end mark for callers that count up until a call
    // fails.
    if (handle == nullptr || descriptor == nullptr || index < 0 || size_t(index) >= handle->inputs.size())
        return kTextureKitErrorArgument;
    *descriptor = {handle->inputs[size_t(index)], 0};
    return 0;
}

int32_t textureKitHandleRelease(TextureKitHandle* handle)
{
    if (handle == nullptr)
        return kTextureKitErrorArgument;
    delete handle;
    --s_Live;
    return 0;
}

// The value indexes the table directly, so it must be a real operation below kCount.
void TextureKitSetFailure(TextureKitOperation operation, int32_t code) { s_Failures[int32_t(operation)] = code; }

void TextureKitClearFailures() { std::fill(std::begin(s_Failures), std::end(s_Failures), 0); }

int32_t TextureKitLiveObjectCount() { return s_Live; }

// Mirrors the parser in textureKitLinkerHandlePushAssemblyMemory, and the two must change
// together. A graph named "wood" with two outputs and two inputs takes 40 bytes.
std::vector<uint8_t> TextureKitBuildAssembly(const std::vector<TextureKitGraph>& graphs)
{
    std::vector<uint8_t> out = {'V', 'T', 'K', 'A'};
    PutU32(out, uint32_t(graphs.size()));
    for (const TextureKitGraph& graph : graphs) {
        PutU32(out, uint32_t(graph.name.size()));
        out.insert(out.end(), graph.name.begin(), graph.name.end());
        PutU32(out, uint32_t(graph.outputs.size()));
        for (uint32_t uid : graph.outputs)
            PutU32(out, uid);
        PutU32(out, uint32_t(graph.inputs.size()));
        for (uint32_t uid : graph.inputs)
            PutU32(out, uid);
    }
    return out;
}
